// SPDX-License-Identifier: MIT
#pragma once

#include "RunHost.h"

#include <QStringList>
#include <QTimer>
#include <functional>

class LineListModel;
class QLabel;
class StatusLabel;
class QListView;
class QProgressBar;
class PlaylistListModel;
class QWidget;

// A run's questions and reports, answered in the main window: boxes over it, the busy cursor, and the
// track and playlist lists filled in batches, so that painting costs less than the walk. The run itself
// goes on a thread of its own (QueuedHost hands its calls over); this lives on the window's.
class WindowRunHost : public RunHost
{
public:
    WindowRunHost(QWidget &window, LineListModel &tracks, QListView &trackView, PlaylistListModel &playlists);
    // Where the run's progress and its summary show: the status line.
    void setStatus(QProgressBar *bar, StatusLabel *text)
    {
        m_progressBar = bar;
        m_statusText = text;
    }

    // Before a run: the track list is emptied, and what the run reports shows a few times a second.
    void startRun();
    // After it: everything it reported is shown.
    void endRun();
    // Shows what is pending; nothing when nothing is pending.
    void flush();
    bool busy() const { return m_busy; }
    // The last message or error a box showed during this run (empty: none).
    const QString &lastMessage() const { return m_lastMessage; }
    // Called when the run's commit begins, from when it can no longer be stopped.
    void setCommitting(std::function<void()> committing) { m_committing = std::move(committing); }

    bool confirm(Question kind, const QString &question) override;
    Answer ask(Question kind, const QString &question) override;
    Deletion confirmDeletion(const QString &question, const QStringList &files,
                             const QStringList &own) override;
    void message(const QString &text) override;
    void showError(const QString &text) override;
    void trackTaken(QStringView displayLine) override;
    void folderUnreadable(const QString &folder, const QString &reason) override;
    void notice(const QString &text) override;
    // At the end of a run: one box for every folder it could not read in full.
    void showFoldersNotRead(const QList<UnreadFolder> &folders);
    // At the end of a run stopped by a playlist that failed: what else it did not do.
    void showNotDone(const QStringList &notWritten, const QStringList &deletionsKept);
    void playlistFinished(const QString &path) override;
    void setPlaylists(const QStringList &paths) override;
    void setBusy(bool busy) override;
    void progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags) override;
    // At the end of a run: what it did, in the status line.
    void showSummary(const Summary &summary);
    void committing() override;

private:
    // For the life of a box shown during a run: the normal cursor instead of the busy one.
    class NormalCursor
    {
    public:
        explicit NormalCursor(bool busy);
        ~NormalCursor();
        NormalCursor(const NormalCursor &) = delete;
        NormalCursor &operator=(const NormalCursor &) = delete;

    private:
        bool m_busy;
    };

    QWidget &m_window;
    LineListModel &m_tracks;
    QListView &m_trackView;
    PlaylistListModel &m_playlists;
    bool m_busy = false;
    std::function<void()> m_committing;
    QStringList m_pendingPlaylists;
    QString m_lastMessage;
    QTimer m_refresh;
    QProgressBar *m_progressBar = nullptr;
    StatusLabel *m_statusText = nullptr;
    // The last progress, shown at the next flush.
    QString m_progressFolder;
    bool m_progressTags = false;
    qint64 m_progressTracks = 0;
    bool m_progressPending = false;
    int m_progressDone = 0;
    int m_progressCount = 0;
};
