// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The player's drives on this platform. A drive is a mounted volume; on Windows it is shown as "E:",
// elsewhere by its root folder. Folder names are matched ignoring case, as the player's FAT does.
namespace Drives {

// Mounted volumes that hold data, sorted, as they are shown in the drive list.
QStringList driveList();

// The folder that stands for the drive shown as `driveText` ("E:" -> "E:/").
QString driveRoot(const QString &driveText);

// On Windows the drive of `currentDir`. Elsewhere the nearest folder from `currentDir` up to the root of
// its volume that holds a music folder, or that volume's root when none does.
QString mainDrive(const QString &currentDir);

// The path of the entry of `parent` whose name equals `name` ignoring case; empty when there is none.
QString findEntry(const QString &parent, const QString &name, bool foldersOnly);

// The drive's music folder, or empty with the system's text for why it cannot be entered.
QString musicFolder(const QString &driveRoot, QString *errorText);

// The drive's playlists folder, whether or not it exists yet ("playlists" when there is none).
QString playlistsFolder(const QString &driveRoot);

// The ".pla" files of the drive's playlists folder, in the folder's order, as native paths.
QStringList playlistFiles(const QString &driveRoot);

bool isPlaylistName(QStringView fileName);

} // namespace Drives
