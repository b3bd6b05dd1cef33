// SPDX-License-Identifier: MIT
#include "RunLock.h"

#include "FolderListing.h"


#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

RunLock::Result RunLock::take(int folder, const QString &, const QString &lockName, QString *errorText)
{
    release();
    const QByteArray name = FolderListing::fromQString(lockName);
    const auto failed = [errorText](int error) {
        if (errorText)
            *errorText = qt_error_string(error);
        return error == EROFS ? Result::ReadOnly : Result::Failed;
    };
    // Each round either takes the lock or clears something out of its way; a few rounds are enough
    // unless another program keeps putting things there.
    for (int round = 0; round < 8; ++round) {
        struct stat st;
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
            // Our name in our folder: a link, a FIFO or a folder there is no lock of ours. Opening it
            // could block, or lead anywhere.
            if (::unlinkat(folder, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 &&
                errno != ENOENT) {
                return failed(errno);
            }
        }
        const int fd =
            ::openat(folder, name.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int error = errno;
            // Something took the place meanwhile (ELOOP: a link; EISDIR, ENXIO), or a file another user
            // left that cannot be opened: it goes, and the next round tries again.
            if (error == ELOOP || error == EISDIR || error == ENXIO || error == EACCES || error == EPERM) {
                if (::unlinkat(folder, name.constData(), error == EISDIR ? AT_REMOVEDIR : 0) == 0 ||
                    errno == ENOENT)
                    continue;
            }
            return failed(error);
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        if (m_seam)
            m_seam();
        // The system's lock lasts as long as the run that holds it: a lock file left by a run that was
        // cut short is free to take, and one of a live run never is.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Result::Busy;
            return failed(error);
        }
        // The run that held it may have ended and removed the name between our open and our lock: then
        // this file is no longer the lock, and the name is tried again.
        struct stat now;
        if (::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev) {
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
