// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// The floor for a run: a recursive walk that reads names and types only (readdir level), counting files.
qint64 plainWalk(const QByteArray &folder);

// The floor of a whole run, written as plainly as C allows: for each top-level folder of `music`, the
// walk below it collects the entries of files ending in .mp3 or .wma (any case), sorts them by their
// bytes, writes them as 16-bit little-endian lines with the playlist's header into `playlists`, unflushed.
// With `companions`, the Rockbox playlist of each beside it as well. Returns the tracks taken.
// `tags`: what the floor of the order by tags adds per track (sorting by disc, track and bytes): a stat
// (an unchanged re-run's least), or the open, the first 10 bytes and the ID3v2 tag up to its TRCK and
// TPOS frames read (a fresh run's least).
enum class FloorTags { None, Stat, Read };
qint64 floorRun(const QByteArray &music, const QByteArray &playlists, bool companions = false,
                FloorTags tags = FloorTags::None);

// The physical limit of a run's work: only the system calls it cannot do without. A getdents64 walk of
// `music` (open, read to the end, close per folder; the types from the listing, no stat), then for each
// top-level folder one file in `playlists` created, written once with its tracks' names as they were
// read (no sort, no encoding) and closed. Returns the files seen.
qint64 systemCallFloor(const QByteArray &music, const QByteArray &playlists);
