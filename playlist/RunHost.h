// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a playlist run asks and reports. The window answers with real boxes and lists, the command line
// with its streams, the tests with a script.
class RunHost
{
public:
    virtual ~RunHost() = default;

    enum class Question {
        DeleteOldPlaylists, // "Old Playlists are present.  Delete them?"
        OverwritePlaylist,  // "Playlist ... is present. Do you want to over-write it?"
    };

    // A folder that could not be read in full: its top-level folder's playlist was left as it was.
    struct UnreadFolder
    {
        QString folder; // its path on this computer
        QString reason;
    };

    // A Yes/No question; true only for Yes.
    virtual bool confirm(Question kind, const QString &question) = 0;
    // A message with one OK.
    virtual void message(const QString &text) = 0;
    // A failure nobody handles, shown by the application's standard error display.
    virtual void showError(const QString &text) = 0;
    // A track was taken (the track list's display line).
    virtual void trackTaken(QStringView displayLine) = 0;
    // A folder below the music folder could not be read (its path on this computer, and why); the run
    // goes on without it.
    virtual void folderUnreadable(const QString &folder, const QString &reason) = 0;
    // At the end of a run, every folder that was not read in full, each reported before as well.
    virtual void foldersNotRead(const QList<UnreadFolder> &folders) { Q_UNUSED(folders); }
    // A playlist was written whole.
    virtual void playlistFinished(const QString &path) = 0;
    // Replaces the playlist list.
    virtual void setPlaylists(const QStringList &paths) = 0;
    virtual void setBusy(bool busy) = 0;
    // The application is to end once the current event has been handled.
    virtual void requestQuit() = 0;
};
