// SPDX-License-Identifier: MIT
#include "WindowRunHost.h"

#include "Boxes.h"
#include "FolderListing.h"
#include "LineListModel.h"
#include "PlayerFolders.h"
#include "PlaylistListModel.h"
#include "PlaylistRun.h"
#include "RunReport.h"
#include "StatusLabel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>

namespace {

// How often the lists and the status line are brought up to date during a run: often enough to show
// progress, seldom enough that painting does not cost more than the walk.
constexpr int refreshMilliseconds = 100;

// The first lines of a list for a box, and how many more there are: a failing card can make hundreds.
QString firstLines(const QStringList &lines)
{
    constexpr int shown = 15;
    QStringList kept = lines.mid(0, shown);
    if (lines.size() > shown)
        kept.append(
            QCoreApplication::translate("WindowRunHost", "and %n more", nullptr, int(lines.size() - shown)));
    return kept.join(u'\n');
}

} // namespace

WindowRunHost::WindowRunHost(QWidget &window, LineListModel &tracks, QListView &trackView,
                             PlaylistListModel &playlists)
    : m_window(window), m_tracks(tracks), m_trackView(trackView), m_playlists(playlists)
{
    m_refresh.setInterval(refreshMilliseconds);
    QObject::connect(&m_refresh, &QTimer::timeout, &m_window, [this] { flush(); });
}

void WindowRunHost::startRun()
{
    m_lastMessage.clear();
    m_tracks.clear();
    m_refresh.start();
}

void WindowRunHost::endRun()
{
    m_refresh.stop();
    flush();
}

void WindowRunHost::committing()
{
    if (m_committing)
        m_committing();
}

bool WindowRunHost::confirm(Question kind, const QString &question)
{
    flush();
    const NormalCursor normalCursor(m_busy);
    // The user's own work is not lost to an Enter pressed by habit.
    if (kind == Question::OverwriteOwnPlaylist)
        return Boxes::confirmNoDefault(&m_window, question);
    return Boxes::confirm(&m_window, question);
}

RunHost::Answer WindowRunHost::ask(Question, const QString &question)
{
    flush();
    const NormalCursor normalCursor(m_busy);
    // Hundreds of playlists may be present: one answer can do for all of them.
    const int chosen = Boxes::choose(&m_window, question,
                                     {QCoreApplication::translate("Boxes", "&Yes"),
                                      QCoreApplication::translate("Boxes", "&No"),
                                      QCoreApplication::translate("WindowRunHost", "Yes to &All"),
                                      QCoreApplication::translate("WindowRunHost", "No to A&ll")});
    constexpr Answer answers[] = {Answer::Yes, Answer::No, Answer::YesToAll, Answer::NoToAll};
    return answers[chosen];
}

RunHost::Deletion WindowRunHost::confirmDeletion(const QString &question, const QStringList &files,
                                                 const QStringList &own)
{
    flush();
    const NormalCursor normalCursor(m_busy);
    QString details = files.join(u'\n');
    if (!own.isEmpty()) {
        if (!details.isEmpty())
            details += QStringLiteral("\n\n");
        details += RunReport::ownPlaylistsKept() + u'\n' + own.join(u'\n');
    }
    // The playlists, not their companions.
    const int ownCount = int(std::count_if(own.begin(), own.end(), PlayerFolders::isPlaylistName));
    bool alsoOwn = false;
    const int chosen = Boxes::choose(
        &m_window, question,
        {QCoreApplication::translate("Boxes", "&Yes"), QCoreApplication::translate("Boxes", "&No")}, details,
        QCoreApplication::translate(
            "WindowRunHost", "Also delete my own playlists (%n, made or changed by hand)", nullptr, ownCount),
        own.isEmpty() ? nullptr : &alsoOwn);
    if (chosen != 0)
        return Deletion::None;
    return alsoOwn ? Deletion::All : Deletion::RunsOwn;
}

void WindowRunHost::message(const QString &text)
{
    m_lastMessage = text;
    flush();
    const NormalCursor normalCursor(m_busy);
    Boxes::message(&m_window, text);
}

void WindowRunHost::showFoldersNotRead(const QList<UnreadFolder> &folders)
{
    // One box for all of them, not one per folder.
    QStringList lines;
    for (const UnreadFolder &folder : folders)
        lines.append(
            QCoreApplication::translate("WindowRunHost", "%1: %2").arg(folder.folder, folder.reason));
    flush();
    const NormalCursor normalCursor(m_busy);
    Boxes::message(&m_window,
                   QCoreApplication::translate("WindowRunHost", "These folders could not be read in full, so "
                                                                "their playlists were kept as they were:") +
                       QStringLiteral("\n\n") + firstLines(lines),
                   QMessageBox::Warning);
}

void WindowRunHost::showNotDone(const QStringList &notWritten, const QStringList &deletionsKept)
{
    QStringList parts;
    for (const auto &[heading, paths] : {std::pair{RunReport::notWrittenHeading(), &notWritten},
                                         std::pair{RunReport::deletionsKeptHeading(), &deletionsKept}}) {
        if (!paths->isEmpty())
            parts.append(heading + QStringLiteral("\n\n") + firstLines(*paths));
    }
    if (parts.isEmpty())
        return;
    flush();
    const NormalCursor normalCursor(m_busy);
    Boxes::message(&m_window, parts.join(QStringLiteral("\n\n")), QMessageBox::Warning,
                   (notWritten + deletionsKept).join(u'\n'));
}

void WindowRunHost::showError(const QString &text)
{
    m_lastMessage = text;
    flush();
    const NormalCursor normalCursor(m_busy);
    Boxes::message(&m_window, text, QMessageBox::Critical);
}

// The busy cursor would hide that a box waits for the user: the normal one shows while it is up.
WindowRunHost::NormalCursor::NormalCursor(bool busy) : m_busy(busy)
{
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
}

WindowRunHost::NormalCursor::~NormalCursor()
{
    if (m_busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void WindowRunHost::trackTaken(QStringView displayLine)
{
    m_tracks.add(displayLine);
}

void WindowRunHost::folderUnreadable(const QString &folder, const QString &reason)
{
    // Among the tracks, where the folder's tracks would have been; the run does not stop for it.
    m_tracks.add(
        QCoreApplication::translate("WindowRunHost", "(Folder not read: %1: %2)").arg(folder, reason));
}

void WindowRunHost::notice(const QString &text)
{
    m_tracks.add(u'(' + text + u')');
}

void WindowRunHost::progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags)
{
    // Put into words only when it is shown.
    m_progressFolder = folder;
    m_progressTags = readingTags;
    m_progressTracks = tracks;
    m_progressDone = done;
    m_progressCount = count;
    m_progressPending = true;
}

void WindowRunHost::showSummary(const Summary &summary)
{
    // The last progress is over: it must not come back over the summary at the next flush.
    m_progressPending = false;
    if (!m_statusText)
        return;
    m_statusText->setText(RunReport::summary(summary));
}

void WindowRunHost::flush()
{
    // The status line says where the walk is.
    if (m_progressPending && m_progressBar && m_statusText) {
        m_progressBar->setRange(0, std::max(1, m_progressCount));
        m_progressBar->setValue(m_progressDone);
        m_statusText->setText(RunReport::progress(m_progressFolder, m_progressDone, m_progressCount,
                                                  m_progressTracks, m_progressTags));
    }
    m_progressPending = false;
    if (m_tracks.hasUnpublished()) {
        m_tracks.publish();
        m_trackView.scrollToBottom();
    }
    if (!m_pendingPlaylists.isEmpty()) {
        m_playlists.append(m_pendingPlaylists);
        m_pendingPlaylists.clear();
    }
}

void WindowRunHost::playlistFinished(const QString &path)
{
    m_pendingPlaylists.append(path);
}

void WindowRunHost::setPlaylists(const QStringList &paths)
{
    m_pendingPlaylists.clear();
    m_playlists.setPaths(paths);
}

void WindowRunHost::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    if (m_progressBar) {
        m_progressBar->setValue(0);
        m_progressBar->setVisible(busy);
    }
}
