// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringView>

// A track's place in its album as its tags give it, read with TagLib (the tag module).
struct TrackNumbers
{
    int disc = 1;  // none counts as the first disc
    int track = 0; // 0: no track number
    bool operator==(const TrackNumbers &other) const { return disc == other.disc && track == other.track; }
};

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
