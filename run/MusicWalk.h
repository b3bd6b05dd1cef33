// SPDX-License-Identifier: MIT
#pragma once

#include "ExtensionFilter.h"
#include "FolderListing.h"
#include "TrackEntry.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The files below a drive's music folder, found as a run finds its tracks: each folder once, only on
// the music folder's volume, links only where they stay on the drive, names with control characters
// and macOS "._" companions left out. For what picks single tracks (import, the editor's Add Tracks).
class MusicWalk
{
public:
    // The music folder of the drive at `driveRoot`; false with the reason when it cannot be entered.
    bool open(const QString &driveRoot, TrackEntry::Drive drive, QString *errorText);
    TrackEntry::Drive drive() const { return m_drive; }
    // Its path, as the program holds paths.
    const QString &musicFolder() const { return m_music; }

    // A folder below the music folder: the names held (FolderListing::heldName) from it down.
    using Below = QStringList;

    struct File
    {
        const FolderListing::Entry &entry;
        const FolderListing::Folder &folder; // the one it was listed in
        QStringView scanPath;                // ".\Top\Sub" of that folder, as a run's entries hold it
        const Below &below;                  // and its names held
    };
    // Each regular file in (and, with `recursive`, below) the folder `below`, in the file system's
    // order, a folder's own files before its sub-folders.
    void walk(const Below &below, const std::function<void(const File &)> &take, bool recursive = true);

    // The entries a run takes (by `extensions`) in the folder `below`, and below it with `recursive`,
    // in the order a run gives them: by name, or with `tagOrder` by their tags.
    QStringList tracks(const Below &below, const ExtensionFilter &extensions, bool tagOrder,
                       bool recursive = true);

    // One folder's sub-folders and regular files, names held, in the file system's order.
    bool list(const Below &below, QStringList *folders, QStringList *files, QString *errorText);

    // The run's entry for a file in the folder at `scanPath`: "HARP, MUSIC\.\Top\a.mp3" (written
    // "HARP, MUSIC\Top\a.mp3").
    QString entry(QStringView scanPath, QStringView name) const;
    // The scan path of the folder `below`, as the player shows its names.
    static QString scanPath(const Below &below);

private:
    FolderListing::Folder openBelow(const Below &below, QString *errorText) const;
    // Whether the listed entry is one a run would look at, and (a folder) one to enter.
    bool admits(const FolderListing::Folder &folder, const FolderListing::Entry &entry) const;
    void walkFolder(const FolderListing::Folder &folder, QString &scanPath, Below &below,
                    const std::function<void(const File &)> &take, bool recursive);

    TrackEntry::Drive m_drive = TrackEntry::Drive::Player;
    QString m_music;
    quint64 m_device = 0;
    FolderListing::NativePath m_root; // the drive's folder, links resolved
    QSet<FolderListing::FolderId> m_visited;
};
