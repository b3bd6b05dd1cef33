// SPDX-License-Identifier: MIT
#include "TagCache.h"

#include "FolderListing.h"
#include "SafeRead.h"
#include "SafeWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <charconv>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace {

// Remembers the disc and track numbers read from tags between runs, so that a file whose size and
// modification value are unchanged need not have its tags read again. A load fills one table from
// the cache file; lookups read that table alone, while new results go to a second table, and only
// that second one is saved. A track found in the cache must therefore be recorded again, or it
// drops out of the next file written. The file is this header line, then one line per track:
// escaped path, size, modification value, disc and track, separated by tabs.
constexpr char header[] = "trackwright tags 1\n";
// About a hundred bytes an entry, at most.
constexpr qint64 maxFileBytes = 512 << 20;

// Paths are the file system's bytes; tabs, line ends and backslashes are escaped. Track paths hold
// backslashes between their folders, so each run between them is copied whole.
void appendEscaped(QByteArray &out, QByteArrayView bytes)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\\' && c != '\t' && c != '\n')
            continue;
        // With a\b, the backslash at index 1 copies "a" and then writes two backslashes; the "b"
        // is left for the append after the loop. Raw tabs and line ends thus occur only as
        // separators, which decode() relies on when it splits.
        out.append(bytes.sliced(from, i - from));
        out.append(c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\\\");
        from = i + 1;
    }
    out.append(bytes.sliced(from));
}

void appendNumber(QByteArray &out, char before, qint64 value)
{
    // Room for the separator and the longest qint64, 20 characters with its minus sign, so
    // to_chars cannot run out of space.
    char text[24];
    text[0] = before;
    const auto end = std::to_chars(text + 1, text + sizeof text, value).ptr;
    out.append(text, end - text);
}

// Undoes appendEscaped(). A lone backslash at the end or an unknown escape gives false, and `out`
// then holds only part of the text.
bool unescaped(QByteArrayView bytes, QByteArray *out)
{
    out->clear();
    // Copied a run at a time, as they were written.
    qsizetype from = 0;
    for (qsizetype escape = bytes.indexOf('\\'); escape >= 0; escape = bytes.indexOf('\\', from)) {
        if (escape + 1 == bytes.size())
            return false;
        const char c = bytes[escape + 1];
        if (c != '\\' && c != 't' && c != 'n')
            return false;
        out->append(bytes.sliced(from, escape - from));
        out->append(c == 't' ? '\t' : c == 'n' ? '\n' : '\\');
        // Steps over both characters, so that an escaped backslash followed by a plain "t" is not
        // taken for a tab.
        from = escape + 2;
    }
    out->append(bytes.sliced(from));
    return true;
}

// A decimal number, all of `text`.
bool number(QByteArrayView text, qint64 *value)
{
    const auto [end, error] = std::from_chars(text.begin(), text.end(), *value);
    // Rejects trailing text such as "12x" as well as values that overflow; a leading minus is
    // accepted.
    return error == std::errc() && end == text.end() && !text.isEmpty();
}

// udev's record of the file system's UUID for the device that holds `root`; empty without one.
QString fileSystemUuid(const QString &root)
{
#ifdef Q_OS_WIN
    Q_UNUSED(root);
    return {};
#else
    struct stat status;
    if (::stat(QFile::encodeName(root).constData(), &status) != 0)
        return {};
    QByteArray record;
    const QString path = u"/run/udev/data/b%1:%2"_qs.arg(major(status.st_dev)).arg(minor(status.st_dev));
    if (!readRegularFile(path, 1 << 20, &record, nullptr))
        return {};
    for (const QByteArray &line : record.split('\n')) {
        if (line.startsWith("E:ID_FS_UUID=")) {
            QString uuid;
            // Only what a file name can hold safely.
            for (const char c : line.mid(13)) {
                // 13 is the length of "E:ID_FS_UUID=". If no character passes the filter the
                // result is empty, and fileFor() falls back to the path.
                if (std::isalnum(uchar(c)) || c == '-')
                    uuid += QLatin1Char(c);
            }
            return uuid;
        }
    }
    return {};
#endif
}

} // namespace

// A file system with a UUID keeps its cache file wherever it is mounted. Otherwise the name comes
// from a hash of the cleaned path, so "/mnt/a" and "/mnt/a/" share one file, but another mount
// point gets another.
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
    m_recorded.clear();
    m_changed = false;
    QByteArray bytes;
    // A missing or unreadable file just leaves the cache empty. A damaged one may have filled part
    // of the table before decode() failed, so that part is dropped too.
    if (readRegularFile(path, maxFileBytes, &bytes, nullptr) && !decode(bytes))
        m_loaded.clear();
}

bool TagCache::decode(const QByteArray &bytes)
{
    m_loaded.clear();
    // The final line end must be there: the loop below then finds an end for every line, and a
    // file cut off in mid-line is refused.
    if (!bytes.startsWith(header) || !bytes.endsWith('\n'))
        return false;
    QByteArray key;
    qsizetype start = qsizetype(sizeof header - 1);
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        start = end + 1;
        qint64 fields[4];
        qsizetype from = line.indexOf('\t');
        if (from < 0 || !unescaped(line.first(from), &key))
            return false;
        for (qint64 &field : fields) {
            const qsizetype next = line.indexOf('\t', from + 1);
            const QByteArrayView text =
                next < 0 ? line.sliced(from + 1) : line.sliced(from + 1, next - from - 1);
            if (!number(text, &field))
                return false;
            from = next;
            // Running out of tabs is right only at the fourth number; after it, `from` must be
            // negative, or the line has too many fields.
            if (next < 0 && &field != &fields[3])
                return false;
        }
        // The bounds keep disc and track within int for the casts below; the modification value
        // may be negative. One bad line, or more than maxEntries, rejects the whole file.
        if (from >= 0 || fields[0] < 0 || fields[2] < 1 || fields[2] > 99999999 || fields[3] < 0 ||
            fields[3] > 99999999 || m_loaded.size() >= maxEntries)
            return false;
        m_loaded.insert(FolderListing::toQString(key),
                        {fields[0], fields[1], {int(fields[2]), int(fields[3])}});
    }
    return true;
}

// Looks only at what load() read, not at what this run has recorded; `numbers` is left untouched
// on a miss.
bool TagCache::find(const QString &key, qint64 size, qint64 modified, TrackNumbers *numbers) const
{
    const auto found = m_loaded.constFind(key);
    if (found == m_loaded.cend() || found->size != size || found->modified != modified)
        return false;
    *numbers = found->numbers;
    return true;
}

void TagCache::record(const QString &key, qint64 size, qint64 modified, const TrackNumbers &numbers)
{
    // At the limit new tracks are ignored, but one already recorded can still be updated.
    if (m_recorded.size() >= maxEntries && !m_recorded.contains(key))
        return;
    const auto old = m_loaded.constFind(key);
    // A new track, a changed file or different numbers each make the cache file out of date.
    // Tracks that have gone are not seen here; save() notices them by the count.
    if (old == m_loaded.cend() || old->size != size || old->modified != modified ||
        !(old->numbers == numbers))
        m_changed = true;
    m_recorded.insert(key, {size, modified, numbers});
}

QByteArray TagCache::encode() const
{
    QByteArray out(header);
    // Most of an entry is its path, held as UTF-16: about its length in bytes, and the numbers.
    qsizetype size = out.size();
    for (auto entry = m_recorded.cbegin(); entry != m_recorded.cend(); ++entry)
        size += entry.key().size() + 48;
    // Only an estimate: escapes and non-ASCII characters can make the text longer, and the array
    // then grows by itself.
    out.reserve(size);
    for (auto entry = m_recorded.cbegin(); entry != m_recorded.cend(); ++entry) {
        appendEscaped(out, FolderListing::fromQString(entry.key()));
        // The order of these four must match the fields in decode().
        appendNumber(out, '\t', entry->size);
        appendNumber(out, '\t', entry->modified);
        appendNumber(out, '\t', entry->numbers.disc);
        appendNumber(out, '\t', entry->numbers.track);
        out.append('\n');
    }
    return out;
}

bool TagCache::save(QString *errorText) const
{
    // Every track as recorded, and no other: the file already says it all.
    if (m_path.isEmpty() || (!m_changed && m_recorded.size() == m_loaded.size()))
        return true;
    // The cache folder may not exist before the first save; mkpath() also succeeds when it is
    // already there.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        if (errorText)
            *errorText = QStringLiteral("cannot make the folder %1").arg(QFileInfo(m_path).absolutePath());
        return false;
    }
    return replaceFile(m_path, encode(), errorText);
}
