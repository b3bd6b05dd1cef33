// SPDX-License-Identifier: MIT
#pragma once

#include "FolderListing.h"
#include "RunLock.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>


// A folder that playlists are written into, opened once: every file is looked at, created, renamed,
// removed and flushed through the open folder, not through its path, so that a folder swapped for a
// link meanwhile changes nothing. It also holds the lock that keeps two writers (two runs, a run and
// the editor) out of each other's way.
class PlaylistsFolder
{
public:
    // What a look at a name in the folder found (the name itself: a link is not followed).
    struct FileState
    {
        bool isFile = false; // a regular file is there (it would be replaced)
        qint64 size = -1;
        quint64 device = 0;
        quint64 inode = 0;
        int error = 0; // why nothing can be created there (a folder there, a name too long); 0: it can
    };

    using LockResult = RunLock::Result;

    PlaylistsFolder();
    ~PlaylistsFolder();
    PlaylistsFolder(PlaylistsFolder &&other) noexcept;
    PlaylistsFolder &operator=(PlaylistsFolder &&other) noexcept;
    PlaylistsFolder(const PlaylistsFolder &) = delete;
    PlaylistsFolder &operator=(const PlaylistsFolder &) = delete;

    // The playlists folder of the drive at `driveRoot`, made when missing. Not open, with the reason,
    // when it cannot be made or opened, or is a link that leads outside the drive's folder.
    static PlaylistsFolder ofDrive(const QString &driveRoot, QString *errorText);
    // The folder at `path` (the folder of a playlist being edited); with `followLink` false, a link there
    // is not opened.
    static PlaylistsFolder at(const QString &path, QString *errorText, bool followLink = true);

    bool isOpen() const;
    // Its path with "/" separators, as found.
    const QString &path() const { return m_path; }
    // A file's path in it, with native separators: for messages and lists.
    QString filePath(const QString &name) const;

    // Whether two names that differ in case open one file here: FAT and exFAT, also through FUSE, where
    // each spelling has an inode number of its own, so that only the names can tell. Known from the file
    // system's type, or from probeCase().
    bool foldsCase() const { return m_foldsCase; }
    // Whether a rename over a file here replaces it in one step even when the device is cut off during
    // it. Not on FAT and exFAT, nor through FUSE, where a daemon killed during a rename has left neither
    // file; tests may say otherwise.
    bool replacesAtomically() const;
    void setReplacesAtomically(bool atomic) { m_atomicOverride = atomic ? 1 : 0; }
    void setFoldsCase(bool folds) { m_foldsCase = folds; }
    // Looks up one name of `listing` (this folder's) with its case swapped: a look that changes nothing.
    void probeCase(const FolderListing::Listing &listing);
    // The same for every name that opens the same file here: the name read as people read it, case
    // folded where the file system folds case.
    QString sameFileKey(const QString &name) const;

    FileState inspect(const QString &name) const;
    // Whether `name` is short enough for any file system to take it here (else only a look tells).
    bool takesName(const QString &name) const;
    // Whether files can be created here; false with the system's text.
    bool isWritable(QString *errorText) const;
    // Creates the file `name`, which must not exist, with `bytes`; false with the system's text, and
    // `exists` set when the name was taken. Nothing is left on failure.
    bool createNew(const QString &name, const QByteArray &bytes, QString *errorText, bool *exists = nullptr);
    // Reads a regular file of at most `maxBytes`; anything else (a link, a FIFO) is not read.
    bool read(const QString &name, qint64 maxBytes, QByteArray *bytes, QString *errorText) const;
    bool rename(const QString &from, const QString &to, QString *errorText);
    bool remove(const QString &name, QString *errorText = nullptr);
    // Makes what was written here durable: the whole file system where the system can (one flush
    // instead of one per file); elsewhere, and through FUSE, `files` one by one, or the folder when
    // `files` is empty. When one of `files` failed, `failedFile` is its name (else it is left empty: the
    // whole file system's flush is no one file's).
    bool flush(const QStringList &files, QString *errorText, QString *failedFile = nullptr);
    bool list(FolderListing::Listing *listing, QString *errorText) const;

    // Takes the lock, which is held until unlock() or the end of this object. Whatever stands in the
    // lock's place and is no regular file is removed; a lock file left by a run that was cut short is
    // taken over, since only a live holder keeps the system's lock on it.
    LockResult lock(QString *errorText);
    void unlock();
    // Called between opening the lock file and locking it: tests slow a run down there.
    void setLockSeam(std::function<void()> seam) { m_runLock.setSeam(std::move(seam)); }

    // Whether the volume holding `path` is mounted read-only.
    static bool isReadOnlyVolume(const QString &path);

    static const QString lockName;

private:
    QString m_path;
#ifdef Q_OS_WIN
    QString nativePath(const QString &name) const;
#else
    int m_fd = -1;
    long m_nameMax = 0;    // the longest name this file system takes, in bytes
    bool m_onFuse = false; // its daemon may not carry out a flush of the whole file system
#endif
    bool m_foldsCase = false;
    int m_atomicOverride = -1; // setReplacesAtomically(); -1: the file system's
    RunLock m_runLock;
};
