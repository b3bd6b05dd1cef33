// SPDX-License-Identifier: MIT
#include "RockboxPlaylist.h"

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
    QByteArray bytes;
    for (const QString &entry : entries) {
        const QString line = path(entry, folders);
        if (line.isEmpty())
            continue;
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

} // namespace RockboxPlaylist
