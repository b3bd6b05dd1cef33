// SPDX-License-Identifier: MIT
#pragma once

#include "FolderListing.h"
#include "TagCache.h"
#include "TrackNumbers.h"

#include <QByteArray>
#include <QString>

// The numbers of a run's tracks, from one drive's cache of tags where the track is unchanged, else
// read from the track's tags (and recorded for the next run).
class TrackTags
{
public:
    // The cache of the drive whose folder is `root`; `writes`: whether the run may write it.
    void load(const QString &root, bool writes);
    // Writes the cache back; false with the reason.
    bool save(QString *errorText);
    // Leaves the cache as it was (a stopped run).
    void discard() { m_cache.discard(); }
    // The tracks that follow are in the folder at `scanPath` (".\Top\Sub").
    void enterFolder(const QString &scanPath);
    // The numbers of the regular file `entry`, listed in `folder`.
    TrackNumbers numbers(const FolderListing::Folder &folder, const FolderListing::Entry &entry);

private:
    TagCache m_cache;
    QByteArray m_keyStart; // the cache's key of the folder whose tracks are taken
    QByteArray m_key;      // and of the track, in one buffer kept from track to track
};
