// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include "TrackNumbers.h"

#include <vector>

// Every run of ASCII digits becomes its value with at least four digits ("Disk 1" -> "Disk 0001");
// a run whose value does not fit a signed 32-bit integer becomes "0000".
QString MakeSortKey(QStringView entry);

// Orders track entries so that numbers compare by value: by MakeSortKey(entry) + "~~" + entry under the
// default locale's case-insensitive collation; entries that collate equal are ordered by code units.
// `sharedStart`: how many units every entry is known to start with, ending in a "\" (a run's folder
// start), which need not be compared.
void SortTracks(QStringList &tracks, qsizetype sharedStart = 0);

// The positions of `tracks` in SortTracks' order.
std::vector<qsizetype> SortedOrder(const QStringList &tracks, qsizetype sharedStart = 0);

// Orders the tracks of one playlist by their tags, `numbers[i]` being those of `tracks[i]` (reordered
// with them): grouped by folder, a folder's own tracks before its sub-folders, which come in the order
// of their names; within a folder, tracks with a number first, then by disc, number and SortTracks'
// order of the names.
void SortTracksByTags(QStringList &tracks, std::vector<TrackNumbers> &numbers, qsizetype sharedStart = 0);
