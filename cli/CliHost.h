// SPDX-License-Identifier: MIT
#pragma once

#include "RunHost.h"

#include <cstdio>

// The run on a terminal or in a script: tracks and playlists on standard output, questions, messages and
// errors on standard error. Questions are answered by the flags, else asked on a terminal, else No.
class CliHost : public RunHost
{
public:
    // What a flag answers: nothing (asked, or No), the run's own playlists, or the user's own as well.
    enum class Flag { Unset, RunsOwn, All };
    Flag deleteOld = Flag::Unset;
    Flag overwrite = Flag::Unset;
    bool quiet = false;
    bool interactive = false;  // standard input is a terminal
    bool showProgress = false; // standard error is a terminal: a line there follows the run

    bool confirm(Question kind, const QString &question) override;
    Deletion confirmDeletion(const QString &question, const QStringList &files,
                             const QStringList &own) override;
    void message(const QString &text) override;
    void notice(const QString &text) override;
    void showError(const QString &text) override;
    void trackTaken(QStringView displayLine) override;
    void folderUnreadable(const QString &folder, const QString &reason) override;
    void playlistFinished(const QString &path) override;
    void setPlaylists(const QStringList &paths) override;
    void setBusy(bool busy) override;
    void progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags) override;
    bool stopRequested() override;

    // From here on SIGINT and SIGTERM stop the run at its next folder (a second one ends the program at
    // once). The signal that did, or 0.
    static void stopOnSignals();
    static int stopSignal();

    // Prints the playlists section, once the run has ended.
    void printPlaylists();
    // Prints the line that tells what the run did, unless quiet.
    void printSummary(const Summary &summary);

private:
    // The question on standard error, answered by `flag` when it is set, else on the terminal, else No.
    bool answer(const QString &question, bool flag);

    QStringList m_playlists;
    bool m_started = false;
    qint64 m_lastProgress = -1; // when the progress line was last written (ms since the epoch)
    bool m_progressShown = false;
    void clearProgress();
};
