// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// Sets `errorText`, when given, to the system's text for `error`; false, to return at once.
inline bool failedWith(int error, QString *errorText)
{
    if (errorText)
        *errorText = qt_error_string(error);
    return false;
}

// Reads the whole of a regular file (or of one a link points to) of at most `maxBytes`. Anything else
// fails with a reason instead of being read: a FIFO would block for ever, /dev/zero would never end.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *errorText);

// Appends `length` bytes of the file open as `fd` from `offset`; false when they cannot all be read
// (always on Windows, where no tags are read). POSIX: pread.
bool readAt(int fd, qint64 offset, qint64 length, QByteArray *out);
void closeFile(int fd);

// The rest of readRegularFile() on a file already opened (non-blocking), which it closes. POSIX only.
bool readOpenedRegularFile(int fd, qint64 maxBytes, QByteArray *bytes, QString *errorText);
