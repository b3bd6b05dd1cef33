// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The folders of a player's drive. Folder names are matched ignoring case, as the player's FAT does.
namespace PlayerFolders {

// The path of the entry of `parent` whose name equals `name` ignoring case (the exact spelling first);
// empty when there is none, or with the system's text when `parent` cannot be read. `leftOut` gets an
// entry in another spelling that the exact one left out (a case-sensitive disk holding both).
QString findEntry(const QString &parent, const QString &name, bool foldersOnly, QString *errorText = nullptr,
                  QString *leftOut = nullptr);

// `path` is a link to a folder outside the drive's folder or on another volume.
bool leadsOutside(const QString &driveRoot, const QString &path);

// The drive's music folder, or empty with the system's text for why it cannot be entered; a link
// that leads off the drive is refused.
QString musicFolder(const QString &driveRoot, QString *errorText, QString *leftOut = nullptr);

// The drive's playlists folder, whether or not it exists yet ("playlists" when there is none). When the
// drive's folder cannot be listed, `errorText` (when given) says why, and the path is only a guess.
QString playlistsFolder(const QString &driveRoot, QString *leftOut = nullptr, QString *errorText = nullptr);
// The drive a playlist at `playlistPath` is on: its playlists folder's parent.
QString playerOfPlaylist(const QString &playlistPath);

// Why playlists may not be written into the drive's playlists folder although it exists: it is a link
// that leads outside the drive's folder, where writing and deleting playlists would change files that
// are not the player's. Empty when it is on the drive's own volume or not there yet. `playlistsFolder` is the
// one playlistsFolder(driveRoot) gives.
QString playlistsFolderProblem(const QString &driveRoot, const QString &playlistsFolder);

// The ".pla" files of the drive's playlists folder, in the folder's order, as native paths; none when
// the folder is not on the drive's volume.
QStringList playlistFiles(const QString &driveRoot);

bool isPlaylistName(QStringView fileName);

// Why `name` + ".pla" cannot be a file name on the player's FAT (a character FAT refuses, a control
// character, a trailing dot or blank, a DOS device name, too long); empty when it can.
QString playlistNameProblem(const QString &name);

} // namespace PlayerFolders
