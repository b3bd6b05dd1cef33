// SPDX-License-Identifier: MIT
#include "PlaFormat.h"

#include "SafeRead.h"

#include <QFile>
#include <QtAlgorithms>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PlaFormat {

namespace {

// Appends the units as little-endian bytes.
char *putUnits(char *out, QStringView units)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // An empty view may have no data at all, and memcpy must not be given a null pointer.
    if (units.isEmpty())
        return out;
    std::memcpy(out, units.data(), size_t(units.size()) * 2);
    return out + units.size() * 2;
#else
    for (QChar c : units) {
        *out++ = char(c.unicode() & 0xFF);
        *out++ = char(c.unicode() >> 8);
    }
    return out;
#endif
}

// Whether `units[pos]` is the "." of a "\.\".
inline bool isDotFolder(const char16_t *units, qsizetype size, qsizetype pos)
{
    return pos >= 1 && pos + 1 < size && units[pos - 1] == u'\\' && units[pos + 1] == u'\\';
}

// Looks through a line once: whether it holds a CR or LF, and where its first "\.\" starts (-1: none;
// always -1 unless `findDot`).
template <bool findDot> qsizetype scanLine(const char16_t *units, qsizetype size, bool *breaks)
{
    qsizetype at = -1;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight units at a time: lines are long, and a "." is rare enough to check where one is.
    __m128i found = _mm_setzero_si128();
    const auto look = [&](qsizetype from) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + from));
        found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\n')),
                                                 _mm_cmpeq_epi16(v, _mm_set1_epi16('\r'))));
        if constexpr (!findDot)
            return;
        for (unsigned dots = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16('.'))));
             dots && at < 0; dots &= dots - 1) {
            // Two mask bits per unit: the lower one of each is taken, the upper one then cleared.
            const qsizetype pos = from + qsizetype(qCountTrailingZeroBits(dots)) / 2;
            dots &= dots - 1;
            if (isDotFolder(units, size, pos))
                at = pos - 1;
        }
    };
    for (; i + 8 <= size; i += 8)
        look(i);
    // The last few units with the eight that end the line: those looked at already change nothing,
    // since a "\.\" among them would have been found.
    if (i < size && size >= 8) {
        look(size - 8);
        i = size;
    }
    *breaks = _mm_movemask_epi8(found) != 0;
#else
    *breaks = false;
#endif
    for (; i < size; ++i) {
        *breaks |= units[i] == u'\n' || units[i] == u'\r';
        if (findDot && at < 0 && units[i] == u'.' && isDotFolder(units, size, i))
            at = i - 1;
    }
    return at;
}

char *putLineEnd(char *out)
{
    *out++ = '\r';
    *out++ = 0;
    *out++ = '\n';
    *out++ = 0;
    return out;
}

// Writes one line's bytes at `out`, which has room for 2 * text.size() + 4 of them; returns their end.
char *putLine(char *out, QStringView text)
{
    // A CR or LF inside a line would split it when the file is read back. Lines rarely hold one, so the
    // text is copied as it is unless it does.
    bool breaks = false;
    // Where the scan path ".\" joins the music folder: the first "\.\" becomes "\".
    const qsizetype at = scanLine<true>(text.utf16(), text.size(), &breaks);
    if (breaks) {
        QString kept = text.toString();
        kept.remove(u'\n');
        kept.remove(u'\r');
        return putLine(out, kept);
    }
    if (at >= 0) {
        out = putUnits(out, text.left(at));
        out = putUnits(out, text.mid(at + 2));
    } else {
        out = putUnits(out, text);
    }
    return putLineEnd(out);
}

// A run's entry: the bytes of its folder start as a line holds them (its "\.\" reduced) and the units
// after it, which hold no "\.\" to reduce: the first of the whole entry is in the folder start.
char *putEntry(char *out, QByteArrayView writtenStart, QStringView tail)
{
    bool breaks = false;
    scanLine<false>(tail.utf16(), tail.size(), &breaks);
    if (breaks) {
        QString kept = tail.toString();
        kept.remove(u'\n');
        kept.remove(u'\r');
        return putEntry(out, writtenStart, kept);
    }
    std::memcpy(out, writtenStart.data(), size_t(writtenStart.size()));
    return putLineEnd(putUnits(out + writtenStart.size(), tail));
}

} // namespace

const QStringList &header()
{
    static const QStringList lines{headerLine1, headerLine2, QString()};
    return lines;
}

void WritePlaylistLine(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + 2 * text.size() + 4);
    out.truncate(putLine(out.data() + start, text) - out.constData());
}

namespace {

// Sized once for all of them: a playlist holds thousands of lines.
template <typename... Lists> QByteArray linesBytes(const Lists &...lists)
{
    qsizetype size = 0;
    const auto measure = [&](const QStringList &lines) {
        for (const QString &line : lines)
            size += 2 * line.size() + 4;
    };
    (measure(lists), ...);
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    const auto put = [&](const QStringList &lines) {
        for (const QString &line : lines)
            p = putLine(p, line);
    };
    (put(lists), ...);
    out.truncate(p - out.constData());
    return out;
}

} // namespace

QByteArray encode(const QStringList &entries)
{
    static const QStringList closing{QString()};
    return linesBytes(header(), entries, closing);
}

QByteArray encode(const TrackEntry::Playlist &playlist)
{
    QByteArray start;
    WritePlaylistLine(start, playlist.folderStart);
    start.chop(4);
    const QByteArray head = encodeLines(header());
    qsizetype size = head.size() + 4;
    for (const QString &entry : playlist.entries)
        size += start.size() + 2 * (entry.size() - playlist.folderStart.size()) + 4;
    QByteArray out(size, Qt::Uninitialized);
    std::memcpy(out.data(), head.constData(), size_t(head.size()));
    char *p = out.data() + head.size();
    for (const QString &entry : playlist.entries)
        p = putEntry(p, start, QStringView(entry).mid(playlist.folderStart.size()));
    p = putLineEnd(p);
    out.truncate(p - out.constData());
    return out;
}

QByteArray encodeLines(const QStringList &lines)
{
    return linesBytes(lines);
}

QString writtenLine(QStringView text)
{
    QByteArray bytes;
    WritePlaylistLine(bytes, text);
    return decode(bytes).value(0);
}

QStringList decode(const QByteArray &bytes, qsizetype lineLimit, bool *complete)
{
    if (complete)
        *complete = true;
    const bool wide = bytes.contains('\0');
    qsizetype pos = 0;
    if (wide && bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE)
        pos = 2;

    QStringList lines;
    QString line;
    // False once the limit is reached, with the lines up to it.
    const auto take = [&] {
        if (lines.size() == lineLimit) {
            if (complete)
                *complete = false;
            return false;
        }
        lines.append(line);
        return true;
    };
    bool pendingCr = false;
    bool lineOpen = false; // something since the last line end, even if only dropped units
    while (pos < bytes.size()) {
        char16_t unit;
        if (wide) {
            // An odd last byte is kept as a unit of its own rather than lost.
            const uchar low = uchar(bytes[pos]);
            const uchar high = pos + 1 < bytes.size() ? uchar(bytes[pos + 1]) : 0;
            unit = char16_t(low | (high << 8));
            pos += 2;
        } else {
            unit = uchar(bytes[pos]);
            pos += 1;
        }
        if (unit == 0x1A)
            break;
        if (unit == u'\n' && pendingCr) {
            pendingCr = false;
            continue;
        }
        pendingCr = false;
        if (unit == u'\r' || unit == u'\n') {
            if (!take())
                return lines;
            line.clear();
            lineOpen = false;
            pendingCr = unit == u'\r';
            continue;
        }
        lineOpen = true;
        if (unit != 0)
            line.append(QChar(unit));
    }
    if (lineOpen)
        take();
    return lines;
}

bool readFile(const QString &path, QStringList *lines, QString *errorText)
{
    lines->clear();
    QByteArray bytes;
    if (!readRegularFile(path, Limits::playerPlaylistBytes, &bytes, errorText))
        return false;
    bool complete = true;
    *lines = decode(bytes, maxLines, &complete);
    if (!complete) {
        lines->clear();
        if (errorText)
            *errorText = QStringLiteral("More than %1 lines").arg(maxLines);
        return false;
    }
    return true;
}

} // namespace PlaFormat
