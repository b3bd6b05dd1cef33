// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef Q_OS_WIN
// The rest of readRegularFile() on a file already opened (non-blocking), which it closes.
inline bool readOpenedRegularFile(int fd, qint64 maxBytes, QByteArray *bytes, QString *errorText)
{
    bytes->clear();
    const auto fail = [&](int error) {
        if (errorText)
            *errorText = qt_error_string(error);
        return false;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        if (errorText)
            *errorText = QStringLiteral("Not a regular file");
        return false;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        return fail(EFBIG);
    }
    bytes->resize(qsizetype(st.st_size));
    qsizetype done = 0;
    // Up to one byte more than the limit, so that a file growing meanwhile is noticed.
    while (done <= maxBytes) {
        if (done == bytes->size())
            bytes->resize(std::min<qsizetype>(maxBytes + 1, done + 65536));
        const ssize_t got = ::read(fd, bytes->data() + done, size_t(bytes->size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            bytes->clear();
            return fail(error);
        }
        if (got == 0)
            break;
        done += got;
    }
    ::close(fd);
    bytes->truncate(done);
    if (bytes->size() > maxBytes) {
        bytes->clear();
        return fail(EFBIG);
    }
    return true;
}
#endif

// Reads the whole of a regular file (or of one a link points to) of at most `maxBytes`. Anything else
// fails with a reason instead of being read: a FIFO would block for ever, /dev/zero would never end.
inline bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText)
{
    bytes->clear();
    const auto fail = [&](int error) {
        if (errorText)
            *errorText = qt_error_string(error);
        return false;
    };
    if (path.isEmpty())
        return fail(ENOENT);
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(EISDIR);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    if (file.size() > maxBytes)
        return fail(EFBIG);
    *bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    if (bytes->size() > maxBytes) {
        bytes->clear();
        return fail(EFBIG);
    }
    return true;
#else
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type is then checked on the
    // file actually opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    return readOpenedRegularFile(fd, maxBytes, bytes, errorText);
#endif
}
