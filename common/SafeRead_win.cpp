// SPDX-License-Identifier: MIT
#include "SafeRead.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

// Reads a whole file through QFile under a size limit; the descriptor functions do nothing here,
// and readAt() reports failure without touching `out`. The size is checked before reading, to
// refuse a large file early, and again after it, since the file may have grown.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText)
{
    bytes->clear();
    if (path.isEmpty())
        return failedWith(ENOENT, errorText);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return failedWith(EISDIR, errorText);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    if (file.size() > maxBytes)
        return failedWith(EFBIG, errorText);
    *bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    // One byte more than the limit was asked for, so that an oversized file shows here.
    if (bytes->size() > maxBytes) {
        bytes->clear();
        return failedWith(EFBIG, errorText);
    }
    return true;
}

bool readAt(int fd, qint64 offset, qint64 length, QByteArray *out)
{
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
    Q_UNUSED(out);
    return false;
}

void closeFile(int fd)
{
    Q_UNUSED(fd);
}
