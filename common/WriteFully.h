// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QIODevice>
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
