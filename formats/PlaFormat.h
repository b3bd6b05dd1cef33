// SPDX-License-Identifier: MIT
#pragma once

#include "Limits.h"
#include "TrackEntry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The player's playlist file: each line is stored as 16-bit little-endian units and ends with CR LF
// (0D 00 0A 00); no byte-order mark. Characters beyond Latin-1 keep their UTF-16 units, as the FAT long
// names they point to do.
namespace PlaFormat {

inline const QString headerLine1 = QStringLiteral("PLP PLAYLIST");
inline const QString headerLine2 = QStringLiteral("VERSION 1.20");
// The header is these two lines and an empty one; the tracks follow, then one empty closing line.
constexpr int headerLineCount = 3;
const QStringList &header();

// Appends the bytes of one line: CR and LF removed from the text, the first "\.\" reduced to "\".
void WritePlaylistLine(QByteArray &out, QStringView text);
// A whole playlist: the header, one line per entry, the closing line.
QByteArray encode(const QStringList &entries);
// The same for a run's tracks, whose folder start is looked through once rather than in every entry.
QByteArray encode(const TrackEntry::Playlist &playlist);
// The lines as they are, for a playlist whose header is among them (the editor's).
QByteArray encodeLines(const QStringList &lines);
// The line as a file holds it once written: what WritePlaylistLine() writes, read back.
QString writtenLine(QStringView text);

// Lines of a playlist file. 16-bit units (a leading FF FE skipped) unless the data holds no 00 byte,
// which makes it 8-bit text. CR LF, CR or LF end a line; the end after the last line adds none; 1A ends
// the text; zero units are dropped. At most `lineLimit` lines; `complete` is false when more were left.
QStringList decode(const QByteArray &bytes, qsizetype lineLimit = -1, bool *complete = nullptr);

// The most entries a playlist holds, with its header and closing line.
constexpr qsizetype maxLines = Limits::playlistEntries + headerLineCount + 1;

// Reads a whole playlist file, which must be a regular file within the limits; false with the
// reason when it cannot be read.
bool readFile(const QString &path, QStringList *lines, QString *errorText);

} // namespace PlaFormat
