// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The kernel's mount table as /proc/self/mountinfo gives it, one reader for every use. Its fields are
// separated by blanks, and blanks, tabs, newlines and backslashes inside them are written in octal
// ("\040"): each field here is back to its own bytes.
namespace MountTable {

struct Mount
{
    QByteArray device;  // "8:17", the numbers of the device it is mounted from
    QByteArray point;   // where it is mounted
    QByteArray options; // the mount's own, "rw,nosuid,..."
    QByteArray type;    // "vfat", "fuseblk", ...
    QByteArray source;  // "/dev/sdb1", "server:/music", ...
};

// In the table's order, stacked mounts of one point bottom first; empty when the table cannot be read.
std::vector<Mount> read(const QString &path = QStringLiteral("/proc/self/mountinfo"));
// One line's fields, unescaped; false for a line that is no mount.
bool parseLine(const QByteArray &line, Mount *mount);

} // namespace MountTable
