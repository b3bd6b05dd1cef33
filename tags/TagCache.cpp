// SPDX-License-Identifier: MIT
#include "TagCache.h"

#include "FolderListing.h"
#include "SafeRead.h"
#include "SafeWrite.h"
#include "SameVolume.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <charconv>


namespace {

constexpr char header[] = "trackwright tags 2\n";
// About a hundred bytes an entry, at most.
constexpr qint64 maxFileBytes = 512 << 20;

void appendNumber(QByteArray &out, char before, qint64 value)
{
    char text[24];
    text[0] = before;
    const auto end = std::to_chars(text + 1, text + sizeof text, value).ptr;
    out.append(text, end - text);
}

// A decimal number, all of `text`.
bool number(QByteArrayView text, qint64 *value)
{
    const auto [end, error] = std::from_chars(text.begin(), text.end(), *value);
    return error == std::errc() && end == text.end() && !text.isEmpty();
}

// Names with control characters are no tracks, so a key never holds the file's separators; one that
// did could not be read back.
bool storable(QByteArrayView key)
{
    return !key.isEmpty() && !key.contains('\t') && !key.contains('\n');
}

} // namespace

QString TagCache::fileFor(const QString &root)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/trackwright/");
    const QString uuid = fileSystemUuid(root);
    if (!uuid.isEmpty())
        return folder + u"uuid-"_qs + uuid + u".tags"_qs;
    const QByteArray hash =
        QCryptographicHash::hash(FolderListing::fromQString(QDir::cleanPath(root)), QCryptographicHash::Sha1)
            .toHex();
    return folder + u"folder-"_qs + QString::fromLatin1(hash) + u".tags"_qs;
}

void TagCache::load(const QString &path)
{
    m_path = path;
    m_loaded.clear();
    m_kept = 0;
    m_recorded.clear();
    m_changed = false;
    QByteArray bytes;
    if (readRegularFile(path, maxFileBytes, &bytes, nullptr) && !decode(bytes))
        m_loaded.clear();
}

bool TagCache::decode(const QByteArray &bytes)
{
    m_loaded.clear();
    m_kept = 0;
    m_bytes = bytes;
    if (!bytes.startsWith(header) || !bytes.endsWith('\n'))
        return false;
    const QByteArrayView all(m_bytes);
    qsizetype start = qsizetype(sizeof header - 1);
    while (start < all.size()) {
        const qsizetype end = all.indexOf('\n', start);
        const QByteArrayView line = all.sliced(start, end - start);
        start = end + 1;
        // The key, then four numbers, each after a tab.
        qint64 fields[4];
        qsizetype from = line.indexOf('\t');
        if (from <= 0)
            return false;
        const QByteArrayView key = line.first(from);
        for (qint64 &field : fields) {
            const qsizetype next = line.indexOf('\t', from + 1);
            const QByteArrayView text =
                next < 0 ? line.sliced(from + 1) : line.sliced(from + 1, next - from - 1);
            if (!number(text, &field))
                return false;
            from = next;
            if (next < 0 && &field != &fields[3])
                return false;
        }
        if (from >= 0 || fields[0] < 0 || fields[2] < 1 || fields[2] > Limits::largestTagNumber ||
            fields[3] < 0 || fields[3] > Limits::largestTagNumber || m_loaded.size() >= maxEntries)
            return false;
        m_loaded.insert(key, {fields[0], fields[1], {int(fields[2]), int(fields[3])}});
    }
    return true;
}

bool TagCache::find(QByteArrayView key, qint64 size, qint64 modified, TrackNumbers *numbers)
{
    const auto found = m_loaded.find(key);
    if (found == m_loaded.end() || found->size != size || found->modified != modified)
        return false;
    *numbers = found->numbers;
    if (!found->kept) {
        found->kept = true;
        ++m_kept;
    }
    return true;
}

void TagCache::record(QByteArrayView key, qint64 size, qint64 modified, const TrackNumbers &numbers)
{
    if (!storable(key) || (m_kept + m_recorded.size() >= maxEntries && !m_recorded.contains(key.toByteArray())))
        return;
    m_changed = true;
    m_recorded.insert(key.toByteArray(), {size, modified, numbers});
}

QByteArray TagCache::encode() const
{
    QByteArray out(header);
    // Its path and the numbers: at most about 48 bytes more.
    qsizetype size = out.size();
    for (auto entry = m_recorded.cbegin(); entry != m_recorded.cend(); ++entry)
        size += entry.key().size() + 48;
    for (auto entry = m_loaded.cbegin(); entry != m_loaded.cend(); ++entry)
        size += entry->kept ? entry.key().size() + 48 : 0;
    out.reserve(size);
    const auto append = [&out](QByteArrayView key, const Entry &entry) {
        out.append(key);
        appendNumber(out, '\t', entry.size);
        appendNumber(out, '\t', entry.modified);
        appendNumber(out, '\t', entry.numbers.disc);
        appendNumber(out, '\t', entry.numbers.track);
        out.append('\n');
    };
    // What this run met: the tracks found unchanged and those read; no track that is gone.
    for (auto entry = m_loaded.cbegin(); entry != m_loaded.cend(); ++entry) {
        if (entry->kept && (m_recorded.isEmpty() || !m_recorded.contains(entry.key().toByteArray())))
            append(entry.key(), *entry);
    }
    for (auto entry = m_recorded.cbegin(); entry != m_recorded.cend(); ++entry)
        append(entry.key(), *entry);
    return out;
}

bool TagCache::save(QString *errorText) const
{
    // Every track found unchanged, none read and none gone: the file already says it all.
    if (m_path.isEmpty() || (!m_changed && m_kept == m_loaded.size()))
        return true;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        if (errorText)
            *errorText = QStringLiteral("cannot make the folder %1").arg(QFileInfo(m_path).absolutePath());
        return false;
    }
    // The cache is this program's own: a link in its place (a prank, or a mistake) is replaced, not
    // followed to overwrite what it leads to.
    return replaceFile(m_path, encode(), errorText, Links::Replace);
}
