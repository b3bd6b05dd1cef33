// SPDX-License-Identifier: MIT
#include "QueuedHost.h"

#include <QMetaObject>

#include <memory>

namespace {

// Often enough for the list to follow the walk, seldom enough that handing lines over costs nothing.
constexpr int trackBatchMilliseconds = 100;

} // namespace

// Carries the calls of a run on its own thread over to a host on another thread, as queued events
// for m_receiver. Reports go through post(); questions go through await(), which builds on post()
// and blocks the run until there is an answer or cancel() is called. Track lines gather in a
// buffer on the run's thread, and post() sends them ahead of its own call so that the order holds.
// On the host's thread deliver() makes a call at once or, while held, leaves it to setHeld().
QueuedHost::QueuedHost(RunHost &host) : m_host(host) {}

void QueuedHost::reset()
{
    m_stop = false;
    const QMutexLocker lock(&m_mutex);
    m_cancelled = false;
}

void QueuedHost::cancel()
{
    m_stop = true;
    {
        // Set under the mutex that await() holds from its test of m_cancelled until it sleeps, so
        // the wake-up below cannot fall between the two and leave the run waiting.
        const QMutexLocker lock(&m_mutex);
        m_cancelled = true;
    }
    m_answered.wakeAll();
}

void QueuedHost::setHeld(bool held)
{
    m_held = held;
    // m_held is tested again after each call, as a call may hold the queue anew; the rest then
    // stays in order.
    while (!m_held && !m_heldCalls.empty()) {
        std::function<void()> call = std::move(m_heldCalls.front());
        // Off the queue before it is made, so that a nested setHeld(false) does not make it twice.
        m_heldCalls.pop_front();
        call();
    }
}

void QueuedHost::deliver(std::function<void()> call)
{
    // A queue not yet empty counts as held: while setHeld() drains it, a call that runs an event
    // loop can bring new ones here, and they must go behind the older.
    if (m_held || !m_heldCalls.empty()) {
        m_heldCalls.push_back(std::move(call));
        return;
    }
    call();
}

void QueuedHost::post(std::function<void()> call)
{
    sendTracks();
    QMetaObject::invokeMethod(
        &m_receiver, [this, call = std::move(call)]() mutable { deliver(std::move(call)); },
        Qt::QueuedConnection);
}

template <typename T> T QueuedHost::await(std::function<T()> call, T cancelled)
{
    struct Pending
    {
        bool done = false;
        T value{};
    };
    // Shared by the run and the queued call: after cancel() the run may return while the call is
    // still going, and the call then writes to an object that still exists.
    const auto pending = std::make_shared<Pending>();
    {
        const QMutexLocker lock(&m_mutex);
        if (m_cancelled)
            return cancelled;
    }
    post([this, pending, call = std::move(call)] {
        {
            const QMutexLocker lock(&m_mutex);
            // Cancelled while it waited its turn: nobody is left to answer.
            if (m_cancelled)
                return;
        }
        // Made without the mutex: an answer may take the user long, and cancel() needs the mutex
        // meanwhile.
        const T value = call();
        {
            const QMutexLocker lock(&m_mutex);
            pending->value = value;
            pending->done = true;
        }
        m_answered.wakeAll();
    });
    QMutexLocker lock(&m_mutex);
    while (!pending->done && !m_cancelled)
        m_answered.wait(&m_mutex);
    // An answer stored before the cancel still counts.
    return pending->done ? pending->value : cancelled;
}

bool QueuedHost::confirm(Question kind, const QString &question)
{
    return await<bool>([this, kind, question] { return m_host.confirm(kind, question); }, false);
}

RunHost::Answer QueuedHost::ask(Question kind, const QString &question)
{
    return await<Answer>([this, kind, question] { return m_host.ask(kind, question); }, Answer::No);
}

RunHost::Deletion QueuedHost::confirmDeletion(const QString &question, const QStringList &files,
                                              const QStringList &own)
{
    return await<Deletion>(
        [this, question, files, own] { return m_host.confirmDeletion(question, files, own); },
        Deletion::None);
}

void QueuedHost::message(const QString &text)
{
    // The run goes on once the user has seen it: what follows may end the program.
    await<bool>(
        [this, text] {
            m_host.message(text);
            return true;
        },
        false);
}

void QueuedHost::showError(const QString &text)
{
    await<bool>(
        [this, text] {
            m_host.showError(text);
            return true;
        },
        false);
}

void QueuedHost::trackTaken(QStringView displayLine)
{
    if (m_trackEnds.empty())
        m_sinceTracks.start();
    // Joined without a separator: "ab" and "cde" give "abcde" with the ends 2 and 5, which
    // sendTracks() cuts at 0..2 and 2..5.
    m_trackText.append(displayLine);
    m_trackEnds.push_back(m_trackText.size());
    // The clock is read every so many tracks, not for each: thousands go by in a millisecond.
    if ((m_trackEnds.size() & 255) == 0 && m_sinceTracks.elapsed() >= trackBatchMilliseconds)
        sendTracks();
}

void QueuedHost::sendTracks()
{
    if (m_trackEnds.empty())
        return;
    // exchange() empties both buffers on the run's thread as the call is built, so the batch
    // belongs to the call and the next line restarts the clock.
    QMetaObject::invokeMethod(
        &m_receiver,
        [this, text = std::exchange(m_trackText, QString()),
         ends = std::exchange(m_trackEnds, {})]() mutable {
            deliver([this, text = std::move(text), ends = std::move(ends)] {
                qsizetype start = 0;
                for (const qsizetype end : ends) {
                    m_host.trackTaken(QStringView(text).mid(start, end - start));
                    start = end;
                }
            });
        },
        Qt::QueuedConnection);
}

void QueuedHost::folderUnreadable(const QString &folder, const QString &reason)
{
    post([this, folder, reason] { m_host.folderUnreadable(folder, reason); });
}

void QueuedHost::notice(const QString &text)
{
    post([this, text] { m_host.notice(text); });
}

void QueuedHost::progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags)
{
    post([=] { m_host.progress(folder, done, count, tracks, readingTags); });
}

void QueuedHost::playlistFinished(const QString &path)
{
    post([this, path] { m_host.playlistFinished(path); });
}

void QueuedHost::setPlaylists(const QStringList &paths)
{
    post([this, paths] { m_host.setPlaylists(paths); });
}

void QueuedHost::setBusy(bool busy)
{
    post([this, busy] { m_host.setBusy(busy); });
}

bool QueuedHost::stopRequested()
{
    // A slow folder takes a while: what was taken before it shows meanwhile.
    if (!m_trackEnds.empty() && m_sinceTracks.elapsed() >= trackBatchMilliseconds)
        sendTracks();
    return m_stop;
}

void QueuedHost::committing()
{
    post([this] { m_host.committing(); });
}
