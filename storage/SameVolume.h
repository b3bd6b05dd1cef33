// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Whether the two existing paths (links resolved) lie on different volumes; false when either cannot be
// looked at.
bool onDifferentVolumes(const QString &first, const QString &second);
