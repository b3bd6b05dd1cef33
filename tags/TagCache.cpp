// SPDX-License-Identifier: MIT
#include "TagCache.h"

#include "FolderListing.h"
#include "SameVolume.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QStandardPaths>

#include <algorithm>
#include <charconv>

namespace {

// Keeps tracks' disc and track numbers in a text file between runs, so that a track whose stamp is
// unchanged needs no new reading. load or decode passes each line through parseLine into m_loaded,
// which holds hashes sorted for find's binary search. find marks the entries met again, while
// record gathers lines of newly read tracks and streams them to a QSaveFile. save then copies the
// marked lines from the old file and commits, so load has to come first: it sets the path and
// whether anything is written.
constexpr char header[] = "trackwright tags 3\n";
// The longest line read: a key of a path's length and its numbers.
constexpr qint64 maxLineBytes = 8 << 10;
// Recorded lines are written out in pieces of this size.
constexpr qsizetype pendingBytes = 256 << 10;

void appendNumber(QByteArray &out, char before, qint64 value)
{
    // Room for the separator and the 20 characters of the longest qint64, its sign included.
    char text[24];
    text[0] = before;
    const auto end = std::to_chars(text + 1, text + sizeof text, value).ptr;
    out.append(text, end - text);
}

// A decimal number, all of `text`.
bool number(QByteArrayView text, qint64 *value)
{
    // from_chars stops at the first character that is no digit, so "12x" fails on `end`; a number
    // too large for qint64 fails on `error`.
    const auto [end, error] = std::from_chars(text.begin(), text.end(), *value);
    return error == std::errc() && end == text.end() && !text.isEmpty();
}

// Names with control characters are no tracks, so a key never holds the file's separators; one that
// did could not be read back.
bool storable(QByteArrayView key)
{
    return !key.isEmpty() && !key.contains('\t') && !key.contains('\n');
}

// 64 bits of hash of `size` bytes: two seeds where size_t has 32.
quint64 hash64(const void *bytes, size_t size)
{
    // These hashes live in memory only. The file holds keys and stamps as text, so another hash
    // function would not make old files unreadable.
    quint64 hash = qHashBits(bytes, size, 0);
    if constexpr (sizeof(size_t) < 8)
        hash = (hash << 32) ^ qHashBits(bytes, size, 1);
    return hash;
}

} // namespace

QString TagCache::fileFor(const QString &root)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/trackwright/");
    const QString uuid = fileSystemUuid(root);
    if (!uuid.isEmpty())
        return folder + QStringLiteral("uuid-") + uuid + QStringLiteral(".tags");
    // Without a UUID the cleaned path names the file, so "/music" and "/music/" share one.
    const QByteArray hash =
        QCryptographicHash::hash(FolderListing::fromQString(QDir::cleanPath(root)), QCryptographicHash::Sha1)
            .toHex();
    return folder + QStringLiteral("folder-") + QString::fromLatin1(hash) + QStringLiteral(".tags");
}

quint64 TagCache::hashOf(QByteArrayView key)
{
    return hash64(key.data(), size_t(key.size()));
}

quint64 TagCache::hashOf(const Stamp &stamp)
{
    // An array of three qint64 has no padding, so equal stamps give equal bytes to hash.
    const qint64 fields[] = {stamp.size, stamp.modified, stamp.changed};
    return hash64(fields, sizeof fields);
}

bool TagCache::parseLine(QByteArrayView line, QByteArrayView *key, Stamp *stamp, TrackNumbers *numbers)
{
    // The key, then five numbers, each after a tab.
    qint64 fields[5];
    qsizetype from = line.indexOf('\t');
    if (from <= 0)
        return false;
    *key = line.first(from);
    // `from` is the tab before the field to read, and -1 once the last is taken. A line with too
    // few fields fails here, one with too many by the check after the loop. "a.flac", 100, 5, 6,
    // 1, 7 gives size 100, modified 5, changed 6, disc 1 and track 7.
    for (qint64 &field : fields) {
        if (from < 0)
            return false;
        const qsizetype next = line.indexOf('\t', from + 1);
        const QByteArrayView text = next < 0 ? line.sliced(from + 1) : line.sliced(from + 1, next - from - 1);
        if (!number(text, &field))
            return false;
        from = next;
    }
    if (from >= 0 || fields[0] < 0 || fields[3] < 1 || fields[3] > Limits::largestTagNumber ||
        fields[4] < 0 || fields[4] > Limits::largestTagNumber)
        return false;
    *stamp = {fields[0], fields[1], fields[2]};
    *numbers = {int(fields[3]), int(fields[4])};
    return true;
}

void TagCache::appendLine(QByteArray &out, QByteArrayView key, const Stamp &stamp,
                          const TrackNumbers &numbers)
{
    out.append(key);
    appendNumber(out, '\t', stamp.size);
    appendNumber(out, '\t', stamp.modified);
    appendNumber(out, '\t', stamp.changed);
    appendNumber(out, '\t', numbers.disc);
    appendNumber(out, '\t', numbers.track);
    out.append('\n');
}

bool TagCache::take(QByteArrayView line)
{
    QByteArrayView key;
    Stamp stamp;
    TrackNumbers numbers;
    // One entry too many fails like a malformed line, and the callers then drop everything loaded.
    if (!parseLine(line, &key, &stamp, &numbers) || qsizetype(m_loaded.size()) >= maxEntries)
        return false;
    m_loaded.push_back({hashOf(key), hashOf(stamp), numbers});
    return true;
}

void TagCache::sortLoaded()
{
    // lookup's binary search needs this order. m_kept runs parallel to m_loaded by index, so it is
    // made after the sort and m_loaded must keep its order from then on.
    std::sort(m_loaded.begin(), m_loaded.end(), [](const Entry &a, const Entry &b) { return a.key < b.key; });
    m_loaded.shrink_to_fit();
    m_kept.assign(m_loaded.size(), false);
}

void TagCache::discard()
{
    // A QSaveFile destroyed before its commit leaves the file at m_path as it was.
    m_new.reset();
    m_pending.clear();
    m_recorded = 0;
}

void TagCache::load(const QString &path, qint64 maxBytes, bool writes)
{
    m_path = path;
    m_writes = writes;
    m_loaded.clear();
    m_kept.clear();
    m_keptCount = 0;
    m_recorded = 0;
    m_new.reset();
    m_pending.clear();
    m_problem.clear();
    // Read a line at a time, never whole: only the entries' hashes stay.
    QFile file(path);
    // A file that is absent, too large or unreadable means an empty cache, not an error; the path
    // is already set, so save can still write a new one.
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() > maxBytes || !file.open(QIODevice::ReadOnly))
        return;
    // readLine keeps one byte of the buffer for a closing zero, hence the extra one.
    QByteArray line(maxLineBytes + 1, Qt::Uninitialized);
    qint64 length = file.readLine(line.data(), line.size());
    bool good = QByteArrayView(line.constData(), std::max<qint64>(length, 0)) == QByteArrayView(header);
    while (good) {
        length = file.readLine(line.data(), line.size());
        if (length <= 0) {
            // No more bytes is a good end only at the end of the file; a read error part-way
            // rejects what was loaded.
            good = file.atEnd();
            break;
        }
        // A missing newline means a line cut short or longer than the buffer. Either one, like any
        // line that does not parse, empties the whole cache.
        good = line[length - 1] == '\n' && take(QByteArrayView(line.constData(), length - 1));
    }
    if (!good)
        m_loaded.clear();
    sortLoaded();
}

bool TagCache::decode(QByteArrayView bytes)
{
    m_loaded.clear();
    const QByteArrayView start(header);
    // The closing newline is required up front so that indexOf in the loop finds one for each
    // line.
    bool good = bytes.startsWith(start) && bytes.endsWith('\n');
    for (qsizetype at = start.size(); good && at < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', at);
        good = take(bytes.sliced(at, end - at));
        at = end + 1;
    }
    if (!good)
        m_loaded.clear();
    sortLoaded();
    return good;
}

qsizetype TagCache::lookup(quint64 key) const
{
    const auto found = std::lower_bound(m_loaded.begin(), m_loaded.end(), key,
                                        [](const Entry &entry, quint64 value) { return entry.key < value; });
    return found != m_loaded.end() && found->key == key ? found - m_loaded.begin() : -1;
}

bool TagCache::find(QByteArrayView key, const Stamp &stamp, TrackNumbers *numbers)
{
    const qsizetype at = lookup(hashOf(key));
    // A changed stamp leaves the entry unmarked, so save does not copy its old line beside the
    // newly recorded one.
    if (at < 0 || m_loaded[size_t(at)].stamp != hashOf(stamp))
        return false;
    *numbers = m_loaded[size_t(at)].numbers;
    // An entry counts once however often it is found, as save compares the count with m_loaded's
    // size.
    if (!m_kept[size_t(at)]) {
        m_kept[size_t(at)] = true;
        ++m_keptCount;
    }
    return true;
}

bool TagCache::openNew()
{
    // Later calls only report whether the file opened earlier is still without error.
    if (m_new)
        return m_new->error() == QFileDevice::NoError;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_problem = QStringLiteral("cannot make the folder %1").arg(QFileInfo(m_path).absolutePath());
        return false;
    }
    // The cache is this program's own: a link in its place (a prank, or a mistake) is replaced, not
    // followed to overwrite what it leads to.
    if (QFileInfo(m_path).isSymLink() && !QFile::remove(m_path)) {
        m_problem = QStringLiteral("cannot replace the link %1").arg(m_path);
        return false;
    }
    // QSaveFile writes to a temporary file until commit, so the old cache stays in place for save
    // to copy from.
    m_new = std::make_unique<QSaveFile>(m_path);
    if (!m_new->open(QIODevice::WriteOnly) || m_new->write(header, sizeof header - 1) != sizeof header - 1) {
        m_problem = m_new->errorString();
        return false;
    }
    return true;
}

bool TagCache::flushPending()
{
    if (m_pending.isEmpty())
        return true;
    const bool written = openNew() && m_new->write(m_pending) == m_pending.size();
    // When openNew fails before making m_new, it has set m_problem, so this test also keeps a null
    // m_new from being used.
    if (!written && m_problem.isEmpty())
        m_problem = m_new->errorString();
    // Dropped even after a failure, to keep memory bounded; m_problem then makes record ignore
    // further tracks.
    m_pending.clear();
    return written;
}

void TagCache::record(QByteArrayView key, const Stamp &stamp, const TrackNumbers &numbers)
{
    // Kept and recorded entries are counted together because both go into the new file, and load
    // drops a file of more than maxEntries lines.
    if (!m_writes || !storable(key) || m_keptCount + m_recorded >= maxEntries || !m_problem.isEmpty())
        return;
    ++m_recorded;
    appendLine(m_pending, key, stamp, numbers);
    if (m_pending.size() >= pendingBytes)
        flushPending();
}

bool TagCache::save(QString *errorText)
{
    // Every track found unchanged, none read and none gone: the file already says it all.
    if (m_path.isEmpty() || !m_writes || (m_recorded == 0 && m_keptCount == qsizetype(m_loaded.size())))
        return true;
    const auto failed = [&] {
        // The message has to be taken before m_new is reset; after a failed commit it comes from
        // m_new itself.
        if (errorText)
            *errorText = m_problem.isEmpty() && m_new ? m_new->errorString() : m_problem;
        m_new.reset();
        m_pending.clear();
        return false;
    };
    // flushPending opens nothing when no line is pending, so openNew is called too: with 10
    // loaded, 9 kept and none recorded, a new file is still needed to lose the tenth.
    if (!flushPending() || !openNew())
        return failed();
    // What this run met: the tracks it read, then those found unchanged, copied from the old file; no
    // track that is gone.
    if (m_keptCount > 0) {
        QFile old(m_path);
        if (!old.open(QIODevice::ReadOnly))
            return failed();
        QByteArray line(maxLineBytes + 1, Qt::Uninitialized);
        old.readLine(line.data(), line.size()); // the header
        for (qint64 length; (length = old.readLine(line.data(), line.size())) > 0;) {
            const QByteArrayView text(line.constData(), length - 1);
            // Loaded entries hold no key text, so each old line's key is hashed again to find its
            // mark.
            const qsizetype at = lookup(hashOf(text.first(std::max<qsizetype>(text.indexOf('\t'), 0))));
            if (at >= 0 && m_kept[size_t(at)]) {
                m_pending.append(line.constData(), length);
                if (m_pending.size() >= pendingBytes && !flushPending())
                    return failed();
            }
        }
        // Writes the last piece, which did not reach pendingBytes.
        if (!flushPending())
            return failed();
    }
    // Only here does the new file take the old one's place; every failure before this leaves the
    // old cache untouched.
    if (!m_new->commit())
        return failed();
    m_new.reset();
    return true;
}
