// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistFormat.h"

#include <QString>
#include <QStringList>

// Where an entry of another program's playlist points.
namespace EntryPath {

// An entry's path as its components, for one of `format` in the folder `playlistFolder` (a path on
// this computer): absolute paths, file:// URLs (percent-decoded), Windows paths and paths relative to
// that folder, "/" and "\" both separating, "." and ".." resolved. False for an entry that names no
// file on a disk (an http URL, or one of another scheme). An entry without a scheme is a plain path;
// with `decodeRelative`, one of a format of URIs is percent-decoded, as a relative URI.
bool components(const QString &entry, const PlaylistFormat &format, const QString &playlistFolder,
                QStringList *parts, bool decodeRelative = false);

} // namespace EntryPath
