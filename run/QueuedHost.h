// SPDX-License-Identifier: MIT
#pragma once

#include "RunHost.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

// A RunHost for a run on a thread of its own. Everything the run asks or reports is handed to `host`,
// which lives on the thread this object is made on (the window's), by queued calls in the order the run
// made them: the window stays live while the run goes and is never re-entered from inside it. A
// question, or a message the user must have seen, keeps the run waiting for its answer; track lines go
// in batches a few times a second.
class QueuedHost : public RunHost
{
public:
    explicit QueuedHost(RunHost &host);

    // From the host's thread:
    // Before a run: no stop asked, nothing held.
    void reset();
    // The run stops at its next folder.
    void requestStop() { m_stop = true; }
    // The run stops, and every question waiting or still to come is answered No without being put: the
    // user is leaving.
    void cancel();
    // While held (the host asks a question of its own), the run's calls wait their turn, in order.
    void setHeld(bool held);

    // From the run's thread: `call` is made on the host's thread after everything reported before it.
    void post(std::function<void()> call);

    bool confirm(Question kind, const QString &question) override;
    Answer ask(Question kind, const QString &question) override;
    Deletion confirmDeletion(const QString &question, const QStringList &files,
                             const QStringList &own) override;
    void message(const QString &text) override;
    void showError(const QString &text) override;
    void trackTaken(QStringView displayLine) override;
    void folderUnreadable(const QString &folder, const QString &reason) override;
    void notice(const QString &text) override;
    void progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags) override;
    void playlistFinished(const QString &path) override;
    void setPlaylists(const QStringList &paths) override;
    void setBusy(bool busy) override;
    bool stopRequested() override;
    void committing() override;

private:
    // Makes `call` on the host's thread and waits for what it returns; `cancelled` once cancel() was
    // called.
    template <typename T> T await(std::function<T()> call, T cancelled);
    // On the host's thread.
    void deliver(std::function<void()> call);
    // Hands the track lines taken so far to the host.
    void sendTracks();

    RunHost &m_host;
    QObject m_receiver; // on the host's thread: the calls are made there, and go with it
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    QWaitCondition m_answered;
    bool m_cancelled = false; // under m_mutex
    // The host's thread's own:
    bool m_held = false;
    std::deque<std::function<void()>> m_heldCalls;
    // The run's thread's own: the lines since the last batch, one after another, and where each ends.
    QString m_trackText;
    std::vector<qsizetype> m_trackEnds;
    QElapsedTimer m_sinceTracks;
};
