// SPDX-License-Identifier: MIT
#pragma once

#include "SafeRead.h"
#include "TrackNumbers.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>

namespace TagText {

// The leading number of a text, after blanks: "3/12" is 3, " 7" is 7, "side A" none (0), and one past the
// largest number taken is none too, never wrapped to a small one. `unit` is 1 for 8-bit text, 2 for
// UTF-16 of the byte order `littleEndian`. `had`: whether there was a number, 0 included.
inline int leadingNumber(const char *text, qsizetype size, int unit, bool littleEndian, bool *had = nullptr)
{
    const auto at = [&](qsizetype i) {
        return unit == 1      ? uchar(text[i])
               : littleEndian ? uchar(text[i]) | uchar(text[i + 1]) << 8
                              : uchar(text[i]) << 8 | uchar(text[i + 1]);
    };
    qsizetype i = 0;
    while (i + unit <= size && at(i) == ' ')
        i += unit;
    long long value = 0;
    bool any = false;
    for (; i + unit <= size && at(i) >= '0' && at(i) <= '9' && value <= Limits::largestTagNumber; i += unit) {
        value = value * 10 + (at(i) - '0');
        any = true;
    }
    if (had)
        *had = any && value <= Limits::largestTagNumber;
    return any ? TrackNumbers::taken(value) : 0;
}

} // namespace TagText

// The bytes of a tag from `start` to `end` of the open file, read forward a window at a time, so that a
// tag of any size costs a bounded memory: a skip past the window reads nothing. `unsynchronised`: an
// ID3v2 tag of version 2.2 or 2.3 unsynchronised as a whole, resynchronised as it is read (its frames'
// sizes count the bytes as they were before), where a skip reads through. `head`: the file's first bytes,
// already read.
class ForwardBytes
{
public:
    // Enough for most tags' text frames in one read, little enough to keep any tag to a bounded memory.
    static constexpr qint64 windowBytes = 64 << 10;

    ForwardBytes(int fd, qint64 start, qint64 end, bool unsynchronised, const QByteArray &head)
        : m_fd(fd), m_raw(start), m_end(end), m_unsynchronised(unsynchronised)
    {
        const qint64 have = std::min<qint64>(head.size(), end);
        if (have > start)
            take(head.constData() + start, have - start);
    }

    // Up to `length` bytes from where the walk is; fewer at the tag's end or where it cannot be read.
    QByteArrayView peek(qint64 length)
    {
        if (m_buffer.size() - m_at < length)
            fill(length);
        return QByteArrayView(m_buffer).sliced(m_at, std::min<qint64>(length, m_buffer.size() - m_at));
    }

    void skip(qint64 length)
    {
        const qint64 buffered = m_buffer.size() - m_at;
        if (length <= buffered) {
            m_at += length;
            return;
        }
        length -= buffered;
        m_buffer.clear();
        m_at = 0;
        if (!m_unsynchronised) {
            m_raw = std::min(m_end, m_raw + length);
            return;
        }
        // Resynchronised bytes have no place in the file but where reading them gets to; what was read
        // past the skip stays for the walk.
        while (length > 0) {
            fill(std::min(length, windowBytes));
            const qint64 taken = std::min<qint64>(length, m_buffer.size());
            if (taken == 0)
                return;
            m_at = taken;
            length -= taken;
            if (length > 0) {
                m_buffer.clear();
                m_at = 0;
            }
        }
    }

    // The file's offset of the walk's place, where the bytes are as the file holds them.
    qint64 fileOffset() const { return m_raw - (m_buffer.size() - m_at); }

private:
    void fill(qint64 length)
    {
        m_buffer.remove(0, m_at);
        m_at = 0;
        while (m_buffer.size() < length && m_raw < m_end) {
            QByteArray read;
            const qint64 want = std::min(m_end - m_raw, std::max(length, windowBytes));
            if (!readAt(m_fd, m_raw, want, &read)) {
                m_raw = m_end;
                return;
            }
            take(read.constData(), read.size());
        }
    }
    void take(const char *bytes, qint64 size)
    {
        m_raw += size;
        if (!m_unsynchronised) {
            m_buffer.append(bytes, size);
            return;
        }
        for (qint64 i = 0; i < size; ++i) {
            const bool dropped = m_afterFf && bytes[i] == 0;
            m_afterFf = uchar(bytes[i]) == 0xff;
            if (!dropped)
                m_buffer.append(bytes[i]);
        }
    }

    int m_fd;
    qint64 m_raw; // the next byte of the file to read
    qint64 m_end;
    bool m_unsynchronised;
    bool m_afterFf = false;
    QByteArray m_buffer;
    qsizetype m_at = 0;
};
