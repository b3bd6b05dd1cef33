// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// A synthetic player library, the same for the same shape: MUSIC/<artist>/<album>/<disc>/tracks.
struct LibraryShape
{
    int topFolders = 500;
    int depth = 3;               // folder levels below MUSIC, the top-level folder included
    int foldersPerLevel = 2;     // sub-folders of each folder below the top level
    int tracks = 50000;          // audio files in all
    double nonAudioShare = 0.05; // extra files such as cover.jpg, as a share of the tracks
    double wideShare = 0.1;      // names beyond Latin-1
    bool tagged = false;         // MP3s carry an ID3v2.3 tag (title, artist, album, track, disc)
    unsigned seed = 1;
};

struct LibraryStats
{
    qint64 tracks = 0;
    qint64 otherFiles = 0;
    qint64 folders = 0;
};

// Makes the library under `root` (root/MUSIC/...); false when a file or folder could not be made.
bool generateLibrary(const QString &root, const LibraryShape &shape, LibraryStats *stats = nullptr);

// Track entries as the run builds them for one playlist: a long shared prefix, numbered discs and tracks.
QStringList syntheticEntries(int count, unsigned seed = 1);
