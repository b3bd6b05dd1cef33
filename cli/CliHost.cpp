// SPDX-License-Identifier: MIT
#include "CliHost.h"

#include "FolderListing.h"
#include "PlaylistRun.h"
#include "RunReport.h"
#include "Terminal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <csignal>

namespace {

// Carries the questions, results and messages of a playlist run to the terminal or to a script's
// streams. confirm() and confirmDeletion() pick the flag that counts for a question and leave the
// reply to answer(). progress() keeps redrawing one line on standard error, so answer(), message()
// and trackTaken() call clearProgress() first, or their text would land on that line. setBusy()
// opens the track list; playlistFinished() and setPlaylists() gather the paths that
// printPlaylists() writes at the end. A signal only leaves its number behind, which
// stopRequested() and stopSignal() read.
void printLine(FILE *stream, QStringView text)
{
    // Once the reader has gone (EPIPE), nothing more is printed there; the run itself goes on.
    if (std::ferror(stream))
        return;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
}

} // namespace

namespace {

// Set by the signal handler, read by the run: the one place a signal can tell the program anything.
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void stopRun(int signal)
{
    // A handler may do little more than store to such a variable: printing or allocating here
    // could upset the code it interrupted. Nothing sets it back to 0, so a signal caught while
    // music is sent is still seen by a later run.
    receivedSignal = signal;
}

} // namespace

void CliHost::stopOnSignals()
{
    catchStopSignals(stopRun);
}

int CliHost::stopSignal()
{
    return receivedSignal;
}

bool CliHost::stopRequested()
{
    return receivedSignal != 0;
}

bool CliHost::confirm(Question kind, const QString &question)
{
    switch (kind) {
    case Question::DeleteOldPlaylists:
        return answer(question, deleteOld != Flag::Unset);
    case Question::OverwritePlaylist:
        return answer(question, overwrite != Flag::Unset);
    case Question::OverwriteOwnPlaylist:
        // The user's own work is replaced only when the flag says so of it.
        return answer(question, overwrite == Flag::All);
    case Question::SendMusic: // the command line sends what it is given
        return true;
    }
    return false;
}

RunHost::Deletion CliHost::confirmDeletion(const QString &question, const QStringList &,
                                           const QStringList &own)
{
    // With a plain --delete-old and two files in `own`, this is answered yes, the two are listed,
    // and the second question has no flag: it is asked on a terminal, else No, which gives
    // RunsOwn.
    if (!confirm(Question::DeleteOldPlaylists, question))
        return Deletion::None;
    if (own.isEmpty())
        return Deletion::RunsOwn;
    clearProgress();
    printLine(stderr, RunReport::ownPlaylistsKept());
    for (const QString &file : own)
        printLine(stderr, QStringLiteral("  ") + file);
    return answer(QCoreApplication::translate("trackwright-cli", "Delete your own playlists too?"),
                  deleteOld == Flag::All)
               ? Deletion::All
               : Deletion::RunsOwn;
}

bool CliHost::answer(const QString &question, bool flag)
{
    clearProgress();
    if (flag) {
        printLine(stderr, question + QCoreApplication::translate("trackwright-cli", " yes"));
        return true;
    }
    if (!interactive) {
        printLine(stderr, question + QCoreApplication::translate("trackwright-cli", " no"));
        return false;
    }
    // Tracks still in standard output's buffer would otherwise appear after the question.
    std::fflush(stdout);
    const QByteArray prompt = (question + QCoreApplication::translate("trackwright-cli", " [y/N] ")).toUtf8();
    std::fwrite(prompt.constData(), 1, size_t(prompt.size()), stderr);
    std::fflush(stderr);
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    // English answers count in every language.
    const QString yes = QCoreApplication::translate("trackwright-cli", " yes").trimmed().toLower();
    // With " oui" as the translated yes, "oui", "o", "y" and "yes" all agree. An empty line or the
    // end of input is a No.
    return answer == u"y" || answer == u"yes" || answer == yes || (!yes.isEmpty() && answer == yes.left(1));
}

void CliHost::progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags)
{
    if (!showProgress)
        return;
    // A few times a second at most: a terminal that scrolls costs more than the walk.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // After a line at 1000 ms, a call at 1150 is dropped and one at 1200 is written. The -1 at the
    // start lets the first call through.
    if (m_lastProgress >= 0 && now - m_lastProgress < 200)
        return;
    m_lastProgress = now;
    const QString line = RunReport::progress(folder, done, count, tracks, readingTags);
    const QByteArray bytes = "\r" + line.toUtf8() + "\x1b[K";
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    m_progressShown = true;
}

void CliHost::clearProgress()
{
    if (!m_progressShown)
        return;
    std::fputs("\r\x1b[K", stderr);
    m_progressShown = false;
}

void CliHost::printSummary(const Summary &summary)
{
    clearProgress();
    if (quiet)
        return;
    printLine(stderr, RunReport::summary(summary));
}

void CliHost::message(const QString &text)
{
    clearProgress();
    // The run's messages are all failures.
    printLine(stderr, QStringLiteral("trackwright-cli: ") + text);
}

void CliHost::notice(const QString &text)
{
    clearProgress();
    printLine(stderr, QStringLiteral("trackwright-cli: ") + text);
}

void CliHost::folderUnreadable(const QString &folder, const QString &reason)
{
    clearProgress();
    printLine(
        stderr,
        QStringLiteral("trackwright-cli: ") +
            QCoreApplication::translate("trackwright-cli", "cannot read folder %1: %2").arg(folder, reason));
}

void CliHost::showError(const QString &text)
{
    printLine(stderr, QStringLiteral("trackwright-cli: ") + text);
}

void CliHost::setBusy(bool busy)
{
    // The scan starts once the questions about old playlists have been answered.
    if (busy && !m_started) {
        // Stays set, so the heading comes once however often the run turns busy; printPlaylists()
        // relies on it too, so it is set even when quiet.
        m_started = true;
        if (!quiet)
            printLine(stdout, QCoreApplication::translate("trackwright-cli", "Tracks Included:"));
    }
}

void CliHost::trackTaken(QStringView displayLine)
{
    if (!quiet) {
        clearProgress();
        printLine(stdout, displayLine);
    }
}

void CliHost::playlistFinished(const QString &path)
{
    m_playlists.append(path);
}

void CliHost::setPlaylists(const QStringList &paths)
{
    // Replaces what playlistFinished() gathered, where that one appends.
    m_playlists = paths;
}

void CliHost::printPlaylists()
{
    if (!m_started)
        return;
    printLine(stdout, QCoreApplication::translate("trackwright-cli", "Playlists created:"));
    for (const QString &path : std::as_const(m_playlists))
        printLine(stdout, FolderListing::shown(path));
    std::fflush(stdout);
}
