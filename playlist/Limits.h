// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// What the program takes from files it reads, each bound with its reason. Every limit lies far beyond
// what a real player, collection or music manager makes, so that only a file made to break programs
// (or one of another kind) meets it.
namespace Limits {

// Entries of one playlist, in every format: an import of a playlist's own companion, or of a music
// manager's export of it, must get back what the run wrote. A top folder of 200,000 tracks is beyond
// any player's memory.
constexpr qsizetype playlistEntries = 200000;
// A playlist file's bytes in the player's own 16-bit format: two bytes a unit, so the same entries take
// twice the room of the 8-bit text of other programs' playlists.
constexpr qint64 playerPlaylistBytes = 32 * 1024 * 1024;
// Another program's playlist (M3U, M3U8, PLS, XSPF): 80 bytes an entry at the entry limit.
constexpr qint64 foreignPlaylistBytes = 16 * 1024 * 1024;

// An entry of another program's playlist, in UTF-16 units: longer than any path a system takes
// (Windows' longest is 32,767 units; Linux's 4,096 bytes). A longer one names no file: it is left out
// without being kept whole.
constexpr qsizetype entryLength = 32767;

// A track or disc number from a tag: larger ones are no place in an album, and they stay well within
// an int wherever they are added to.
constexpr int largestTagNumber = 99999999;

// Folders below the music folder: far below any real collection and well within the stack; a deeper
// tree was made to break programs, and it is reported rather than followed down.
constexpr int folderDepth = 4000;

} // namespace Limits
