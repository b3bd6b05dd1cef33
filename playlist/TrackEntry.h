// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// A track line: the drive's prefix, the track's folders below the music folder and its name, joined by
// "\". A run builds its entries on a scan path that starts at the music folder itself (".\Top\Sub");
// the written line drops that "." (PlaFormat::WritePlaylistLine), so "HARP, MUSIC\.\Top\a.mp3" is stored as
// "HARP, MUSIC\Top\a.mp3".
namespace TrackEntry {

enum class Drive { Player, Card };

// "HARP, MUSIC\" for the player's own memory, "SDMMC, MUSIC\" for its card.
constexpr QStringView prefix(Drive drive)
{
    return drive == Drive::Player ? QStringView(u"HARP, MUSIC\\") : QStringView(u"SDMMC, MUSIC\\");
}
// The start shared by every track entry of the folder at `scanPath`: prefix, scan path and "\".
QString folderStart(Drive drive, QStringView scanPath);
// Where the track list's display line starts in an entry made on folderStart(drive, scanPath): after
// the prefix and the scan path's leading ".\".
qsizetype displayStart(Drive drive, QStringView scanPath);
// The drive of an entry (either form) and its path below the music folder with "\" separators, no
// leading ".\"; false for a line that is no track entry.
bool split(QStringView entry, Drive *drive, QStringView *below);

// A playlist's tracks as a run makes them: every entry starts with `folderStart`, the folderStart()
// of the playlist's top folder (which tells the drive), so that the steps after the walk need not look
// for it in each entry.
struct Tracks
{
    QStringView folderStart;
    const QStringList &entries;
};

} // namespace TrackEntry
