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

// The names of the music folders as found on the drives: "MUSIC", "Music", ...
struct MusicFolders
{
    QString main = QStringLiteral("MUSIC"); // on the player
    QString sd = QStringLiteral("MUSIC");   // on the SD card
};

// A playlist as a run makes it, made once and handed to every format: the drive its tracks are on, its
// top folder's scan path (".\Top"), and its entries, each of which starts with `folderStart`, the
// folderStart() of that drive and folder, so that no step after the walk looks for either in an entry.
struct Playlist
{
    Drive drive;
    QStringView folder;
    QStringView folderStart;
    const QStringList &entries;
};

} // namespace TrackEntry
