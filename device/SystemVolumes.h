// SPDX-License-Identifier: MIT
#pragma once

#include "Volumes.h"

#include <QHash>

#include <functional>

// The volumes the system has mounted, with what finding a player needs to know about each: read from
// the disk service where it runs, else from the mount table and sysfs. Only volumes that may be a
// player are looked at further (their size asked); the others are never woken.
namespace SystemVolumes {

// Where the system shows its mounts and devices; tests give a tree of their own, and udev's records.
struct Roots
{
    QString mountInfo = QStringLiteral("/proc/self/mountinfo");
    QString sys = QStringLiteral("/sys");
    // What udev knows of the block device "8:17" (Udev::properties).
    std::function<QHash<QString, QString>(const QString &numbers)> udev;
};

// The mount points in the mount table of the devices with these numbers ("8:17") or from these device
// nodes (a FUSE file system shows only its source).
QStringList mountedFrom(const QStringList &numbers, const QStringList &devices, const Roots &roots = {});
// Something is mounted on `folder`.
bool isMountPoint(const QString &folder, const Roots &roots = {});
// From the mount table: on a mount point mounted over, the top mount counts.
QList<Volume> fromMountTable(const Roots &roots = {});
// The folder that stands for a volume mounted at each of `mountPoints`: the one under the media folder,
// else the first that is no system folder.
QString preferredRoot(const QStringList &mountPoints);
// Whether `path` lies in a media folder, where the desktop mounts what is plugged in.
bool underMedia(const QString &path);
// What sysfs and udev tell of the volume's device (removable, USB, unit, model), added to what is known.
void addDeviceFacts(Volume &volume, const Roots &roots = {});
// The volumes with labels, and those that may be a player with their sizes; one that reports no size
// (a sandbox's empty placeholder) left out. Only those are asked: a hung network mount is never touched.
QList<Volume> measured(QList<Volume> volumes);
// What the programs see: the disk service's volumes (its module, on the system bus), else the mount
// table's; in a build made with the tests, those a test gives (TestVolumes) before either.
QList<Volume> current();

// A SanDisk USB device is connected that offers no mass storage: a Sansa in its MTP mode, which shows
// no volume.
bool mtpPlayerConnected(const Roots &roots = {});

} // namespace SystemVolumes
