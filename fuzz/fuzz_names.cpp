// SPDX-License-Identifier: MIT
// Any name made one the player takes: nothing FAT32, exFAT or Windows refuses is left, it fits in 255
// units, making it again changes nothing, and a name told apart from others is none of them.
#include "FuzzSeeds.h"
#include "SendNames.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString text =
        QStringLiteral("AC/DC: \"Live\" <1> | a*b? \\. \nCON.mp3\ncaf\u00e9 .mp3\n\U0001F3B5.wma");
    writeSeedsIfAsked(
        {QByteArray("\x01") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
         QByteArray("\x00") + QByteArray(1000, 'x')});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte: a file's name or a folder's; the rest is UTF-16 text, names one a line.
    const bool isFile = data[0] & 1;
    const QString text(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));
    QSet<QString> taken;
    for (const QString &name : text.split(u'\n')) {
        const QString legal = SendNames::legal(name, isFile);
        if (legal.isEmpty() || legal.size() > 255 || legal.endsWith(u'.') || legal.endsWith(u' '))
            std::abort();
        for (const QChar c : legal) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"\\/:*?\"<>|").contains(c))
                std::abort();
        }
        if (SendNames::legal(legal, isFile) != legal)
            std::abort();
        const QString unique = SendNames::unique(legal, isFile, taken);
        if (taken.contains(SendNames::key(unique)) || unique.size() > 255)
            std::abort();
        taken.insert(SendNames::key(unique));
        if (taken.size() > 64)
            break;
    }
    return 0;
}
