// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a playlist run asks and reports while it goes; its outcome is what run() returns. The window
// answers with real boxes and lists, the command line with its streams, the tests with a script.
class RunHost
{
public:
    virtual ~RunHost() = default;

    enum class Question {
        DeleteOldPlaylists, // "Old Playlists are present.  Delete them?"
        OverwritePlaylist,  // "Playlist ... is present. Do you want to over-write it?"
        // The same, of a playlist that is the user's own (made or changed by hand): never answered
        // for all, and not by the answer for the run's own playlists.
        OverwriteOwnPlaylist,
        SendMusic, // what a send would copy and convert, and its room: "Send them?"
    };

    // A folder that could not be read in full: its top-level folder's playlist was left as it was.
    struct UnreadFolder
    {
        QString folder; // its path on this computer
        QString reason;
    };

    // An old playlist (or companion) the run was to delete and could not.
    struct NotDeleted
    {
        QString path; // its path on this computer
        QString reason;
    };

    // What a run changed (PlaylistRun::Result).
    struct Summary
    {
        int written = 0;   // playlists written new
        int unchanged = 0; // playlists whose file already held what the run made
        int kept = 0;      // old playlists left as they were (No to over-writing, a folder not read, ...)
        int deleted = 0;   // old playlists deleted
        qint64 tracks = 0; // tracks taken
        qint64 loose = 0;  // of them, tracks directly in a music folder: a playlist is a top folder's
        int empty = 0;     // playlists written that hold no track (a top folder without tracks)
        int notRead = 0;   // folders not read in full
        int notWritten = 0;     // playlists not written, the run having stopped at one that failed
        qint64 unnumbered = -1; // with the order by tags: tracks that had no track number
    };

    // A Yes/No question; true only for Yes.
    virtual bool confirm(Question kind, const QString &question) = 0;

    enum class Answer { Yes, No, YesToAll, NoToAll };
    // The over-write question, which the user may answer for the rest of the run's such questions.
    // Hosts that offer only Yes and No leave it to confirm().
    virtual Answer ask(Question kind, const QString &question)
    {
        return confirm(kind, question) ? Answer::Yes : Answer::No;
    }
    // The over-write question unless `forAll` already holds the answer for the rest of the run; an
    // answer for all is kept there. True for Yes.
    bool askForAll(Question kind, const QString &question, std::optional<bool> *forAll)
    {
        if (*forAll)
            return **forAll;
        switch (ask(kind, question)) {
        case Answer::YesToAll:
            *forAll = true;
            return true;
        case Answer::NoToAll:
            *forAll = false;
            return false;
        case Answer::Yes:
            return true;
        case Answer::No:
            break;
        }
        return false;
    }
    // What "Delete them?" was answered: No; Yes, for the run's own old playlists; or Yes, and the user's
    // own playlists too.
    enum class Deletion { None, RunsOwn, All };
    // "Delete them?", with the files it would delete (playlists and their companions, as paths on this
    // computer) and, apart, the user's own playlists among the old ones (with theirs), for a host that can
    // show them. A host that cannot ask about the user's own keeps them.
    virtual Deletion confirmDeletion(const QString &question, const QStringList &files,
                                     const QStringList &own)
    {
        Q_UNUSED(files);
        Q_UNUSED(own);
        return confirm(Question::DeleteOldPlaylists, question) ? Deletion::RunsOwn : Deletion::None;
    }

    // The reports below may be left out by a host that shows nothing of them.

    // A message with one OK.
    virtual void message(const QString &text) { Q_UNUSED(text); }
    // A failure nobody handles, shown by the application's standard error display.
    virtual void showError(const QString &text) { Q_UNUSED(text); }
    // A track was taken (the track list's display line).
    virtual void trackTaken(QStringView displayLine) { Q_UNUSED(displayLine); }
    // A folder below the music folder could not be read (its path on this computer, and why); the run
    // goes on without it.
    virtual void folderUnreadable(const QString &folder, const QString &reason)
    {
        Q_UNUSED(folder);
        Q_UNUSED(reason);
    }
    // Something the user should know that is no failure (a link not followed, a companion not written),
    // told once; the run goes on.
    virtual void notice(const QString &text) { Q_UNUSED(text); }
    // The run starts on the top-level folder `folder` (its path below the drive, as "MUSIC/Album"),
    // number `done` + 1 of `count` in this drive's music folder, with `tracks` taken so far;
    // `readingTags`: the tracks' tags are read as well.
    virtual void progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags)
    {
        Q_UNUSED(readingTags);
        Q_UNUSED(folder);
        Q_UNUSED(done);
        Q_UNUSED(count);
        Q_UNUSED(tracks);
    }
    // A playlist was written whole.
    virtual void playlistFinished(const QString &path) { Q_UNUSED(path); }
    // Replaces the playlist list.
    virtual void setPlaylists(const QStringList &paths) { Q_UNUSED(paths); }
    virtual void setBusy(bool busy) { Q_UNUSED(busy); }
    // Asked before each folder is read: true once the user wants the run to stop. A stopped run commits
    // nothing.
    virtual bool stopRequested() { return false; }
    // The run's commit begins: from here on it is short, all or nothing, and no longer stopped.
    virtual void committing() {}
};
