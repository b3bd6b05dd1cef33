// SPDX-License-Identifier: MIT
// Any bytes read as a playlist; what is written from the lines read must read back as those lines.
#include "FuzzSeeds.h"
#include "PlaFormat.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QByteArray written;
    for (const char *line : {"PLP PLAYLIST", "VERSION 1.20", "", "HARP, MUSIC\\A\\caf\xc3\xa9.mp3", ""})
        PlaFormat::WritePlaylistLine(written, QString::fromUtf8(line));
    writeSeedsIfAsked({written, QByteArray("PLP PLAYLIST\r\nVERSION 1.20\r\n\r\nx\r\n"),
                       QByteArray::fromHex("fffe61000d000a00ac201a00"), QByteArray("a\rb\nc\r\n\x1a")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = PlaFormat::decode(bytes);

    QByteArray written;
    QStringList expected;
    for (const QString &line : lines) {
        PlaFormat::WritePlaylistLine(written, line);
        QString reduced = line;
        const qsizetype at = reduced.indexOf(QStringLiteral("\\.\\"));
        if (at >= 0)
            reduced.remove(at, 2);
        expected.append(reduced);
    }
    // A first line that starts with U+FEFF is written as a byte-order mark, which reading skips.
    if (!expected.isEmpty() && expected.first().startsWith(QChar(0xFEFF)))
        return 0;
    if (PlaFormat::decode(written) != expected) {
        std::fprintf(stderr, "lines written do not read back\n");
        std::abort();
    }
    return 0;
}
