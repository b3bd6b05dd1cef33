// SPDX-License-Identifier: MIT
#pragma once

#include "FolderListing.h"

#include <algorithm>

// Which entries below a drive's music folder a walk looks at: the one rule of the run, the import's
// track finder and the Add Tracks tree, so that all three see the same tracks.
namespace WalkRule {

enum class Kind {
    Candidate, // a regular file (or a link to one on the drive): a track if its extension is taken
    Folder,    // a folder (or a link to one on the drive) to go into
    OffDrive,  // a link to a file or folder that is not on the drive: never followed
    NoFile,    // a link that leads to no file or folder (a device, a FIFO, nothing at all)
    Skipped,   // nothing a player plays or holds tracks in
};

// `root`: the drive's folder, links resolved.
inline Kind kindOf(const FolderListing::Folder &folder, const FolderListing::Entry &entry,
                   const FolderListing::NativePath &root)
{
    // The player's FAT allows no control characters in names, and the playlist format cannot hold CR,
    // LF or SUB (which ends the text) inside a line: such a name is nothing the player could play.
    const QStringView name = entry.name;
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; }))
        return Kind::Skipped;
    // FIFOs, sockets, devices and dangling links are never tracks, whatever their names.
    if (!entry.isFile && !entry.isFolder)
        return entry.isLink ? Kind::NoFile : Kind::Skipped;
    // A link may lead anywhere on this computer: only what lies on the drive is the player's.
    if (entry.isLink && !FolderListing::liesWithin(folder.resolved(entry), root))
        return Kind::OffDrive;
    if (entry.isFolder)
        return Kind::Folder;
    // "._" files are macOS metadata companions of the real ones (a folder of that name is a folder).
    return name.size() >= 2 && name[0] == u'.' && name[1] == u'_' ? Kind::Skipped : Kind::Candidate;
}

} // namespace WalkRule
