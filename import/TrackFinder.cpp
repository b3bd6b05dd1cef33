// SPDX-License-Identifier: MIT
#include "TrackFinder.h"

#include "MusicWalk.h"

#include <QDir>

QString TrackFinder::fold(QStringView name)
{
    return name.toString().normalized(QString::NormalizationForm_C).toCaseFolded();
}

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
        const qsizetype index = qsizetype(m_files.size());
        m_byName[name].push_back(index);
        m_byStem[stem(name)].push_back(index);
        m_files.push_back(std::move(found));
    });
    return true;
}

TrackFinder::Match TrackFinder::choose(const std::vector<qsizetype> &candidates, const QStringList &parts,
                                       bool byStem) const
{
    // How many components, from the end, a file's path shares with the one sought.
    qsizetype best = 0;
    std::vector<qsizetype> chosen;
    for (qsizetype index : candidates) {
        const QStringList &folded = m_files[size_t(index)].folded;
        qsizetype shared = 1; // the name, compared already
        while (shared < folded.size() && shared < parts.size() &&
               folded.at(folded.size() - 1 - shared) == fold(parts.at(parts.size() - 1 - shared)))
            ++shared;
        if (shared > best) {
            best = shared;
            chosen.clear();
        }
        if (shared == best)
            chosen.push_back(index);
    }
    Match match;
    if (chosen.empty())
        return match;
    if (chosen.size() > 1) {
        match.kind = Match::Kind::Ambiguous;
        match.places = {m_files[size_t(chosen[0])].shownPath, m_files[size_t(chosen[1])].shownPath};
        return match;
    }
    const File &file = m_files[size_t(chosen.front())];
    match.kind = byStem ? Match::Kind::FoundAs : Match::Kind::Found;
    match.entry = file.entry;
    match.places = {file.shownPath};
    return match;
}

TrackFinder::Match TrackFinder::find(const QStringList &parts) const
{
    if (parts.isEmpty())
        return {};
    const QString name = fold(parts.last());
    if (const auto named = m_byName.constFind(name); named != m_byName.cend())
        return choose(*named, parts, false);
    if (const auto stemmed = m_byStem.constFind(stem(name)); stemmed != m_byStem.cend())
        return choose(*stemmed, parts, true);
    return {};
}
