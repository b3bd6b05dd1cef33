// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Every run of ASCII digits becomes its value with at least four digits ("Disk 1" -> "Disk 0001");
// a run whose value does not fit a signed 32-bit integer becomes "0000".
QString MakeSortKey(QStringView entry);

// Orders track entries so that numbers compare by value: by MakeSortKey(entry) + "~~" + entry under the
// default locale's case-insensitive collation; entries that collate equal are ordered by code units.
void SortTracks(QStringList &tracks);
