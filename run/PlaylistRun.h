// SPDX-License-Identifier: MIT
#pragma once

#include "EntryArena.h"
#include "ExtensionFilter.h"
#include "FolderListing.h"
#include "OwnPlaylists.h"
#include "PlayerFile.h"
#include "PlaylistBatch.h"
#include "PlaylistCommit.h"
#include "PlaylistsFolder.h"
#include "RockboxFormat.h"
#include "RunHost.h"
#include "TrackTags.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One create-playlists run: walks the music folder of the player (and of an SD card), writes one
// playlist per top-level folder into the player's playlists folder, and reports through a RunHost.
// The run's playlists are committed together once both passes are done.
class PlaylistRun
{
    Q_DECLARE_TR_FUNCTIONS(PlaylistRun)

public:
    enum class Status {
        Completed,      // every step done; the command is used up
        PlaylistFailed, // a playlist could not be created or written; the application is to end
        NoMusicFolder,  // the player has no music folder; the application is to end
        SdFolderFailed, // the SD card's music folder could not be entered; the command stays usable
        PlayerBusy,     // another run is writing playlists on the player; nothing was done
        LockFailed,     // the player's run lock could not be taken (or it is read-only); nothing was done
        NoExtensions,   // a cell of the extension list can match no file; nothing was done
        Stopped,        // the host asked the run to stop: nothing was committed; the command stays usable
    };

    using UnreadFolder = RunHost::UnreadFolder;
    using NotDeleted = RunHost::NotDeleted;
    using Change = PlaylistCommit::Change;

    // What a run did: the one outcome the front ends show and exit by.
    struct Result
    {
        Status status = Status::Completed;
        // Once the run got as far as its commit: what it changed, every folder not read in full (each
        // reported as well when it was met), and the old playlists it was to delete and could not.
        std::optional<RunHost::Summary> summary;
        QList<UnreadFolder> notRead;
        QList<NotDeleted> notDeleted;
        // After a playlist that could not be written: the playlists the run did not write for it (an old
        // one of the name stays as it was), and the old playlists it was to delete and kept instead.
        QStringList notWritten;
        QStringList deletionsKept;
        // What it did (or, dry, would have done) to each file in the playlists folder, in order.
        QList<Change> changes;
    };

    // The run was given up in a way that ends the application (after the host has shown why).
    static bool endsApplication(Status status);

    explicit PlaylistRun(RunHost &host);
    ~PlaylistRun();

    // The run on `player`, the folder of the player's own memory. `sdDrive` is a drive root (a folder);
    // empty means no SD pass. `extensions` are the cells of the extension list, taken as they stand.
    Result run(const QString &player, const QString &sdDrive, const QStringList &extensions);

    // Reports the ".pla" files of the playlists folder of `dir` (a player; empty: none) as the
    // playlist list.
    void ListPlaylists(const QString &dir);

    // Also writes a Rockbox playlist (".m3u8") beside every playlist, in the same batch.
    void setRockboxPlaylists(bool on) { m_rockbox = on; }
    // Orders each folder's tracks by their tags (disc and track number) rather than by name alone.
    void setTagOrder(bool on) { m_tagOrder = on; }

    // Replaces the commit's device steps (tests make one fail); null for the real ones.
    void setCommitSteps(PlaylistBatch::Steps *steps) { m_commitSteps = steps; }
    // A run that changes nothing: no folder made, no lock, no file written or deleted. The questions are
    // still put to the host; the result's changes then say what a real run would have done.
    void setDryRun(bool on) { m_dryRun = on; }

    // Called between opening the run lock and locking it (tests slow a run down there).
    void setLockSeam(std::function<void()> seam) { m_lockSeam = std::move(seam); }

private:
    Status perform(const QString &sdDrive, const QStringList &extensions);
    // Finds the music folder and checks the extensions: Completed, or why there is no run.
    Status prepare(const QStringList &extensions, QString *music);
    // Whether the host asked the run to stop, once asked: from then on the walk only returns.
    bool stopping();
    // Ends a run the host stopped.
    Status endStopped();
    // The SD card's pass: SdFolderFailed, with the player's playlists committed, when its music
    // folder cannot be entered.
    Status cardPass(const QString &sdDrive);
    // Reports the playlists of the folder the run opened as the playlist list.
    void listRunPlaylists();
    // Commits the playlists and reports the run's end.
    Status finish();
    // Opens and locks the playlists folder, and offers to delete old playlists. Completed, or why the
    // run is not to go on.
    Status PreparePlaylistFolder();
    // Opens the playlists folder (in a dry run, only where it is).
    void openPlaylistsFolder();
    // Takes the run lock: Completed, or why the run is not to go on.
    Status lockPlaylistsFolder();
    // Lists the playlists folder: its old playlists, and the temporary files a run cut off left there.
    void readPlaylistsFolder();
    // Looks at what is in a file's place, unless nothing can be.
    void inspect(PlayerFile &file) const;
    void pass(const QString &musicFolder);
    // The music root's entries: each folder there is a top-level folder with a playlist of its own.
    // False when the pass is to end (a playlist could not be created or written).
    bool ScanFolder(const FolderListing::Folder &musicFolder);
    // Collects the tracks of a folder below the music root and of every folder below it.
    // `scanPath` is the folder's path below the music folder (".\Top Folder", ...).
    void collectTracks(const QString &scanPath, const FolderListing::Folder &folder);
    // Takes the folder's tracks and hands each folder that may be entered, opened, with its name, to
    // `enter`; false as soon as `enter` returns false.
    bool
    walkFolder(const QString &scanPath, const FolderListing::Folder &folder,
               const std::function<bool(const FolderListing::Entry &, const FolderListing::Folder &)> &enter);
    // The listing kept for folders at `depth` (1: the music folder).
    FolderListing::Listing &listingOfLevel(int depth);
    // The path on this computer of the folder at `scanPath` (".\Top\Sub"), as people read it.
    QString shownPath(const QString &scanPath) const;
    // A folder below the music folder that could not be read in full; `scanPath` "." is the music folder.
    void reportUnreadable(const QString &scanPath, const QString &reason);
    // A folder of the drive that `used` left out, its name differing only in case.
    void reportLeftOut(const QString &leftOut, const QString &used);
    // A link below the music folder that leads off the drive; it is not followed.
    void reportOutside(const QString &scanPath, const FolderListing::Entry &entry);
    void takeTrack(const QString &scanPath, const FolderListing::Entry &entry,
                   const FolderListing::Folder &folder);
    bool beginPlaylist(const QString &name);
    bool finishPlaylist();
    // Names each track of a companion whose path is too long for Rockbox.
    void reportLongRockboxPaths(const QByteArray &companion);
    // The old playlist of the top-level folder `name` (and its companion) stays as it is.
    void keepPlaylist(const QString &name);
    // The same for the playlist file `playlist` ("Top.pla").
    void keepPlaylistFile(const QString &playlist);
    bool commitPlaylists();
    // Marks the old playlists (and their companions) for deletion once the new ones are in place.
    // Marks the old playlists for deletion; the user's own too with `own`.
    void markOldPlaylists(bool own);
    bool isOwn(const QString &name) const;
    void forgetReplacedOwn();
    void noteNotReached(std::vector<FolderListing::Entry>::const_iterator from,
                        std::vector<FolderListing::Entry>::const_iterator end,
                        const FolderListing::Folder &folder);
    QStringList notWritten() const;
    void recordChanges();
    RunHost::Summary summary() const;
    void failPlaylist(const QString &text);
    // The over-write question for `file`, unless answered for all: whether to replace it.
    bool overwrite(const PlayerFile &file);

    RunHost &m_host;
    PlaylistBatch::Steps *m_commitSteps = nullptr;
    std::function<void()> m_lockSeam;
    PlaylistsFolder m_playlists;
    std::unique_ptr<PlaylistBatch> m_batch;
    PlayerFile PlaylistHandle; // the playlist being built
    PlayerFile m_companion;    // and its Rockbox companion
    QString MainDir;
    int ScanDepth = 0; // depth of the folder being enumerated; 1 for the music root
    bool MainDrivePass = true;
    TrackEntry::Drive passDrive() const { return MainDrivePass ? TrackEntry::Drive::Player : TrackEntry::Drive::Card; }
    QStringList TrackList;
    EntryArena m_entries; // the memory of TrackList's strings
    bool CreatePlaylist = true;

    bool m_rockbox = false;
    bool m_tagOrder = false;
    TrackTags m_trackTags;                    // the pass's drive's
    std::vector<TrackNumbers> m_trackNumbers; // of TrackList's entries, with the tag order
    qint64 m_unnumbered = 0;                  // tracks written with no track number
    bool m_writeCompanion = false;            // the current playlist gets its Rockbox companion
    bool m_dryRun = false;
    QStringList m_oldPlaylists;          // names of the playlists there when the run began
    OwnPlaylists m_own;                  // which of them are the user's own
    QStringList m_notReached;            // playlists not made: the run stopped at a failure first
    QStringList m_deletionsKept;         // old playlists due to go, kept since the run failed
    QStringList m_notWritten;            // Result::notWritten and deletionsKept, as paths
    QStringList m_deletionsKeptPaths;
    bool m_ownUnknown = false;           // the record of them could not be read: all are taken as such
    QSet<QString> m_oldCompanions;       // and of the Rockbox playlists, as sameFileKey()
    bool m_playlistsHeldNothing = false; // and the folder held nothing else either
    QList<Change> m_changes;
    RockboxFormat::MusicFolders m_musicFolders;
    QString m_playlistsFolder;
    QString m_playlistsProblem; // why nothing may be written into that folder
    ExtensionFilter m_extensions;
    std::vector<std::unique_ptr<FolderListing::Listing>> m_listings; // walkFolder's, one per level
    // Every folder entered in this run: a link loop, or two links to one folder, cost nothing.
    QSet<FolderListing::FolderId> m_visited;
    quint64 m_passDevice = 0; // the volume of the pass's music folder; no folder elsewhere is entered
    bool m_listedInodes = false; // folders below it are told apart by their listings' numbers
    QString m_passMusic;      // the pass's music folder, for the paths of folders that cannot be read
    FolderListing::NativePath m_passRoot; // its drive's folder, links resolved: no link leads out of it
    bool m_topFolderRead = true;          // every folder of the current top-level folder was read in full
    bool m_playlistFailed = false;
    bool m_stopped = false;             // the host asked the run to stop
    std::optional<bool> m_overwriteAll; // the over-write question answered for the rest of the run
    QList<UnreadFolder> m_unread;
    bool m_finished = false; // the run got as far as its commit
    qint64 m_tracksTaken = 0;
    qint64 m_looseTracks = 0; // taken directly in a music folder
    int m_emptyPlaylists = 0;
    QString m_playlistFolder; // the current playlist's top folder, as a scan path
    QString m_playlistStart;  // and its TrackEntry::folderStart()
    QString m_entryStart;         // prefix + scan path + "\\" of the folder whose tracks are being taken
    QString m_entryStartPath;     // that scan path
    qsizetype m_displayStart = 0; // where the display line starts in those entries
    int m_topDone = 0;            // top-level folders begun in this pass
    int m_topCount = 0;           // and how many there are
    std::vector<PlaylistBatch::Undeleted> m_undeleted;
};
