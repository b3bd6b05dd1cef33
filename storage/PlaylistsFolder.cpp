// SPDX-License-Identifier: MIT
// What every platform shares; each one's own is in PlaylistsFolder_posix.cpp or PlaylistsFolder_win.cpp.
#include "PlaylistsFolder.h"

#include "PlayerFolders.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

const QString PlaylistsFolder::lockName = QStringLiteral(".trackwright.lock");

PlaylistsFolder::PlaylistsFolder() = default;

PlaylistsFolder::PlaylistsFolder(PlaylistsFolder &&other) noexcept
{
    *this = std::move(other);
}

void PlaylistsFolder::unlock()
{
    m_runLock.release();
}

PlaylistsFolder PlaylistsFolder::ofDrive(const QString &driveRoot, QString *errorText)
{
    // A drive whose folder cannot be read may hold its playlists folder under another spelling: none is
    // made beside it.
    QString unlisted;
    const QString path = PlayerFolders::playlistsFolder(driveRoot, nullptr, &unlisted);
    const QString problem =
        unlisted.isEmpty() ? PlayerFolders::playlistsFolderProblem(driveRoot, path) : unlisted;
    if (!problem.isEmpty()) {
        if (errorText)
            *errorText = problem;
        return {};
    }
    QDir().mkdir(path);
    // A link that stays on the drive is opened where it leads, and from then on by its descriptor.
    const QFileInfo info(path);
    PlaylistsFolder folder = at(info.isSymLink() ? info.canonicalFilePath() : path, errorText, false);
    folder.m_path = path;
    return folder;
}

QString PlaylistsFolder::filePath(const QString &name) const
{
    return QDir::toNativeSeparators(m_path + u'/' + name);
}

QString PlaylistsFolder::sameFileKey(const QString &name) const
{
    const QString read = FolderListing::shown(name);
    return m_foldsCase ? read.toCaseFolded() : read;
}
