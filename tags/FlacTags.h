// SPDX-License-Identifier: MIT
#pragma once

#include "TrackNumbers.h"

#include <QByteArray>

// A FLAC's disc and track numbers, read without TagLib: its metadata blocks are walked (a picture is
// skipped unread wherever it lies; TagLib was handed the first 256 KiB, and a picture before the comments
// hid the numbers), and of the Vorbis comments only the first TRACKNUMBER (else TRACKNUM) and DISCNUMBER
// are read, whatever their number.
namespace FlacTags {

// The numbers of the open file `fd` of `size` bytes whose first bytes are `head`.
TrackNumbers read(int fd, qint64 size, const QByteArray &head);

} // namespace FlacTags
