// SPDX-License-Identifier: MIT
#pragma once

#include "FolderListing.h"
#include "PlaylistBatch.h"
#include "PlaylistWriter.h"
#include "RockboxPlaylist.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;
class RunHost;

// One create-playlists run: walks the music folder of the main drive (and of an SD drive), writes one
// playlist per top-level folder into the main drive's playlists folder, and reports through a RunHost.
// The run's playlists are committed together once both passes are done.
class PlaylistRun
{
    Q_DECLARE_TR_FUNCTIONS(PlaylistRun)

public:
    enum class Status {
        Completed,      // every step done; the command is used up
        NoMusicFolder,  // the main drive has no music folder; the application is to end
        SdFolderFailed, // the SD card's music folder could not be entered; the command stays usable
        PlayerBusy,     // another run is writing playlists on the player; nothing was done
    };

    explicit PlaylistRun(RunHost &host);
    ~PlaylistRun();

    // The player's main drive (a folder); empty when there is none.
    const QString &mainDrive() const { return MainDir; }
    void setMainDrive(const QString &root) { MainDir = root; }

    // `sdDrive` is a drive root (a folder); empty means no SD pass. `extensions` are the cells of the
    // extension list, taken as they stand.
    Status run(const QString &sdDrive, const QStringList &extensions);
    // The same on `mainDrive`, which becomes the main drive.
    Status run(const QString &mainDrive, const QString &sdDrive, const QStringList &extensions);

    // Reports the ".pla" files of the playlists folder of `dir` (a main drive; empty: none) as the
    // playlist list.
    void ListPlaylists(const QString &dir);

    // A playlist could not be created or written during the last run.
    bool playlistFailed() const { return m_playlistFailed; }

    // Also writes a Rockbox playlist (".m3u8") beside every playlist, in the same batch.
    void setRockboxPlaylists(bool on) { m_rockbox = on; }

    // Replaces the commit's device steps (tests make one fail); null for the real ones.
    void setCommitSteps(PlaylistBatch::Steps *steps) { m_commitSteps = steps; }

private:
    // False when another run holds the player's lock.
    bool PreparePlaylistFolder();
    // The music root's entries: each folder there is a top-level folder with a playlist of its own.
    // False when the pass is to end (a playlist could not be created or written).
    bool ScanFolder(const FolderListing::Folder &musicFolder);
    // Collects the tracks of a folder below the music root and of every folder below it.
    // `scanPath` is the folder's path below the music folder (".\Top Folder", ...).
    void collectTracks(const QString &scanPath, const FolderListing::Folder &folder, int depth);
    // Takes the folder's tracks and hands each folder that may be entered, opened, with its name, to
    // `enter`; false as soon as `enter` returns false.
    bool walkFolder(const QString &scanPath, const FolderListing::Folder &folder,
                    const std::function<bool(const QString &, const FolderListing::Folder &)> &enter);
    void reportUnreadable(const QString &scanPath, const QString &reason);
    void takeTrack(const QString &scanPath, QStringView name);
    bool beginPlaylist(const QString &playlistPath);
    bool finishPlaylist();
    bool commitPlaylists();
    void failPlaylist(const QString &text);
    bool matchesExtension(QStringView fileName) const;

    RunHost &m_host;
    PlaylistBatch::Steps *m_commitSteps = nullptr;
    std::unique_ptr<PlaylistBatch> m_batch;
    PlaylistWriter PlaylistHandle; // the playlist being built
    QString MainDir;
    int ScanDepth = 0; // depth of the folder being enumerated; 1 for the music root
    bool MainDrivePass = true;
    QStringList TrackList;
    bool CreatePlaylist = true;

    bool m_rockbox = false;
    RockboxPlaylist::MusicFolders m_musicFolders;
    QString m_playlistsFolder;
    QString m_playlistsProblem; // why nothing may be written into that folder
    std::unique_ptr<QLockFile> m_lock; // held while the run may write into that folder
    QStringList m_extensions;                        // "." + cell, upper-cased
    // Every folder entered in this run: a link loop, or two links to one folder, cost nothing.
    QSet<FolderListing::FolderId> m_visited;
    quint64 m_passDevice = 0; // the volume of the pass's music folder; no folder elsewhere is entered
    QString m_passMusic;      // the pass's music folder, for the paths of folders that cannot be read
    bool m_playlistFailed = false;
    const QString m_mainPrefix = QStringLiteral("HARP, MUSIC\\");
    const QString m_sdPrefix = QStringLiteral("SDMMC, MUSIC\\");
};
