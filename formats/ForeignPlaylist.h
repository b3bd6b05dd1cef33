// SPDX-License-Identifier: MIT
#pragma once

#include "ForeignText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Playlists that music managers save (M3U and M3U8, PLS, XSPF), read for their tracks' paths.
namespace ForeignPlaylist {

enum class Format { None, M3u, M3u8, Pls, Xspf };
// By the file name's extension, ignoring case.
Format formatOf(QStringView fileName);

// The entries in the file's order, as written there (a path or a URL), through the format's reader
// (this folder). False with the reason when the bytes are no playlist of that format or hold too
// many entries.
bool decode(const QByteArray &bytes, Format format, QStringList *entries, QString *errorText);

// Reads the playlist file at `path`, only as a regular file within Limits::foreignPlaylistBytes.
bool readFile(const QString &path, QStringList *entries, QString *errorText);

// An entry's path as its components, for one of `format` in the folder `playlistFolder` (a path on
// this computer): absolute paths, file:// URLs (percent-decoded), Windows paths and paths relative to
// that folder, "/" and "\" both separating, "." and ".." resolved. False for an entry that names no
// file on a disk (an http URL, or one of another scheme).
bool components(const QString &entry, Format format, const QString &playlistFolder, QStringList *parts);

} // namespace ForeignPlaylist
