// SPDX-License-Identifier: MIT
#pragma once

#include "TrackNumbers.h"

#include <QByteArray>
#include <QStringView>

// A track's numbers: an MP3's read here (Mp3Tags), the other formats' with TagLib (the tag module).
namespace TagReader {

// The tag formats told by a file's extension; the class that reads it is chosen by that.
enum class Format { None, Mpeg, Asf, Flac, Vorbis, Opus, Mp4, Wav };
Format formatOf(QStringView fileName);

// The numbers of the open regular file `fd` of `size` bytes, which it closes. Only the parts that hold
// tags are read (an MP3's ID3v2 frames up to its numbers, then, without a track number there, its last
// bytes; a WMA's header), mostly one read.
TrackNumbers readAndClose(int fd, qint64 size, Format format);

// The numbers TagLib finds in `bytes`, taken as the whole file (what readAndClose() hands it of a file
// other than an MP3); none without the tag module.
TrackNumbers parse(const QByteArray &bytes, Format format);
// Whether the tag module is there (it is loaded on the first call).
bool available();
// Whether it is installed; it is loaded only when a file that is no MP3 is read.
bool installed();

} // namespace TagReader
