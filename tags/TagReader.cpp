// SPDX-License-Identifier: MIT
#include "TagReader.h"

#include "Module.h"
#include "SafeRead.h"
#include "TagParser.h"

#include <QtEndian>

#include <cstring>

namespace TagReader {

namespace {

// Tags beyond this (a tag carrying a poster) are not read; the track has no number then.
constexpr qint64 maxTagBytes = 16 << 20;
// The first read of a file: an MP3's text frames (its pictures, if any, are skipped unread) and a WMA's
// header mostly fit; what does not is read as the tag's sizes say.
constexpr qint64 headBytes = 4 << 10;
constexpr qint64 id3v1Bytes = 128;
constexpr qint64 otherHeadBytes = 256 << 10;

// The size of the ID3v2 tag at the start of `head`, header and footer included; 0 for none.
qint64 id3v2Size(const QByteArray &head)
{
    if (head.size() < 10 || !head.startsWith("ID3"))
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (uchar(head[i]) & 0x7f);
    const bool footer = (uchar(head[5]) & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

quint32 bigEndian(const char *bytes, bool syncsafe)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = syncsafe ? (value << 7) | (uchar(bytes[i]) & 0x7f) : (value << 8) | uchar(bytes[i]);
    return value;
}

// The file's bytes from `offset` on, read a window at a time: the first read's bytes, then more as a
// walk through them needs.
class Window
{
public:
    Window(int fd, const QByteArray &head) : m_fd(fd), m_bytes(head) {}
    // `length` bytes at `offset`; null when they cannot be read.
    const char *at(qint64 offset, qint64 length)
    {
        if (offset >= m_start && offset + length <= m_start + m_bytes.size())
            return m_bytes.constData() + (offset - m_start);
        m_start = offset;
        m_bytes.clear();
        return readAt(m_fd, offset, std::max(length, headBytes), &m_bytes) || m_bytes.size() >= length
                   ? m_bytes.constData()
                   : nullptr;
    }

private:
    int m_fd;
    QByteArray m_bytes;
    qint64 m_start = 0;
};

bool isFrameId(const char *id)
{
    for (int i = 0; i < 4; ++i) {
        const char c = id[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Whether a frame's ID starts at `offset`, as TagLib looks for one within the tag's `end`.
bool frameIdAt(Window &window, qint64 offset, qint64 end)
{
    const char *id = offset + 4 <= end ? window.at(offset, 4) : nullptr;
    return id && isFrameId(id);
}

// The size of the frame whose `header` (read through `window`) is at `offset`, header included, where
// TagLib reads it within its own bytes and goes on right after it, as a cut-down tag needs; 0 where not.
// `numbers`: whether it is a TRCK or TPOS frame.
qint64 ownFrameSize(Window &window, const char *header, qint64 offset, qint64 end, int version, bool *numbers)
{
    if (!isFrameId(header))
        return 0;
    // Version 2.4's sizes are syncsafe; some taggers wrote plain ones there, which TagLib guesses at.
    if (version == 4 && ((header[4] | header[5] | header[6] | header[7]) & 0x80))
        return 0;
    const qint64 bodySize = qint64(bigEndian(header + 4, version == 4));
    const qint64 frameSize = 10 + bodySize;
    const char formatFlags = header[9];
    const bool dataLength = version == 4 && (formatFlags & 0x01);
    // TagLib ends its walk at an empty frame, or one with a data length and no room for it.
    if (offset + frameSize > end || bodySize <= (dataLength ? 4 : 0))
        return 0;
    *numbers = std::memcmp(header, "TRCK", 4) == 0 || std::memcmp(header, "TPOS", 4) == 0;
    // A number frame's flags (compression, a data length, grouping) make TagLib read past it.
    if (*numbers && formatFlags != 0)
        return 0;
    // Past 127 bytes, TagLib takes a 2.4 size as plain when that lands on a frame and the syncsafe one
    // does not; a number frame is then read with what follows it in the whole tag.
    if (version == 4 && bodySize > 127) {
        if (*numbers)
            return 0;
        const qint64 plainEnd = offset + 10 + qint64(bigEndian(header + 4, false));
        if (!frameIdAt(window, offset + frameSize, end) && frameIdAt(window, plainEnd, end))
            return 0;
    }
    return frameSize;
}

// The MP3's ID3v2 tag cut down to its TRCK and TPOS frames, in their order, as a whole tag for TagLib:
// its other frames (titles, comments, pictures) are skipped, mostly without being read, and TagLib, which
// makes an object of every frame, spends its time on those two alone. False for a tag that only TagLib
// walks (version 2.2, unsynchronised as a whole, an extended header or a footer, a size that is no
// syncsafe number, an empty frame or one that runs past the tag's end), and wherever what TagLib reads
// of a frame reaches past it, so that the frames around would matter: it is then read and handed over
// whole.
bool numberFrames(int fd, qint64 fileSize, const QByteArray &head, QByteArray *tag)
{
    if (head.size() < 10 || !head.startsWith("ID3"))
        return false;
    const int version = uchar(head[3]);
    if ((version != 3 && version != 4) || (uchar(head[5]) & 0xf0) != 0 ||
        ((head[6] | head[7] | head[8] | head[9]) & 0x80))
        return false;
    const qint64 end = 10 + qint64(bigEndian(head.constData() + 6, true));
    if (end > fileSize || end > maxTagBytes)
        return false;
    QByteArray frames;
    Window window(fd, head);
    qint64 offset = 10;
    while (offset + 10 <= end) {
        const char *header = window.at(offset, 10);
        if (!header)
            return false;
        if (header[0] == 0) // padding
            break;
        bool numbers = false;
        const qint64 frameSize = ownFrameSize(window, header, offset, end, version, &numbers);
        if (frameSize == 0)
            return false;
        if (numbers) {
            const char *frame = window.at(offset, frameSize);
            if (!frame)
                return false;
            frames.append(frame, frameSize);
        }
        offset += frameSize;
    }
    const quint32 size = quint32(frames.size());
    const char start[10] = {'I', 'D', '3', char(version), 0, 0, char((size >> 21) & 0x7f),
                            char((size >> 14) & 0x7f), char((size >> 7) & 0x7f), char(size & 0x7f)};
    tag->clear();
    tag->append(start, 10).append(frames);
    return true;
}

// The size of the ASF header object at the start of `head`; 0 for none.
qint64 asfHeaderSize(const QByteArray &head)
{
    static const uchar header[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                     0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    if (head.size() < 24 || std::memcmp(head.constData(), header, 16) != 0)
        return 0;
    return qint64(qFromLittleEndian<quint64>(head.constData() + 16) & 0x7fffffffffffffffULL);
}

} // namespace

Format formatOf(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return Format::None;
    const QStringView extension = fileName.mid(dot + 1);
    const auto is = [&](const char16_t *name) {
        return extension.compare(QStringView(name), Qt::CaseInsensitive) == 0;
    };
    if (is(u"mp3") || is(u"mp2") || is(u"mpga"))
        return Format::Mpeg;
    if (is(u"wma") || is(u"asf"))
        return Format::Asf;
    if (is(u"flac"))
        return Format::Flac;
    if (is(u"ogg") || is(u"oga"))
        return Format::Vorbis;
    if (is(u"opus"))
        return Format::Opus;
    if (is(u"m4a") || is(u"mp4") || is(u"m4b") || is(u"aac"))
        return Format::Mp4;
    if (is(u"wav"))
        return Format::Wav;
    return Format::None;
}

namespace {

TagParser *tagParser()
{
    static TagParser *const parser =
        qobject_cast<TagParser *>(loadModule(QStringLiteral(TRACKWRIGHT_TAG_MODULE)));
    return parser;
}

} // namespace

bool available()
{
    return tagParser() != nullptr;
}

TrackNumbers parse(const QByteArray &bytes, Format format)
{
    TagParser *parser = tagParser();
    return parser && format != Format::None ? parser->parse(bytes, format) : TrackNumbers();
}

namespace {

TrackNumbers readOpened(int fd, qint64 size, Format format)
{
    if (format == Format::None || size <= 0)
        return {};
    // The other formats keep their tags in the first blocks (FLAC, Ogg) or wherever (MP4): one read.
    const qint64 first = format == Format::Mpeg || format == Format::Asf ? headBytes : otherHeadBytes;
    QByteArray bytes;
    if (!readAt(fd, 0, std::min(size, first), &bytes))
        return {};
    // Only the tags' own bytes: an MP3's ID3v2 tag (and its ID3v1 tag, at the very end), a WMA's header.
    QByteArray numbered;
    if (format == Format::Mpeg && numberFrames(fd, size, bytes, &numbered)) {
        const TrackNumbers numbers = parse(numbered, format);
        if (numbers.track > 0 || size < id3v2Size(bytes) + id3v1Bytes ||
            !readAt(fd, size - id3v1Bytes, id3v1Bytes, &numbered))
            return numbers;
        const TrackNumbers both = parse(numbered, format);
        return both.track > 0 ? both : numbers;
    }
    if (size <= first || (format != Format::Mpeg && format != Format::Asf))
        return parse(bytes, format);
    const qint64 wanted = format == Format::Mpeg ? id3v2Size(bytes) : asfHeaderSize(bytes);
    if (wanted > maxTagBytes || wanted > size || (format == Format::Asf && wanted == 0))
        return {};
    if (wanted > bytes.size() && !readAt(fd, bytes.size(), wanted - bytes.size(), &bytes))
        return {};
    bytes.truncate(qsizetype(wanted));
    const TrackNumbers numbers = parse(bytes, format);
    if (format == Format::Asf || numbers.track > 0)
        return numbers;
    // No number in an ID3v2 tag: the ID3v1 tag may have one.
    if (!readAt(fd, size - id3v1Bytes, id3v1Bytes, &bytes))
        return numbers;
    const TrackNumbers both = parse(bytes, format);
    return both.track > 0 ? both : numbers;
}

} // namespace

TrackNumbers readAndClose(int fd, qint64 size, Format format)
{
    const TrackNumbers numbers = readOpened(fd, size, format);
    closeFile(fd);
    return numbers;
}

} // namespace TagReader
