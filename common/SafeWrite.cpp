// SPDX-License-Identifier: MIT
#include "SafeWrite.h"

// Repeats the write from where the last one stopped until nothing is left; a result of 0 ends it
// too, as it could otherwise loop for ever.
bool writeFully(QIODevice &device, const QByteArray &bytes, QString *errorText)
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
