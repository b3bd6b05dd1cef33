// SPDX-License-Identifier: MIT
// The tag module: TagLib behind the run's TagParser, loaded only for the order by tags, for Ogg, Opus,
// MP4 and WAV.
#include "TagParser.h"

#include <taglib/mp4file.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <QObject>

#include <memory>
#include <optional>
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

// A tag's text for a number: the property (`property`) of the map, made once for both. TagLib's own
// track number wraps a text past its range ("4294967297" is track 1 there), so the numbers are read from
// the texts.
class NumberTexts
{
public:
    explicit NumberTexts(TagLib::File &file) : m_file(file) {}

    TagLib::String text(const char *property)
    {
        if (!m_properties)
            m_properties = m_file.properties();
        const auto found = m_properties->find(property);
        return found != m_properties->end() && !found->second.isEmpty() ? found->second.front()
                                                                        : TagLib::String();
    }

private:
    TagLib::File &m_file;
    std::optional<TagLib::PropertyMap> m_properties;
};

TrackNumbers numbersOf(TagLib::File &file)
{
    TrackNumbers numbers;
    if (!file.isValid() || !file.tag())
        return numbers;
    NumberTexts texts(file);
    // Where no text is had (a tag whose number is no text), TagLib's number.
    const TagLib::String track = texts.text("TRACKNUMBER");
    numbers.track = track.isEmpty() ? TrackNumbers::taken(file.tag()->track()) : leadingNumber(track);
    const int disc = leadingNumber(texts.text("DISCNUMBER"));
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
        case Format::Mpeg: // read without TagLib (Mp3Tags, AsfTags, FlacTags)
        case Format::Asf:
        case Format::Flac:
        case Format::None:
            return {};
        }
        return numbersOf(*file);
    }
};

#include "TagLibModule.moc"
