// SPDX-License-Identifier: MIT
#include "Drives.h"

#include "FolderListing.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace Drives {

QStringList driveList()
{
    QStringList drives;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes) {
        if (!volume.isValid() || !volume.isReady() || volume.bytesTotal() <= 0)
            continue;
        QString text = QDir::toNativeSeparators(volume.rootPath());
#ifdef Q_OS_WIN
        if (text.size() == 3 && text.endsWith(u'\\'))
            text.chop(1);
#endif
        if (!drives.contains(text))
            drives.append(text);
    }
    drives.sort();
    return drives;
}

QString driveRoot(const QString &driveText)
{
    QString root = QDir::fromNativeSeparators(driveText);
    if (root.size() == 2 && root.at(1) == u':')
        root.append(u'/');
    return root;
}

QString mainDrive(const QString &currentDir)
{
    const QString start = QFileInfo(currentDir).absoluteFilePath();
    QString volumeRoot = QStorageInfo(start).rootPath();
#ifdef Q_OS_WIN
    return volumeRoot.isEmpty() ? start.left(3) : volumeRoot;
#else
    if (volumeRoot.isEmpty())
        volumeRoot = QStringLiteral("/");
    QDir dir(start);
    while (true) {
        const QString here = dir.absolutePath();
        if (!findEntry(here, QStringLiteral("music"), true).isEmpty())
            return here;
        if (QDir::cleanPath(here) == QDir::cleanPath(volumeRoot) || !dir.cdUp())
            return volumeRoot;
    }
#endif
}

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
    QString root = driveRoot;
    if (!root.endsWith(u'/'))
        root.append(u'/');
    return root + QStringLiteral("playlists");
}

bool isPlaylistName(QStringView fileName)
{
    return fileName.endsWith(u".pla", Qt::CaseInsensitive);
}

QStringList playlistFiles(const QString &driveRoot)
{
    QStringList paths;
    const FolderListing::NativePath folder = FolderListing::fromQString(playlistsFolder(driveRoot));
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
