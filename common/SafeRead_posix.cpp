// SPDX-License-Identifier: MIT
#include "SafeRead.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads a whole file into memory under a size limit, or a piece of an open one at an offset.
// readRegularFile() opens the path and hands the descriptor to readOpenedRegularFile(), which
// judges type and size on that descriptor and closes it on every return. readAt() leaves its
// descriptor open, for closeFile() to end.
bool readOpenedRegularFile(int fd, qint64 maxBytes, QByteArray *bytes, QString *errorText)
{
    bytes->clear();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Saved first, since close() may set errno itself.
        const int error = errno;
        ::close(fd);
        return failedWith(error, errorText);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return failedWith(EISDIR, errorText);
        if (errorText)
            *errorText = QStringLiteral("Not a regular file");
        return false;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return failedWith(EFBIG, errorText);
    }
    // The size is only a first guess: files under /proc report 0 and are read in steps of up to
    // 65536 bytes.
    bytes->resize(qsizetype(st.st_size));
    qsizetype done = 0;
    // Up to one byte more than the limit, so that a file growing meanwhile is noticed.
    while (done <= maxBytes) {
        // With a limit of 100 and a file of 100 bytes, the buffer grows to 101 here and the next
        // read returns 0; were a byte added meanwhile, `done` would reach 101 and the file fail
        // with EFBIG.
        if (done == bytes->size())
            bytes->resize(std::min<qsizetype>(maxBytes + 1, done + 65536));
        const ssize_t got = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            bytes->clear();
            return failedWith(error, errorText);
        }
        if (got == 0)
            break;
        done += got;
    }
    ::close(fd);
    bytes->truncate(done);
    if (bytes->size() > maxBytes) {
        bytes->clear();
        return failedWith(EFBIG, errorText);
    }
    return true;
}

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText)
{
    bytes->clear();
    if (path.isEmpty())
        return failedWith(ENOENT, errorText);
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type is then checked on the
    // file actually opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failedWith(errno, errorText);
    return readOpenedRegularFile(fd, maxBytes, bytes, errorText);
}

// Earlier content of `out` stays in front; when the file ends early, the bytes got so far are kept
// too and the result is false.
bool readAt(int fd, qint64 offset, qint64 length, QByteArray *out)
{
    const qsizetype start = out->size();
    out->resize(start + qsizetype(length));
    qint64 done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(fd, out->data() + start + done, size_t(length - done), off_t(offset + done));
        if (got <= 0)
            break;
        done += got;
    }
    out->resize(start + qsizetype(done));
    return done == length;
}

void closeFile(int fd)
{
    ::close(fd);
}
