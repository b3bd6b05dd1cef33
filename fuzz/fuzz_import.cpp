// SPDX-License-Identifier: MIT
// Any bytes read as an M3U, M3U8, PLS or XSPF playlist, and each entry taken apart as a path: nothing
// crashes or hangs, the limits hold, and no component is empty, "." or "..". A first byte of 4 reads
// the record of the user's own playlists instead.
#include "EntryPath.h"
#include "FuzzSeeds.h"
#include "Limits.h"
#include "OwnPlaylists.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The first byte picks the format.
    writeSeedsIfAsked(
        {QByteArray("\x01#EXTM3U\r\n#EXTINF:1,x\r\n/home/me/Music/A/01 x.mp3\r\n../B/y.mp3\r\n"),
         QByteArray("\x02\xEF\xBB\xBF"
                    "file:///C:/Music/A%20B/z.mp3\nC:\\Music\\x.mp3\nhttp://h/s\n"),
         QByteArray("\x03[playlist]\nFile2=/a/b.mp3\nFile1=a\\..\\c.mp3\nNumberOfEntries=2\n"),
         QByteArray("\x05<?xml version=\"1.0\"?><playlist><trackList><track><location>file:///a/"
                    "%C3%A9.mp3</location></track></trackList></playlist>"),
         QByteArray("\x04# own\r\nA\\\\.pla\ncaf\\xE9.pla\r\nB\\x4\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    // The record of the user's own playlists, read from the player: what it names is written back
    // exactly, whatever the file held.
    if (data[0] % 5 == 4) {
        const QStringList names = OwnPlaylists::decode(bytes);
        if (OwnPlaylists::decode(OwnPlaylists::encode(names)) != names)
            std::abort();
        return 0;
    }
    const PlaylistFormat &format = *PlaylistFormats::imported().at(data[0] % 5);
    QStringList entries;
    QString reason;
    if (!format.read(bytes, &entries, &reason)) {
        if (reason.isEmpty())
            std::abort();
        return 0;
    }
    if (entries.size() > Limits::playlistEntries)
        std::abort();
    QStringList parts;
    for (const QString &entry : std::as_const(entries)) {
        if (!EntryPath::components(entry, format, QStringLiteral("/home/me/lists"), &parts))
            continue;
        for (const QString &part : std::as_const(parts)) {
            if (part.isEmpty() || part == u"." || part == u".." || part.contains(u'/') || part.contains(u'\\'))
                std::abort();
        }
    }
    return 0;
}
