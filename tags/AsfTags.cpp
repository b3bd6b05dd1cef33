// SPDX-License-Identifier: MIT
#include "AsfTags.h"

#include "ForwardBytes.h"

#include <QtEndian>

#include <cstring>

namespace AsfTags {

namespace {

// The objects' GUIDs as they lie in the file.
constexpr uchar headerId[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr uchar extendedContentId[16] = {0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11,
                                         0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
constexpr uchar headerExtensionId[16] = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                         0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr uchar metadataId[16] = {0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48,
                                  0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA};
constexpr uchar metadataLibraryId[16] = {0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                                         0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};
constexpr qint64 objectHeader = 24; // its GUID and its size
constexpr qint64 numberBytes = 64;

bool is(QByteArrayView bytes, const uchar (&id)[16])
{
    return bytes.size() >= 16 && std::memcmp(bytes.data(), id, 16) == 0;
}

// The attributes the numbers come from, by their names as UTF-16LE with the ending zero.
enum class Name { None, TrackNumber, Track, PartOfSet };

Name nameOf(QByteArrayView name)
{
    const auto equals = [&](const char16_t *text, qsizetype units) {
        if (name.size() != 2 * (units + 1))
            return false;
        for (qsizetype i = 0; i <= units; ++i) {
            if (qFromLittleEndian<quint16>(name.data() + 2 * i) != (i < units ? text[i] : 0))
                return false;
        }
        return true;
    };
    if (equals(u"WM/TrackNumber", 14))
        return Name::TrackNumber;
    if (equals(u"WM/Track", 8))
        return Name::Track;
    if (equals(u"WM/PartOfSet", 12))
        return Name::PartOfSet;
    return Name::None;
}

// The first attribute of each name: whether there was one, and its number (-1 for none).
struct Found
{
    bool had[4] = {};
    int value[4] = {-1, -1, -1, -1};
};

// An attribute's number by its type: text (UTF-16LE), or a WORD, DWORD or QWORD; -1 for none (no
// digits, another type, or past the largest number taken).
int numberOf(int type, QByteArrayView value)
{
    const auto taken = [](quint64 number) {
        return number <= quint64(Limits::largestTagNumber) ? int(number) : -1;
    };
    switch (type) {
    case 0: {
        bool had = false;
        const int number = TagText::leadingNumber(value.data(), value.size(), 2, true, &had);
        return had ? number : -1;
    }
    case 3:
        return value.size() >= 4 ? taken(qFromLittleEndian<quint32>(value.data())) : -1;
    case 4:
        return value.size() >= 8 ? taken(qFromLittleEndian<quint64>(value.data())) : -1;
    case 5:
        return value.size() >= 2 ? taken(qFromLittleEndian<quint16>(value.data())) : -1;
    default:
        return -1;
    }
}

// Takes the attribute `name` of `type` whose value is the next `valueSize` bytes, where it is the first
// of its name.
void take(ForwardBytes &bytes, Name name, int type, qint64 valueSize, Found *found)
{
    const int index = int(name);
    if (name == Name::None || found->had[index])
        return;
    found->had[index] = true;
    found->value[index] = numberOf(type, bytes.peek(std::min(valueSize, numberBytes)));
}

// The Extended Content Description's descriptors: name size, name, type, value size, value.
void extendedContent(ForwardBytes &bytes, qint64 end, Found *found)
{
    const QByteArrayView count = bytes.peek(2);
    if (count.size() < 2)
        return;
    int left = qFromLittleEndian<quint16>(count.data());
    bytes.skip(2);
    for (; left > 0 && bytes.fileOffset() + 2 <= end; --left) {
        const qint64 nameSize = qFromLittleEndian<quint16>(bytes.peek(2).data());
        const QByteArrayView head = bytes.peek(2 + nameSize + 4);
        if (head.size() < 2 + nameSize + 4 || bytes.fileOffset() + 2 + nameSize + 4 > end)
            return;
        const Name name = nameOf(head.sliced(2, nameSize));
        const int type = qFromLittleEndian<quint16>(head.data() + 2 + nameSize);
        const qint64 valueSize = qFromLittleEndian<quint16>(head.data() + 4 + nameSize);
        bytes.skip(2 + nameSize + 4);
        if (bytes.fileOffset() + valueSize > end)
            return;
        take(bytes, name, type, valueSize, found);
        bytes.skip(valueSize);
    }
}

// A Metadata or Metadata Library object's records: two words, name size, type, value size (a DWORD),
// name, value.
void metadata(ForwardBytes &bytes, qint64 end, Found *found)
{
    const QByteArrayView count = bytes.peek(2);
    if (count.size() < 2)
        return;
    int left = qFromLittleEndian<quint16>(count.data());
    bytes.skip(2);
    for (; left > 0 && bytes.fileOffset() + 12 <= end; --left) {
        const QByteArrayView record = bytes.peek(12);
        if (record.size() < 12)
            return;
        const qint64 nameSize = qFromLittleEndian<quint16>(record.data() + 4);
        const int type = qFromLittleEndian<quint16>(record.data() + 6);
        const qint64 valueSize = qFromLittleEndian<quint32>(record.data() + 8);
        bytes.skip(12);
        if (bytes.fileOffset() + nameSize + valueSize > end)
            return;
        const Name name = nameOf(bytes.peek(nameSize));
        bytes.skip(nameSize);
        take(bytes, name, type, valueSize, found);
        bytes.skip(valueSize);
    }
}

// The objects from where `bytes` is to `end`; `nested`: those within the Header Extension.
void objects(ForwardBytes &bytes, qint64 end, int count, bool nested, Found *found)
{
    for (int i = 0; (nested || i < count) && bytes.fileOffset() + objectHeader <= end; ++i) {
        const qint64 start = bytes.fileOffset();
        const QByteArrayView header = bytes.peek(objectHeader);
        if (header.size() < objectHeader)
            return;
        const quint64 size = qFromLittleEndian<quint64>(header.data() + 16);
        if (size < quint64(objectHeader) || size > quint64(end - start))
            return;
        const qint64 objectEnd = start + qint64(size);
        const bool extendedContentObject = is(header, extendedContentId);
        const bool extension = !nested && is(header, headerExtensionId);
        const bool metadataObject = nested && (is(header, metadataId) || is(header, metadataLibraryId));
        bytes.skip(objectHeader);
        if (extendedContentObject) {
            extendedContent(bytes, objectEnd, found);
        } else if (metadataObject) {
            metadata(bytes, objectEnd, found);
        } else if (extension && objectEnd - bytes.fileOffset() >= 22) {
            // Its two reserved fields and the size of what it holds, then its objects.
            bytes.skip(22);
            objects(bytes, objectEnd, 0, true, found);
        }
        bytes.skip(objectEnd - bytes.fileOffset());
    }
}

} // namespace

TrackNumbers read(int fd, qint64 size, const QByteArray &head)
{
    TrackNumbers numbers;
    if (head.size() < 30 || !is(head, headerId))
        return numbers;
    const quint64 headerSize = qFromLittleEndian<quint64>(head.constData() + 16);
    const qint64 end = qint64(std::min<quint64>(headerSize, quint64(size)));
    ForwardBytes bytes(fd, 30, end, false, head);
    Found found;
    objects(bytes, end, int(qFromLittleEndian<quint32>(head.constData() + 24)), false, &found);
    const int trackNumber = int(Name::TrackNumber);
    const int track = int(Name::Track);
    const int disc = found.value[int(Name::PartOfSet)];
    if (found.had[trackNumber])
        numbers.track = std::max(found.value[trackNumber], 0);
    else if (found.had[track] && found.value[track] >= 0 && found.value[track] < Limits::largestTagNumber)
        numbers.track = found.value[track] + 1;
    numbers.disc = disc > 0 ? disc : 1;
    return numbers;
}

} // namespace AsfTags
