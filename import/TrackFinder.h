// SPDX-License-Identifier: MIT
#pragma once

#include "TrackEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The files of the player's music folder (and its card's), found by a path from another computer: of
// the files with the path's file name (or that name with another extension), the one that shares the
// most folders with the path, from its end, and then the one whose name matches with its extension.
// Names are compared ignoring case, as the player's FAT does, and in Unicode's composed form (macOS
// writes names decomposed).
class TrackFinder
{
public:
    // Adds every regular file of the drive's music folder; false with the reason when it cannot be
    // entered.
    bool addDrive(const QString &driveRoot, TrackEntry::Drive drive, QString *errorText);
    qsizetype fileCount() const { return qsizetype(m_files.size()); }

    struct Match
    {
        enum class Kind {
            Found,
            FoundAs, // no file of that name; one that differs from it only in its extension
            Missing,
            Ambiguous, // several files are equally good
            Guessed,   // a file of that name (or stem), but in none of the path's folders
        };
        Kind kind = Kind::Missing;
        QString entry;      // the track's entry, as a run makes it, when found or guessed
        QStringList places; // the file found (or all that are equally good), as people read them
    };
    // The file for the path `parts` (its components, the last the file's name). A path that names a
    // file of a drive exactly (below the drive's folder on this computer, or in Rockbox's own form,
    // "/MUSIC/..." for the player and "/<microSD1>/MUSIC/..." for the card, as companions hold it) is
    // that file, when it is there.
    Match find(const QStringList &parts) const;

private:
    struct File
    {
        QString entry;
        QString shownPath;
        QStringList folded; // the names below the music folder, folded for comparing
    };
    struct Drive
    {
        QStringList musicParts; // the music folder's path on this computer, folded, in components
        QStringList rockbox;    // its path as Rockbox names it: "MUSIC", or "<microSD1>", "MUSIC"; folded
        QHash<QString, qsizetype> byPath; // folded names below the music folder, joined by "/": file
    };
    // The file that the path `folded` (its components, folded) names on one of the drives exactly, if
    // any; -1: none.
    qsizetype exactFile(const QStringList &folded) const;
    static QString fold(QStringView name);
    static QString stem(const QString &foldedName);

    std::vector<File> m_files;
    std::vector<Drive> m_drives;
    QHash<QString, std::vector<qsizetype>> m_byStem; // folded name without its extension: files
};
