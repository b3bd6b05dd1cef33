// SPDX-License-Identifier: MIT
#include "RockboxPlaylist.h"

#include <QStringEncoder>

#include <algorithm>

namespace RockboxPlaylist {

QString companionPath(const QString &playlistPath)
{
    const qsizetype dot = playlistPath.lastIndexOf(u'.');
    return (dot < 0 ? playlistPath : playlistPath.left(dot)) + QStringLiteral(".m3u8");
}

QString path(QStringView entry, const MusicFolders &folders)
{
    static const QString mainPrefix = QStringLiteral("HARP, MUSIC\\");
    static const QString sdPrefix = QStringLiteral("SDMMC, MUSIC\\");
    QString out;
    QStringView rest;
    if (entry.startsWith(mainPrefix)) {
        out = u'/' + folders.main + u'/';
        rest = entry.mid(mainPrefix.size());
    } else if (entry.startsWith(sdPrefix)) {
        out = QStringLiteral("/<microSD1>/") + folders.sd + u'/';
        rest = entry.mid(sdPrefix.size());
    } else {
        return {};
    }
    if (rest.startsWith(u".\\"))
        rest = rest.mid(2);
    // FAT allows no backslash in a name, so every one is a folder separator.
    for (QChar c : rest)
        out.append(c == u'\\' ? u'/' : c);
    return out;
}

QByteArray encode(const QStringList &entries, const MusicFolders &folders)
{
    // One buffer for the whole file, each entry encoded straight into it: a run writes tens of
    // thousands of lines, and a string per line and step costs more than the walk.
    static const QString mainPrefix = QStringLiteral("HARP, MUSIC\\");
    static const QString sdPrefix = QStringLiteral("SDMMC, MUSIC\\");
    const QByteArray mainStart = (u'/' + folders.main + u'/').toUtf8();
    const QByteArray sdStart = (QStringLiteral("/<microSD1>/") + folders.sd + u'/').toUtf8();
    qsizetype capacity = 0;
    for (const QString &entry : entries)
        capacity += std::max(mainStart.size(), sdStart.size()) + 3 * entry.size() + 1;
    QByteArray bytes(capacity, Qt::Uninitialized);
    char *out = bytes.data();
    QStringEncoder encoder(QStringEncoder::Utf8);
    for (const QString &entry : entries) {
        QStringView rest;
        const QByteArray *start = nullptr;
        if (entry.startsWith(mainPrefix)) {
            start = &mainStart;
            rest = QStringView(entry).mid(mainPrefix.size());
        } else if (entry.startsWith(sdPrefix)) {
            start = &sdStart;
            rest = QStringView(entry).mid(sdPrefix.size());
        } else {
            continue;
        }
        if (rest.startsWith(u".\\"))
            rest = rest.mid(2);
        out = std::copy(start->cbegin(), start->cend(), out);
        char *const tail = out;
        out = encoder.appendToBuffer(out, rest);
        // FAT allows no backslash in a name, so every one is a folder separator; in UTF-8 its byte
        // never stands inside another character.
        std::replace(tail, out, '\\', '/');
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

} // namespace RockboxPlaylist
