// SPDX-License-Identifier: MIT
#include "PlayerFolders.h"

#include "FolderListing.h"
#include "PathWithin.h"
#include "SameVolume.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>


namespace PlayerFolders {

// Finds the player's folders by listing one directory and matching names without regard to case,
// since a case-sensitive disk would not do so itself. The music and playlists lookups both rest on
// this search and differ in what follows: musicFolder() refuses a link that leads off the drive,
// while playlistsFolder() returns its path unchecked, so a caller has to pass that path to
// playlistsFolderProblem() before using it, as playlistFiles() does. An empty result means either
// no match or an unreadable parent; only the error text tells them apart.
QString findEntry(const QString &parent, const QString &name, bool foldersOnly, QString *errorText,
                  QString *leftOut)
{
    const FolderListing::NativePath folder = FolderListing::fromQString(parent);
    FolderListing::Listing listing;
    if (!FolderListing::list(folder, &listing, errorText))
        return {};
    // An exact match wins over one that differs in case, for trees copied onto a case-sensitive disk.
    QString exact;
    // Holds the first match in another spelling. With "Music" and "music" both on disk and "music"
    // asked for, `exact` gets "music" and `found` gets "Music", whichever is listed first.
    QString found;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (foldersOnly && !entry.isFolder)
            continue;
        if (entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Joined in native form and converted afterwards, so that a name that is not UTF-8 still
        // gives a path leading back to the same entry.
        const QString path =
            FolderListing::toQString(FolderListing::childPath(folder, FolderListing::nativeName(entry)));
        if (entry.name == name && exact.isEmpty())
            exact = path;
        else if (found.isEmpty())
            found = path;
    }
    if (exact.isEmpty())
        return found;
    // Set only when an exact match won, and then to an empty string if there was no other
    // spelling; on the earlier returns the caller's value stays untouched.
    if (leftOut)
        *leftOut = found;
    return exact;
}

bool leadsOutside(const QString &driveRoot, const QString &path)
{
    // Only the last part of the path is examined: a plain folder, or a path with nothing there,
    // ends here.
    if (!QFileInfo(path).isSymLink())
        return false;
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(driveRoot).canonicalFilePath();
    // A canonical path is empty when its target does not exist; with nothing to compare, the
    // answer is no.
    if (target.isEmpty() || root.isEmpty())
        return false;
    if (!pathWithin(target, root))
        return true;
    // A target beneath the root can still be on another volume mounted there, so its place in the
    // tree does not settle it.
    return onDifferentVolumes(root, target);
}

QString musicFolder(const QString &driveRoot, QString *errorText, QString *leftOut)
{
    QString reason;
    const QString folder = findEntry(driveRoot, QStringLiteral("music"), true, &reason, leftOut);
    if (!folder.isEmpty() && leadsOutside(driveRoot, folder)) {
        // Walking it would read another volume, or the whole computer for a link to /.
        if (errorText)
            *errorText =
                QCoreApplication::translate("PlayerFolders", "The music folder %1 is a link to a folder that "
                                                             "is not on the player")
                    .arg(QDir::toNativeSeparators(folder));
        return {};
    }
    // The second search also accepts files: a plain file called "music" gives ENOTDIR, nothing of
    // that name gives ENOENT.
    if (folder.isEmpty() && errorText) {
        // The drive's root could not be read: its own reason says why.
        if (!reason.isEmpty())
            *errorText = reason;
        else
            *errorText = qt_error_string(
                findEntry(driveRoot, QStringLiteral("music"), false).isEmpty() ? ENOENT : ENOTDIR);
    }
    return folder;
}

QString playlistsFolder(const QString &driveRoot, QString *leftOut, QString *errorText)
{
    const QString existing = findEntry(driveRoot, QStringLiteral("playlists"), true, errorText, leftOut);
    if (!existing.isEmpty())
        return existing;
    QString root = driveRoot;
    if (!root.endsWith(u'/'))
        root.append(u'/');
    return root + QStringLiteral("playlists");
}

QString playerOfPlaylist(const QString &playlistPath)
{
    // Works on the path's text without resolving links: "/mnt/p/Playlists/a.pla" gives
    // "/mnt/p/Playlists", then "/mnt/p".
    return QFileInfo(QFileInfo(playlistPath).absolutePath()).absolutePath();
}

QString playlistsFolderProblem(const QString &driveRoot, const QString &folder)
{
    if (!leadsOutside(driveRoot, folder))
        return {};
    return QCoreApplication::translate("PlayerFolders",
                                       "The playlists folder %1 is a link to a folder that is not on "
                                       "the player")
        .arg(QDir::toNativeSeparators(folder));
}

bool isPlaylistName(QStringView fileName)
{
    return fileName.endsWith(u".pla", Qt::CaseInsensitive);
}

QString playlistNameProblem(const QString &name)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("PlayerFolders", text); };
    if (name.trimmed().isEmpty())
        return tr("A playlist needs a name.");
    for (QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return tr("A name on the player may not hold any of \\ / : * ? \" < > | nor a control character.");
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return tr("A name on the player may not end with a dot or a blank.");
    // The DOS device names stay reserved on FAT whatever follows the first dot.
    const QString base = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    // "lpt3.mix" is refused through its base "LPT3", while "COM0" and "COM10" pass. The size test
    // comes first, so base[3] is never read out of range.
    const bool numbered = base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) &&
                          base[3] >= u'1' && base[3] <= u'9';
    if (devices.contains(base) || numbered)
        return tr("%1 is the name of a device on the player's file system.").arg(base);
    // FAT's long names hold at most 255 UTF-16 units, and the playlist's Rockbox companion (".m3u8") is
    // one longer than the playlist (".pla").
    if (name.size() + 5 > 255)
        return tr("The name is too long for the player: at most 250 characters.");
    // A name of 250 units gets here, as 250 + 5 is exactly 255. A character outside the BMP counts
    // as two units.
    return {};
}

QStringList playlistFiles(const QString &driveRoot)
{
    QStringList paths;
    const QString playlists = playlistsFolder(driveRoot);
    if (!playlistsFolderProblem(driveRoot, playlists).isEmpty())
        return paths;
    const FolderListing::NativePath folder = FolderListing::fromQString(playlists);
    FolderListing::Listing listing;
    // A playlists folder that does not exist yet fails here and gives an empty list, just like an
    // unreadable one.
    if (!FolderListing::list(folder, &listing, nullptr))
        return paths;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!entry.isFolder && isPlaylistName(entry.name))
            paths.append(QDir::toNativeSeparators(FolderListing::toQString(
                FolderListing::childPath(folder, FolderListing::nativeName(entry)))));
    }
    return paths;
}

} // namespace PlayerFolders
