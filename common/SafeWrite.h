// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#endif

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

#ifndef Q_OS_WIN
// Writes `bytes` to a new file beside `path`, flushes it and checks that flush (QSaveFile ignores a
// failed one and renames anyway), then renames it over `path`. The new file takes the old one's
// permissions.
inline bool replaceFlushed(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.twXXXXXX.tmp"));
    const auto fail = [&](const QString &reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    if (!file.open())
        return fail(file.errorString());
    const QFileInfo old(path);
    file.setPermissions(old.isFile() && !old.isSymLink()
                            ? old.permissions()
                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ReadOther);
    if (!writeFully(file, bytes, errorText))
        return false;
    if (!file.flush())
        return fail(file.errorString());
    if (::fsync(file.handle()) != 0)
        return fail(qt_error_string(errno));
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(qt_error_string(errno));
    file.setAutoRemove(false);
    return true;
}
#endif

// Replaces the file at `path` by `bytes` only once all of them are written and flushed; on any failure,
// a failed flush included, the old file stays as it was and `errorText` holds the system's reason. A
// link to a regular file (a settings file kept elsewhere) has that file replaced; a link to anything
// else is replaced itself.
inline bool replaceFile(const QString &path, const QByteArray &bytes, QString *errorText)
{
#ifndef Q_OS_WIN
    const QFileInfo info(path);
    if (info.isSymLink() && QFileInfo(info.canonicalFilePath()).isFile())
        return replaceFlushed(info.canonicalFilePath(), bytes, errorText);
    return replaceFlushed(path, bytes, errorText);
#else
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
#endif
}
