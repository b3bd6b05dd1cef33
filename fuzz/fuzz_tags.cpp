// SPDX-License-Identifier: MIT
// Any bytes read as a track's tags in each format we hand to TagLib, and as the cache of tags: nothing
// crashes, and the numbers stay in range.
#include "FuzzSeeds.h"
#include "TagCache.h"
#include "TagReader.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace {

template <size_t N> QByteArray seed(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // TagLib is in the tag module, found beside the program's folder once an application exists.
    static QCoreApplication application(*argc, *argv);
    if (!TagReader::available()) {
        std::fputs("fuzz_tags: the tag module is not there\n", stderr);
        std::abort();
    }
    // The first byte picks the reader: an MP3's ID3v2 tag, a WMA's header, a FLAC, the cache.
    writeSeedsIfAsked(
        {seed("\x01ID3\x03\0\0\0\0\0\x20TRCK\0\0\0\x05\0\0\0003/12TPOS\0\0\0\x02\0\0\0002"),
         seed("\x02\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\0\xaa\0\x62\xce\x6c\x40\0\0\0\0\0\0\0"),
         seed("\x03"
              "fLaC\x84\0\0\x10\x04\0\0\0\x01\0\0\0TRACKNUMBER=3"),
         seed("\0trackwright tags 2\n.\\A\\a.mp3\t12\t345\t1\t2\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const int kind = data[0] % 8;
    if (kind == 0) {
        TagCache cache;
        cache.decode(bytes);
        return 0;
    }
    const TrackNumbers numbers = TagReader::parse(bytes, TagReader::Format(kind));
    if (numbers.disc < 1 || numbers.track < 0)
        std::abort();
    // An MP3 read from a file as a run reads it: the frames walked and cut down to the numbers' before
    // TagLib sees them. It finds what TagLib finds in the whole file.
    if (TagReader::Format(kind) == TagReader::Format::Mpeg) {
        // Audio after the tag, so that the file is larger than the first read and the frames are walked.
        const QByteArray file = bytes + QByteArray(8192, '\xff');
        // The tag is read where the file starts with it (TagLib also looks behind leading junk), and one
        // that claims more than the file holds is not read at all, where TagLib reads what there is.
        if (!file.startsWith("ID3"))
            return 0;
        qint64 claimed = 0;
        for (int i = 6; i < 10; ++i) {
            if (uchar(file[i]) & 0x80) // no syncsafe size: TagLib guesses
                return 0;
            claimed = (claimed << 7) | uchar(file[i]);
        }
        const bool footer = (uchar(file[5]) & 0x10) != 0;
        if (10 + claimed + (footer ? 10 : 0) > file.size())
            return 0;
        const int fd = ::memfd_create("track", 0);
        if (fd < 0 || ::write(fd, file.constData(), size_t(file.size())) != file.size())
            std::abort();
        if (!(TagReader::readAndClose(fd, file.size(), TagReader::Format::Mpeg) ==
              TagReader::parse(file, TagReader::Format::Mpeg)))
            std::abort();
    }
    return 0;
}
