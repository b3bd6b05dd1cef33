// SPDX-License-Identifier: MIT
#include "RunLock.h"

#include "FolderListing.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A link, a FIFO or a folder at the lock's name in our folder is no lock of ours: it goes. Opening it
// could block, or lead anywhere. False with the error when it cannot go.
bool clearNonFile(int folder, const char *name, int *error)
{
    struct stat st;
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode))
        return true;
    if (::unlinkat(folder, name, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT)
        return true;
    *error = errno;
    return false;
}

// Opens the lock file, making it when it is not there. -1 with `*again` when something took the place
// meanwhile (ELOOP: a link; EISDIR, ENXIO) or a file another user left cannot be opened, and it went;
// else -1 with the error.
int openLockFile(int folder, const char *name, bool *again, int *error)
{
    *again = false;
    const int fd = ::openat(folder, name, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd >= 0)
        return fd;
    *error = errno;
    if (*error == ELOOP || *error == EISDIR || *error == ENXIO) {
        *again = ::unlinkat(folder, name, *error == EISDIR ? AT_REMOVEDIR : 0) == 0 || errno == ENOENT;
    } else if (*error == EACCES || *error == EPERM) {
        // Only a file that was there and went is worth another try: with none, the folder itself refuses.
        *again = ::unlinkat(folder, name, 0) == 0;
    }
    return -1;
}

// Whether the file open as `opened` is still the one at `name`: the run that held it may have ended
// and removed the name between our open and our lock.
bool stillNamed(int folder, const char *name, const struct stat &opened)
{
    struct stat now;
    return ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == opened.st_ino &&
           now.st_dev == opened.st_dev;
}

} // namespace

RunLock::Result RunLock::take(int folder, const QString &, const QString &lockName, QString *errorText)
{
    release();
    const QByteArray name = FolderListing::fromQString(lockName);
    const auto failed = [errorText](int error) {
        if (errorText)
            *errorText = qt_error_string(error);
        return error == EROFS                      ? Result::ReadOnly
               : error == EACCES || error == EPERM ? Result::Unwritable
                                                   : Result::Failed;
    };
    // Each round either takes the lock or clears something out of its way; a few rounds are enough
    // unless another program keeps putting things there.
    for (int round = 0; round < 8; ++round) {
        int error = 0;
        if (!clearNonFile(folder, name.constData(), &error))
            return failed(error);
        bool again = false;
        const int fd = openLockFile(folder, name.constData(), &again, &error);
        if (fd < 0) {
            if (again)
                continue;
            return failed(error);
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        if (m_seam)
            m_seam();
        // The system's lock lasts as long as the run that holds it: a lock file left by a run that was
        // cut short is free to take, and one of a live run never is.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Result::Busy : failed(error);
        }
        if (!stillNamed(folder, name.constData(), st)) {
            ::close(fd);
            continue;
        }
        m_folder = folder;
        m_name = lockName;
        m_fd = fd;
        return Result::Locked;
    }
    if (errorText)
        *errorText = qt_error_string(EAGAIN);
    return Result::Failed;
}

void RunLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that a run waiting on this file sees that it is no longer the lock.
    ::unlinkat(m_folder, FolderListing::fromQString(m_name).constData(), 0);
    ::close(m_fd);
    m_fd = -1;
}
