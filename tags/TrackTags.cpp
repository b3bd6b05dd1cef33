// SPDX-License-Identifier: MIT
#include "TrackTags.h"

#include "TagReader.h"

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

void TrackTags::load(const QString &root)
{
    m_cache.load(TagCache::fileFor(root));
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
    qint64 size = 0;
    qint64 modified = 0;
    TrackNumbers numbers;
    // A track the cache knows is looked at (one fstatat) and opened only when it changed; one it does
    // not know is opened at once, its stamp taken from the open file.
    if (m_cache.holds(m_key)) {
        if (!folder.stamp(entry, &size, &modified))
            return {};
        if (m_cache.find(m_key, size, modified, &numbers))
            return numbers;
    }
    const int fd = folder.openFile(entry, &size, &modified);
    if (fd < 0)
        return {};
    numbers = TagReader::readAndClose(fd, size, format);
    m_cache.record(m_key, size, modified, numbers);
    return numbers;
}
