// SPDX-License-Identifier: MIT
#pragma once

#include "TrackEntry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The playlist Rockbox plays, written beside each ".pla" as "<same name>.m3u8": UTF-8 without a
// byte-order mark, one absolute path a line ending in LF, no header. Internal tracks are under
// "/<music folder>/", SD tracks under "/<microSD1>/<music folder>/", as Rockbox names the card.
namespace RockboxFormat {

using MusicFolders = TrackEntry::MusicFolders;

// "X.pla" -> "X.m3u8".
QString companionPath(const QString &playlistPath);
bool isCompanionName(QStringView fileName);

// The file's bytes for a playlist's lines (header and closing line are left out: they are no tracks).
QByteArray encode(const QStringList &entries, const MusicFolders &folders);
// The same for a run's tracks, whose folder start (and with it the drive) is known.
QByteArray encode(const TrackEntry::Playlist &playlist, const MusicFolders &folders);

} // namespace RockboxFormat
