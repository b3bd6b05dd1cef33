// SPDX-License-Identifier: MIT
#pragma once

#include "RunHost.h"

#include <QCoreApplication>
#include <QString>

// The sentences of a run, an import and the editor's save: what a front end shows of them, made in one
// place so that the same failure reads the same everywhere. Paths are as people read them.
class RunReport
{
    Q_DECLARE_TR_FUNCTIONS(RunReport)

public:
    // "Reading MUSIC/Album (12 of 480), 1234 tracks so far", as a host shows a run's progress.
    static QString progress(const QString &folder, int done, int count, qint64 tracks,
                            bool readingTags = false);
    // "Playlist <path> is present. Do you want to over-write it?"
    static QString overwriteQuestion(const QString &path);
    // The over-write question for a playlist that is the user's own.
    static QString overwriteOwnQuestion(const QString &path);
    // Above the playlists a failed run did not write, and the old ones it did not delete.
    static QString notWrittenHeading();
    static QString deletionsKeptHeading();
    // A playlist of the user's put back from the copy kept while it was being replaced.
    static QString restored(const QString &path);
    // The status of a run refused before it began, with the reason shown (none: none known).
    static QString refused(const QString &reason);
    // Above the user's own playlists, named apart in the details of "Delete them?".
    static QString ownPlaylistsKept();
    // The one line that tells what a run did.
    static QString summary(const RunHost::Summary &summary);

    // "Error changing to \music folder: <drive>/MUSIC: <reason>": the path tried is named, so that a
    // folder given by mistake shows.
    static QString noMusicFolder(const QString &drive, const QString &reason);
    // "Error creating playlist file <path>: <reason>"
    static QString cannotCreate(const QString &path, const QString &reason);
    // "Error writing playlist file <path>: <reason>"
    static QString cannotWrite(const QString &path, const QString &reason);

    // Why the playlists folder of `drive` takes nothing now: mounted read-only, another writer at work,
    // its lock not to be had (`lockPath`, `reason`).
    static QString readOnly(const QString &drive);
    static QString busy(const QString &playlistsFolder);
    static QString lockFailed(const QString &lockPath, const QString &reason);
    // The playlists folder refuses this user a new file.
    static QString unwritableFolder(const QString &playlistsFolder, const QString &reason);
};
