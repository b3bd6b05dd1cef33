// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include <functional>

// A mounted volume, as far as finding the player and its SD card needs.
struct Volume
{
    QString root;  // the folder it is mounted on, with "/" separators
    QString label; // the volume's name, else the last part of its root
    QString type;  // the file system ("vfat", "ext4", "fuseblk.exfat", ...)
    qint64 bytesTotal = 0;
    qint64 bytesFree = 0;
    bool readOnly = false;
    bool removable = false; // the block device, or the disk it is a part of, is removable
    bool usb = false;       // on USB or a card reader
    bool system = false;    // the disk service says it is the system's, or to be ignored
    bool fixedDisk = false; // sysfs says its disk is an internal one (ATA, NVMe, virtio)
    bool loop = false;      // a loop device set up through the disk service (a player image in tests)
    QString device;         // its block device ("/dev/sdb1"); empty when unknown
    // Volumes with the same key are drives of one USB device: a player's memory and its card. Empty:
    // a device of its own.
    QString deviceGroup;
    int unit = -1; // its logical unit on that device (0: the player's internal memory); -1 unknown
    QString model; // "SanDisk Sansa e250", where the device says
    QString drive; // the disk service's object for its drive; empty without one
    QString block; // the disk service's object for its block device
};

namespace Volumes {

// Gives the mounted volumes: the system's, or a list a test injects.
using Source = std::function<QList<Volume>()>;

// The root file system, /boot, /home, /usr and the like, snap and loop images, memory and
// proc-like file systems, and what the disk service calls system volumes: never a player nor a card.
bool isSystem(const Volume &volume);
bool isFatFamily(const QString &type);
// Not a system volume, and removable, on USB or a card reader, a loop device of the disk service, or
// FAT-family on a disk not known to be internal: a volume that may be a player or an SD card.
bool isCandidate(const Volume &volume);
// The volume's root holds a music folder (any case).
bool holdsMusic(const QString &root);

// The volume whose root is the longest that contains `path`, or null.
const Volume *volumeOf(const QString &path, const QList<Volume> &volumes);
// The root of that volume; `path` itself when no volume holds it (a folder given for a demo).
QString volumeRoot(const QString &path, const QList<Volume> &volumes);

// "SanDisk Sansa e250 — /media/me/SANSA E250 — 1.2 GB free" (the label where the model is not known).
QString describe(const Volume &volume);
// "1.2 GB free", with "(read-only)" when nothing can be written there.
QString space(const Volume &volume);
// "LABEL — /media/me/LABEL".
QString describeShort(const Volume &volume);

} // namespace Volumes
