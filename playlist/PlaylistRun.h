// SPDX-License-Identifier: MIT
#pragma once

#include "FolderListing.h"

#include <QString>
#include <QStringList>

#include <memory>

class QSaveFile;
class RunHost;

// One create-playlists run: walks the music folder of the main drive (and of an SD drive), writes one
// playlist per top-level folder into the main drive's playlists folder, and reports through a RunHost.
class PlaylistRun
{
public:
    enum class Status {
        Completed,      // every step done; the command is used up
        NoMusicFolder,  // the main drive has no music folder; the application is to end
        SdFolderFailed, // the SD card's music folder could not be entered; the command stays usable
    };

    explicit PlaylistRun(RunHost &host);
    ~PlaylistRun();

    // `mainDrive` and `sdDrive` are drive roots (folders); an empty `sdDrive` means no SD pass.
    // `extensions` are the cells of the extension list, taken as they stand.
    Status run(const QString &mainDrive, const QString &sdDrive, const QStringList &extensions);

    // A playlist could not be created or written during the last run.
    bool playlistFailed() const { return m_playlistFailed; }

    void PreparePlaylistFolder();
    void ListPlaylists(const QString &dir);

    QString MainDir;
    int ScanDepth = 0;
    bool MainDrivePass = true;
    QStringList TrackList;
    bool CreatePlaylist = true;

private:
    // `scanPath` is the folder's path below the music folder (".", ".\Top Folder", ...).
    void ScanFolder(const QString &scanPath, const FolderListing::NativePath &folder);
    bool beginPlaylist(const QString &playlistPath);
    bool finishPlaylist(const QString &playlistPath);
    void failPlaylist(const QString &text);
    bool matchesExtension(QStringView fileName) const;

    RunHost &m_host;
    std::unique_ptr<QSaveFile> PlaylistHandle;
    QByteArray m_playlistBytes; // the open playlist's bytes, written when its folder is done
    QString m_playlistsFolder;
    QStringList m_extensions;                        // "." + cell, upper-cased
    std::vector<FolderListing::NativePath> m_branch; // canonical paths of the folders being scanned
    bool m_playlistFailed = false;
    const QString m_mainPrefix = QStringLiteral("HARP, MUSIC\\");
    const QString m_sdPrefix = QStringLiteral("SDMMC, MUSIC\\");
};
