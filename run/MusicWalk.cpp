// SPDX-License-Identifier: MIT
#include "MusicWalk.h"

#include "PlayerFolders.h"
#include "TagReader.h"
#include "TrackOrder.h"
#include "WalkRule.h"

#include <QFileInfo>

#include <algorithm>

// Finds a drive's music folder, then walks or lists what lies below it. open() comes first: it
// sets the music folder, its device and the drive's resolved root, which the later steps use to
// stay on the drive. tracks() collects entries through walk(), whose recursion is walkFolder(),
// and sorts them at the end, while list() reads a single folder.
bool MusicWalk::open(const QString &driveRoot, TrackEntry::Drive drive, QString *errorText)
{
    m_drive = drive;
    m_visited.clear();
    m_music = PlayerFolders::musicFolder(driveRoot, errorText);
    if (m_music.isEmpty())
        return false;
    const FolderListing::Folder music = FolderListing::Folder::open(FolderListing::fromQString(m_music), errorText);
    if (!music.isOpen()) {
        // A music folder that can't be opened counts as none, so its path is not kept.
        m_music.clear();
        return false;
    }
    m_device = music.id().device;
    // The music folder's parent, resolved because openBelow() compares it with a resolved path.
    m_root = FolderListing::resolvedPath(FolderListing::fromQString(QFileInfo(m_music).path()));
    return true;
}

FolderListing::Folder MusicWalk::openBelow(const Below &below, QString *errorText) const
{
    QString path = m_music;
    for (const QString &name : below)
        path += u'/' + name;
    const FolderListing::NativePath native = FolderListing::fromQString(path);
    FolderListing::Folder folder = FolderListing::Folder::open(native, errorText);
    // The same rule as for the walk: nothing off the drive, by link or by mount.
    if (folder.isOpen() && (folder.id().device != m_device ||
                            !FolderListing::liesWithin(FolderListing::resolvedPath(native), m_root)))
        return {};
    return folder;
}

bool MusicWalk::admits(const FolderListing::Folder &folder, const FolderListing::Entry &entry) const
{
    const WalkRule::Kind kind = WalkRule::kindOf(folder, entry, m_root);
    return kind == WalkRule::Kind::Candidate || kind == WalkRule::Kind::Folder;
}

// Names "Top" and "Sub" give ".\Top\Sub"; an empty `below` gives ".", the music folder itself.
QString MusicWalk::scanPath(const Below &below)
{
    QString path = QStringLiteral(".");
    for (const QString &name : below)
        path += u'\\' + FolderListing::shown(name);
    return path;
}

QString MusicWalk::entry(QStringView scanPath, QStringView name) const
{
    return TrackEntry::folderStart(m_drive, scanPath).append(name);
}

void MusicWalk::walk(const Below &below, const std::function<void(const File &)> &take, bool recursive)
{
    // Forgotten at each start, or a second walk would skip the folders the first one entered.
    m_visited.clear();
    FolderListing::allowDeepWalks();
    const FolderListing::Folder folder = openBelow(below, nullptr);
    if (!folder.isOpen())
        return;
    // The start counts as visited, so a folder below that leads back to it is not entered again.
    m_visited.insert(folder.id());
    QString path = scanPath(below);
    Below names = below;
    walkFolder(folder, path, names, take, recursive);
}

QStringList MusicWalk::tracks(const Below &below, const ExtensionFilter &extensions, bool tagOrder,
                              bool recursive)
{
    QStringList entries;
    std::vector<TrackNumbers> numbers;
    walk(
        below,
        [&](const File &file) {
            if (!extensions.matches(file.entry.name))
                return;
            entries.append(entry(file.scanPath, file.entry.name));
            if (!tagOrder)
                return;
            // A file without a known format, or one that can't be opened, keeps disc 1 and track
            // 0. It is still added, because SortTracksByTags needs numbers[i] to belong to
            // entries[i].
            TrackNumbers read;
            const TagReader::Format format = TagReader::formatOf(file.entry.name);
            qint64 size = 0;
            qint64 modified = 0;
            if (format != TagReader::Format::None) {
                if (const int fd = file.folder.openFile(file.entry, &size, &modified); fd >= 0)
                    read = TagReader::readAndClose(fd, size, format);
            }
            numbers.push_back(read);
        },
        recursive);
    if (tagOrder)
        SortTracksByTags(entries, numbers);
    else
        SortTracks(entries);
    return entries;
}

void MusicWalk::walkFolder(const FolderListing::Folder &folder, QString &scanPath, Below &below,
                           const std::function<void(const File &)> &take, bool recursive)
{
    FolderListing::Listing listing;
    // A folder that can't be listed is passed over, and the walk goes on with its siblings.
    if (!folder.list(&listing, nullptr))
        return;
    // Two passes over one listing: the folder's own files are handed out before anything from its
    // sub-folders.
    for (const FolderListing::Entry &entry : listing.entries) {
        if (entry.isFile && admits(folder, entry))
            take(File{entry, folder, scanPath, below});
    }
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!recursive)
            break;
        if (entry.isFile || !admits(folder, entry))
            continue;
        FolderListing::Folder child = folder.child(entry, nullptr);
        // The visited set spans the whole walk, so a loop ends and a folder reachable by two paths
        // is taken once, under the path met first.
        if (!child.isOpen() || child.id().device != m_device || m_visited.contains(child.id()))
            continue;
        m_visited.insert(child.id());
        // One string and one name list serve the whole recursion, so each level restores them:
        // ".\Top" grows to ".\Top\Sub" and is cut back to 5 units.
        const qsizetype end = scanPath.size();
        scanPath.append(u'\\').append(entry.name);
        below.append(FolderListing::heldName(entry));
        walkFolder(child, scanPath, below, take, true);
        below.removeLast();
        scanPath.truncate(end);
    }
}

bool MusicWalk::list(const Below &below, QStringList *folders, QStringList *files, QString *errorText)
{
    // Cleared before anything can fail, so a false return leaves no names from an earlier call.
    folders->clear();
    files->clear();
    const FolderListing::Folder folder = openBelow(below, errorText);
    FolderListing::Listing listing;
    if (!folder.isOpen() || !folder.list(&listing, errorText))
        return false;
    for (const FolderListing::Entry &entry : listing.entries) {
        if (admits(folder, entry))
            (entry.isFile ? files : folders)->append(FolderListing::heldName(entry));
    }
    return true;
}
