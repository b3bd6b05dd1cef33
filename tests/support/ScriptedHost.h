// SPDX-License-Identifier: MIT
#pragma once

#include "RunHost.h"
#include "TestTree.h"

#include <QStringList>
#include <QThread>

// Answers the run's questions from a script and records everything it is told, one line per event.
class ScriptedHost : public RunHost
{
public:
    QStringList answers; // "yes" or anything else, used in order; No once they run out
    QStringList log;
    QStringList tracks;
    QStringList playlists;
    QStringList progressed;    // "MUSIC/Album 1/3" for each top-level folder begun
    QStringList deletionFiles; // what "Delete them?" was told it would delete
    QStringList ownFiles;      // and the user's own playlists it named apart
    int stopAfter = -1;        // stopRequested() says yes from this call on (counted from 0); -1: never
    int stopAsked = 0;
    bool committed = false; // the run's commit began
    int strayCalls = 0;     // calls made on another thread than the one this host was made on

    bool confirm(Question, const QString &question) override
    {
        checkThread();
        log.append(u"confirm: "_qs + question);
        return !answers.isEmpty() && answers.takeFirst() == u"yes";
    }
    Answer ask(Question kind, const QString &question) override
    {
        checkThread();
        // "yes to all" and "no to all" answer for the rest of the run.
        if (!answers.isEmpty() && answers.first().endsWith(u" to all")) {
            log.append(u"confirm: "_qs + question);
            return answers.takeFirst() == u"yes to all" ? Answer::YesToAll : Answer::NoToAll;
        }
        return RunHost::ask(kind, question);
    }
    // "yes, all" also deletes the user's own playlists.
    Deletion confirmDeletion(const QString &question, const QStringList &files,
                             const QStringList &own) override
    {
        checkThread();
        deletionFiles = files;
        ownFiles = own;
        if (!answers.isEmpty() && answers.first() == u"yes, all") {
            log.append(u"confirm: "_qs + question);
            answers.removeFirst();
            return Deletion::All;
        }
        return RunHost::confirmDeletion(question, files, own);
    }
    void message(const QString &text) override
    {
        checkThread();
        log.append(u"message: "_qs + text);
    }
    void showError(const QString &text) override
    {
        checkThread();
        log.append(u"error: "_qs + text);
    }
    void notice(const QString &text) override
    {
        checkThread();
        log.append(u"notice: "_qs + text);
    }
    void trackTaken(QStringView line) override
    {
        checkThread();
        tracks.append(line.toString());
    }
    void folderUnreadable(const QString &folder, const QString &reason) override
    {
        checkThread();
        log.append(u"unreadable: "_qs + folder + u": "_qs + reason);
    }
    void playlistFinished(const QString &path) override
    {
        checkThread();
        log.append(u"finished: "_qs + path);
        playlists.append(path);
    }
    void setPlaylists(const QStringList &paths) override
    {
        checkThread();
        log.append(u"playlists: "_qs + paths.join(u'|'));
        playlists = paths;
    }
    void progress(const QString &folder, int done, int count, qint64, bool) override
    {
        checkThread();
        progressed.append(folder + u' ' + QString::number(done + 1) + u'/' + QString::number(count));
    }
    bool stopRequested() override
    {
        checkThread();
        return stopAfter >= 0 && stopAsked++ >= stopAfter;
    }
    void committing() override
    {
        checkThread();
        committed = true;
    }
    void setBusy(bool busy) override
    {
        checkThread();
        log.append(busy ? u"busy on"_qs : u"busy off"_qs);
    }

private:
    void checkThread()
    {
        if (QThread::currentThread() != m_home)
            ++strayCalls;
    }
    QThread *const m_home = QThread::currentThread();
};
