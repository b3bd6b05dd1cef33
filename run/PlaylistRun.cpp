// SPDX-License-Identifier: MIT
#include "PlaylistRun.h"

#include "Limits.h"
#include "PlayerFolders.h"
#include "PlaylistFormat.h"
#include "RunReport.h"
#include "TrackEntry.h"
#include "TrackOrder.h"
#include "VectorState.h"
#include "WalkRule.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace {

QString playlistName(const QString &topFolder)
{
    return topFolder + QStringLiteral(".pla");
}

} // namespace

PlaylistRun::PlaylistRun(RunHost &host) : m_host(host) {}

PlaylistRun::~PlaylistRun() = default;

PlaylistRun::Result PlaylistRun::run(const QString &player, const QString &sdDrive,
                                     const QStringList &extensions)
{
    MainDir = player;
    m_finished = false;
    m_changes.clear();
    Result result;
    result.status = perform(sdDrive, extensions);
    result.changes = m_changes;
    if (!m_finished)
        return result;
    result.summary = summary();
    result.notRead = m_unread;
    for (const PlaylistBatch::Undeleted &file : m_undeleted)
        result.notDeleted.append({file.path, file.reason});
    result.notWritten = m_notWritten;
    result.deletionsKept = m_deletionsKeptPaths;
    result.summary->notWritten = int(m_notWritten.size());
    return result;
}

bool PlaylistRun::endsApplication(Status status)
{
    return status == Status::NoMusicFolder || status == Status::PlaylistFailed;
}

PlaylistRun::Status PlaylistRun::perform(const QString &sdDrive, const QStringList &extensions)
{
    QString music;
    Status status = prepare(extensions, &music);
    if (status != Status::Completed)
        return status;
    // However the run ends: its uncommitted temporary files go, then the lock that guarded them.
    const auto end = qScopeGuard([this] {
        m_batch.reset();
        m_playlists = PlaylistsFolder();
    });
    status = PreparePlaylistFolder();
    if (status != Status::Completed)
        return status;
    // A program copied without its modules still makes its playlists, and says in which order.
    if (m_tagOrder && !TagReader::installed()) {
        m_host.notice(tr("The tags cannot be read: this installation lacks its tag module. The tracks are "
                         "ordered by their names."));
        m_tagOrder = false;
    }
    m_host.setBusy(true);
    m_host.setPlaylists({});

    FolderListing::allowDeepWalks();
    m_visited.clear();
    // Whatever ran before (Qt's string hash, at start-up) may have left the vector unit slow.
    clearUpperVectors();
    MainDrivePass = true;
    pass(music);
    if (!sdDrive.isEmpty() && !m_stopped) {
        MainDrivePass = false;
        status = cardPass(sdDrive);
        if (status != Status::Completed)
            return status;
    }
    if (m_stopped)
        return endStopped();
    return finish();
}

PlaylistRun::Status PlaylistRun::prepare(const QStringList &extensions, QString *music)
{
    m_playlistFailed = false;
    m_stopped = false;
    m_overwriteAll.reset();
    m_unread.clear();
    m_undeleted.clear();
    m_notReached.clear();
    m_deletionsKept.clear();
    m_notWritten.clear();
    m_deletionsKeptPaths.clear();
    m_tracksTaken = 0;
    m_looseTracks = 0;
    m_emptyPlaylists = 0;
    m_unnumbered = 0;
    QString error;
    QString leftOut;
    *music = PlayerFolders::musicFolder(MainDir, &error, &leftOut);
    reportLeftOut(leftOut, *music);
    if (music->isEmpty()) {
        m_host.message(RunReport::noMusicFolder(MainDir, error));
        return Status::NoMusicFolder;
    }
    // A cell that can match no file would leave its tracks out without a word.
    if (const QString problem = ExtensionFilter::problem(extensions); !problem.isEmpty()) {
        m_host.message(problem);
        return Status::NoExtensions;
    }
    // A run whose playlists could hold no track would replace every playlist by an empty one.
    m_extensions = ExtensionFilter(extensions);
    if (!m_extensions.canMatchAnything()) {
        m_host.message(tr("None of the file extensions can match a file, so no playlist was written. Write "
                          "each extension without its dot or blanks, for example mp3 and wma."));
        return Status::NoExtensions;
    }
    m_musicFolders.main = QFileInfo(*music).fileName();
    return Status::Completed;
}

PlaylistRun::Status PlaylistRun::cardPass(const QString &sdDrive)
{
    QString error;
    QString leftOut;
    const QString sdMusic = PlayerFolders::musicFolder(sdDrive, &error, &leftOut);
    reportLeftOut(leftOut, sdMusic);
    if (!sdMusic.isEmpty()) {
        m_musicFolders.sd = QFileInfo(sdMusic).fileName();
        pass(sdMusic);
        return Status::Completed;
    }
    if (stopping())
        return endStopped();
    // The SD card's top-level folders were not seen: none of their old playlists may go. The main
    // drive's playlists stay written; the list keeps them unless their commit failed.
    m_batch->keepAll();
    if (!commitPlaylists())
        listRunPlaylists();
    // The system's text alone would not say which folder it is about.
    m_host.showError(
        tr("Cannot open the SD card's music folder %1: %2")
            .arg(QDir::toNativeSeparators(QDir(sdDrive).filePath(QStringLiteral("MUSIC"))), error));
    m_host.setBusy(false);
    return m_playlistFailed ? Status::PlaylistFailed : Status::SdFolderFailed;
}

PlaylistRun::Status PlaylistRun::endStopped()
{
    // Nothing is committed: the run's temporary files go with the batch, the old playlists all stay,
    // and the list shows them rather than the playlists made and not written.
    listRunPlaylists();
    m_host.setBusy(false);
    return Status::Stopped;
}

bool PlaylistRun::stopping()
{
    m_stopped = m_stopped || m_host.stopRequested();
    return m_stopped;
}

PlaylistRun::Status PlaylistRun::finish()
{
    commitPlaylists();
    // Worked out while the batch and the folder are still there.
    if (m_playlistFailed) {
        m_notWritten = notWritten();
        // Those written again were no deletions.
        QSet<QString> held;
        for (const QString &name : m_batch->names())
            held.insert(m_playlists.sameFileKey(name));
        for (const QString &name : std::as_const(m_deletionsKept)) {
            if (PlayerFolders::isPlaylistName(name) && !held.contains(m_playlists.sameFileKey(name)))
                m_deletionsKeptPaths.append(FolderListing::shown(m_playlists.filePath(name)));
        }
    }
    listRunPlaylists();
    m_host.setBusy(false);
    m_finished = true;
    return m_playlistFailed ? Status::PlaylistFailed : Status::Completed;
}

void PlaylistRun::pass(const QString &musicFolder)
{
    m_passMusic = musicFolder;
    // Each pass has its own prefix: the entries' start is made anew.
    m_entryStartPath.clear();
    QString reason;
    const FolderListing::Folder root =
        FolderListing::Folder::open(FolderListing::fromQString(musicFolder), &reason);
    if (!root.isOpen()) {
        reportUnreadable(QStringLiteral("."), reason);
        return;
    }
    m_passDevice = root.id().device;
    // The folder that holds this music folder: the drive, as given or found.
    m_passRoot = FolderListing::resolvedPath(FolderListing::fromQString(QFileInfo(musicFolder).path()));
    m_listedInodes =
        root.listedInodesIdentify(FolderListing::resolvedPath(FolderListing::fromQString(musicFolder)));
    m_visited.insert(root.id());
    if (m_tagOrder)
        m_trackTags.load(QFileInfo(musicFolder).path(), !m_dryRun);
    ScanFolder(root);
    // The cache is this computer's, never the player's; a cache not written costs only time. A dry run
    // writes none.
    QString cacheProblem;
    if (m_tagOrder && m_stopped)
        m_trackTags.discard();
    else if (m_tagOrder && !m_trackTags.save(&cacheProblem))
        m_host.notice(tr("The cache of tags could not be written: %1").arg(cacheProblem));
}

PlaylistRun::Status PlaylistRun::PreparePlaylistFolder()
{
    // A player mounted read-only (a FAT the kernel found damaged, a lock switch) can take nothing: said at
    // once rather than at the first playlist. A dry run writes nothing and goes on.
    if (!m_dryRun && PlaylistsFolder::isReadOnlyVolume(MainDir)) {
        m_host.message(RunReport::readOnly(MainDir));
        return Status::LockFailed;
    }
    openPlaylistsFolder();
    // A dry run asks what a run would ask, and touches nothing.
    if (!m_dryRun) {
        // Nothing is written or deleted there; the first playlist reports why.
        if (!m_playlists.isOpen())
            return Status::Completed;
        const Status locked = lockPlaylistsFolder();
        if (locked != Status::Completed)
            return locked;
    }
    readPlaylistsFolder();
    if (m_oldPlaylists.isEmpty())
        return Status::Completed;
    // The user's own playlists are named apart, and go only when the user says that they go too.
    QStringList files;
    QStringList own;
    for (const QString &name : std::as_const(m_oldPlaylists)) {
        QStringList &list = isOwn(name) ? own : files;
        list.append(FolderListing::shown(m_playlists.filePath(name)));
        const QString companion = RockboxFormat::companionPath(name);
        if (m_oldCompanions.contains(m_playlists.sameFileKey(companion)))
            list.append(FolderListing::shown(m_playlists.filePath(companion)));
    }
    const RunHost::Deletion deletion =
        m_host.confirmDeletion(tr("Old Playlists are present.  Delete them?"), files, own);
    if (deletion != RunHost::Deletion::None)
        markOldPlaylists(deletion == RunHost::Deletion::All);
    return Status::Completed;
}

void PlaylistRun::openPlaylistsFolder()
{
    QString leftOut;
    m_playlistsFolder = PlayerFolders::playlistsFolder(MainDir, &leftOut);
    reportLeftOut(leftOut, m_playlistsFolder);
    m_playlistsProblem.clear();
    m_oldPlaylists.clear();
    m_changes.clear();
    // Opened once: every file of the run goes through this folder, even if its path is changed meanwhile.
    if (m_dryRun) {
        // Looked at only, where it is: a dry run makes no folder.
        m_playlistsProblem = PlayerFolders::playlistsFolderProblem(MainDir, m_playlistsFolder);
        QString missing;
        if (m_playlistsProblem.isEmpty())
            m_playlists = PlaylistsFolder::at(m_playlistsFolder, &missing, false);
    } else {
        m_playlists = PlaylistsFolder::ofDrive(MainDir, &m_playlistsProblem);
    }
    if (m_playlists.isOpen())
        m_playlistsFolder = m_playlists.path();
    m_playlists.setLockSeam(m_lockSeam);
    m_batch = std::make_unique<PlaylistBatch>(m_playlists, m_commitSteps);
    m_batch->setDryRun(m_dryRun);
}

void PlaylistRun::readPlaylistsFolder()
{
    m_playlistsHeldNothing = false;
    m_oldCompanions.clear();
    // Listed through the folder opened, not by its path again, and once the run holds the lock, so that
    // what a run before it wrote meanwhile is seen.
    FolderListing::Listing listing;
    if (!m_playlists.isOpen()) {
        // A dry run on a player without one: how the player's folder compares names tells whether a
        // card's folder meets one of the player's.
        PlaylistsFolder player = PlaylistsFolder::at(MainDir, nullptr);
        if (player.list(&listing, nullptr))
            player.probeCase(listing);
        m_playlists.setFoldsCase(player.foldsCase());
        return;
    }
    QString reason;
    if (!m_playlists.list(&listing, &reason)) {
        // Its old playlists are unknown: none is offered for deletion, and the run does not end clean.
        const QString folder = QDir::toNativeSeparators(FolderListing::shown(m_playlists.path()));
        m_unread.append({folder, reason});
        m_host.folderUnreadable(folder, reason);
        return;
    }
    if (!m_dryRun) {
        m_batch->removeLeftovers(listing);
        // A replacement of the user's own playlist that was cut off (the device gone during it) is
        // undone from the copy kept of the old file.
        const QStringList restored = PlaylistBatch::restoreKeptCopies(m_playlists, listing);
        for (const QString &name : restored)
            m_host.notice(RunReport::restored(m_playlists.filePath(name)));
        if (!restored.isEmpty() && !m_playlists.list(&listing, &reason)) {
            const QString folder = QDir::toNativeSeparators(FolderListing::shown(m_playlists.path()));
            m_unread.append({folder, reason});
            m_host.folderUnreadable(folder, reason);
            return;
        }
    }
    m_playlists.probeCase(listing);
    // Read under the lock, as the editor and an import write it.
    m_ownUnknown = false;
    if (!m_own.read(m_playlists, &reason)) {
        m_ownUnknown = true;
        m_host.notice(tr("Which playlists are your own could not be read from %1 (%2): every old playlist is "
                         "taken as your own")
                          .arg(QDir::toNativeSeparators(
                                   FolderListing::shown(m_playlists.filePath(OwnPlaylists::recordName))),
                               reason));
    }
    bool others = false;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!entry.isFolder && PlayerFolders::isPlaylistName(entry.name))
            m_oldPlaylists.append(FolderListing::heldName(entry));
        else if (entry.isFile && RockboxFormat::isCompanionName(entry.name))
            m_oldCompanions.insert(m_playlists.sameFileKey(FolderListing::heldName(entry)));
        others = others ||
                 (entry.name != PlaylistsFolder::lockName && !PlaylistBatch::isTemporaryName(entry.name));
    }
    m_playlistsHeldNothing = !m_dryRun && !others;
}

void PlaylistRun::inspect(PlayerFile &file) const
{
    // The folder held nothing but this run's lock when the run took it, and only this run writes there
    // now, under temporary names until its commit: a look would find nothing, and costs a system call
    // for every playlist and companion.
    if (!m_playlistsHeldNothing || !m_playlists.takesName(file.name()))
        file.inspect(m_playlists);
}

PlaylistRun::Status PlaylistRun::lockPlaylistsFolder()
{
    QString sentence;
    switch (PlaylistCommit::lock(m_playlists, MainDir, &sentence)) {
    case PlaylistCommit::Locked::Yes:
        break;
    case PlaylistCommit::Locked::Busy:
        m_host.message(sentence);
        return Status::PlayerBusy;
    case PlaylistCommit::Locked::Refused:
        m_host.message(sentence);
        return Status::LockFailed;
    }
    // A read-only player says so at the first playlist.
    QString reason;
    if (!m_playlists.isWritable(&reason))
        m_playlistsProblem = reason;
    return Status::Completed;
}

bool PlaylistRun::isOwn(const QString &name) const
{
    return m_ownUnknown || m_own.contains(name);
}

void PlaylistRun::markOldPlaylists(bool own)
{
    // They go once the new playlists are in place, so that a run cut short leaves none missing. Each
    // Rockbox companion goes just before its playlist: a cut between the two leaves a playlist without
    // a companion, never a companion that would look like the user's own.
    for (const QString &name : std::as_const(m_oldPlaylists)) {
        if (!own && isOwn(name))
            continue;
        const QString companion = RockboxFormat::companionPath(name);
        if (m_playlists.inspect(companion).isFile)
            m_batch->markForDeletion({companion, name});
        else
            m_batch->markForDeletion({name});
    }
}

void PlaylistRun::ListPlaylists(const QString &dir)
{
    m_host.setPlaylists(dir.isEmpty() ? QStringList() : PlayerFolders::playlistFiles(dir));
}

void PlaylistRun::listRunPlaylists()
{
    // What the run wrote is where it wrote it: the folder it opened, even if the player's path no longer
    // leads there (unmounted meanwhile, or swapped).
    FolderListing::Listing listing;
    if (!m_playlists.isOpen() || !m_playlists.list(&listing, nullptr)) {
        ListPlaylists(MainDir);
        return;
    }
    QStringList paths;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!entry.isFolder && PlayerFolders::isPlaylistName(entry.name))
            paths.append(m_playlists.filePath(FolderListing::heldName(entry)));
    }
    m_host.setPlaylists(paths);
}

FolderListing::Listing &PlaylistRun::listingOfLevel(int depth)
{
    if (m_listings.size() < size_t(depth))
        m_listings.resize(size_t(depth));
    std::unique_ptr<FolderListing::Listing> &listing = m_listings[size_t(depth - 1)];
    if (!listing)
        listing = std::make_unique<FolderListing::Listing>();
    return *listing;
}

bool PlaylistRun::walkFolder(
    const QString &scanPath, const FolderListing::Folder &folder,
    const std::function<bool(const FolderListing::Entry &, const FolderListing::Folder &)> &enter)
{
    const bool musicRoot = scanPath.size() == 1;
    // One listing per level, kept from folder to folder, so that listing one allocates next to nothing;
    // a tree deeper than any collection has a listing of its own for each folder below that.
    constexpr int keptLevels = 16;
    FolderListing::Listing own;
    FolderListing::Listing &listing = ScanDepth <= keptLevels ? listingOfLevel(ScanDepth) : own;
    if (stopping())
        return false;
    QString reason;
    if (!folder.list(&listing, &reason)) {
        reportUnreadable(scanPath, reason);
        return true;
    }
    if (musicRoot) {
        m_topDone = 0;
        m_topCount = int(std::count_if(listing.entries.begin(), listing.entries.end(),
                                       [](const FolderListing::Entry &e) { return e.isFolder; }));
    }
    for (auto it = listing.entries.begin(); it != listing.entries.end(); ++it) {
        const FolderListing::Entry &entry = *it;
        switch (WalkRule::kindOf(folder, entry, m_passRoot)) {
        case WalkRule::Kind::Candidate:
            takeTrack(scanPath, entry, folder);
            continue;
        case WalkRule::Kind::OffDrive:
            reportOutside(scanPath, entry);
            continue;
        case WalkRule::Kind::NoFile:
            // Named where it would have been a track: a link left dangling by a moved album, or one to
            // a device.
            if (m_extensions.matches(entry.name))
                m_host.notice(tr("%1 is a link to no file (a device, a FIFO or nothing at all)")
                                  .arg(shownPath(scanPath + u'\\' + entry.name.toString())));
            continue;
        case WalkRule::Kind::Skipped:
            continue;
        case WalkRule::Kind::Folder:
            break;
        }
        FolderListing::Folder child = folder.child(entry, &reason, m_listedInodes);
        if (!child.isOpen()) {
            reportUnreadable(scanPath + u'\\' + entry.name.toString(), reason);
            if (musicRoot)
                keepPlaylist(FolderListing::heldName(entry));
            continue;
        }
        // Nothing off the player is entered (a link to /, or what is mounted there), nor any folder twice.
        if (child.id().device != m_passDevice || m_visited.contains(child.id()))
            continue;
        m_visited.insert(child.id());
        if (!enter(entry, child) || m_stopped) {
            // A playlist that could not be written ends the walk: the top folders after it get none.
            if (musicRoot && m_playlistFailed && !m_stopped)
                noteNotReached(it + 1, listing.entries.end(), folder);
            return false;
        }
    }
    return true;
}

void PlaylistRun::noteNotReached(std::vector<FolderListing::Entry>::const_iterator from,
                                 std::vector<FolderListing::Entry>::const_iterator end,
                                 const FolderListing::Folder &folder)
{
    for (; from != end; ++from) {
        if (WalkRule::kindOf(folder, *from, m_passRoot) == WalkRule::Kind::Folder)
            m_notReached.append(playlistName(FolderListing::heldName(*from)));
    }
}

QStringList PlaylistRun::notWritten() const
{
    // What the batch held and did not put in place, and what it never got; each name once.
    QSet<QString> done;
    for (const QStringList *names : {&m_batch->written(), &m_batch->unchanged()}) {
        for (const QString &name : *names)
            done.insert(m_playlists.sameFileKey(name));
    }
    QStringList paths;
    for (const QStringList &names : {m_batch->names(), m_notReached}) {
        for (const QString &name : names) {
            const QString key = m_playlists.sameFileKey(name);
            if (!PlayerFolders::isPlaylistName(name) || done.contains(key))
                continue;
            done.insert(key);
            paths.append(FolderListing::shown(
                m_playlists.isOpen() ? m_playlists.filePath(name)
                                     : QDir::toNativeSeparators(m_playlistsFolder + u'/' + name)));
        }
    }
    return paths;
}

void PlaylistRun::reportLeftOut(const QString &leftOut, const QString &used)
{
    if (leftOut.isEmpty() || used.isEmpty())
        return;
    m_host.notice(tr("%1 is left out: %2, whose name differs only in case, is used")
                      .arg(QDir::toNativeSeparators(FolderListing::shown(leftOut)),
                           QDir::toNativeSeparators(FolderListing::shown(used))));
}

void PlaylistRun::reportOutside(const QString &scanPath, const FolderListing::Entry &entry)
{
    const QString path = shownPath(scanPath + u'\\' + entry.name.toString());
    m_host.notice(entry.isFolder ? tr("%1 is a link to a folder that is not on the player").arg(path)
                                 : tr("%1 is a link to a file that is not on the player").arg(path));
}

QString PlaylistRun::shownPath(const QString &scanPath) const
{
    QString path = FolderListing::shown(m_passMusic);
    if (scanPath.size() > 2)
        path += u'/' + scanPath.mid(2).replace(u'\\', u'/');
    return QDir::toNativeSeparators(path);
}

void PlaylistRun::reportUnreadable(const QString &scanPath, const QString &reason)
{
    const QString folder = shownPath(scanPath);
    m_unread.append({folder, reason});
    m_host.folderUnreadable(folder, reason);
    // Part of a folder is not the folder: what was read of it replaces nothing. When the music folder
    // itself was not read, every top-level folder may be among the ones not seen.
    if (scanPath.size() == 1)
        m_batch->keepAll();
    else
        m_topFolderRead = false;
}

bool PlaylistRun::ScanFolder(const FolderListing::Folder &musicFolder)
{
    ScanDepth = 1;
    const QString scanPath = QStringLiteral(".");
    const QString music = QFileInfo(m_passMusic).fileName() + u'/';
    return walkFolder(scanPath, musicFolder,
                      [&](const FolderListing::Entry &entry, const FolderListing::Folder &folder) {
                          // Tracks read the folder's name as the player shows it; its playlist is named with
                          // its bytes.
                          const QString name = entry.name.toString();
                          const QString fileName = FolderListing::heldName(entry);
                          m_host.progress(music + name, m_topDone++, m_topCount, m_tracksTaken, m_tagOrder);
                          if (!beginPlaylist(fileName))
                              return false;
                          m_topFolderRead = true;
                          const QString topPath = scanPath + u'\\' + name;
                          m_playlistFolder = topPath;
                          m_playlistStart = TrackEntry::folderStart(passDrive(), topPath);
                          collectTracks(topPath, folder);
                          // Part of a folder read: nothing of it is to be written.
                          if (m_stopped)
                              return false;
                          if (!m_topFolderRead) {
                              keepPlaylist(fileName);
                              PlaylistHandle = PlayerFile();
                              return true;
                          }
                          return !CreatePlaylist || finishPlaylist();
                      });
}

void PlaylistRun::collectTracks(const QString &scanPath, const FolderListing::Folder &folder)
{
    if (ScanDepth + 1 > Limits::folderDepth) {
        reportUnreadable(scanPath, tr("More than %1 levels of folders").arg(Limits::folderDepth));
        return;
    }
    ++ScanDepth;
    walkFolder(scanPath, folder, [&](const FolderListing::Entry &entry, const FolderListing::Folder &child) {
        collectTracks(scanPath + u'\\' + entry.name.toString(), child);
        return true;
    });
    --ScanDepth;
}

void PlaylistRun::takeTrack(const QString &scanPath, const FolderListing::Entry &entry,
                            const FolderListing::Folder &folder)
{
    const QStringView name = entry.name;
    if (!m_extensions.matches(name))
        return;
    // The entry's start is the same for every track of a folder: made once. The folder's tracks all
    // come with its one scan path, which the copy kept here shares: no need to compare the text.
    if (m_entryStartPath.constData() != scanPath.constData() && m_entryStartPath != scanPath) {
        const TrackEntry::Drive drive = passDrive();
        m_entryStartPath = scanPath;
        m_entryStart = TrackEntry::folderStart(drive, scanPath);
        m_displayStart = TrackEntry::displayStart(drive, scanPath);
        if (m_tagOrder)
            m_trackTags.enterFolder(scanPath);
    }
    const qsizetype size = m_entryStart.size() + name.size();
    QChar *track = m_entries.take(size);
    std::memcpy(track, m_entryStart.constData(), size_t(m_entryStart.size()) * sizeof(QChar));
    std::memcpy(track + m_entryStart.size(), name.data(), size_t(name.size()) * sizeof(QChar));
    ++m_tracksTaken;
    // The music folder's own tracks belong to no top-level folder, so to no playlist.
    if (scanPath.size() == 1)
        ++m_looseTracks;
    m_host.trackTaken(QStringView(track, size).mid(m_displayStart));
    TrackList.append(QString::fromRawData(track, size));
    if (m_tagOrder)
        m_trackNumbers.push_back(m_trackTags.numbers(folder, entry));
}

bool PlaylistRun::beginPlaylist(const QString &name)
{
    const QString playlistPath = QDir::toNativeSeparators(m_playlistsFolder + u'/' + playlistName(name));
    if (!m_playlistsProblem.isEmpty()) {
        failPlaylist(RunReport::cannotCreate(playlistPath, m_playlistsProblem));
        return false;
    }
    PlaylistHandle = PlayerFile(playlistPath);
    inspect(PlaylistHandle);
    m_companion = PlayerFile(RockboxFormat::companionPath(playlistPath));
    // A playlist's companion follows it even without companions asked for: left as it was, it would
    // name the old tracks.
    const bool companionThere = m_oldCompanions.contains(m_playlists.sameFileKey(m_companion.name()));
    if (m_rockbox || companionThere)
        inspect(m_companion);
    m_writeCompanion =
        m_rockbox || (companionThere && PlaylistHandle.target().isFile && m_companion.target().isFile);
    // A playlist of this run counts as present: the SD pass asks before replacing the main pass's.
    if (m_batch->isPresent(PlaylistHandle)) {
        CreatePlaylist = overwrite(PlaylistHandle);
    } else {
        CreatePlaylist = true;
        // A Rockbox playlist with no playlist beside it is the user's own, not one of ours: the playlist
        // is made, and the user's file replaced only on Yes.
        if (m_rockbox && m_batch->isPresent(m_companion) && !PlaylistHandle.target().isFile)
            m_writeCompanion = overwrite(m_companion);
    }
    if (!CreatePlaylist)
        return true;
    QString reason;
    if (!PlaylistHandle.checkCreatable(&reason)) {
        failPlaylist(RunReport::cannotCreate(PlaylistHandle.path(), reason));
        return false;
    }
    // The companion's name is one byte longer: one that does not fit costs the companion, not the run.
    if (m_writeCompanion && !m_companion.checkCreatable(&reason)) {
        m_host.notice(tr("The Rockbox playlist %1 was not written: %2")
                          .arg(FolderListing::shown(m_companion.path()), reason));
        m_writeCompanion = false;
    }
    TrackList.clear();
    m_trackNumbers.clear();
    m_entries.release();
    return true;
}

bool PlaylistRun::finishPlaylist()
{
    // The host may have run anything since (a question on the terminal): the sort and the encoding are the
    // vector-heavy part of the run.
    clearUpperVectors();
    const TrackEntry::Playlist playlist{passDrive(), m_playlistFolder, m_playlistStart, TrackList};
    if (m_tagOrder) {
        SortTracksByTags(TrackList, m_trackNumbers, m_playlistStart.size());
        m_unnumbered += std::count_if(m_trackNumbers.begin(), m_trackNumbers.end(),
                                      [](const TrackNumbers &n) { return n.track == 0; });
    } else {
        SortTracks(TrackList, m_playlistStart.size());
    }
    if (TrackList.isEmpty())
        ++m_emptyPlaylists;
    PlaylistHandle.setBytes(PlaylistFormats::player().write(playlist, m_musicFolders));
    QString reason;
    // What the batch holds under this name may be a part of it only (the player's tracks, when the
    // card's folder of that name failed): the old file, and its companion, stay instead.
    const auto failed = [&](const PlayerFile &file) {
        keepPlaylistFile(PlaylistHandle.name());
        failPlaylist(RunReport::cannotWrite(file.path(), reason));
        return false;
    };
    if (!m_batch->add(PlaylistHandle, &reason))
        return failed(PlaylistHandle);
    // The user let it go; until the run's playlist is in place, the user's stays recoverable.
    if (isOwn(PlaylistHandle.name()))
        m_batch->guard(PlaylistHandle.name());
    if (m_writeCompanion) {
        // As it was looked at when the playlist was begun.
        m_companion.setBytes(PlaylistFormats::rockbox().write(playlist, m_musicFolders));
        reportLongRockboxPaths(m_companion.bytes());
        if (!m_batch->add(m_companion, &reason))
            return failed(m_companion);
    }
    m_host.playlistFinished(PlaylistHandle.path());
    PlaylistHandle = PlayerFile();
    return true;
}

void PlaylistRun::reportLongRockboxPaths(const QByteArray &companion)
{
    // Rockbox keeps a path in MAX_PATH (260) bytes with its closing NUL: a longer one is cut short there,
    // and the track is not found.
    constexpr qsizetype rockboxMaxPath = 259;
    const char *const end = companion.constData() + companion.size();
    for (const char *line = companion.constData(); line < end;) {
        const auto *lineEnd = static_cast<const char *>(std::memchr(line, '\n', size_t(end - line)));
        if (!lineEnd)
            lineEnd = end;
        if (lineEnd - line > rockboxMaxPath)
            m_host.notice(tr("Rockbox will not find %1: its path is longer than the %2 bytes Rockbox takes")
                              .arg(QString::fromUtf8(line, lineEnd - line))
                              .arg(rockboxMaxPath));
        line = lineEnd + 1;
    }
}

bool PlaylistRun::overwrite(const PlayerFile &file)
{
    const QString question = RunReport::overwriteQuestion(file.path());
    // One written earlier in this run (a card's folder meeting the player's) is always asked about: an
    // answer for all the old playlists is no answer for it.
    if (m_batch->holds(file.name()))
        return m_host.confirm(RunHost::Question::OverwritePlaylist, question);
    // Nor for the user's own: each is asked about by name, and says whose it is.
    if (isOwn(file.name()))
        return m_host.confirm(RunHost::Question::OverwriteOwnPlaylist,
                              RunReport::overwriteOwnQuestion(file.path()));
    return m_host.askForAll(RunHost::Question::OverwritePlaylist, question, &m_overwriteAll);
}

void PlaylistRun::keepPlaylist(const QString &name)
{
    keepPlaylistFile(playlistName(name));
}

void PlaylistRun::keepPlaylistFile(const QString &playlist)
{
    m_batch->keep(playlist);
    m_batch->keep(RockboxFormat::companionPath(playlist));
}

void PlaylistRun::recordChanges()
{
    m_changes = PlaylistCommit::changes(*m_batch, m_playlists, m_playlistsFolder, m_oldPlaylists);
}

RunHost::Summary PlaylistRun::summary() const
{
    RunHost::Summary summary;
    for (const Change &change : m_changes) {
        // The playlists themselves; their companions go with them.
        if (!PlayerFolders::isPlaylistName(change.path))
            continue;
        switch (change.kind) {
        case Change::Kind::Created:
        case Change::Kind::Replaced:
            ++summary.written;
            break;
        case Change::Kind::Unchanged:
            ++summary.unchanged;
            break;
        case Change::Kind::Kept:
            ++summary.kept;
            break;
        case Change::Kind::Deleted:
            ++summary.deleted;
            break;
        }
    }
    summary.tracks = m_tracksTaken;
    summary.loose = m_looseTracks;
    summary.empty = m_emptyPlaylists;
    summary.unnumbered = m_tagOrder ? m_unnumbered : -1;
    summary.notRead = int(m_unread.size());
    return summary;
}

bool PlaylistRun::commitPlaylists()
{
    m_host.committing();
    QString failed;
    QString reason;
    const bool committed = m_batch->commit(&failed, &reason);
    m_undeleted = m_batch->undeleted();
    recordChanges();
    forgetReplacedOwn();
    if (committed)
        return true;
    failPlaylist(RunReport::cannotWrite(QDir::toNativeSeparators(failed), reason));
    return false;
}

void PlaylistRun::forgetReplacedOwn()
{
    // A playlist of the user's that the user let this run replace or delete is the run's from now on.
    // Written after the commit: should that fail, the record names a playlist more, which a later run
    // then asks about by name, and nothing is lost.
    if (m_dryRun || m_ownUnknown || m_own.isEmpty())
        return;
    for (const QStringList *names : {&m_batch->written(), &m_batch->deleted()}) {
        for (const QString &name : *names)
            m_own.remove(name);
    }
    if (!m_own.changed())
        return;
    PlaylistBatch record(m_playlists, m_commitSteps);
    QString failed;
    QString reason;
    if (!m_own.addTo(record, m_playlists, &reason) || !record.commit(&failed, &reason))
        m_host.notice(tr("The record of your own playlists %1 was not written: %2")
                          .arg(QDir::toNativeSeparators(
                                   FolderListing::shown(m_playlists.filePath(OwnPlaylists::recordName))),
                               reason));
}

void PlaylistRun::failPlaylist(const QString &text)
{
    PlaylistHandle = PlayerFile();
    m_playlistFailed = true;
    // A run that could not write everything deletes nothing: every old playlist stays.
    m_deletionsKept += m_batch->marked();
    m_batch->keepAll();
    m_host.message(text);
}
