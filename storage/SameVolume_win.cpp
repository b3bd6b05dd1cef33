// SPDX-License-Identifier: MIT
#include "SameVolume.h"

#include <QStorageInfo>

// Tells volumes apart by their root paths; fileSystemUuid() has no UUID to give here.
bool onDifferentVolumes(const QString &first, const QString &second)
{
    return QStorageInfo(first).rootPath() != QStorageInfo(second).rootPath();
}

QString fileSystemUuid(const QString &root)
{
    Q_UNUSED(root);
    return {};
}
