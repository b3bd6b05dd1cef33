// SPDX-License-Identifier: MIT
#pragma once

#include "TrackEntry.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The files of the player's music folder (and its card's), found by a path from another computer: the
// file whose path below the music folder is the longest ending of that path, names compared ignoring
// case, as the player's FAT does, and in Unicode's composed form (macOS writes names decomposed).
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
            FoundAs,   // no file of that name; one that differs from it only in its extension
            Missing,
            Ambiguous, // several files share the longest ending
        };
        Kind kind = Kind::Missing;
        QString entry;      // the track's entry, as a run makes it, when found
        QStringList places; // the file found (or the first two that share the ending), as people read them
    };
    // The file for the path `parts` (its components, the last the file's name).
    Match find(const QStringList &parts) const;

private:
    struct File
    {
        QString entry;
        QString shownPath;
        QStringList folded; // the names below the music folder, folded for comparing
    };
    static QString fold(QStringView name);
    static QString stem(const QString &foldedName);
    Match choose(const std::vector<qsizetype> &candidates, const QStringList &parts, bool byStem) const;

    std::vector<File> m_files;
    QHash<QString, std::vector<qsizetype>> m_byName; // folded name: files
    QHash<QString, std::vector<qsizetype>> m_byStem; // folded name without its extension: files
};
