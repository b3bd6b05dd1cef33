// SPDX-License-Identifier: MIT
#include "EntryPath.h"

#include <QDir>

namespace EntryPath {

namespace {

// "http:", "file:" and the like; a single letter is a Windows drive.
QStringView schemeOf(QStringView entry)
{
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

void appendResolved(QStringList *parts, QStringView path)
{
    qsizetype start = 0;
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

bool components(const QString &entry, const PlaylistFormat &format, const QString &playlistFolder,
                QStringList *parts, bool decodeRelative)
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
        // Strawberry, Clementine and totem-pl-parser write a plain path there: "Rock%26Roll.mp3" is
        // itself, unless asked for as the relative URI the format says it is.
        path = format.entriesAreUris() && decodeRelative ? percentDecoded(entry) : entry;
    }
    if (!isAbsolute(path))
        appendResolved(parts, QDir::fromNativeSeparators(playlistFolder));
    appendResolved(parts, path);
    return true;
}

} // namespace EntryPath
