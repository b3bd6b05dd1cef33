// SPDX-License-Identifier: MIT
// Any strings sorted: every entry comes back unchanged, and the order does not depend on where it started.
#include "FuzzSeeds.h"
#include "TrackOrder.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString text =
        QStringLiteral("HARP, MUSIC\\.\\Top\\Disk 10\\9 a.mp3\nHARP, MUSIC\\.\\Top\\Disk 2\\10 B.mp3\n"
                       "x~~1\nX~~01\n99999999999\n\u00e9\u20ac");
    writeSeedsIfAsked(
        {QByteArray("\x00") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
         QByteArray("\x01") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the locale; the rest is UTF-16 text, one entry per line.
    QLocale::setDefault(QLocale(data[0] & 1 ? QLocale::English : QLocale::C, QLocale::UnitedStates));
    const QString text(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));
    QStringList entries = text.split(u'\n');
    if (entries.size() > 64)
        entries = entries.mid(0, 64);
    for (const QString &entry : std::as_const(entries))
        (void)MakeSortKey(entry);

    QStringList sorted = entries;
    SortTracks(sorted);
    QStringList reversed(entries.rbegin(), entries.rend());
    SortTracks(reversed);
    QStringList again = sorted;
    SortTracks(again);

    QStringList a = entries;
    QStringList b = sorted;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b || reversed != sorted || again != sorted) {
        std::fprintf(stderr, "%s\n", a != b ? "entries changed" : "order depends on the input order");
        std::abort();
    }
    return 0;
}
