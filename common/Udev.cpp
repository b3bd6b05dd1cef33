// SPDX-License-Identifier: MIT
#include "Udev.h"

#include <QFile>

namespace Udev {

QHash<QString, QString> properties(const QString &numbers)
{
    // Both halves must be numbers: "8" has no second section, so its minor fails to convert and
    // the result is empty.
    bool majorOk = false;
    bool minorOk = false;
    const unsigned major = numbers.section(u':', 0, 0).toUInt(&majorOk);
    const unsigned minor = numbers.section(u':', 1, 1).toUInt(&minorOk);
    return majorOk && minorOk ? properties(major, minor) : QHash<QString, QString>();
}

QString decoded(const QString &encoded)
{
    // Collected as bytes, since one character may be spread over several escapes: "\xc3\xa9" is a
    // single "é" once both bytes stand together.
    QByteArray out;
    const QByteArray bytes = encoded.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Both digits must be there; a cut or invalid escape is copied through unchanged.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            const int code = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    return QFile::decodeName(out);
}

} // namespace Udev
