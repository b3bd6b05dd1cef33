// SPDX-License-Identifier: MIT
#include "SameVolume.h"

#include <QFile>

#include <sys/stat.h>

bool onDifferentVolumes(const QString &first, const QString &second)
{
    struct stat a;
    struct stat b;
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev != b.st_dev;
}
