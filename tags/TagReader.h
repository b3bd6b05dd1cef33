// SPDX-License-Identifier: MIT
#pragma once

#include "TrackNumbers.h"

#include <QByteArray>
#include <QStringView>

// A track's numbers read with TagLib (the tag module).
namespace TagReader {

// The tag formats told by a file's extension; the class that reads it is chosen by that.
enum class Format { None, Mpeg, Asf, Flac, Vorbis, Opus, Mp4, Wav };
Format formatOf(QStringView fileName);

// The numbers of the open regular file `fd` of `size` bytes, which it closes. Only the parts that hold
// tags are read (an MP3's ID3v2 tag and its last 128 bytes, a WMA's header), at most a few reads.
TrackNumbers readAndClose(int fd, qint64 size, Format format);

// The numbers in `bytes`, taken as the whole file (what read() hands to TagLib); none without the tag
// module.
TrackNumbers parse(const QByteArray &bytes, Format format);
// Whether the tag module is there (it is loaded on the first call).
bool available();

} // namespace TagReader
