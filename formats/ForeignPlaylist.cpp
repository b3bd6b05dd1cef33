// SPDX-License-Identifier: MIT
#include "ForeignPlaylist.h"

#include "M3uFormat.h"
#include "PlsFormat.h"
#include "SafeRead.h"
#include "XspfFormat.h"

#include <QCoreApplication>
#include <QDir>

namespace ForeignPlaylist {

namespace {

// Reads the playlists of other programs and turns their entries into path components. readFile()
// picks a format by the file name's extension, loads the bytes and passes them to decode(), which
// hands them to that format's reader and yields the entries as written. components() then takes
// one entry at a time, with the same format and the playlist's folder, and splits it into resolved
// parts. No state is kept between calls, and each output list is cleared before it is filled.
QString tr(const char *text)
{
    return QCoreApplication::translate("ForeignPlaylist", text);
}

// "http:", "file:" and the like; a single letter is a Windows drive.
QStringView schemeOf(QStringView entry)
{
    // A scheme may be up to 32 characters long, so a long entry without a colon is not searched to
    // its end.
    qsizetype at = 0;
    while (at < entry.size() && at < 32) {
        const QChar c = entry[at];
        if (c == u':')
            break;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = at > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.');
        if (!letter && !other)
            return {};
        ++at;
    }
    return at >= 2 && at < entry.size() && entry[at] == u':' ? entry.left(at) : QStringView();
}

// Works on UTF-8 bytes, since one character can take several escapes: "%C3%A9" becomes "é".
QString percentDecoded(QStringView text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

bool isAbsolute(QStringView path)
{
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        return true;
    // "C:\Music", "C:/Music"
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() &&
           (path.size() == 2 || path[2] == u'\\' || path[2] == u'/');
}

// Adds to what `parts` already holds, so a ".." in `path` can take off a folder added by an
// earlier call. A ".." with nothing left to remove is ignored.
void appendResolved(QStringList *parts, QStringView path)
{
    qsizetype start = 0;
    // Runs one step past the last character, so that the final part is added without a separator
    // after it.
    for (qsizetype at = 0; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != u'/' && path[at] != u'\\')
            continue;
        const QStringView part = path.mid(start, at - start);
        start = at + 1;
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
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
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return Format::None;
    // Only what follows the last dot counts: "a.b.M3U" is an M3U, while "x.m3u/list" gives
    // "m3u/list" and so None.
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
        return M3uFormat::decode(bytes, M3uFormat::Text::Utf8OrWindows1252, entries, errorText);
    case Format::M3u8:
        return M3uFormat::decode(bytes, M3uFormat::Text::Utf8, entries, errorText);
    case Format::Pls:
        return PlsFormat::decode(bytes, entries, errorText);
    case Format::Xspf:
        return XspfFormat::decode(bytes, entries, errorText);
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
    // The file is not opened for an unknown extension; decode() with no bytes supplies the
    // message.
    if (format == Format::None)
        return decode(bytes, format, entries, errorText);
    QString reason;
    if (!readRegularFile(path, Limits::foreignPlaylistBytes, &bytes, &reason)) {
        if (errorText)
            *errorText = reason;
        return false;
    }
    return decode(bytes, format, entries, errorText);
}

bool components(const QString &entry, Format format, const QString &playlistFolder, QStringList *parts)
{
    parts->clear();
    QString path;
    const QStringView scheme = schemeOf(entry);
    if (!scheme.isEmpty()) {
        if (scheme.compare(u"file", Qt::CaseInsensitive) != 0)
            return false;
        QStringView rest = QStringView(entry).mid(scheme.size() + 1);
        // "file://host/path": the host (empty, or localhost) is no part of the path.
        if (rest.startsWith(u"//")) {
            const qsizetype slash = rest.indexOf(u'/', 2);
            rest = slash < 0 ? QStringView() : rest.mid(slash);
        }
        path = percentDecoded(rest);
    } else {
        // XSPF's locations are URIs, relative ones too.
        path = format == Format::Xspf ? percentDecoded(entry) : entry;
    }
    // The folder must go in first: with "/home/lists", the entry "../Rock/a.mp3" removes "lists"
    // and gives "home", "Rock", "a.mp3".
    if (!isAbsolute(path))
        appendResolved(parts, QDir::fromNativeSeparators(playlistFolder));
    appendResolved(parts, path);
    return true;
}

} // namespace ForeignPlaylist
