// SPDX-License-Identifier: MIT
#pragma once

#include "TrackNumbers.h"

#include <QByteArray>

// An MP3's disc and track numbers, read without TagLib: TagLib makes an object of every frame of a tag it
// is given and reads a tag whole, so that a tag of a million tiny frames cost a gigabyte and seconds, and it
// stops at an empty frame, losing a number behind it. Here an ID3v2 tag is walked frame by frame, a window
// at a time, and only its first TRCK and TPOS (TRK and TPA in version 2.2) are read; what lies between
// (titles, pictures) is skipped unread. Where the ID3v2 tag gives no track number, the APEv2 tag at the
// file's end gives its Track and Disc, else the ID3v1.1 tag its track.
namespace Mp3Tags {

// The numbers of the open file `fd` of `size` bytes whose first bytes are `head` (at least 10, or the
// whole file).
TrackNumbers read(int fd, qint64 size, const QByteArray &head);

} // namespace Mp3Tags
