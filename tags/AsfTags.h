// SPDX-License-Identifier: MIT
#pragma once

#include "TrackNumbers.h"

#include <QByteArray>

// A WMA's disc and track numbers, read without TagLib, which reads an ASF header whole and makes an
// object of every attribute (a 16 MB header of 650,000 took 1.7 s and 800 MB). The header's objects
// are walked a window at a time, and of their attributes (the Extended Content Description's, and the
// Metadata and Metadata Library objects' within the Header Extension) only the first WM/TrackNumber,
// WM/Track and WM/PartOfSet are read. The track is WM/TrackNumber's; without one, WM/Track's plus one
// (it counts from 0).
namespace AsfTags {

// The numbers of the open file `fd` of `size` bytes whose first bytes are `head`.
TrackNumbers read(int fd, qint64 size, const QByteArray &head);

} // namespace AsfTags
