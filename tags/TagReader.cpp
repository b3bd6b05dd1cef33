// SPDX-License-Identifier: MIT
#include "TagReader.h"

#include "AsfTags.h"
#include "FlacTags.h"
#include "Module.h"
#include "Mp3Tags.h"
#include "SafeRead.h"
#include "TagParser.h"

#include <QtEndian>

#include <cstring>

namespace TagReader {

namespace {

// The first read of a file: an MP3's text frames (its pictures, if any, are skipped unread) and a WMA's
// header mostly fit; what does not is read as the tag's sizes say.
constexpr qint64 headBytes = 4 << 10;
constexpr qint64 otherHeadBytes = 256 << 10;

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

bool installed()
{
    return moduleInstalled(QStringLiteral(TRACKWRIGHT_TAG_MODULE));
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
    const qint64 first = format == Format::Mpeg || format == Format::Asf || format == Format::Flac
                             ? headBytes
                             : otherHeadBytes;
    QByteArray bytes;
    if (!readAt(fd, 0, std::min(size, first), &bytes))
        return {};
    if (format == Format::Mpeg)
        return Mp3Tags::read(fd, size, bytes);
    if (format == Format::Asf)
        return AsfTags::read(fd, size, bytes);
    if (format == Format::Flac)
        return FlacTags::read(fd, size, bytes);
    return parse(bytes, format);
}

} // namespace

TrackNumbers readAndClose(int fd, qint64 size, Format format)
{
    const TrackNumbers numbers = readOpened(fd, size, format);
    closeFile(fd);
    return numbers;
}

} // namespace TagReader
