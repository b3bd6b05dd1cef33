// SPDX-License-Identifier: MIT
#include "RockboxPlaylist.h"

#include "DevicePlaylist.h"

#include <algorithm>
#include <cstring>

namespace RockboxPlaylist {

QString companionPath(const QString &playlistPath)
{
    const qsizetype dot = playlistPath.lastIndexOf(u'.');
    return (dot < 0 ? playlistPath : playlistPath.left(dot)) + QStringLiteral(".m3u8");
}

namespace {

// UTF-16 to UTF-8 with every "\\" made a "/", in one pass; an unpaired surrogate becomes U+FFFD.
char *putPath(char *out, const char16_t *in, const char16_t *end)
{
    while (in < end) {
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

QByteArray encode(const QStringList &entries, const MusicFolders &folders)
{
    // One buffer for the whole file, each entry encoded straight into it: a run writes tens of
    // thousands of lines, and a string per line and step costs more than the walk.
    const QByteArray mainStart = (u'/' + folders.main + u'/').toUtf8();
    const QByteArray sdStart = (QStringLiteral("/<microSD1>/") + folders.sd + u'/').toUtf8();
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

} // namespace RockboxPlaylist
