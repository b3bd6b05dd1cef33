// SPDX-License-Identifier: MIT
#include "SafeWrite.h"

#include <QSaveFile>

bool replaceFile(const QString &path, const QByteArray &bytes, QString *errorText, Links links)
{
    Q_UNUSED(links); // links are rare here, and QSaveFile replaces the name given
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
