// SPDX-License-Identifier: MIT
// The tag module: TagLib behind the run's TagParser, loaded only for the order by tags.
#include "TagParser.h"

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

#include <QObject>

#include <memory>
#include <string>

namespace {

using TagReader::Format;

// The leading integer of "2/3", " 2 ", "02"; 0 when there is none.
int leadingNumber(const TagLib::String &text)
{
    const std::string bytes = text.to8Bit(true);
    size_t i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    long long value = 0;
    bool any = false;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && value <= Limits::largestTagNumber; ++i) {
        value = value * 10 + (bytes[i] - '0');
        any = true;
    }
    return any ? TrackNumbers::taken(value) : 0;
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

// The track number's text, as discText() finds the disc's: TagLib's own number wraps a text past its
// range ("4294967297" is track 1 there).
TagLib::String trackText(TagLib::File &file)
{
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(&file); mpeg && mpeg->hasID3v2Tag()) {
        const TagLib::ID3v2::FrameListMap &frames = mpeg->ID3v2Tag()->frameListMap();
        const auto found = frames.find("TRCK");
        if (found != frames.end() && !found->second.isEmpty())
            return found->second.front()->toString();
        return TagLib::String();
    }
    const TagLib::PropertyMap properties = file.properties();
    const auto track = properties.find("TRACKNUMBER");
    return track != properties.end() && !track->second.isEmpty() ? track->second.front() : TagLib::String();
}

TrackNumbers numbersOf(TagLib::File &file)
{
    TrackNumbers numbers;
    if (!file.isValid() || !file.tag())
        return numbers;
    // Where no text is had (an ID3v1 tag's track byte), TagLib's number, which is small then.
    const TagLib::String text = trackText(file);
    numbers.track = text.isEmpty() ? TrackNumbers::taken(file.tag()->track()) : leadingNumber(text);
    const int disc = leadingNumber(discText(file));
    numbers.disc = disc > 0 ? disc : 1;
    return numbers;
}

} // namespace

class TagLibModule : public QObject, public TagParser
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRACKWRIGHT_TAG_PARSER_IID)
    Q_INTERFACES(TagParser)

public:
    TrackNumbers parse(const QByteArray &bytes, Format format) override
    {
        TagLib::ByteVector data(bytes.constData(), unsigned(bytes.size()));
        TagLib::ByteVectorStream stream(data);
        std::unique_ptr<TagLib::File> file;
        // Without audio properties: only the tags are wanted, and the stream holds only them.
        switch (format) {
        case Format::Mpeg:
            file =
                std::make_unique<TagLib::MPEG::File>(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
            break;
        case Format::Asf:
            file = std::make_unique<TagLib::ASF::File>(&stream, false);
            break;
        case Format::Flac:
            file =
                std::make_unique<TagLib::FLAC::File>(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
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
};

#include "TagLibModule.moc"
