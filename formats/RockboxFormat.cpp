// SPDX-License-Identifier: MIT
#include "RockboxFormat.h"

#include "TrackEntry.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RockboxFormat {

QString companionPath(const QString &playlistPath)
{
    const qsizetype dot = playlistPath.lastIndexOf(u'.');
    return (dot < 0 ? playlistPath : playlistPath.left(dot)) + QStringLiteral(".m3u8");
}

bool isCompanionName(QStringView fileName)
{
    return fileName.endsWith(u".m3u8", Qt::CaseInsensitive);
}

namespace {

#if defined(__SSE2__)
inline bool allAscii(__m128i units)
{
    const __m128i outside = _mm_and_si128(units, _mm_set1_epi16(short(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) == 0xFFFF;
}

inline __m128i slashed(__m128i units)
{
    const __m128i backslash = _mm_cmpeq_epi16(units, _mm_set1_epi16('\\'));
    return _mm_or_si128(_mm_andnot_si128(backslash, units), _mm_and_si128(backslash, _mm_set1_epi16('/')));
}

// Writes 8 units as 8 bytes, "\\" made "/", when all of them are ASCII; false (nothing written)
// otherwise.
inline bool putAscii8(char *out, const char16_t *in)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    if (!allAscii(units))
        return false;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(slashed(units), _mm_setzero_si128()));
    return true;
}
#endif

// Writes 16 units as 16 bytes, "\\" made "/", when all of them are ASCII; false (nothing written)
// otherwise.
inline bool putAscii16(char *out, const char16_t *in)
{
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 8));
    if (!allAscii(_mm_or_si128(low, high)))
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(slashed(low), slashed(high)));
    return true;
#else
    char16_t all = 0;
    for (int i = 0; i < 16; ++i)
        all |= in[i];
    if (all >= 0x80)
        return false;
    for (int i = 0; i < 16; ++i)
        out[i] = in[i] == u'\\' ? '/' : char(in[i]);
    return true;
#endif
}

// UTF-16 to UTF-8 with every "\\" made a "/", in one pass; an unpaired surrogate becomes U+FFFD.
// QStringView::toUtf8() and a replace afterwards give the same bytes in 3.5 ms for 50,000 entries
// against 0.9 ms here: 5 % of a whole run with companions.
char *putPath(char *out, const char16_t *in, const char16_t *end)
{
#if defined(__SSE2__)
    const char16_t *const begin = in;
    bool lastEightTried = false;
#endif
    while (in < end) {
        // Names are mostly ASCII: sixteen units at a time where they all are.
        if (end - in >= 16 && putAscii16(out, in)) {
            in += 16;
            out += 16;
            continue;
        }
#if defined(__SSE2__)
        // And eight at a time towards the end.
        if (end - in >= 8 && putAscii8(out, in)) {
            in += 8;
            out += 8;
            continue;
        }
        // Fewer than eight left: the eight that end the path at once, when all of them are ASCII. Those
        // among them already written took a byte each, and are written again the same.
        if (end - in < 8 && end - begin >= 8 && !std::exchange(lastEightTried, true)) {
            const qsizetype rest = end - in;
            if (putAscii8(out - (8 - rest), end - 8))
                return out + rest;
        }
#endif
        char32_t c = *in++;
        if (c < 0x80) {
            *out++ = c == u'\\' ? '/' : char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

namespace {

QByteArray startOf(TrackEntry::Drive drive, const MusicFolders &folders)
{
    return drive == TrackEntry::Drive::Player ? (u'/' + folders.main + u'/').toUtf8()
                                              : (QStringLiteral("/<microSD1>/") + folders.sd + u'/').toUtf8();
}

} // namespace

QByteArray encode(const TrackEntry::Playlist &playlist, const MusicFolders &folders)
{
    // The drive's start and the folder's path are encoded once; each entry adds its tail.
    QStringView below = playlist.folder;
    if (below.startsWith(u".\\"))
        below = below.mid(2);
    else if (below == u".")
        below = {};
    QByteArray start = startOf(playlist.drive, folders);
    const qsizetype startSize = start.size();
    start.resize(startSize + 3 * below.size());
    start.truncate(putPath(start.data() + startSize, below.utf16(), below.utf16() + below.size()) -
                   start.constData());
    if (!below.isEmpty())
        start += '/';
    const qsizetype skip = playlist.folderStart.size();
    qsizetype capacity = 0;
    for (const QString &entry : playlist.entries)
        capacity += start.size() + 3 * (entry.size() - skip) + 1;
    QByteArray bytes(capacity, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QString &entry : playlist.entries) {
        std::memcpy(out, start.constData(), size_t(start.size()));
        const char16_t *in = reinterpret_cast<const char16_t *>(entry.constData());
        out = putPath(out + start.size(), in + skip, in + entry.size());
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QByteArray encode(const QStringList &entries, const MusicFolders &folders)
{
    // One buffer for the whole file, each entry encoded straight into it: a run writes tens of
    // thousands of lines, and a string per line and step costs more than the walk.
    const QByteArray mainStart = startOf(TrackEntry::Drive::Player, folders);
    const QByteArray sdStart = startOf(TrackEntry::Drive::Card, folders);
    qsizetype capacity = 0;
    for (const QString &entry : entries)
        capacity += std::max(mainStart.size(), sdStart.size()) + 3 * entry.size() + 1;
    QByteArray bytes(capacity, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QString &entry : entries) {
        TrackEntry::Drive drive;
        QStringView below;
        if (!TrackEntry::split(entry, &drive, &below))
            continue;
        const QByteArray *start = drive == TrackEntry::Drive::Player ? &mainStart : &sdStart;
        const char16_t *in = below.utf16();
        const char16_t *end = in + below.size();
        std::memcpy(out, start->constData(), size_t(start->size()));
        out = putPath(out + start->size(), in, end);
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

} // namespace RockboxFormat
