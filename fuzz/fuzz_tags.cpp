// SPDX-License-Identifier: MIT
// Any bytes read as a track's tags in each format, and as the cache of tags: nothing crashes, and the
// numbers stay in range.
#include "AsfTags.h"
#include "FlacTags.h"
#include "FuzzSeeds.h"
#include "Mp3Tags.h"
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
    // The first byte picks the reader: an MP3's tags (ID3v2, APEv2, ID3v1), a WMA's header, a FLAC, the
    // cache.
    writeSeedsIfAsked(
        {seed("\x01ID3\x03\0\0\0\0\0\x20TRCK\0\0\0\x05\0\0\0003/12TPOS\0\0\0\x02\0\0\0002"),
         seed("\x01ID3\x02\0\0\0\0\0\x10TRK\0\0\x03\0"
              "12TPA\0\0\x02\0"
              "2"),
         seed("\x01ID3\x03\0\xc0\0\0\0\x20\0\0\0\x06\0\0\0\0\0\0TRCK\0\0\0\x03\0\0\0\xff\0"
              "3"),
         seed("\x01xxxxAPETAGEX\xd0\x07\0\0\x2f\0\0\0\x01\0\0\0\0\0\0\x80\0\0\0\0\0\0\0\0"
              "\x01\0\0\0\0\0\0\0Track\0"
              "5APETAGEX\xd0\x07\0\0\x2f\0\0\0\x01\0\0\0\0\0\0\x80\0\0\0\0\0\0\0\0"),
         seed("\x02\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\0\xaa\0\x62\xce\x6c\x60\0\0\0\0\0\0\0\x01\0\0\0"
              "\x01\x02\x40\xa4\xd0\xd2\x07\xe3\xd2\x11\x97\xf0\0\xa0\xc9\x5e\xa8\x50\x42\0\0\0\0\0\0\0"
              "\x01\0\x1e\0W\0M\0/\0T\0r\0a\0c\0k\0N\0u\0m\0b\0e\0r\0\0\0\0\0\x04\0"
              "3\0\0\0"),
         seed("\x03"
              "fLaC\x84\0\0\x1b\0\0\0\0\x01\0\0\0\x0d\0\0\0TRACKNUMBER=3"),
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
    // An MP3, a WMA or a FLAC read from a file as a run reads it, walked a window at a time: the answer
    // does not depend on how much of the file the first read holds.
    using Reader = TrackNumbers (*)(int, qint64, const QByteArray &);
    const Reader reader = TagReader::Format(kind) == TagReader::Format::Mpeg   ? &Mp3Tags::read
                          : TagReader::Format(kind) == TagReader::Format::Asf  ? &AsfTags::read
                          : TagReader::Format(kind) == TagReader::Format::Flac ? &FlacTags::read
                                                                               : nullptr;
    if (reader) {
        const int fd = ::memfd_create("track", 0);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            std::abort();
        const TrackNumbers whole = reader(fd, bytes.size(), bytes);
        if (whole.disc < 1 || whole.track < 0)
            std::abort();
        for (const qsizetype head : {qsizetype(64), qsizetype(4096)}) {
            if (head < bytes.size() && !(reader(fd, bytes.size(), bytes.first(head)) == whole))
                std::abort();
        }
        ::close(fd);
    }
    return 0;
}
