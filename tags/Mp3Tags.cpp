// SPDX-License-Identifier: MIT
#include "Mp3Tags.h"

#include "ForwardBytes.h"
#include "SafeRead.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Mp3Tags {

namespace {

// A number's text is short; what follows its first bytes is no part of it.
constexpr qint64 numberBytes = 64;
constexpr qint64 id3v1Bytes = 128;
constexpr qint64 apeFooterBytes = 32;

quint32 bigEndian(const char *bytes, int count, bool syncsafe)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = syncsafe ? (value << 7) | (uchar(bytes[i]) & 0x7f) : (value << 8) | uchar(bytes[i]);
    return value;
}

bool isSyncsafe(const char *bytes)
{
    return ((bytes[0] | bytes[1] | bytes[2] | bytes[3]) & 0x80) == 0;
}

// Undoes unsynchronisation: each 0xFF 0x00 was 0xFF.
QByteArray resynchronised(const char *bytes, qsizetype size)
{
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        out.append(bytes[i]);
        if (uchar(bytes[i]) == 0xff && i + 1 < size && bytes[i + 1] == 0)
            ++i;
    }
    return out;
}

// An ID3v2 text frame's number: its encoding byte, then the text.
int textFrameNumber(const QByteArray &body)
{
    if (body.isEmpty())
        return 0;
    const char *text = body.constData() + 1;
    qsizetype size = body.size() - 1;
    switch (body[0]) {
    case 0: // ISO-8859-1
    case 3: // UTF-8
        return TagText::leadingNumber(text, size, 1, false);
    case 1: { // UTF-16 after its byte-order mark; without one, as Windows writes it
        bool little = true;
        if (size >= 2 && uchar(text[0]) + uchar(text[1]) == 0xff + 0xfe) {
            little = uchar(text[0]) == 0xff;
            text += 2;
            size -= 2;
        }
        return TagText::leadingNumber(text, size, 2, little);
    }
    case 2: // UTF-16 big-endian
        return TagText::leadingNumber(text, size, 2, false);
    default:
        return 0;
    }
}

bool isFrameId(QByteArrayView id)
{
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Whether another frame's ID, or the tag's end, is at `offset` of the file.
bool frameFollowsAt(int fd, qint64 offset, qint64 end)
{
    if (offset + 4 > end)
        return offset == end;
    QByteArray id;
    return readAt(fd, offset, 4, &id) && isFrameId(id);
}

// The numbers of the ID3v2 tag at the start of the file; `*tagEnd` is where it ends (0 without one).
TrackNumbers id3v2Numbers(int fd, qint64 fileSize, const QByteArray &head, qint64 *tagEnd, int *disc)
{
    TrackNumbers numbers;
    *disc = 0;
    *tagEnd = 0;
    if (head.size() < 10 || !head.startsWith("ID3") || !isSyncsafe(head.constData() + 6))
        return numbers;
    const int version = uchar(head[3]);
    const uchar flags = uchar(head[5]);
    if (version < 2 || version > 4)
        return numbers;
    const qint64 end = std::min(fileSize, 10 + qint64(bigEndian(head.constData() + 6, 4, true)));
    *tagEnd = end;
    // Version 2.2's compression was never defined: such a tag cannot be read.
    if (version == 2 && (flags & 0x40))
        return numbers;
    const bool wholeUnsynchronised = (flags & 0x80) != 0;
    ForwardBytes bytes(fd, 10, end, wholeUnsynchronised && version < 4, head);
    if (version > 2 && (flags & 0x40)) {
        const QByteArrayView size = bytes.peek(4);
        if (size.size() < 4)
            return numbers;
        // Version 2.3 counts the extended header's size without its own four bytes; 2.4 with them.
        bytes.skip(version == 3 ? 4 + qint64(bigEndian(size.data(), 4, false))
                                : std::max<qint64>(4, bigEndian(size.data(), 4, true)));
    }
    const int idSize = version == 2 ? 3 : 4;
    const qint64 headerSize = version == 2 ? 6 : 10;
    bool track = false;
    bool discHad = false;
    while (!(track && discHad)) {
        const QByteArrayView header = bytes.peek(headerSize);
        if (header.size() < headerSize || header[0] == 0 || !isFrameId(header.first(idSize)))
            break;
        const char *sizeBytes = header.data() + idSize;
        qint64 bodySize = bigEndian(sizeBytes, version == 2 ? 3 : 4, version == 4 && isSyncsafe(sizeBytes));
        // Some taggers wrote 2.4 sizes as plain numbers; where the syncsafe reading lands on no frame
        // (padding, or within one) and the plain one does, the plain one is meant.
        if (version == 4 && bodySize > 127 && !wholeUnsynchronised) {
            const qint64 start = bytes.fileOffset() + headerSize;
            const qint64 plain = bigEndian(sizeBytes, 4, false);
            if (!frameFollowsAt(fd, start + bodySize, end) && frameFollowsAt(fd, start + plain, end))
                bodySize = plain;
        }
        // A frame that runs past the tag's end is no frame (in a resynchronised tag, the end is found
        // by reading to it).
        if (!wholeUnsynchronised || version == 4) {
            if (bytes.fileOffset() + headerSize + bodySize > end)
                break;
        }
        const QByteArrayView id = header.first(idSize);
        const bool isTrack = id == "TRCK" || id == "TRK";
        const bool isDisc = id == "TPOS" || id == "TPA";
        if ((isTrack && !track) || (isDisc && !discHad)) {
            const uchar format = version == 2 ? 0 : uchar(header[9]);
            // Compressed or encrypted: no number is certain; the first frame is the one that counts.
            const bool unreadable = version == 3 ? (format & 0xc0) : version == 4 && (format & 0x0c);
            qint64 skipped = 0;
            if (version == 3 && (format & 0x20))
                skipped += 1; // a group's byte
            if (version == 4)
                skipped += ((format & 0x40) ? 1 : 0) + ((format & 0x01) ? 4 : 0);
            int number = 0;
            if (!unreadable && bodySize > skipped) {
                const QByteArrayView frame =
                    bytes.peek(headerSize + std::min(bodySize, skipped + numberBytes));
                if (frame.size() < headerSize + std::min(bodySize, skipped + numberBytes))
                    break;
                QByteArray body = frame.sliced(headerSize + skipped).toByteArray();
                if (version == 4 && ((format & 0x02) || wholeUnsynchronised))
                    body = resynchronised(body.constData(), body.size());
                number = textFrameNumber(body);
            }
            if (isTrack) {
                numbers.track = number;
                track = true;
            } else {
                *disc = number;
                discHad = true;
            }
        }
        // An empty frame is skipped as any other (TagLib stopped at one, losing what came after).
        bytes.skip(headerSize + bodySize);
    }
    return numbers;
}

// The APEv2 tag whose 32-byte footer `footer` ends at `footerEnd`: its Track and Disc.
void apeNumbers(int fd, const char *footer, qint64 footerEnd, qint64 tagStart, int *track, int *disc)
{
    const qint64 size = qFromLittleEndian<quint32>(footer + 12);
    const qint64 items = qFromLittleEndian<quint32>(footer + 16);
    qint64 at = footerEnd - size;
    const qint64 end = footerEnd - apeFooterBytes;
    if (size < apeFooterBytes || at < tagStart)
        return;
    QByteArray window;
    qint64 windowStart = 0;
    const auto bytesAt = [&](qint64 offset, qint64 length) -> QByteArrayView {
        length = std::min(length, end - offset);
        if (offset < windowStart || offset + length > windowStart + window.size()) {
            window.clear();
            windowStart = offset;
            if (!readAt(fd, offset, std::min(end - offset, std::max(length, ForwardBytes::windowBytes)),
                        &window))
                return {};
        }
        return QByteArrayView(window).sliced(offset - windowStart, length);
    };
    // Each item: its value's size, its flags, its key ending in a zero byte, its value.
    for (qint64 i = 0; i < items && at + 10 < end && (*track == 0 || *disc == 0); ++i) {
        const QByteArrayView item = bytesAt(at, 8 + 256);
        const qsizetype keyEnd = item.size() > 8 ? item.sliced(8).indexOf('\0') : -1;
        if (keyEnd < 0)
            return;
        const qint64 valueSize = qFromLittleEndian<quint32>(item.data());
        const bool text = (qFromLittleEndian<quint32>(item.data() + 4) & 0x06) == 0;
        const QByteArrayView key = item.sliced(8, keyEnd);
        const qint64 valueAt = at + 8 + keyEnd + 1;
        if (valueAt + valueSize > end)
            return;
        const bool isTrack = key.compare("Track", Qt::CaseInsensitive) == 0;
        if (text && (isTrack || key.compare("Disc", Qt::CaseInsensitive) == 0)) {
            const QByteArrayView value = bytesAt(valueAt, std::min(valueSize, numberBytes));
            int &number = isTrack ? *track : *disc;
            if (number == 0)
                number = TagText::leadingNumber(value.data(), value.size(), 1, false);
        }
        at = valueAt + valueSize;
    }
}

} // namespace

TrackNumbers read(int fd, qint64 size, const QByteArray &head)
{
    qint64 tagEnd = 0;
    int disc = 0;
    TrackNumbers numbers = id3v2Numbers(fd, size, head, &tagEnd, &disc);
    if (numbers.track == 0 && size - tagEnd >= apeFooterBytes) {
        // The file's last bytes: an ID3v1 tag, an APEv2 footer before it or without it.
        const qint64 tail = std::min(size - tagEnd, id3v1Bytes + apeFooterBytes);
        QByteArray bytes;
        if (readAt(fd, size - tail, tail, &bytes)) {
            const bool v1 = tail >= id3v1Bytes && bytes.sliced(tail - id3v1Bytes).startsWith("TAG");
            const qint64 footerEnd = tail - (v1 ? id3v1Bytes : 0);
            int apeTrack = 0;
            int apeDisc = 0;
            if (footerEnd >= apeFooterBytes &&
                bytes.sliced(footerEnd - apeFooterBytes).startsWith("APETAGEX"))
                apeNumbers(fd, bytes.constData() + footerEnd - apeFooterBytes, size - tail + footerEnd,
                           tagEnd, &apeTrack, &apeDisc);
            numbers.track = apeTrack;
            if (disc == 0)
                disc = apeDisc;
            // ID3v1.1: a zero byte, then the track, at the end of the comment.
            if (numbers.track == 0 && v1 && bytes[tail - 3] == 0)
                numbers.track = uchar(bytes[tail - 2]);
        }
    }
    numbers.disc = disc > 0 ? disc : 1;
    return numbers;
}

} // namespace Mp3Tags
