// SPDX-License-Identifier: MIT
#include "PlaylistBatch.h"

#include "FolderListing.h"
#include "PlaylistsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Gathers finished playlists as temporary files beside their targets and swaps them in together.
// Each add() writes one temporary file at most; commit() flushes them, renames them, deletes the
// marked old files and flushes again. m_entries holds what is to be put in place and m_index maps
// each name's sameFileKey() to its position there, so the two must change together. A non-empty
// `temporary` marks an entry as pending, and it is cleared once that file is renamed or discarded.
// save() does the whole sequence for one set of files, under the folder's lock.
const QString temporaryStart = QStringLiteral(".tw");
const QString temporaryEnd = QStringLiteral(".tmp");
// Also bounds the numbers writeTemporary() may use: 999999 is the last that fits, and 42 gives
// ".tw000042.tmp".
constexpr int temporaryDigits = 6;
// Stands for a temporary file a dry run does not write.
const QString dryTemporary = QStringLiteral("(not written)");

QString temporaryName(int number)
{
    return temporaryStart + QStringLiteral("%1").arg(number, temporaryDigits, 10, QChar(u'0')) + temporaryEnd;
}

const QString copyStart = QStringLiteral(".twold");
// A user's playlist is far smaller; a copy is no reason to fill memory.
constexpr qint64 copyBytes = 64 * 1024 * 1024;

QString copyName(int number)
{
    return copyStart + QStringLiteral("%1").arg(number, temporaryDigits, 10, QChar(u'0'));
}

// A copy holds the file's name (its bytes, then a line end), then the old file's bytes.
QByteArray copyOf(const QString &name, const QByteArray &bytes)
{
    return FolderListing::fromQString(name) + '\n' + bytes;
}

} // namespace

bool PlaylistBatch::Steps::flush(PlaylistsFolder &folder, const QStringList &files, QString *errorText,
                                 QString *failedFile)
{
    return folder.flush(files, errorText, failedFile);
}

bool PlaylistBatch::Steps::rename(PlaylistsFolder &folder, const QString &from, const QString &to,
                                  QString *errorText)
{
    return folder.rename(from, to, errorText);
}

// Without `steps` the pointer leads to a member of this same object, so a copied batch would point
// into the one it came from.
PlaylistBatch::PlaylistBatch(PlaylistsFolder &folder, Steps *steps)
    : m_folder(folder), m_steps(steps ? steps : &m_defaultSteps)
{
}

PlaylistBatch::~PlaylistBatch()
{
    discardTemporaries();
}

bool PlaylistBatch::isKeptCopyName(QStringView name)
{
    if (name.size() != copyStart.size() + temporaryDigits || !name.startsWith(copyStart))
        return false;
    const QStringView digits = name.mid(copyStart.size());
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringList PlaylistBatch::restoreKeptCopies(PlaylistsFolder &folder, const FolderListing::Listing &listing)
{
    QStringList restored;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (entry.isFolder || !isKeptCopyName(entry.name))
            continue;
        const QString copy = entry.name.toString();
        QByteArray bytes;
        const qsizetype end = folder.read(copy, copyBytes, &bytes, nullptr) ? bytes.indexOf('\n') : -1;
        if (end <= 0) {
            // Not one of ours, or cut short when it was made: the old file was not replaced yet.
            folder.remove(copy);
            continue;
        }
        const QString name = FolderListing::toQString(bytes.left(end));
        const PlaylistsFolder::FileState there = folder.inspect(name);
        // Missing, or left empty: the replacement was cut off half-way. A whole file there (the new one,
        // or the old one still) stays.
        if (!there.isFile || there.size == 0) {
            PlaylistBatch batch(folder);
            PlayerFile old(folder.filePath(name));
            old.inspect(folder);
            old.setBytes(bytes.mid(end + 1));
            QString failed;
            if (!batch.add(old, nullptr) || !batch.commit(&failed, nullptr))
                continue; // the copy stays for the next time
            restored.append(name);
        }
        folder.remove(copy);
    }
    return restored;
}

// The length is compared first, so the digits sit exactly between the two fixed parts. Only '0' to
// '9' count, not the other digits Unicode has.
bool PlaylistBatch::isTemporaryName(QStringView name)
{
    if (name.size() != temporaryStart.size() + temporaryDigits + temporaryEnd.size() ||
        !name.startsWith(temporaryStart) || !name.endsWith(temporaryEnd))
        return false;
    const QStringView digits = name.mid(temporaryStart.size(), temporaryDigits);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Goes by the names alone, so `listing` must be taken before the first add(); a later one would
// include this batch's own temporary files. A file that cannot be removed does no harm, as
// writeTemporary() skips names that are taken.
void PlaylistBatch::removeLeftovers(const FolderListing::Listing &listing)
{
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!entry.isFolder && isTemporaryName(entry.name))
            m_folder.remove(entry.name.toString());
    }
}

void PlaylistBatch::markForDeletion(const QStringList &group)
{
    // Counting starts at 1, which leaves 0 free to mean "no group failed" in deleteMarked().
    ++m_groups;
    for (const QString &name : group)
        m_marked.push_back({name, m_folder.sameFileKey(name), m_groups});
}

void PlaylistBatch::keep(const QString &name)
{
    const QString key = m_folder.sameFileKey(name);
    m_marked.erase(
        std::remove_if(m_marked.begin(), m_marked.end(), [&](const Marked &m) { return m.key == key; }),
        m_marked.end());
    // Nor is it replaced by what this batch holds for it (another drive's folder of that name).
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return;
    const size_t at = *found;
    if (!m_entries[at].temporary.isEmpty() && !m_dryRun)
        m_folder.remove(m_entries[at].temporary);
    m_entries.erase(m_entries.begin() + qsizetype(at));
    m_index.erase(found);
    // Erasing moved the later entries down by one. With entries 0, 1 and 2 and `at` 1, the index 2
    // has to become 1, or the next lookup would reach past the end.
    for (size_t &index : m_index) {
        if (index > at)
            --index;
    }
}

bool PlaylistBatch::holds(const QString &name) const
{
    return m_index.contains(m_folder.sameFileKey(name));
}

// The batch is asked before the disk, because a name that is marked for deletion but written again
// will still be there after commit().
bool PlaylistBatch::isPresent(const PlayerFile &writer) const
{
    const QString key = m_folder.sameFileKey(writer.name());
    if (m_index.contains(key))
        return true;
    if (!writer.target().isFile)
        return false;
    return std::none_of(m_marked.begin(), m_marked.end(), [&](const Marked &m) { return m.key == key; });
}

// Comparing sizes first spares reading files that cannot match. A file that cannot be read counts
// as different, so its playlist is written.
bool PlaylistBatch::sameAsFile(const PlayerFile &writer) const
{
    const PlayerFile::Target &target = writer.target();
    if (!target.isFile || target.size != writer.bytes().size())
        return false;
    QByteArray bytes;
    return m_folder.read(writer.name(), target.size, &bytes, nullptr) && bytes == writer.bytes();
}

// The number moves on with each try, so no name is tried twice by one batch. `exists` tells a
// taken name, which is worth another try, from a real failure, which ends the loop.
bool PlaylistBatch::writeTemporary(const QByteArray &bytes, QString *temporary, QString *errorText)
{
    for (;;) {
        const QString name = temporaryName(m_nextTemporary++);
        bool exists = false;
        // A name taken by something else is skipped, never over-written.
        if (m_folder.createNew(name, bytes, errorText, &exists)) {
            *temporary = name;
            return true;
        }
        if (!exists || m_nextTemporary >= 1000000)
            return false;
    }
}

bool PlaylistBatch::add(const PlayerFile &writer, QString *errorText)
{
    QString temporary;
    if (!sameAsFile(writer)) {
        if (m_dryRun)
            temporary = dryTemporary;
        else if (!writeTemporary(writer.bytes(), &temporary, errorText))
            return false;
    }
    const bool existed = writer.target().isFile || writer.target().inode != 0;
    const QString key = m_folder.sameFileKey(writer.name());
    const auto found = m_index.constFind(key);
    if (found == m_index.cend()) {
        m_index.insert(key, m_entries.size());
        m_entries.push_back({writer.name(), writer.path(), temporary, existed, false, QString()});
        return true;
    }
    // One file under another spelling, maybe: it ends spelled as the folder that wrote it last.
    Entry &entry = m_entries[*found];
    if (!entry.temporary.isEmpty() && !m_dryRun)
        m_folder.remove(entry.temporary);
    entry.name = writer.name();
    entry.path = writer.path();
    entry.temporary = temporary;
    entry.existed = entry.existed || existed;
    return true;
}

QStringList PlaylistBatch::names() const
{
    QStringList names;
    for (const Entry &entry : m_entries)
        names.append(entry.name);
    return names;
}

QStringList PlaylistBatch::marked() const
{
    QStringList names;
    for (const Marked &marked : m_marked)
        names.append(marked.name);
    return names;
}

void PlaylistBatch::guard(const QString &name)
{
    const auto found = m_index.constFind(m_folder.sameFileKey(name));
    if (found != m_index.cend())
        m_entries[*found].guarded = true;
}

bool PlaylistBatch::writeKeptCopies(QStringList *toFlush, QString *failedPath, QString *errorText)
{
    if (m_folder.replacesAtomically())
        return true;
    for (Entry &entry : m_entries) {
        if (!entry.guarded || !entry.existed || entry.temporary.isEmpty())
            continue;
        // A name that would end the copy's first line cannot be held in it.
        if (entry.name.contains(u'\n'))
            continue;
        QByteArray old;
        // An old file that cannot be read is no longer whole: there is nothing to keep.
        if (!m_folder.read(entry.name, copyBytes, &old, nullptr))
            continue;
        QString name;
        for (;;) {
            name = copyName(m_nextTemporary++);
            bool exists = false;
            if (m_folder.createNew(name, copyOf(entry.name, old), errorText, &exists))
                break;
            if (!exists || m_nextTemporary >= 1000000) {
                *failedPath = entry.path;
                return false;
            }
        }
        entry.copy = name;
        toFlush->append(name);
    }
    return true;
}

void PlaylistBatch::removeKeptCopies()
{
    for (Entry &entry : m_entries) {
        if (!entry.copy.isEmpty())
            m_folder.remove(entry.copy);
        entry.copy.clear();
    }
}

bool PlaylistBatch::writtenAgain(const Marked &marked) const
{
    return m_index.contains(marked.key);
}

bool PlaylistBatch::commit(QString *failedPath, QString *errorText)
{
    if (m_dryRun) {
        commitDry();
        return true;
    }
    bool changed = false;
    if (!renameIntoPlace(&changed, failedPath, errorText))
        return false;
    // Only now that the new playlists are in place, so that a run cut short never leaves one missing.
    if (deleteMarked())
        changed = true;
    if (changed && !m_steps->flush(m_folder, {}, errorText, nullptr)) {
        // The copies stay: the next writer here looks whether their files are whole.
        *failedPath = QDir::toNativeSeparators(m_folder.path());
        return false;
    }
    removeKeptCopies();
    return true;
}

void PlaylistBatch::commitDry()
{
    // Here an empty `temporary` means the file already holds these bytes, and the placeholder
    // means it would be written.
    for (Entry &entry : m_entries) {
        (entry.temporary.isEmpty() ? m_unchanged : m_written).append(entry.name);
        if (!entry.temporary.isEmpty() && !entry.existed)
            m_created.append(entry.name);
        entry.temporary.clear();
    }
    for (const Marked &marked : m_marked) {
        if (!writtenAgain(marked))
            m_deleted.append(marked.name);
    }
    m_marked.clear();
}

bool PlaylistBatch::renameIntoPlace(bool *changed, QString *failedPath, QString *errorText)
{
    QStringList temporaries;
    for (const Entry &entry : m_entries) {
        if (!entry.temporary.isEmpty())
            temporaries.append(entry.temporary);
    }
    if (!writeKeptCopies(&temporaries, failedPath, errorText)) {
        removeKeptCopies();
        discardTemporaries();
        return false;
    }
    QString failedFile;
    if (!temporaries.isEmpty() && !m_steps->flush(m_folder, temporaries, errorText, &failedFile)) {
        // The playlist whose file failed; when the whole file system's flush did, no one file is to
        // blame, and the folder is named.
        const auto failed = std::find_if(m_entries.begin(), m_entries.end(),
                                         [&](const Entry &entry) { return entry.temporary == failedFile; });
        *failedPath = !failedFile.isEmpty() && failed != m_entries.end()
                          ? failed->path
                          : QDir::toNativeSeparators(m_folder.path());
        // Nothing was replaced: the copies are not needed.
        removeKeptCopies();
        discardTemporaries();
        return false;
    }
    for (Entry &entry : m_entries) {
        if (entry.temporary.isEmpty()) {
            m_unchanged.append(entry.name);
            continue;
        }
        if (!m_steps->rename(m_folder, entry.temporary, entry.name, errorText)) {
            *failedPath = entry.path;
            discardTemporaries();
            // What was renamed is made durable all the same; the copies go once it is.
            if (!*changed || m_steps->flush(m_folder, {}, nullptr, nullptr))
                removeKeptCopies();
            return false;
        }
        entry.temporary.clear();
        m_written.append(entry.name);
        if (!entry.existed)
            m_created.append(entry.name);
        *changed = true;
    }
    return true;
}

bool PlaylistBatch::deleteMarked()
{
    bool deleted = false;
    int failedGroup = 0;
    for (const Marked &marked : m_marked) {
        // Remembering one failed group is enough, because markForDeletion() puts a group's files
        // next to each other. If a companion cannot be removed its playlist stays, and the next
        // group is tried as usual.
        if (marked.group == failedGroup || writtenAgain(marked))
            continue;
        QString reason;
        if (m_folder.remove(marked.name, &reason)) {
            m_deleted.append(marked.name);
            deleted = true;
        } else {
            failedGroup = marked.group;
            m_undeleted.push_back({m_folder.filePath(marked.name), reason});
        }
    }
    m_marked.clear();
    return deleted;
}

void PlaylistBatch::discardTemporaries()
{
    // In a dry run `temporary` holds only the placeholder, which names no file.
    if (m_dryRun)
        return;
    for (Entry &entry : m_entries) {
        if (!entry.temporary.isEmpty()) {
            m_folder.remove(entry.temporary);
            entry.temporary.clear();
        }
    }
}
