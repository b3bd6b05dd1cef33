// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// Writes all of `bytes`. A write that stops short (a disk filling up) is followed by another, which then
// fails with the system's reason; that reason goes to `errorText`, since a short write leaves none.
inline bool writeFully(QIODevice &device, const QByteArray &bytes, QString *errorText)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            if (errorText)
                *errorText = device.errorString();
            return false;
        }
        done += written;
    }
    return true;
}

// Replaces the file at `path` by `bytes` only once all of them are written and flushed; on any failure
// the old file stays as it was and `errorText` holds the system's reason.
inline bool replaceFile(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QSaveFile file(path);
    // Unbuffered, so that a full disk shows in write() with its reason instead of in commit() without one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    if (!writeFully(file, bytes, errorText)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}
