// SPDX-License-Identifier: MIT
// Listing through Qt, where there are no descriptors to open folders by (written, not built by CI).
#include "FolderListing.h"

#include "HeldBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>

namespace FolderListing {

NativePath fromQString(const QString &path)
{
    // NativePath is QString here, so both conversions hand the text back unchanged, units held for
    // odd bytes included.
    return path;
}
QString toQString(const NativePath &path)
{
    return path;
}

QString heldName(const Entry &entry)
{
    // list() below sets rawName for every entry, so there is no fallback to the name as there is
    // on POSIX.
    return entry.rawName;
}

bool list(const NativePath &folder, Listing *listing, QString *errorText)
{
    listing->entries.clear();
    listing->names.clear();
    QDir dir(folder);
    // The iterator reports no error of its own: without this check a missing folder would pass for
    // an empty one.
    if (!dir.exists()) {
        if (errorText)
            *errorText = qt_error_string(ENOENT);
        return false;
    }
    // Offsets into the joined names, plus one for the end: "a.mp3" and "b" give 0, 5, 6, so the
    // second name is mid(5, 1).
    std::vector<qsizetype> starts;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        starts.push_back(listing->names.size());
        listing->names.append(info.fileName());
        // The values follow the order of Entry's fields. The name stays blank until the loop
        // below, and inode keeps its 0.
        listing->entries.push_back(
            {{}, info.fileName(), info.filePath(), info.isDir(), info.isFile(), info.isSymLink()});
    }
    // The names are taken only now that their string no longer grows.
    starts.push_back(listing->names.size());
    for (size_t i = 0; i < listing->entries.size(); ++i)
        listing->entries[i].name = QStringView(listing->names).mid(starts[i], starts[i + 1] - starts[i]);
    return true;
}

Folder::~Folder() = default;
Folder::Folder(Folder &&other) noexcept = default;
Folder &Folder::operator=(Folder &&other) noexcept = default;

bool Folder::isOpen() const
{
    return !m_path.isEmpty();
}

Folder Folder::open(const NativePath &path, QString *errorText)
{
    Folder folder;
    const QFileInfo info(path);
    if (!info.isDir()) {
        if (errorText)
            *errorText = qt_error_string(info.exists() ? ENOTDIR : ENOENT);
        // m_path is still empty here, which is how isOpen() tells that opening failed.
        return folder;
    }
    // Links are resolved first, so that two routes to one folder yield the same id.
    folder.m_path = info.canonicalFilePath();
    // No inode numbers here: the folder's canonical path stands for it, its volume for the device.
    folder.m_id = {quint64(qHash(QStorageInfo(folder.m_path).rootPath())), quint64(qHash(folder.m_path))};
    return folder;
}

Folder Folder::child(const Entry &entry, QString *errorText, bool) const
{
    // Opened by path, with the id worked out afresh; the flag for listed inodes has no use where
    // they are all 0.
    return open(childPath(m_path, entry.rawName), errorText);
}

bool Folder::listedInodesIdentify(const NativePath &) const
{
    return false;
}

NativePath Folder::resolved(const Entry &entry) const
{
    return QFileInfo(childPath(m_path, entry.rawName)).canonicalFilePath();
}

bool Folder::stamp(const Entry &entry, qint64 *size, qint64 *modified, qint64 *changed) const
{
    // Size and time are written before the type is known, so both pointers must be valid and the
    // values count only when true is returned. Milliseconds become nanoseconds: 1500 gives
    // 1500000000.
    const QFileInfo info(childPath(m_path, entry.rawName));
    *size = info.size();
    *modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
    if (changed)
        *changed = 0;
    return info.isFile();
}

int Folder::openFile(const Entry &entry, qint64 *, qint64 *, qint64 *) const
{
    Q_UNUSED(entry);
    // Tags are read through descriptors only where the system has them.
    return -1;
}

NativePath resolvedPath(const NativePath &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool Folder::list(Listing *listing, QString *errorText) const
{
    return FolderListing::list(m_path, listing, errorText);
}

void allowDeepWalks() {}

NativePath childPath(const NativePath &folder, const NativePath &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

NativePath nativeName(const Entry &entry)
{
    return entry.rawName;
}

} // namespace FolderListing
