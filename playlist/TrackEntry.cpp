// SPDX-License-Identifier: MIT
#include "TrackEntry.h"

#include <cstring>

namespace TrackEntry {

QString folderStart(Drive drive, QStringView scanPath)
{
    const QStringView start = prefix(drive);
    QString entry;
    entry.reserve(start.size() + scanPath.size() + 1);
    entry.append(start).append(scanPath).append(u'\\');
    return entry;
}

qsizetype displayStart(Drive drive, QStringView scanPath)
{
    return prefix(drive).size() + (scanPath.size() > 1 ? 2 : 0);
}

bool split(QStringView entry, Drive *drive, QStringView *below)
{
    // The prefixes differ in their first unit, which tells the one to compare with. Compared unit for
    // unit: the encoders call this once per track.
    const Drive d =
        !entry.isEmpty() && entry.front() == prefix(Drive::Card).front() ? Drive::Card : Drive::Player;
    const QStringView start = prefix(d);
    if (entry.size() < start.size() ||
        std::memcmp(entry.data(), start.data(), size_t(start.size()) * sizeof(QChar)) != 0)
        return false;
    QStringView rest = entry.mid(start.size());
    if (rest.size() >= 2 && rest[0] == u'.' && rest[1] == u'\\')
        rest = rest.mid(2);
    *drive = d;
    *below = rest;
    return true;
}

} // namespace TrackEntry
