// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The player's playlist file: each line is stored as 16-bit little-endian units and ends with CR LF
// (0D 00 0A 00); no byte-order mark. Characters beyond Latin-1 keep their UTF-16 units, as the FAT long
// names they point to do.
namespace DevicePlaylist {

inline const QString headerLine1 = QStringLiteral("PLP PLAYLIST");
inline const QString headerLine2 = QStringLiteral("VERSION 1.20");
// The header is these two lines and an empty one; the tracks follow, then one empty closing line.
constexpr int headerLineCount = 3;
const QStringList &header();

// Appends the bytes of one line: CR and LF removed from the text, the first "\.\" reduced to "\".
void appendLine(QByteArray &out, QStringView text);
void appendLines(QByteArray &out, const QStringList &lines);
// The line as a file holds it once written: what appendLine() writes, read back.
QString writtenLine(QStringView text);

// Lines of a playlist file. 16-bit units (a leading FF FE skipped) unless the data holds no 00 byte,
// which makes it 8-bit text. CR LF, CR or LF end a line; the end after the last line adds none; 1A ends
// the text; zero units are dropped. At most `lineLimit` lines; `complete` is false when more were left.
QStringList decode(const QByteArray &bytes, qsizetype lineLimit = -1, bool *complete = nullptr);

// Far beyond any playlist a player holds (its whole flash in 4 MB tracks), so that a file of another
// kind cannot take all memory or freeze the editor.
constexpr qint64 maxFileBytes = 32 * 1024 * 1024;
constexpr qsizetype maxLines = 200000;

// Reads a whole playlist file, which must be a regular file within the limits above; false with the
// reason when it cannot be read.
bool readFile(const QString &path, QStringList *lines, QString *errorText);

} // namespace DevicePlaylist

// A track line: the drive's prefix, the track's folders below the music folder and its name, joined by
// "\". A run builds its entries on a scan path that starts at the music folder itself (".\Top\Sub");
// the written line drops that "." (appendLine), so "HARP, MUSIC\.\Top\a.mp3" is stored as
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

} // namespace TrackEntry
