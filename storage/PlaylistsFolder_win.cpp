// SPDX-License-Identifier: MIT
// Windows has no folder descriptors: the folder's path stands for it (written, not built by CI).
#include "PlaylistsFolder.h"

#include "SafeRead.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <io.h>
#include <utility>
#include <windows.h>

// Carries out the folder's operations on Windows by path: at() checks and stores the path, and
// later calls join a name to it through nativePath() or pass it on whole. An empty path counts as
// not open. A new file goes through createNew(), flush() and then rename(), so that its bytes are
// on the disk before it takes its final name. The destructor only lets go of the lock, as there is
// no descriptor to close.
PlaylistsFolder::~PlaylistsFolder()
{
    unlock();
}

PlaylistsFolder &PlaylistsFolder::operator=(PlaylistsFolder &&other) noexcept
{
    if (this == &other)
        return *this;
    // Ends this object's own lock before taking over the other's, which stays held through the
    // move.
    unlock();
    m_path = std::move(other.m_path);
    m_foldsCase = other.m_foldsCase;
    m_atomicOverride = other.m_atomicOverride;
    m_runLock = std::move(other.m_runLock);
    return *this;
}

PlaylistsFolder::LockResult PlaylistsFolder::lock(QString *errorText)
{
    // -1 stands in the descriptor's place; the lock is found by the folder's path.
    return m_runLock.take(-1, m_path, lockName, errorText);
}

bool PlaylistsFolder::isReadOnlyVolume(const QString &path)
{
    Q_UNUSED(path);
    return false;
}

// Windows has no folder descriptors: the path stands for the folder.
PlaylistsFolder PlaylistsFolder::at(const QString &path, QString *errorText, bool followLink)
{
    PlaylistsFolder folder;
    const QFileInfo info(path);
    // Links are tested first, since isDir() follows one and would accept its target.
    if (!followLink && info.isSymLink()) {
        failedWith(ELOOP, errorText);
        return folder;
    }
    if (!info.isDir()) {
        failedWith(info.exists() ? ENOTDIR : ENOENT, errorText);
        return folder;
    }
    folder.m_path = QDir::cleanPath(path);
    // NTFS and FAT alike fold case.
    folder.m_foldsCase = true;
    return folder;
}

bool PlaylistsFolder::isOpen() const
{
    return !m_path.isEmpty();
}

void PlaylistsFolder::probeCase(const FolderListing::Listing &) {}

QString PlaylistsFolder::nativePath(const QString &name) const
{
    return m_path + u'/' + name;
}

PlaylistsFolder::FileState PlaylistsFolder::inspect(const QString &name) const
{
    // Device and inode stay 0 here, so they cannot tell two files apart; a missing name keeps size
    // -1 and error 0.
    FileState state;
    const QFileInfo info(nativePath(name));
    if (info.isDir())
        state.error = EISDIR;
    else if (info.exists()) {
        state.isFile = info.isFile();
        state.size = info.size();
    }
    return state;
}

bool PlaylistsFolder::takesName(const QString &) const
{
    return false;
}

bool PlaylistsFolder::isWritable(QString *errorText) const
{
    return QFileInfo(m_path).isWritable() || failedWith(EACCES, errorText);
}

bool PlaylistsFolder::createNew(const QString &name, const QByteArray &bytes, QString *errorText,
                                bool *exists)
{
    QFile file(nativePath(name));
    // NewOnly makes an existing file an open error, so nothing already there is overwritten;
    // returning here also keeps the remove() below from deleting that file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        if (exists)
            *exists = file.exists();
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    bool written = writeFully(file, bytes, errorText);
    file.close();
    // Closing can fail too, so the error is read after close(); a failure in writeFully() keeps
    // its own text.
    if (written && file.error() != QFileDevice::NoError) {
        written = false;
        if (errorText)
            *errorText = file.errorString();
    }
    if (!written)
        file.remove();
    return written;
}

bool PlaylistsFolder::read(const QString &name, qint64 maxBytes, QByteArray *bytes, QString *errorText) const
{
    return readRegularFile(nativePath(name), maxBytes, bytes, errorText);
}

bool PlaylistsFolder::rename(const QString &from, const QString &to, QString *errorText)
{
    // Write-through makes the call return only once the move is on the disk.
    if (::MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(nativePath(from)).utf16()),
                      reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(nativePath(to)).utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (errorText)
        *errorText = qt_error_string(int(::GetLastError()));
    return false;
}

bool PlaylistsFolder::remove(const QString &name, QString *errorText)
{
    QFile file(nativePath(name));
    if (file.remove())
        return true;
    if (errorText)
        *errorText = file.errorString();
    return false;
}

// An unset override (-1) gives false just as 0 does; only setReplacesAtomically(true) turns it on.
bool PlaylistsFolder::replacesAtomically() const
{
    // MoveFileEx replaces in one step on NTFS only, and a player's drive is FAT.
    return m_atomicOverride == 1;
}

bool PlaylistsFolder::flush(const QStringList &files, QString *errorText, QString *failedFile)
{
    for (const QString &name : files) {
        QFile file(nativePath(name));
        // Named before the attempt, so either failure below leaves it set; success clears it after
        // the loop.
        if (failedFile)
            *failedFile = name;
        // _commit() needs a handle with write access, although nothing is written here.
        if (!file.open(QIODevice::ReadWrite)) {
            if (errorText)
                *errorText = file.errorString();
            return false;
        }
        if (::_commit(file.handle()) != 0)
            return failedWith(errno, errorText);
    }
    if (failedFile)
        failedFile->clear();
    return true;
}

bool PlaylistsFolder::list(FolderListing::Listing *listing, QString *errorText) const
{
    return FolderListing::list(m_path, listing, errorText);
}
