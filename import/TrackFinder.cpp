// SPDX-License-Identifier: MIT
#include "TrackFinder.h"

#include "MusicWalk.h"

#include <QDir>
#include <QFileInfo>

// Indexes the files of each added drive's music folder and resolves paths from other computers
// against that index. addDrive() appends each file to m_files, and both the drive's byPath table
// and the shared m_byStem refer to it by position, so removing or reordering entries would break
// both. find() tries exactFile() first and ranks the files of the same stem when that fails.
// Indexed names and searched paths both pass through fold(), without which their keys would not
// meet.
QString TrackFinder::fold(QStringView name)
{
    return name.toString().normalized(QString::NormalizationForm_C).toCaseFolded();
}

// A dot in first place starts no extension: "a.b.mp3" gives "a.b", but ".mp3" stays whole instead
// of becoming an empty stem.
QString TrackFinder::stem(const QString &foldedName)
{
    const qsizetype dot = foldedName.lastIndexOf(u'.');
    return dot > 0 ? foldedName.left(dot) : foldedName;
}

bool TrackFinder::addDrive(const QString &driveRoot, TrackEntry::Drive drive, QString *errorText)
{
    MusicWalk walk;
    if (!walk.open(driveRoot, drive, errorText))
        return false;
    const QString music = FolderListing::shown(walk.musicFolder());
    Drive known;
    for (const QString &part :
         QDir::cleanPath(QFileInfo(music).absoluteFilePath()).split(u'/', Qt::SkipEmptyParts))
        known.musicParts.append(fold(part));
    const QString musicName = fold(QFileInfo(music).fileName());
    known.rockbox = drive == TrackEntry::Drive::Card ? QStringList{fold(u"<microSD1>"), musicName}
                                                     : QStringList{musicName};
    walk.walk({}, [&](const MusicWalk::File &file) {
        File found;
        found.entry = walk.entry(file.scanPath, file.entry.name);
        found.shownPath = music;
        for (const QString &name : file.below) {
            found.folded.append(fold(FolderListing::shown(name)));
            found.shownPath += u'/' + FolderListing::shown(name);
        }
        found.shownPath = QDir::toNativeSeparators(found.shownPath + u'/' + file.entry.name.toString());
        const QString name = fold(file.entry.name);
        found.folded.append(name);
        // Taken before the push_back below, so it is the position the file is about to get.
        const qsizetype index = qsizetype(m_files.size());
        m_byStem[stem(name)].push_back(index);
        // Two names in one folder that fold alike share this key and the later one replaces the
        // earlier; m_byStem keeps both.
        known.byPath.insert(found.folded.join(u'/'), index);
        m_files.push_back(std::move(found));
    });
    m_drives.push_back(std::move(known));
    return true;
}

qsizetype TrackFinder::exactFile(const QStringList &folded) const
{
    for (const Drive &drive : m_drives) {
        for (const QStringList *start : {&drive.musicParts, &drive.rockbox}) {
            // The path must go on beyond the start, as the folder itself is no file. With the
            // start "music", "music/top/a.mp3" is looked up as "top/a.mp3".
            if (folded.size() <= start->size() || folded.mid(0, start->size()) != *start)
                continue;
            const auto found = drive.byPath.constFind(folded.mid(start->size()).join(u'/'));
            if (found != drive.byPath.cend())
                return *found;
        }
    }
    return -1;
}

TrackFinder::Match TrackFinder::find(const QStringList &parts) const
{
    Match match;
    // path.last() below needs at least one part.
    if (parts.isEmpty())
        return match;
    // Folded once, for both looks.
    QStringList path;
    for (const QString &part : parts)
        path.append(fold(part));
    if (const qsizetype exact = exactFile(path); exact >= 0) {
        match.kind = Match::Kind::Found;
        match.entry = m_files[size_t(exact)].entry;
        match.places = {m_files[size_t(exact)].shownPath};
        return match;
    }
    const QString &name = path.last();
    // Every file of that name shares its stem: one look finds those and the ones of other extensions.
    const auto candidates = m_byStem.constFind(stem(name));
    if (candidates == m_byStem.cend())
        return match;
    const qsizetype folders = path.size() - 1; // the path's, before its name
    // Ranked by the folders shared, from the end, then by the name matching with its extension.
    qsizetype bestShared = -1;
    bool bestExact = false;
    std::vector<qsizetype> chosen;
    // Folders count before the extension: for "x/rock/abba/a.mp3", "rock/abba/a.flac" shares two
    // and beats "abba/a.mp3" with one.
    for (qsizetype index : *candidates) {
        const QStringList &folded = m_files[size_t(index)].folded;
        qsizetype shared = 0;
        while (shared < folders && shared + 1 < folded.size() &&
               folded.at(folded.size() - 2 - shared) == path.at(folders - 1 - shared))
            ++shared;
        const bool exact = folded.last() == name;
        // The first candidate always gets in here, since bestShared starts at -1, so chosen is
        // never empty after the loop.
        if (shared > bestShared || (shared == bestShared && exact && !bestExact)) {
            bestShared = shared;
            bestExact = exact;
            chosen.clear();
        }
        if (shared == bestShared && exact == bestExact)
            chosen.push_back(index);
    }
    if (chosen.size() > 1) {
        match.kind = Match::Kind::Ambiguous;
        for (qsizetype index : chosen)
            match.places.append(m_files[size_t(index)].shownPath);
        // The entry stays empty here; the caller gets just the places.
        return match;
    }
    // A bare file name has no folders to miss, so it is never a guess.
    const File &file = m_files[size_t(chosen.front())];
    // A path that names folders none of which the file is in: the name alone is a guess.
    match.kind = bestShared == 0 && folders > 0 ? Match::Kind::Guessed
                 : bestExact                    ? Match::Kind::Found
                                                : Match::Kind::FoundAs;
    match.entry = file.entry;
    match.places = {file.shownPath};
    return match;
}
