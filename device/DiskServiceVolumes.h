// SPDX-License-Identifier: MIT
#pragma once

#include "SystemVolumes.h"
#include "UDisks.h"

#include <QDBusConnection>

// The volumes as the disk service (UDisks2) lists them; part of the disk-service module.
namespace SystemVolumes {

// The disk service's block object at `path` among `objects`, as a volume (not measured).
Volume fromDiskObject(const UDisks::Objects &objects, const QDBusObjectPath &path, const Roots &roots = {});
// From the disk service on `bus`; false when it did not answer.
bool fromDiskService(const QDBusConnection &bus, QList<Volume> *volumes, QString *errorText = nullptr,
                     const Roots &roots = {});

} // namespace SystemVolumes
