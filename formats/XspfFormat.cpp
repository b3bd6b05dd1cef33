// SPDX-License-Identifier: MIT
#include "XspfFormat.h"

#include "ForeignText.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <algorithm>

namespace XspfFormat {

namespace {

// Whether `at` (an '&') starts a reference XML knows without a DTD: a character's number, or one of the
// five named ones.
bool startsReference(const QByteArray &bytes, qsizetype at)
{
    // The longest, "&#x10FFFF;", is ten bytes: no further look than that.
    const qsizetype limit = std::min(bytes.size(), at + 12);
    qsizetype end = at + 1;
    while (end < limit && bytes.at(end) != ';')
        ++end;
    if (end >= limit)
        return false;
    const QByteArrayView name(bytes.constData() + at + 1, end - at - 1);
    if (name.startsWith('#')) {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const QByteArrayView digits = name.sliced(hex ? 2 : 1);
        return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [hex](char c) {
            return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        });
    }
    return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// XSPF needs a few levels and attributes; Qt's reader checks each attribute against the others of its
// element (80,000 of them took 14 s) and keeps every open element (16 MiB of them, a gigabyte).
constexpr int deepest = 64;
constexpr int mostAttributes = 256;

// One pass over the bytes: whether some element holds more attributes than any playlist needs.
bool tooManyAttributes(const QByteArray &bytes)
{
    bool inTag = false;
    char quote = 0;
    int attributes = 0;
    for (const char c : bytes) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (inTag) {
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '=' && ++attributes > mostAttributes)
                return true;
            else if (c == '>')
                inTag = false;
        } else if (c == '<') {
            inTag = true;
            attributes = 0;
        }
    }
    return false;
}

} // namespace

QByteArray withBareAmpersands(const QByteArray &bytes)
{
    // totem-pl-parser and Rhythmbox write a title's "&" as it is, and read their files back so: it is
    // taken for the character. Not inside a CDATA section or a comment, where it is one already. One pass
    // from the start, so that the work grows with the file's size only.
    QByteArray out;
    qsizetype copied = 0;
    const qsizetype size = bytes.size();
    const char *data = bytes.constData();
    for (qsizetype at = 0; at < size; ++at) {
        if (data[at] == '<') {
            const QByteArrayView rest(data + at, size - at);
            const char *close = rest.startsWith("<![CDATA[") ? "]]>"
                                : rest.startsWith("<!--")    ? "-->"
                                                             : nullptr;
            if (close) {
                const qsizetype end = bytes.indexOf(close, at + 4);
                if (end < 0)
                    break;
                at = end + 2;
            }
            continue;
        }
        if (data[at] != '&' || startsReference(bytes, at))
            continue;
        if (out.isNull())
            out.reserve(size + 64);
        out += QByteArrayView(data + copied, at + 1 - copied);
        out += "amp;";
        copied = at + 1;
    }
    if (out.isNull())
        return bytes;
    out += QByteArrayView(data + copied, size - copied);
    return out;
}

bool decode(const QByteArray &bytes, QStringList *entries, QString *errorText,
            PlaylistFormat::LeftOuts *leftOut)
{
    entries->clear();
    if (tooManyAttributes(bytes)) {
        if (errorText)
            *errorText = QCoreApplication::translate("PlaylistFormats",
                                                     "an element of it holds more than %1 attributes")
                             .arg(mostAttributes);
        return false;
    }
    QXmlStreamReader xml(withBareAmpersands(bytes));
    int depth = 0;
    // A DTD could declare entities that grow without end or that name other files: none is read.
    xml.setEntityResolver(nullptr);
    bool inTrack = false;
    bool located = false;
    // The first location of a track, gathered as it comes: one longer than any path is not kept whole
    // (Qt's own element text took five times a 14 MB path), only its ends for the message.
    int locationDepth = 0; // the location's depth while in it
    QString location;
    QString locationEnd;
    bool tooLong = false;
    constexpr qsizetype quoted = 512;
    while (!xml.atEnd() && entries->size() <= Limits::playlistEntries) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (errorText)
                *errorText = QCoreApplication::translate(
                    "PlaylistFormats", "it holds a document type declaration, which is not read");
            return false;
        case QXmlStreamReader::StartElement:
            if (++depth > deepest) {
                if (errorText)
                    *errorText = QCoreApplication::translate("PlaylistFormats",
                                                             "its elements are nested more than %1 deep")
                                     .arg(deepest);
                return false;
            }
            if (locationDepth > 0)
                break; // what a location holds besides its text is no part of it
            if (xml.name() == u"track") {
                inTrack = true;
                located = false;
            } else if (inTrack && !located && xml.name() == u"location") {
                // A track may give several places; the first is the one meant.
                located = true;
                locationDepth = depth;
                location.clear();
                locationEnd.clear();
                tooLong = false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (locationDepth == depth) {
                const QStringView text = xml.text();
                if (!tooLong && location.size() + text.size() <= Limits::entryLength) {
                    location += text;
                } else {
                    if (!tooLong)
                        location.truncate(quoted);
                    tooLong = true;
                    if (location.size() < quoted)
                        location += text.first(std::min(text.size(), quoted - location.size()));
                    locationEnd.append(text.right(quoted));
                    locationEnd = locationEnd.right(quoted);
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            if (locationDepth == depth) {
                locationDepth = 0;
                const QString trimmed = location.trimmed();
                if (tooLong)
                    ForeignText::leaveOut(leftOut, trimmed + QChar(0x2026) + locationEnd,
                                          PlaylistFormat::LeftOut::Why::TooLong);
                else if (!trimmed.isEmpty())
                    entries->append(trimmed);
            }
            --depth;
            if (xml.name() == u"track")
                inTrack = false;
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        if (errorText)
            *errorText =
                QCoreApplication::translate("PlaylistFormats", "it is not well-formed XML: %1 (line %2)")
                    .arg(xml.errorString())
                    .arg(xml.lineNumber());
        return false;
    }
    return !ForeignText::tooMany(*entries, errorText);
}

} // namespace XspfFormat
