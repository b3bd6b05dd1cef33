// SPDX-License-Identifier: MIT
#pragma once

#include "RunHost.h"

#include <cstdio>

// The run on a terminal or in a script: tracks and playlists on standard output, questions, messages and
// errors on standard error. Questions are answered by the flags, else asked on a terminal, else No.
class CliHost : public RunHost
{
public:
    bool deleteOld = false;
    bool overwrite = false;
    bool quiet = false;
    bool interactive = false; // standard input is a terminal

    bool confirm(Question kind, const QString &question) override;
    void message(const QString &text) override;
    void showError(const QString &text) override;
    void trackTaken(QStringView displayLine) override;
    void folderUnreadable(const QString &folder, const QString &reason) override;
    void playlistFinished(const QString &path) override;
    void setPlaylists(const QStringList &paths) override;
    void setBusy(bool busy) override;
    void requestQuit() override {}

    // Prints the playlists section, once the run has ended.
    void printPlaylists();

    qint64 tracksTaken() const { return m_tracks; }
    // Playlists written in the run (not those listed at its end).
    int playlistsFinished() const { return m_finished; }

private:
    QStringList m_playlists;
    qint64 m_tracks = 0;
    int m_finished = 0;
    bool m_started = false;
};
