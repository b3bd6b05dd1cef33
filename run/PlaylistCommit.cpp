// SPDX-License-Identifier: MIT
#include "PlaylistCommit.h"

#include "OwnPlaylists.h"

#include "PlayerFolders.h"
#include "PlaylistsFolder.h"
#include "RunReport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace PlaylistCommit {

// Yes leaves `sentence` untouched; any other result fills it. Busy stays apart from Refused
// because a run ends with a status of its own for it.
Locked lock(PlaylistsFolder &folder, const QString &drive, QString *sentence)
{
    // Two writers at once would mix their files and remove each other's temporary ones.
    QString reason;
    switch (folder.lock(&reason)) {
    case PlaylistsFolder::LockResult::Locked:
        return Locked::Yes;
    case PlaylistsFolder::LockResult::Busy:
        *sentence = RunReport::busy(folder.path());
        return Locked::Busy;
    case PlaylistsFolder::LockResult::ReadOnly:
        *sentence = RunReport::readOnly(drive);
        return Locked::Refused;
    case PlaylistsFolder::LockResult::Unwritable:
        *sentence = RunReport::unwritableFolder(folder.path(), reason);
        return Locked::Refused;
    // Leaves the switch for the sentence below, which names the lock file along with the reason.
    case PlaylistsFolder::LockResult::Failed:
        break;
    }
    *sentence = RunReport::lockFailed(folder.filePath(PlaylistsFolder::lockName), reason);
    return Locked::Refused;
}

QStringList restoreKept(PlaylistsFolder &folder)
{
    FolderListing::Listing listing;
    // A folder that cannot be listed gives the same empty answer as one with nothing to restore,
    // so callers carry on either way.
    if (!folder.list(&listing, nullptr))
        return {};
    return PlaylistBatch::restoreKeptCopies(folder, listing);
}

QStringList restoreKeptOnDrive(const QString &drive)
{
    // Looked at without taking the lock first: nearly always there is nothing to do.
    PlaylistsFolder folder = PlaylistsFolder::at(PlayerFolders::playlistsFolder(drive), nullptr, false);
    FolderListing::Listing listing;
    // The order of the tests matters: the folder is listed only once it is known to be open. An
    // empty listing ends here too, since none_of is true of no entries.
    if (!folder.isOpen() || !folder.list(&listing, nullptr) ||
        std::none_of(listing.entries.begin(), listing.entries.end(), [](const FolderListing::Entry &entry) {
            return PlaylistBatch::isKeptCopyName(entry.name);
        }))
        return {};
    QString sentence;
    // The sentence is dropped: a busy or read-only player is no error here, and its copies are
    // left alone.
    if (lock(folder, drive, &sentence) != Locked::Yes)
        return {};
    QStringList paths;
    // restoreKept lists the folder again, because the listing above was taken without the lock and
    // may be out of date by now.
    for (const QString &name : restoreKept(folder))
        paths.append(FolderListing::shown(folder.filePath(name)));
    return paths;
}

bool save(const std::vector<PlayerFile> &files, QString *failedPath, QString *errorText,
          const std::function<bool(const PlaylistsFolder &)> &check, bool own)
{
    // Also guards the front() calls below, which need at least one file.
    if (files.empty())
        return true;
    const auto failed = [&](const QString &path) {
        if (failedPath)
            *failedPath = path;
        return false;
    };
    const QString first = files.front().path();
    // The first file decides the folder for all. For /media/p/Playlists/a.pla the folder is
    // /media/p/Playlists, and its parent /media/p is the drive given to lock().
    const QString folderPath = QFileInfo(QDir::fromNativeSeparators(first)).absolutePath();
    PlaylistsFolder folder = PlaylistsFolder::at(folderPath, errorText);
    if (!folder.isOpen())
        return failed(first);
    QString sentence;
    if (lock(folder, QFileInfo(folderPath).path(), &sentence) != Locked::Yes) {
        if (errorText)
            *errorText = sentence;
        return failed(first);
    }
    // Comes before `check` and inspect(), so that both see the folder with the cut-off playlists
    // back in place.
    restoreKept(folder);
    // No text is set here on a refusal; the reason has to come from `check`.
    if (check && !check(folder))
        return failed(first);
    // Declared after `folder` and so destroyed before it: on an early return the temporary files
    // go while the lock is still held.
    PlaylistBatch batch(folder);
    if (own) {
        OwnPlaylists record;
        const QString recordPath = folder.filePath(OwnPlaylists::recordName);
        // Going on without the old names would write a record holding only the new one.
        if (!record.read(folder, errorText))
            return failed(recordPath);
        record.add(files.front().name());
        // Written as a part of the playlist: a full volume is said of the playlist being saved.
        if (record.changed() && !record.addTo(batch, folder, errorText))
            return failed(first);
    }
    // Each file is copied, so what inspect() finds under the lock never reaches the caller's
    // `files`.
    for (PlayerFile writer : files) {
        writer.inspect(folder);
        if (!writer.checkCreatable(errorText) || !batch.add(writer, errorText))
            return failed(writer.path());
    }
    // Keeps the user's old playlist recoverable until the new one is in place; restoreKept uses
    // that copy after a cut-off commit.
    if (own)
        batch.guard(files.front().name());
    QString path;
    if (!batch.commit(&path, errorText))
        return failed(path);
    return true;
}

QList<Change> changes(const PlaylistBatch &batch, const PlaylistsFolder &folder, const QString &folderPath,
                      const QStringList &old)
{
    QList<Change> changes;
    // Looked up once per old playlist and written one: sets, not lists, for a run of hundreds.
    const QSet<QString> created(batch.created().begin(), batch.created().end());
    // An old playlist is the file a new one replaced when the folder opens both names as one.
    QSet<QString> touched;
    // Files the batch held but did not put in place are in none of these lists, so their old
    // playlists count as Kept below.
    for (const QStringList *names : {&batch.written(), &batch.unchanged(), &batch.deleted()}) {
        for (const QString &name : *names)
            touched.insert(folder.sameFileKey(name));
    }
    const auto add = [&](Change::Kind kind, const QString &name) {
        changes.append({kind, FolderListing::shown(
                                  folder.isOpen() ? folder.filePath(name)
                                                  : QDir::toNativeSeparators(folderPath + u'/' + name))});
    };
    for (const QString &name : batch.written())
        add(created.contains(name) ? Change::Kind::Created : Change::Kind::Replaced, name);
    for (const QString &name : batch.unchanged())
        add(Change::Kind::Unchanged, name);
    // With A, B and C old, A written and B deleted, only C is added here.
    for (const QString &name : old) {
        if (!touched.contains(folder.sameFileKey(name)))
            add(Change::Kind::Kept, name);
    }
    for (const QString &name : batch.deleted())
        add(Change::Kind::Deleted, name);
    return changes;
}

} // namespace PlaylistCommit
