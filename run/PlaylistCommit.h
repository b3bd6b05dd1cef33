// SPDX-License-Identifier: MIT
#pragma once

#include "PlayerFile.h"
#include "PlaylistBatch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class PlaylistsFolder;

// Writing into a player's playlists folder, the one way a run, an import and the editor's save write:
// the folder opened once and locked against every other writer, one batch committed whole, and what the
// commit changed.
namespace PlaylistCommit {

enum class Locked { Yes, Busy, Refused };
// Takes the run lock of `folder`, the playlists folder of the drive `drive`: Yes, or why not, with the
// sentence to show (another writer at work; read-only; the lock not to be had).
Locked lock(PlaylistsFolder &folder, const QString &drive, QString *sentence);

// Under the folder's lock: puts back the user's playlists whose replacement was cut off (the device gone
// during it) from the copies kept of them; their names.
QStringList restoreKept(PlaylistsFolder &folder);
// The same for the playlists folder of the drive at `drive`, when it holds such copies and no other
// writer is at work there; the paths of the playlists put back.
QStringList restoreKeptOnDrive(const QString &drive);

// Writes `files` (a playlist and its companion, all in one folder) as one batch, under the folder's
// lock, once `check` (when given) has found the folder fit for it; false with the reason and, where
// it concerns one, the file's path (nothing is written when `check` said no). With `own`, the first
// file is recorded as the user's own playlist (OwnPlaylists), in the same batch.
bool save(const std::vector<PlayerFile> &files, QString *failedPath, QString *errorText,
          const std::function<bool(const PlaylistsFolder &)> &check = {}, bool own = false);

struct Change
{
    enum class Kind { Created, Replaced, Unchanged, Kept, Deleted };
    Kind kind;
    QString path; // as people read it
};
// What the commit of `batch` (or, dry, its working out) did to each file of `folder`, whose path is
// `folderPath` where it is not open, and which of the `old` playlists it left as they were; in order.
QList<Change> changes(const PlaylistBatch &batch, const PlaylistsFolder &folder, const QString &folderPath,
                      const QStringList &old);

} // namespace PlaylistCommit
