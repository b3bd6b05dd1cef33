// SPDX-License-Identifier: MIT
#pragma once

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

// From the mount table: on a mount point mounted over, the top mount counts.
QList<Volume> fromMountTable(const Roots &roots = {});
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
