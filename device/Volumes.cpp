// SPDX-License-Identifier: MIT
#include "Volumes.h"

#include "PathWithin.h"
#include "PlayerFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace Volumes {

namespace {

// Judges which mounted volumes may be a player, finds the volume that holds a path, and words a
// volume for display. Nothing is kept between calls: the caller passes the volumes in, and
// isSystem(), defined per platform, has the first say on candidates.
QString cleanRoot(const QString &root)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(root));
}

} // namespace

bool isFatFamily(const QString &type)
{
    // Compared exactly, case included, so each spelling a source may report needs its own entry.
    static const QStringList fat{u"vfat"_qs,       u"exfat"_qs,          u"msdos"_qs,
                                 u"fat"_qs,        u"FAT32"_qs,          u"FAT"_qs,
                                 u"exFAT"_qs,      u"fuseblk.exfat"_qs,  u"fuseblk.vfat"_qs,
                                 u"fuse.exfat"_qs, u"fuse.exfat-fuse"_qs};
    return fat.contains(type);
}

bool isCandidate(const Volume &volume)
{
    // The file system counts only when no flag speaks for the volume: ext4 on USB passes, while
    // vfat with fixedDisk set and no other flag does not.
    return !isSystem(volume) &&
           (volume.removable || volume.usb || volume.loop || (isFatFamily(volume.type) && !volume.fixedDisk));
}

bool holdsMusic(const QString &root)
{
    return !PlayerFolders::findEntry(root, QStringLiteral("music"), true).isEmpty();
}

// The result points into `volumes`, so it holds only while that list lives unchanged.
const Volume *volumeOf(const QString &path, const QList<Volume> &volumes)
{
    const QString clean = cleanRoot(QFileInfo(path).absoluteFilePath());
    const Volume *best = nullptr;
    for (const Volume &volume : volumes) {
        // Mounts can nest: with roots /media/a and /media/a/card, the path /media/a/card/x lies in
        // both and the longer root wins.
        if (pathWithin(clean, volume.root) && (!best || volume.root.size() > best->root.size()))
            best = &volume;
    }
    return best;
}

QString volumeRoot(const QString &path, const QList<Volume> &volumes)
{
    const Volume *volume = volumeOf(path, volumes);
    // Without a volume the path comes back as given, not cleaned.
    return volume ? volume->root : path;
}

QString describeShort(const Volume &volume)
{
    return volume.label + QStringLiteral(" \u2014 ") + QDir::toNativeSeparators(volume.root);
}

QString describe(const Volume &volume)
{
    const QString name = volume.model.isEmpty() ? volume.label : volume.model;
    return name + QStringLiteral(" \u2014 ") + QDir::toNativeSeparators(volume.root) +
           QStringLiteral(" \u2014 ") + space(volume);
}

QString space(const Volume &volume)
{
    // SI units count in thousands, so 1200000000 bytes read as 1.2 GB, with the locale's decimal
    // sign.
    const QString free =
        QCoreApplication::translate("Volumes", "%1 free")
            .arg(QLocale().formattedDataSize(volume.bytesFree, 1, QLocale::DataSizeSIFormat));
    // Free space that no playlist can use.
    return volume.readOnly ? QCoreApplication::translate("Volumes", "%1 (read-only)").arg(free) : free;
}

} // namespace Volumes
