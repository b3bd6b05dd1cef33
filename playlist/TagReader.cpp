// SPDX-License-Identifier: MIT
#include "TagReader.h"

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <QtEndian>

#include <cstring>
#include <memory>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace TagReader {

namespace {

// Tags beyond this (a tag carrying a poster) are not read; the track has no number then.
constexpr qint64 maxTagBytes = 16 << 20;
// The first read of a file: most ID3v2 tags without pictures, and every header TagLib needs of the
// other formats, fit.
constexpr qint64 headBytes = 64 << 10;
constexpr qint64 id3v1Bytes = 128;
constexpr qint64 otherHeadBytes = 256 << 10;

// The leading integer of "2/3", " 2 ", "02"; 0 when there is none.
int leadingNumber(const TagLib::String &text)
{
    const std::string bytes = text.to8Bit(true);
    size_t i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    long long value = 0;
    bool any = false;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && value < 100000000; ++i) {
        value = value * 10 + (bytes[i] - '0');
        any = true;
    }
    return any && value < 100000000 ? int(value) : 0;
}

// TagLib's DISCNUMBER property. An MP3's comes from its ID3v2 TPOS frame first: that frame is taken as
// it is, without the whole property map, whose making converts every frame and was a quarter of the
// time spent on a tagged MP3.
TagLib::String discText(TagLib::File &file)
{
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(&file); mpeg && mpeg->hasID3v2Tag()) {
        const TagLib::ID3v2::FrameListMap &frames = mpeg->ID3v2Tag()->frameListMap();
        const auto found = frames.find("TPOS");
        if (found != frames.end() && !found->second.isEmpty())
            return found->second.front()->toString();
    }
    const TagLib::PropertyMap properties = file.properties();
    const auto disc = properties.find("DISCNUMBER");
    return disc != properties.end() && !disc->second.isEmpty() ? disc->second.front() : TagLib::String();
}

TrackNumbers numbersOf(TagLib::File &file)
{
    TrackNumbers numbers;
    if (!file.isValid() || !file.tag())
        return numbers;
    const unsigned track = file.tag()->track();
    numbers.track = track < 100000000 ? int(track) : 0;
    const int disc = leadingNumber(discText(file));
    numbers.disc = disc > 0 ? disc : 1;
    return numbers;
}

#ifndef Q_OS_WIN
// Appends `length` bytes of the file from `offset`; false when they cannot all be read.
bool readAt(int fd, qint64 offset, qint64 length, QByteArray *out)
{
    const qsizetype start = out->size();
    out->resize(start + qsizetype(length));
    qint64 done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(fd, out->data() + start + done, size_t(length - done), off_t(offset + done));
        if (got <= 0)
            break;
        done += got;
    }
    out->resize(start + qsizetype(done));
    return done == length;
}
#endif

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

TrackNumbers parse(const QByteArray &bytes, Format format)
{
    TagLib::ByteVector data(bytes.constData(), unsigned(bytes.size()));
    TagLib::ByteVectorStream stream(data);
    std::unique_ptr<TagLib::File> file;
    // Without audio properties: only the tags are wanted, and the stream holds only them.
    switch (format) {
    case Format::Mpeg:
        file = std::make_unique<TagLib::MPEG::File>(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        break;
    case Format::Asf:
        file = std::make_unique<TagLib::ASF::File>(&stream, false);
        break;
    case Format::Flac:
        file = std::make_unique<TagLib::FLAC::File>(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        break;
    case Format::Vorbis:
        file = std::make_unique<TagLib::Ogg::Vorbis::File>(&stream, false);
        break;
    case Format::Opus:
        file = std::make_unique<TagLib::Ogg::Opus::File>(&stream, false);
        break;
    case Format::Mp4:
        file = std::make_unique<TagLib::MP4::File>(&stream, false);
        break;
    case Format::Wav:
        file = std::make_unique<TagLib::RIFF::WAV::File>(&stream, false);
        break;
    case Format::None:
        return {};
    }
    return numbersOf(*file);
}

namespace {

TrackNumbers readOpened(int fd, qint64 size, Format format)
{
#ifdef Q_OS_WIN
    Q_UNUSED(fd);
    Q_UNUSED(size);
    Q_UNUSED(format);
    return {};
#else
    if (format == Format::None || size <= 0)
        return {};
    // The other formats keep their tags in the first blocks (FLAC, Ogg) or wherever (MP4): one read.
    const qint64 first = format == Format::Mpeg || format == Format::Asf ? headBytes : otherHeadBytes;
    QByteArray bytes;
    if (!readAt(fd, 0, std::min(size, first), &bytes))
        return {};
    if (size <= first || (format != Format::Mpeg && format != Format::Asf))
        return parse(bytes, format);
    // Only the tags' own bytes: an MP3's ID3v2 tag (and its ID3v1 tag, at the very end), a WMA's header.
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
#endif
}

} // namespace

TrackNumbers readAndClose(int fd, qint64 size, Format format)
{
    const TrackNumbers numbers = readOpened(fd, size, format);
#ifndef Q_OS_WIN
    ::close(fd);
#endif
    return numbers;
}

} // namespace TagReader
