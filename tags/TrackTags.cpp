// SPDX-License-Identifier: MIT
#include "TrackTags.h"

#include "TagReader.h"

#include <QStorageInfo>

#include <algorithm>

namespace {

// Names are mostly ASCII: those are copied a unit at a time, without a conversion's allocation.
void appendUtf8(QByteArray &out, QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        out.append(text.toUtf8());
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *to = out.data() + start;
    for (QChar c : text)
        *to++ = char(c.unicode());
}

} // namespace

void TrackTags::load(const QString &root, bool writes)
{
    // A cache far larger than the drive's tracks could need (a line is some hundred bytes, a track some
    // hundred thousand) is no cache of this drive's: skipped rather than read.
    const QStorageInfo volume(root);
    const qint64 used = volume.isValid() ? volume.bytesTotal() - volume.bytesFree() : 0;
    m_cache.load(TagCache::fileFor(root), std::clamp<qint64>(used / 8, 4 << 20, 512 << 20), writes);
}

bool TrackTags::save(QString *errorText)
{
    return m_cache.save(errorText);
}

void TrackTags::enterFolder(const QString &scanPath)
{
    m_keyStart = scanPath.toUtf8().append('\\');
}

TrackNumbers TrackTags::numbers(const FolderListing::Folder &folder, const FolderListing::Entry &entry)
{
    const TagReader::Format format = TagReader::formatOf(entry.name);
    if (format == TagReader::Format::None)
        return {};
    // The cache's key: the folder's scan path and the file's own bytes.
    m_key.truncate(0);
    m_key.append(m_keyStart);
    if (!entry.rawName.isNull())
        m_key.append(entry.rawName);
    else
        appendUtf8(m_key, entry.name);
    TagCache::Stamp stamp;
    TrackNumbers numbers;
    // A track the cache knows is looked at (one fstatat) and opened only when it changed; one it does
    // not know is opened at once, its stamp taken from the open file.
    if (m_cache.holds(m_key)) {
        if (!folder.stamp(entry, &stamp.size, &stamp.modified, &stamp.changed))
            return {};
        if (m_cache.find(m_key, stamp, &numbers))
            return numbers;
    }
    const int fd = folder.openFile(entry, &stamp.size, &stamp.modified, &stamp.changed);
    if (fd < 0)
        return {};
    numbers = TagReader::readAndClose(fd, stamp.size, format);
    m_cache.record(m_key, stamp, numbers);
    return numbers;
}
