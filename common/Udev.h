// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>

// What udev knows of a block device (its file system's label, type and UUID), asked through libudev.
// Empty where there is no udev (other systems, a container without it).
namespace Udev {

// The device's properties ("ID_FS_LABEL" -> "SANSA"), by its numbers.
QHash<QString, QString> properties(unsigned major, unsigned minor);
// The same for "8:17".
QHash<QString, QString> properties(const QString &numbers);
// "SANSA\x20E250", as udev encodes ID_FS_LABEL_ENC, back to its text.
QString decoded(const QString &encoded);

} // namespace Udev
