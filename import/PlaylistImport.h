// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistBatch.h"
#include "RockboxFormat.h"
#include "RunHost.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Turns playlists of music managers (M3U, M3U8, PLS, XSPF) into the player's own: each file becomes
// "<its name>.pla" in the player's playlists folder, its entries the tracks of the player (and of its
// card) that their paths lead to, written together in one batch under the run lock.
class PlaylistImport
{
    Q_DECLARE_TR_FUNCTIONS(PlaylistImport)

public:
    explicit PlaylistImport(RunHost &host);

    void setRockboxPlaylists(bool on) { m_rockbox = on; }
    // Finds the tracks and asks the questions, and writes nothing.
    void setDryRun(bool on) { m_dryRun = on; }
    void setCommitSteps(PlaylistBatch::Steps *steps) { m_commitSteps = steps; }

    struct Result
    {
        enum class Outcome {
            Imported,
            Unchanged,    // the playlist there already held these tracks
            Kept,         // the playlist there stays: No to over-writing it
            Refused,      // the file could not be read as a playlist, or its name is none for the player
            NothingFound, // no entry led to a track: nothing written
            Failed,       // the batch could not be written
        };
        Outcome outcome = Outcome::Failed;
        QString source;   // the file imported, as given
        QString playlist; // the player's playlist, as people read its path
        int found = 0;    // tracks taken, the guessed ones among them
        int total = 0;
        QStringList missing; // entries not found, ambiguous or not local files, and a companion not
                             // written, one a line
        QStringList foundAs; // entries found under another extension
        QStringList guessed; // entries taken for a file of their name in none of their folders
        QString reason;      // why it was refused or failed
    };

    enum class Status {
        Completed,     // every file was looked at (see results() for each)
        NoMusicFolder, // the player's music folder cannot be entered: nothing was done
        PlayerBusy,    // a run is writing playlists on the player
        Failed,        // the playlists folder or its lock could not be had, or the commit failed
        Stopped,       // the host asked it to stop (a signal): nothing was written
    };
    // Imports `files` (paths on this computer) onto the player at `player`, finding tracks on the card
    // at `card` as well (empty: none).
    Status run(const QString &player, const QString &card, const QStringList &files);
    const QList<Result> &results() const { return m_results; }
    // Every entry of every file found, and none refused or failed.
    bool allFound() const;

    // "Imported X (N of M tracks)", and the like for the other outcomes.
    static QString describe(const Result &result, bool dryRun = false);

private:
    // Reads one file and finds its entries; the lines to write, empty when nothing is.
    QStringList prepare(const class TrackFinder &finder, const QString &file, Result *result);
    bool overwrite(const QString &path);
    // Every file still to be imported failed for `reason`.
    void failAll(const QString &reason);
    // The name in the playlists folder of the playlist made of result.source.
    static QString playlistName(const Result &result);
    // The playlists folder, made and locked unless a dry run or `anything` false; the status to end
    // with when it cannot be had.
    std::optional<Status> openFolder(const QString &player, bool anything, PlaylistsFolder *folder);
    // The playlist of one file (and its companion) into the batch, as far as `result` allows.
    void addPlaylist(PlaylistBatch *batch, const PlaylistsFolder &folder, const QString &playlistsPath,
                     const QStringList &lines, const RockboxFormat::MusicFolders &musicFolders,
                     Result *result);

    RunHost &m_host;
    PlaylistBatch::Steps *m_commitSteps = nullptr;
    bool m_rockbox = false;
    bool m_dryRun = false;
    std::optional<bool> m_overwriteAll;
    QList<Result> m_results;
};
