// SPDX-License-Identifier: MIT
#include "PlaylistRun.h"

#include "Ascii.h"
#include "DevicePlaylist.h"
#include "Drives.h"
#include "RunHost.h"
#include "SafeWrite.h"
#include "TrackOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>

namespace {

// The text from the last "." to the end, where that "." comes after every "\" and ":".
QStringView extensionOf(QStringView name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == u'.')
            return name.mid(i);
        if (c == u'\\' || c == u':')
            break;
    }
    return {};
}

// The player's FAT allows no control characters in names, and the playlist format cannot hold CR, LF or
// SUB (which ends the text) inside a line: such a name is nothing the player could play.
bool unplayableName(QStringView name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace

PlaylistRun::PlaylistRun(RunHost &host) : m_host(host) {}

PlaylistRun::~PlaylistRun() = default;

PlaylistRun::Status PlaylistRun::run(const QString &mainDrive, const QString &sdDrive,
                                     const QStringList &extensions)
{
    MainDir = mainDrive;
    return run(sdDrive, extensions);
}

PlaylistRun::Status PlaylistRun::run(const QString &sdDrive, const QStringList &extensions)
{
    m_playlistFailed = false;
    const QString mainDir = MainDir;

    QString error;
    const QString music = Drives::musicFolder(mainDir, &error);
    if (music.isEmpty()) {
        m_host.message(tr("Error changing to \\music folder: %1").arg(error));
        m_host.requestQuit();
        return Status::NoMusicFolder;
    }

    m_extensions.clear();
    for (const QString &cell : extensions) {
        // An empty cell would match names that end in a dot, which are not audio files.
        if (!cell.isEmpty())
            m_extensions.append(u'.' + upperAscii(cell));
    }
    m_musicFolders.main = QFileInfo(music).fileName();
    m_playlistsFolder = Drives::playlistsFolder(mainDir);
    m_batch = std::make_unique<PlaylistBatch>(m_playlistsFolder, m_commitSteps);
    // However the run ends: its uncommitted temporary files go, then the lock that guarded them.
    struct EndOfRun
    {
        PlaylistRun &run;
        ~EndOfRun()
        {
            run.m_batch.reset();
            run.m_lock.reset();
        }
    } end{*this};

    MainDrivePass = true;
    if (!PreparePlaylistFolder()) {
        m_host.message(tr("Another run is writing playlists in %1. This one ends without writing; try again "
                          "once it is done.")
                           .arg(QDir::toNativeSeparators(m_playlistsFolder)));
        return Status::PlayerBusy;
    }
    m_host.setBusy(true);
    m_host.setPlaylists({});

    FolderListing::allowDeepWalks();
    m_visited.clear();
    const auto pass = [this](const QString &musicFolder) {
        m_passMusic = musicFolder;
        QString reason;
        const FolderListing::Folder root = FolderListing::Folder::open(FolderListing::fromQString(musicFolder), &reason);
        if (!root.isOpen()) {
            reportUnreadable(QStringLiteral("."), reason);
            return;
        }
        m_passDevice = root.id().device;
        m_visited.insert(root.id());
        ScanFolder(root);
    };
    pass(music);

    if (!sdDrive.isEmpty()) {
        MainDrivePass = false;
        const QString sdMusic = Drives::musicFolder(sdDrive, &error);
        if (sdMusic.isEmpty()) {
            // The main drive's playlists stay written; the list keeps them unless their commit failed.
            if (!commitPlaylists())
                ListPlaylists(mainDir);
            // The system's text alone would not say which folder it is about.
            m_host.showError(tr("Cannot open the SD card's music folder %1: %2")
                                 .arg(QDir::toNativeSeparators(QDir(sdDrive).filePath(QStringLiteral("MUSIC"))),
                                      error));
            m_host.setBusy(false);
            return Status::SdFolderFailed;
        }
        m_musicFolders.sd = QFileInfo(sdMusic).fileName();
        pass(sdMusic);
    }

    commitPlaylists();
    ListPlaylists(mainDir);
    m_host.setBusy(false);
    return Status::Completed;
}

bool PlaylistRun::PreparePlaylistFolder()
{
    QDir().mkpath(m_playlistsFolder);
    // Nothing is written or deleted there; the first playlist reports why.
    m_playlistsProblem = Drives::playlistsFolderProblem(MainDir, m_playlistsFolder);
    if (!m_playlistsProblem.isEmpty())
        return true;
    // Two runs at once would mix their files and remove each other's temporary ones.
    m_lock = std::make_unique<QLockFile>(m_playlistsFolder + QStringLiteral("/.trackwright.lock"));
    // A run that is still going holds its lock however long a question waits for the user.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0) && m_lock->error() == QLockFile::LockFailedError) {
        // A lock file left by a run that was cut short (killed, the cable pulled, on this computer or
        // another; empty when cut as it was made) goes: the system's lock on it is held only by a
        // running run, and removing it fails then.
        if (!m_lock->removeStaleLockFile() || !m_lock->tryLock(0))
            return false;
    }
    m_batch->removeLeftovers();
    const QStringList old = Drives::playlistFiles(MainDir);
    if (old.isEmpty())
        return true;
    if (!m_host.confirm(RunHost::Question::DeleteOldPlaylists,
                        tr("Old Playlists are present.  Delete them?")))
        return true;
    // They go once the new playlists are in place, so that a run cut short leaves none missing. Their
    // Rockbox companions go with them.
    QStringList doomed = old;
    for (const QString &playlist : old) {
        const QString companion = RockboxPlaylist::companionPath(playlist);
        if (QFileInfo(companion).isFile())
            doomed.append(companion);
    }
    m_batch->markForDeletion(doomed);
    return true;
}

void PlaylistRun::ListPlaylists(const QString &dir)
{
    m_host.setPlaylists(dir.isEmpty() ? QStringList() : Drives::playlistFiles(dir));
}

bool PlaylistRun::walkFolder(const QString &scanPath, const FolderListing::Folder &folder,
                             const std::function<bool(const QString &, const FolderListing::Folder &)> &enter)
{
    FolderListing::Listing listing;
    QString reason;
    if (!folder.list(&listing, &reason)) {
        reportUnreadable(scanPath, reason);
        return true;
    }
    for (const FolderListing::Entry &entry : listing.entries) {
        if (unplayableName(entry.name))
            continue;
        // FIFOs, sockets, devices and dangling links are never tracks, whatever their names.
        if (entry.isFile) {
            takeTrack(scanPath, entry.name);
            continue;
        }
        if (!entry.isFolder)
            continue;
        const QString name = entry.name.toString();
        FolderListing::Folder child = folder.child(entry, &reason);
        if (!child.isOpen()) {
            reportUnreadable(scanPath + u'\\' + name, reason);
            continue;
        }
        // Nothing off the player is entered (a link to /, or what is mounted there), nor any folder twice.
        if (child.id().device != m_passDevice || m_visited.contains(child.id()))
            continue;
        m_visited.insert(child.id());
        if (!enter(name, child))
            return false;
    }
    return true;
}

void PlaylistRun::reportUnreadable(const QString &scanPath, const QString &reason)
{
    QString folder = m_passMusic;
    if (scanPath.size() > 2)
        folder += u'/' + scanPath.mid(2).replace(u'\\', u'/');
    m_host.folderUnreadable(QDir::toNativeSeparators(folder), reason);
}

bool PlaylistRun::ScanFolder(const FolderListing::Folder &musicFolder)
{
    ScanDepth = 1;
    const QString scanPath = QStringLiteral(".");
    return walkFolder(scanPath, musicFolder, [&](const QString &name, const FolderListing::Folder &folder) {
        const QString playlistPath =
            QDir::toNativeSeparators(m_playlistsFolder + u'/' + name + QStringLiteral(".pla"));
        if (!beginPlaylist(playlistPath))
            return false;
        collectTracks(scanPath + u'\\' + name, folder, 2);
        ScanDepth = 1;
        return !CreatePlaylist || finishPlaylist();
    });
}

void PlaylistRun::collectTracks(const QString &scanPath, const FolderListing::Folder &folder, int depth)
{
    // Far below any real collection, and well within the stack: a tree deeper than this was made to
    // break programs, and it is reported rather than followed down.
    constexpr int maxDepth = 4000;
    if (depth > maxDepth) {
        reportUnreadable(scanPath, tr("More than %1 levels of folders").arg(maxDepth));
        return;
    }
    ScanDepth = depth;
    walkFolder(scanPath, folder, [&](const QString &name, const FolderListing::Folder &child) {
        collectTracks(scanPath + u'\\' + name, child, depth + 1);
        ScanDepth = depth;
        return true;
    });
}

void PlaylistRun::takeTrack(const QString &scanPath, QStringView name)
{
    // "._" files are macOS metadata companions of the real ones.
    if (name.startsWith(u"._") || !matchesExtension(name))
        return;
    const QString &prefix = MainDrivePass ? m_mainPrefix : m_sdPrefix;
    QString track(prefix.size() + scanPath.size() + 1 + name.size(), Qt::Uninitialized);
    QChar *out = std::copy(prefix.cbegin(), prefix.cend(), track.data());
    out = std::copy(scanPath.cbegin(), scanPath.cend(), out);
    *out++ = u'\\';
    std::copy(name.cbegin(), name.cend(), out);
    // The display line is the entry without its prefix and the leading ".\" of the scan path; the
    // playlist line drops the "." (WritePlaylistLine).
    const qsizetype shown = prefix.size() + (scanPath.size() > 1 ? 2 : 0);
    m_host.trackTaken(QStringView(track).mid(shown));
    TrackList.append(std::move(track));
}

bool PlaylistRun::matchesExtension(QStringView fileName) const
{
    const QStringView extension = extensionOf(fileName);
    if (extension.isEmpty())
        return false;
    // The cells are upper-cased already; the name's extension is compared ASCII letter by letter.
    const auto upper = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; };
    return std::any_of(m_extensions.begin(), m_extensions.end(), [&](const QString &cell) {
        return cell.size() == extension.size() && std::equal(extension.begin(), extension.end(), cell.begin(),
                                                             [&](QChar a, QChar b) { return upper(a) == b; });
    });
}

bool PlaylistRun::beginPlaylist(const QString &playlistPath)
{
    if (!m_playlistsProblem.isEmpty()) {
        failPlaylist(tr("Error creating playlist file %1: %2").arg(playlistPath, m_playlistsProblem));
        return false;
    }
    PlaylistHandle = PlaylistWriter(playlistPath);
    PlaylistHandle.inspect();
    // A playlist of this run counts as present: the SD pass asks before replacing the main pass's.
    if (m_batch->isPresent(PlaylistHandle)) {
        CreatePlaylist = m_host.confirm(RunHost::Question::OverwritePlaylist,
                                        tr("Playlist %1 is present. Do you want to over-write it?").arg(playlistPath));
    } else {
        CreatePlaylist = true;
    }
    if (!CreatePlaylist)
        return true;
    QString reason;
    if (!PlaylistHandle.checkCreatable(&reason)) {
        failPlaylist(tr("Error creating playlist file %1: %2").arg(playlistPath, reason));
        return false;
    }
    TrackList.clear();
    PlaylistHandle.writeHeader();
    return true;
}

bool PlaylistRun::finishPlaylist()
{
    SortTracks(TrackList);
    PlaylistHandle.writeLines(TrackList);
    PlaylistHandle.writeClosingLine();
    QString reason;
    if (!m_batch->add(PlaylistHandle, &reason)) {
        failPlaylist(tr("Error writing playlist file %1: %2").arg(PlaylistHandle.path(), reason));
        return false;
    }
    if (m_rockbox) {
        PlaylistWriter companion(RockboxPlaylist::companionPath(PlaylistHandle.path()));
        companion.inspect();
        companion.setBytes(RockboxPlaylist::encode(TrackList, m_musicFolders));
        if (!m_batch->add(companion, &reason)) {
            failPlaylist(tr("Error writing playlist file %1: %2").arg(companion.path(), reason));
            return false;
        }
    }
    m_host.playlistFinished(PlaylistHandle.path());
    PlaylistHandle = PlaylistWriter();
    return true;
}

bool PlaylistRun::commitPlaylists()
{
    QString failed;
    QString reason;
    if (m_batch->commit(&failed, &reason))
        return true;
    failPlaylist(tr("Error writing playlist file %1: %2").arg(QDir::toNativeSeparators(failed), reason));
    return false;
}

void PlaylistRun::failPlaylist(const QString &text)
{
    PlaylistHandle = PlaylistWriter();
    m_playlistFailed = true;
    m_host.message(text);
    m_host.requestQuit();
}
