// SPDX-License-Identifier: MIT
#pragma once

#include "UDisks.h"
#include "Volumes.h"

#include <QDBusConnection>

// The volumes the system has mounted, with what finding a player needs to know about each: read from
// the disk service where it runs, else from the mount table and sysfs. Only volumes that may be a
// player are looked at further (their size asked); the others are never woken.
namespace SystemVolumes {

// Where the system shows its mounts and devices; tests give a tree of their own.
struct Roots
{
    QString mountInfo = QStringLiteral("/proc/self/mountinfo");
    QString sys = QStringLiteral("/sys");
    QString udev = QStringLiteral("/run/udev/data");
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
// The disk service's block object at `path` among `objects`, as a volume (not measured).
Volume fromDiskObject(const UDisks::Objects &objects, const QDBusObjectPath &path, const Roots &roots = {});
// From the disk service on `bus`; false when it did not answer.
bool fromDiskService(const QDBusConnection &bus, QList<Volume> *volumes, QString *errorText = nullptr,
                     const Roots &roots = {});
// What the programs see: the list TRACKWRIGHT_TEST_VOLUMES names, else the disk service's on the
// system bus, else the mount table's.
QList<Volume> current();

// A SanDisk USB device is connected that offers no mass storage: a Sansa in its MTP mode, which shows
// no volume.
bool mtpPlayerConnected(const Roots &roots = {});

} // namespace SystemVolumes
