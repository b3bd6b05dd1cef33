// SPDX-License-Identifier: MIT
#include "SameVolume.h"

#include "SafeRead.h"

#include <QFile>

#include <cctype>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// Asks stat(), which follows links, for device numbers: two are compared to tell volumes apart,
// and one leads to the udev record from which the UUID is read.
bool onDifferentVolumes(const QString &first, const QString &second)
{
    struct stat a;
    struct stat b;
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev != b.st_dev;
}

QString fileSystemUuid(const QString &root)
{
    struct stat status;
    if (::stat(QFile::encodeName(root).constData(), &status) != 0)
        return {};
    QByteArray record;
    // A device with major 8 and minor 17 has its record in /run/udev/data/b8:17.
    const QString path =
        QStringLiteral("/run/udev/data/b%1:%2").arg(major(status.st_dev)).arg(minor(status.st_dev));
    if (!readRegularFile(path, 1 << 20, &record, nullptr))
        return {};
    for (const QByteArray &line : record.split('\n')) {
        // The prefix is 13 characters long: "E:ID_FS_UUID=1A2B-3C4D" gives "1A2B-3C4D".
        if (line.startsWith("E:ID_FS_UUID=")) {
            QString uuid;
            // Only what a file name can hold safely.
            for (const char c : line.mid(13)) {
                if (std::isalnum(uchar(c)) || c == '-')
                    uuid += QLatin1Char(c);
            }
            return uuid;
        }
    }
    return {};
}
