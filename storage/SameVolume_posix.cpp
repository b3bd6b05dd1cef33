// SPDX-License-Identifier: MIT
#include "SameVolume.h"

#include "Udev.h"

#include <QFile>

#include <cctype>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// Both functions start from the device number stat() gives after following links: one compares two
// of them, the other looks the number up in udev's records.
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
    QString uuid;
    // Only what a file name can hold safely.
    for (const QChar c :
         Udev::properties(major(status.st_dev), minor(status.st_dev)).value(QStringLiteral("ID_FS_UUID"))) {
        // The range test comes first, as isalnum() is undefined for values past 255; "1A-2_b"
        // becomes "1A-2b".
        if (c.unicode() < 0x80 && (std::isalnum(c.unicode()) || c == u'-'))
            uuid += c;
    }
    return uuid;
}
