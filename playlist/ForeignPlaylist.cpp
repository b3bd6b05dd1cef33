// SPDX-License-Identifier: MIT
#include "ForeignPlaylist.h"

#include "SafeRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace ForeignPlaylist {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ForeignPlaylist", text);
}

// What Windows programs write in an .m3u. QtCore offers this code page only when built with ICU, so the
// 32 places where it differs from Latin-1 are here (the five it leaves undefined stay as Latin-1).
QString fromWindows1252(QByteArrayView bytes)
{
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // One byte makes one UTF-16 unit here, so the size is exact and the loop overwrites every unit
    // left uninitialized.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes) {
        // Plain char may be signed; without the cast the bytes from 0x80 up could be negative and
        // miss the table. Byte 0x80 gives high[0], U+20AC, while 0xE9 lies past the table and
        // stays U+00E9.
        const auto unit = static_cast<unsigned char>(byte);
        *out++ = QChar(unit >= 0x80 && unit < 0xA0 ? high[unit - 0x80] : char16_t(unit));
    }
    return text;
}

// UTF-8 when the bytes are valid UTF-8 (or `utf8` says they are meant to be), else Windows-1252.
QString text(QByteArrayView bytes, bool utf8)
{
    // The mark goes before either decoding: read as Windows-1252 it would become three visible
    // characters in front of the first line, and a leading "#" there would no longer be seen.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder's call returns a proxy that decodes only when converted to a QString, so the
    // type is spelled out: hasError() below must be asked after the conversion.
    QString decoded = decoder(bytes);
    // One invalid sequence sends the whole text to Windows-1252, not just its line. With `utf8`
    // set, invalid bytes come out as replacement characters instead.
    return utf8 || !decoder.hasError() ? decoded : fromWindows1252(bytes);
}

// The decoders stop as soon as they hold one entry more than maxEntries, so a list of exactly
// maxEntries passes and a longer one is refused, never silently cut short.
bool tooMany(const QStringList &entries, QString *errorText)
{
    if (entries.size() <= maxEntries)
        return false;
    if (errorText)
        *errorText = tr("it holds more than %1 entries").arg(maxEntries);
    return true;
}

// Lines ended by LF, CR LF or CR, blanks at their ends taken off.
template <typename Take> bool forEachLine(const QString &text, Take take)
{
    // CR and LF each end a line, so "a\r\nb" yields "a", an empty line and "b"; both callers pass
    // over empty lines. An ending at the very end of the text adds no further line.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!take(QStringView(text).mid(start, end - start).trimmed()))
            return false;
        start = end + 1;
    }
    return true;
}

bool decodeM3u(const QByteArray &bytes, bool utf8, QStringList *entries, QString *errorText)
{
    // The result is ignored because a stop at the limit is found again by tooMany(). Lines
    // starting with "#" cover both comments and the extended M3U directives.
    forEachLine(text(bytes, utf8), [&](QStringView line) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            entries->append(line.toString());
        return entries->size() <= maxEntries;
    });
    return !tooMany(*entries, errorText);
}

bool decodePls(const QByteArray &bytes, QStringList *entries, QString *errorText)
{
    std::vector<std::pair<qint64, QString>> files;
    forEachLine(text(bytes, false), [&](QStringView line) {
        // The first "=" divides key and value, so a path may hold others. It must stand at 5 or
        // later to leave room for a digit after "file": "File1=a.mp3" has it at 5.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 5 || !line.startsWith(u"file", Qt::CaseInsensitive))
            return true;
        bool number = false;
        const qint64 n = line.mid(4, equals - 4).toLongLong(&number);
        if (number)
            files.emplace_back(n, line.mid(equals + 1).trimmed().toString());
        // Counted in `files`, since `entries` is filled only after the sort.
        return qsizetype(files.size()) <= maxEntries;
    });
    // The keys' numbers set the order, not their place in the file, and they compare as numbers:
    // File2 comes before File10. Entries with the same number keep the file's order.
    std::stable_sort(files.begin(), files.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &file : files)
        entries->append(std::move(file.second));
    return !tooMany(*entries, errorText);
}

bool decodeXspf(const QByteArray &bytes, QStringList *entries, QString *errorText)
{
    QXmlStreamReader xml(bytes);
    // A DTD could declare entities that grow without end or that name other files: none is read.
    xml.setEntityResolver(nullptr);
    // Only a location inside a track counts; one that belongs to the playlist itself is passed
    // over.
    bool inTrack = false;
    bool located = false;
    while (!xml.atEnd() && entries->size() <= maxEntries) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            if (errorText)
                *errorText = tr("it holds a document type declaration, which is not read");
            return false;
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"track") {
                inTrack = true;
                located = false;
            } else if (inTrack && !located && xml.name() == u"location") {
                // A track may give several places; the first is the one meant.
                const QString location = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                // Set for a blank location too, so the track then gives no entry and its later
                // locations are not tried.
                located = true;
                if (!location.isEmpty())
                    entries->append(location);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"track")
                inTrack = false;
            break;
        default:
            break;
        }
    }
    // Also reached when the text ends too early. Entries read before the error are still in the
    // list, so a caller must go by the result, not by the list.
    if (xml.hasError()) {
        if (errorText)
            *errorText = tr("it is not well-formed XML: %1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return !tooMany(*entries, errorText);
}

// "http:", "file:" and the like; a single letter is a Windows drive.
QStringView schemeOf(QStringView entry)
{
    qsizetype at = 0;
    while (at < entry.size() && at < 32) {
        const QChar c = entry[at];
        if (c == u':')
            break;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        // Digits and "+", "-", "." may follow in a scheme but not begin it.
        const bool other = at > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.');
        if (!letter && !other)
            return {};
        ++at;
    }
    return at >= 2 && at < entry.size() && entry[at] == u':' ? entry.left(at) : QStringView();
}

QString percentDecoded(QStringView text)
{
    // The escapes stand for UTF-8 bytes, so they are decoded as bytes first: "%C3%A9" is the one
    // letter U+00E9, not two characters.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// Both kinds of path count on every system, as a playlist may come from another one. "C:song.mp3"
// is relative, having no separator after the colon.
bool isAbsolute(QStringView path)
{
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        return true;
    // "C:\Music", "C:/Music"
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() &&
           (path.size() == 2 || path[2] == u'\\' || path[2] == u'/');
}

// Continues from the parts already there, which lets components() lay an entry over its folder:
// "/music/lists" and then "..\Rock\a.mp3" leave "music", "Rock", "a.mp3".
void appendResolved(QStringList *parts, QStringView path)
{
    qsizetype start = 0;
    // Runs one step past the end so that the last part, which no separator closes, is added too.
    for (qsizetype at = 0; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != u'/' && path[at] != u'\\')
            continue;
        const QStringView part = path.mid(start, at - start);
        start = at + 1;
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
            // With nothing left to remove, ".." is dropped, so a path cannot climb above its root.
            if (!parts->isEmpty())
                parts->removeLast();
            continue;
        }
        parts->append(part.toString());
    }
}

} // namespace

Format formatOf(QStringView fileName)
{
    // readFile() passes a whole path: in "a.b/list" the text after the last dot is "b/list", which
    // matches no format.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return Format::None;
    const QStringView extension = fileName.mid(dot + 1);
    const auto is = [&](QStringView name) { return extension.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(u"m3u"))
        return Format::M3u;
    if (is(u"m3u8"))
        return Format::M3u8;
    if (is(u"pls"))
        return Format::Pls;
    if (is(u"xspf"))
        return Format::Xspf;
    return Format::None;
}

bool decode(const QByteArray &bytes, Format format, QStringList *entries, QString *errorText)
{
    entries->clear();
    switch (format) {
    case Format::M3u:
    case Format::M3u8:
        return decodeM3u(bytes, format == Format::M3u8, entries, errorText);
    case Format::Pls:
        return decodePls(bytes, entries, errorText);
    case Format::Xspf:
        return decodeXspf(bytes, entries, errorText);
    case Format::None:
        break;
    }
    if (errorText)
        *errorText = tr("it is no M3U, M3U8, PLS or XSPF playlist");
    return false;
}

bool readFile(const QString &path, QStringList *entries, QString *errorText)
{
    entries->clear();
    const Format format = formatOf(path);
    QByteArray bytes;
    // Goes through decode() just for its message; the file is not opened.
    if (format == Format::None)
        return decode(bytes, format, entries, errorText);
    QString reason;
    if (!readRegularFile(path, maxFileBytes, &bytes, &reason)) {
        if (errorText)
            *errorText = reason;
        return false;
    }
    return decode(bytes, format, entries, errorText);
}

bool components(const QString &entry, Format format, const QString &playlistFolder, QStringList *parts)
{
    // The parts carry no leading separator: "/music/a.mp3" gives "music", "a.mp3", and
    // "C:\Music\a.mp3" gives "C:", "Music", "a.mp3".
    parts->clear();
    QString path;
    const QStringView scheme = schemeOf(entry);
    if (!scheme.isEmpty()) {
        if (scheme.compare(u"file", Qt::CaseInsensitive) != 0)
            return false;
        QStringView rest = QStringView(entry).mid(scheme.size() + 1);
        // "file://host/path": the host (empty, or localhost) is no part of the path.
        if (rest.startsWith(u"//")) {
            // The search starts after the two slashes: "///C:/Music/a.mp3" has an empty host and
            // leaves "/C:/Music/a.mp3", whose leading slash appendResolved() drops.
            const qsizetype slash = rest.indexOf(u'/', 2);
            rest = slash < 0 ? QStringView() : rest.mid(slash);
        }
        path = percentDecoded(rest);
    } else {
        // XSPF's locations are URIs, relative ones too.
        path = format == Format::Xspf ? percentDecoded(entry) : entry;
    }
    // An absolute entry starts from empty parts; the playlist's folder goes first only for a
    // relative one.
    if (!isAbsolute(path))
        appendResolved(parts, QDir::fromNativeSeparators(playlistFolder));
    appendResolved(parts, path);
    return true;
}

} // namespace ForeignPlaylist
