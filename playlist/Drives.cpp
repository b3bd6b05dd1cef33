// SPDX-License-Identifier: MIT
#include "Drives.h"

#include "FolderListing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QStorageInfo>
#else
#include <sys/stat.h>
#endif

namespace Drives {

// Lists the parent once and scans its direct entries, without descending. A parent that cannot be
// listed gives the same empty result as one with no match, so a caller that needs the reason has
// to find it out itself, as musicFolder() does.
QString findEntry(const QString &parent, const QString &name, bool foldersOnly)
{
    const FolderListing::NativePath folder = FolderListing::fromQString(parent);
    FolderListing::Listing listing;
    if (!FolderListing::list(folder, &listing, nullptr))
        return {};
    // An exact match wins over one that differs in case, for trees copied onto a case-sensitive disk.
    QString found;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (foldersOnly && !entry.isFolder)
            continue;
        if (entry.name == name)
            return FolderListing::toQString(
                FolderListing::childPath(folder, FolderListing::nativeName(entry)));
        // Only the first match that differs in case is kept, and the scan goes on because an exact
        // one may still follow: for "music", a listing of "MUSIC", "Music" gives "MUSIC", but a
        // later "music" replaces it.
        if (found.isEmpty() && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            found =
                FolderListing::toQString(FolderListing::childPath(folder, FolderListing::nativeName(entry)));
    }
    return found;
}

QString musicFolder(const QString &driveRoot, QString *errorText)
{
    const QString folder = findEntry(driveRoot, QStringLiteral("music"), true);
    if (folder.isEmpty() && errorText) {
        // The search for folders has already failed, so a hit with files allowed means that the
        // name is taken by something that is not a folder.
        const bool isFile = !findEntry(driveRoot, QStringLiteral("music"), false).isEmpty();
        const bool driveThere = QFileInfo(driveRoot).isDir();
        *errorText = qt_error_string(!driveThere ? ENOENT : isFile ? ENOTDIR : ENOENT);
    }
    return folder;
}

QString playlistsFolder(const QString &driveRoot)
{
    const QString existing = findEntry(driveRoot, QStringLiteral("playlists"), true);
    if (!existing.isEmpty())
        return existing;
    // Nothing is created here. The separator is added only when missing, so "E:/" gives
    // "E:/playlists" and "/mnt/p" gives "/mnt/p/playlists".
    QString root = driveRoot;
    if (!root.endsWith(u'/'))
        root.append(u'/');
    return root + QStringLiteral("playlists");
}

// Returns an empty string when there is no objection, which includes a folder that does not exist
// yet and a link that stays on the drive's own volume.
QString playlistsFolderProblem(const QString &driveRoot, const QString &folder)
{
#ifdef Q_OS_WIN
    const QStorageInfo drive(driveRoot);
    const QStorageInfo playlists(folder);
    if (!QFileInfo(folder).isSymLink() || !playlists.isValid() || drive.rootPath() == playlists.rootPath())
        return {};
#else
    struct stat drive;
    struct stat playlists;
    // The order matters: lstat() looks at the link itself, then stat() overwrites the same struct
    // with the link's target, whose device is the one compared with the drive's.
    if (::lstat(QFile::encodeName(folder).constData(), &playlists) != 0 || !S_ISLNK(playlists.st_mode) ||
        ::stat(QFile::encodeName(folder).constData(), &playlists) != 0 ||
        ::stat(QFile::encodeName(driveRoot).constData(), &drive) != 0 || drive.st_dev == playlists.st_dev)
        return {};
#endif
    return QCoreApplication::translate("Drives", "The playlists folder %1 is a link to another volume, not a "
                                                 "folder of the player")
        .arg(QDir::toNativeSeparators(folder));
}

bool isPlaylistName(QStringView fileName)
{
    return fileName.endsWith(u".pla", Qt::CaseInsensitive);
}

QStringList playlistFiles(const QString &driveRoot)
{
    QStringList paths;
    const QString playlists = playlistsFolder(driveRoot);
    // A playlists folder on another volume yields an empty list, just as an unreadable one does;
    // the reason is not passed on.
    if (!playlistsFolderProblem(driveRoot, playlists).isEmpty())
        return paths;
    const FolderListing::NativePath folder = FolderListing::fromQString(playlists);
    FolderListing::Listing listing;
    if (!FolderListing::list(folder, &listing, nullptr))
        return paths;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!entry.isFolder && isPlaylistName(entry.name))
            paths.append(QDir::toNativeSeparators(FolderListing::toQString(
                FolderListing::childPath(folder, FolderListing::nativeName(entry)))));
    }
    return paths;
}

} // namespace Drives
