// SPDX-License-Identifier: MIT
#include "PlaylistBatch.h"

#include "FolderListing.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Replaces a set of playlists in one folder by way of temporary files, and deletes marked old ones
// last. add() writes a playlist's bytes to a numbered temporary at once, unless the file on disk
// already holds them. commit() flushes the temporaries, renames each over its target, deletes the
// marked files that were not written again, and flushes once more. Steps carries out the flush and
// the rename, and the caller may pass its own. Temporaries not yet renamed are removed on failure
// or by the destructor.
const QString temporaryStart = QStringLiteral(".tw");
const QString temporaryEnd = QStringLiteral(".tmp");
constexpr int temporaryDigits = 6;

QString temporaryName(int number)
{
    // 42 gives ".tw000042.tmp"; isTemporaryName() accepts exactly this form.
    return temporaryStart + QStringLiteral("%1").arg(number, temporaryDigits, 10, QChar(u'0')) + temporaryEnd;
}

#ifndef Q_OS_WIN
bool syncFolder(const QString &folder, QString *errorText)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errorText)
            *errorText = qt_error_string(errno);
        return false;
    }
#ifdef Q_OS_LINUX
    // One flush of the whole file system instead of one per file: each costs milliseconds on USB flash.
    const int result = ::syncfs(fd);
#else
    const int result = ::fsync(fd);
#endif
    // Saved at once, because close() may change errno.
    const int error = errno;
    ::close(fd);
    if (result != 0 && errorText)
        *errorText = qt_error_string(error);
    return result == 0;
}
#endif

#ifndef Q_OS_LINUX
bool syncFile(const QString &path, QString *errorText)
{
    QFile file(path);
    // ReadWrite leaves the content as it is, where WriteOnly alone would empty the file. Read-only
    // would not do either: _commit() needs a descriptor that can write.
    if (!file.open(QIODevice::ReadWrite)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
#ifdef Q_OS_WIN
    const bool done = ::_commit(file.handle()) == 0;
#else
    const bool done = ::fsync(file.handle()) == 0;
#endif
    if (!done && errorText)
        *errorText = qt_error_string(errno);
    return done;
}
#endif

} // namespace

// commit() passes the temporaries before the renames and an empty list after them. On Linux both
// calls flush the whole file system. Elsewhere the second one reaches only the folder, and on
// Windows it does nothing, as the rename there writes through.
bool PlaylistBatch::Steps::flush(const QString &folder, const QStringList &files, QString *errorText)
{
#ifdef Q_OS_LINUX
    Q_UNUSED(files);
    return syncFolder(folder, errorText);
#else
    for (const QString &file : files) {
        if (!syncFile(file, errorText))
            return false;
    }
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true;
#else
    return syncFolder(folder, errorText);
#endif
#endif
}

bool PlaylistBatch::Steps::rename(const QString &from, const QString &to, QString *errorText)
{
#ifdef Q_OS_WIN
    // The flags make this replace an existing target, as rename() does on POSIX, and return only
    // when the move has reached the disk.
    if (::MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                      reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (errorText)
        *errorText = qt_error_string(int(::GetLastError()));
    return false;
#else
    // Without the leading "::" the name would find this method instead of the C library's
    // function.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (errorText)
        *errorText = qt_error_string(errno);
    return false;
#endif
}

// The caller's steps are held by pointer and must still exist when commit() runs.
PlaylistBatch::PlaylistBatch(QString folder, Steps *steps)
    : m_folder(std::move(folder)), m_steps(steps ? steps : &m_defaultSteps)
{
}

PlaylistBatch::~PlaylistBatch()
{
    discardTemporaries();
}

bool PlaylistBatch::isTemporaryName(QStringView name)
{
    // The length, 3 + 6 + 4 = 13, is checked along with both ends, so exactly six characters
    // remain between them to be tested as digits.
    if (name.size() != temporaryStart.size() + temporaryDigits + temporaryEnd.size() ||
        !name.startsWith(temporaryStart) || !name.endsWith(temporaryEnd))
        return false;
    const QStringView digits = name.mid(temporaryStart.size(), temporaryDigits);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Belongs before the first add(): by name alone, this batch's own temporaries cannot be told from
// those left by an earlier run.
void PlaylistBatch::removeLeftovers()
{
    const FolderListing::NativePath folder = FolderListing::fromQString(m_folder);
    FolderListing::Listing listing;
    if (!FolderListing::list(folder, &listing, nullptr))
        return;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!entry.isFolder && isTemporaryName(entry.name))
            QFile::remove(
                FolderListing::toQString(FolderListing::childPath(folder, FolderListing::nativeName(entry))));
    }
}

void PlaylistBatch::markForDeletion(const QStringList &paths)
{
    for (const QString &path : paths) {
        // The file's identity is noted now, so that isPresent() can recognise it under another
        // spelling.
        PlaylistWriter old(path);
        old.inspect();
        m_marked.push_back({path, old.target().device, old.target().inode});
    }
}

// Tells whether the path will hold a playlist after commit(): one added here counts at once, and a
// marked file counts as gone already. The writer's target is used as it stands and is not
// inspected again.
bool PlaylistBatch::isPresent(const PlaylistWriter &writer) const
{
    if (m_index.contains(writer.path()))
        return true;
    const PlaylistWriter::Target &target = writer.target();
    if (!target.isFile)
        return false;
    // On FAT the path may name a marked file under another case; its identity tells.
    const bool marked = std::any_of(m_marked.begin(), m_marked.end(), [&](const Marked &m) {
        // Inode 0 is taken as no identity, as two such files would otherwise look the same. Inodes
        // are compared together with the device, since they are unique only within one.
        return m.path == writer.path() ||
               (m.inode != 0 && m.inode == target.inode && m.device == target.device);
    });
    return !marked;
}

bool PlaylistBatch::sameAsFile(const PlaylistWriter &writer) const
{
    const PlaylistWriter::Target &target = writer.target();
    if (!target.isFile || target.size != writer.bytes().size())
        return false;
    QFile file(writer.path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asks for one byte more than expected, so that a file that has grown since its inspection
    // gives a longer result and differs.
    return file.read(target.size + 1) == writer.bytes();
}

bool PlaylistBatch::writeTemporary(const QByteArray &bytes, QString *temporary, QString *errorText)
{
    for (;;) {
        // The number is used up whether or not the file can be created, so the next try has a new
        // name.
        const QString path = m_folder + u'/' + temporaryName(m_nextTemporary++);
        QFile file(path);
        // NewOnly: a name taken by something else is skipped, never over-written.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            // Only a taken name leads to another try; any other failure ends here. With 999999
            // taken, the counter stands at 1000000 and the error is returned.
            if (QFile::exists(path) && m_nextTemporary < 1000000)
                continue;
            if (errorText)
                *errorText = file.errorString();
            return false;
        }
        bool written = writeFully(file, bytes, errorText);
        file.close();
        // An error may show only on closing. After a failed write, the text from writeFully() is
        // kept.
        if (written && file.error() != QFileDevice::NoError) {
            written = false;
            if (errorText)
                *errorText = file.errorString();
        }
        if (!written) {
            // No entry knows this path yet, so discardTemporaries() would not find it.
            QFile::remove(path);
            return false;
        }
        *temporary = path;
        return true;
    }
}

bool PlaylistBatch::add(const PlaylistWriter &writer, QString *errorText)
{
    QString temporary;
    // An unchanged file still gets an entry, with an empty temporary: commit() has nothing to
    // rename, but the path counts as written and a mark does not delete it. On failure, an earlier
    // entry for the path stays as it was.
    if (!sameAsFile(writer) && !writeTemporary(writer.bytes(), &temporary, errorText))
        return false;
    const auto found = m_index.constFind(writer.path());
    if (found == m_index.cend()) {
        // The index holds positions in m_entries, so entries must not be removed or moved.
        m_index.insert(writer.path(), m_entries.size());
        m_entries.push_back({writer.path(), temporary});
        return true;
    }
    Entry &entry = m_entries[*found];
    // A second add() for the same path wins. The earlier temporary goes now, because the entry can
    // name only one.
    if (!entry.temporary.isEmpty())
        QFile::remove(entry.temporary);
    entry.temporary = temporary;
    return true;
}

bool PlaylistBatch::writtenAgain(const Marked &marked) const
{
    if (m_index.contains(marked.path))
        return true;
    // On FAT a playlist written under another case is the same file as the marked one.
    for (const Entry &entry : m_entries) {
        // Only a first sieve: where case matters, "Rock.m3u" and "rock.m3u" are two files, so
        // their identities decide.
        if (entry.path.compare(marked.path, Qt::CaseInsensitive) != 0)
            continue;
        // Inspected afresh, as the rename has put another file, with another inode, in the place
        // of the one that was marked.
        PlaylistWriter now(marked.path);
        now.inspect();
        PlaylistWriter written(entry.path);
        written.inspect();
        if (now.target().isFile && now.target().inode == written.target().inode &&
            now.target().device == written.target().device)
            return true;
    }
    return false;
}

bool PlaylistBatch::commit(QString *failedPath, QString *errorText)
{
    QStringList temporaries;
    for (const Entry &entry : m_entries) {
        if (!entry.temporary.isEmpty())
            temporaries.append(entry.temporary);
    }

    // The contents must be on the disk before any rename, or a power cut could leave a playlist's
    // name on an empty or partial file.
    if (!temporaries.isEmpty() && !m_steps->flush(m_folder, temporaries, errorText)) {
        // The flush does not say which file failed, so the first one pending stands for them all.
        const auto first = std::find_if(m_entries.begin(), m_entries.end(),
                                        [](const Entry &entry) { return !entry.temporary.isEmpty(); });
        *failedPath = first->path;
        discardTemporaries();
        return false;
    }

    bool changed = false;
    for (Entry &entry : m_entries) {
        if (entry.temporary.isEmpty())
            continue;
        // On failure, playlists renamed so far stay in place, the rest keep their old content, and
        // no marked file is deleted.
        if (!m_steps->rename(entry.temporary, entry.path, errorText)) {
            *failedPath = entry.path;
            discardTemporaries();
            // What was renamed is made durable all the same.
            if (changed)
                m_steps->flush(m_folder, {}, nullptr);
            return false;
        }
        // The temporary's name no longer exists; cleared, it is neither removed nor renamed again
        // later.
        entry.temporary.clear();
        changed = true;
    }

    // Only now that the new playlists are in place, so that a run cut short never leaves one missing.
    for (const Marked &marked : m_marked) {
        // A marked file that cannot be removed, for instance because it is gone already, is no
        // error; it just does not count as a change.
        if (!writtenAgain(marked) && QFile::remove(marked.path))
            changed = true;
    }
    m_marked.clear();

    // Makes the renames and deletions last; skipped when nothing changed. With deletions alone
    // there may be no entry to name, so the folder is reported.
    if (changed && !m_steps->flush(m_folder, {}, errorText)) {
        *failedPath = m_entries.empty() ? m_folder : m_entries.front().path;
        return false;
    }
    return true;
}

void PlaylistBatch::discardTemporaries()
{
    for (Entry &entry : m_entries) {
        if (!entry.temporary.isEmpty()) {
            QFile::remove(entry.temporary);
            // Cleared, so that a second call, such as the destructor's after a failed commit(),
            // finds nothing to do. The entries themselves stay, which keeps the positions in
            // m_index right.
            entry.temporary.clear();
        }
    }
}
