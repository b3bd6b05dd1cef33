// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Whether the two existing paths (links resolved) lie on different volumes; false when either cannot be
// looked at.
bool onDifferentVolumes(const QString &first, const QString &second);

// The UUID of the file system that holds `root`, as udev records it (only letters, digits and "-");
// empty without one.
QString fileSystemUuid(const QString &root);
