// SPDX-License-Identifier: MIT
#include "FlacTags.h"

#include "ForwardBytes.h"

#include <QtEndian>

namespace FlacTags {

namespace {

// Walks a FLAC stream's metadata blocks from front to back through one ForwardBytes until the
// first Vorbis comment block, and takes the track and disc numbers from it. Each comment's opening
// bytes go to fieldOf, which names the field, and then to TagText::leadingNumber, which reads its
// value. Every size is checked against the file's or block's end before it is followed, and a
// stream that breaks off before the comments gives default numbers.
constexpr qint64 numberBytes = 64;
constexpr int vorbisComment = 4;

// Fields is the count that sizes the arrays below; the order must match that of `names` in
// fieldOf.
enum Field { TrackNumber, TrackNum, DiscNumber, Fields };

// The field whose comment starts `text` ("TRACKNUMBER=3/12", any case), and where its value starts.
int fieldOf(QByteArrayView text, qsizetype *valueAt)
{
    static constexpr const char *names[Fields] = {"TRACKNUMBER=", "TRACKNUM=", "DISCNUMBER="};
    for (int field = 0; field < Fields; ++field) {
        const QByteArrayView name(names[field]);
        // The size test must come first, as first() needs that many bytes. The "=" in each name
        // keeps TRACKNUM from matching "TRACKNUMBER=3".
        if (text.size() >= name.size() && text.first(name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            *valueAt = name.size();
            return field;
        }
    }
    return -1;
}

} // namespace

TrackNumbers read(int fd, qint64 size, const QByteArray &head)
{
    TrackNumbers numbers;
    // An ID3v2 tag some taggers put before the stream is passed over.
    qint64 start = 0;
    if (head.size() >= 10 && head.startsWith("ID3")) {
        quint32 tag = 0;
        for (int i = 6; i < 10; ++i)
            tag = (tag << 7) | (uchar(head[i]) & 0x7f);
        // Seven bits a byte: 00 00 02 01 is 2 * 128 + 1 = 257, so the stream starts at 267, or at
        // 277 when the flag tells of a ten-byte footer.
        start = 10 + qint64(tag) + ((uchar(head[5]) & 0x10) ? 10 : 0);
    }
    ForwardBytes bytes(fd, start, size, false, head);
    if (bytes.peek(4) != QByteArrayView("fLaC"))
        return numbers;
    bytes.skip(4);
    // Each block: its last-block flag and type, its size in three bytes, its body.
    for (bool last = false; !last;) {
        const QByteArrayView header = bytes.peek(4);
        if (header.size() < 4)
            return numbers;
        last = (uchar(header[0]) & 0x80) != 0;
        const int type = uchar(header[0]) & 0x7f;
        const qint64 blockSize =
            qint64(uchar(header[1])) << 16 | qint64(uchar(header[2])) << 8 | uchar(header[3]);
        bytes.skip(4);
        const qint64 end = bytes.fileOffset() + blockSize;
        if (end > size)
            return numbers;
        if (type != vorbisComment) {
            bytes.skip(blockSize);
            continue;
        }
        // The vendor's string, the comments' count, then each comment's size and text.
        const QByteArrayView vendor = bytes.peek(4);
        if (vendor.size() < 4)
            return numbers;
        // A vendor size past the file's end stops the walk at that end, and the count's peek then
        // comes back short.
        bytes.skip(4 + qint64(qFromLittleEndian<quint32>(vendor.data())));
        const QByteArrayView countBytes = bytes.peek(4);
        if (countBytes.size() < 4 || bytes.fileOffset() + 4 > end)
            return numbers;
        quint32 count = qFromLittleEndian<quint32>(countBytes.data());
        bytes.skip(4);
        bool had[Fields] = {};
        int value[Fields] = {};
        // TRACKNUM does not end the walk, since a TRACKNUMBER after it still wins.
        for (; count > 0 && bytes.fileOffset() + 4 <= end && !(had[TrackNumber] && had[DiscNumber]);
             --count) {
            const qint64 length = qFromLittleEndian<quint32>(bytes.peek(4).data());
            bytes.skip(4);
            if (bytes.fileOffset() + length > end)
                break;
            const QByteArrayView text = bytes.peek(std::min(length, numberBytes));
            qsizetype valueAt = 0;
            const int field = fieldOf(text, &valueAt);
            // The first of a name counts even when its value holds no number: "TRACKNUMBER=x"
            // before "TRACKNUM=5" gives track 0.
            if (field >= 0 && !had[field]) {
                had[field] = true;
                value[field] = TagText::leadingNumber(text.data() + valueAt, text.size() - valueAt, 1, false);
            }
            bytes.skip(length);
        }
        numbers.track = had[TrackNumber] ? value[TrackNumber] : value[TrackNum];
        numbers.disc = value[DiscNumber] > 0 ? value[DiscNumber] : 1;
        return numbers;
    }
    return numbers;
}

} // namespace FlacTags
