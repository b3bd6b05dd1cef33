// SPDX-License-Identifier: MIT
#include "PlaylistImport.h"

#include "EntryPath.h"
#include "OwnPlaylists.h"
#include "PlaFormat.h"
#include "PlayerFolders.h"
#include "PlaylistCommit.h"
#include "PlaylistsFolder.h"
#include "RockboxFormat.h"
#include "RunReport.h"
#include "TrackFinder.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// An entry comes from a file of anyone's making: no control character of it reaches a terminal or a box,
// and one of megabytes is quoted by its start and its end.
QString readable(const QString &entry)
{
    // Longer than any path a file system takes.
    constexpr qsizetype longest = 1024;
    // An entry of 1024 characters or fewer stays whole. One of 5000 becomes its first 512, an
    // ellipsis and its last 512, 1025 in all, so a quoted entry has a bounded length whatever the
    // playlist held.
    QString text =
        entry.size() <= longest ? entry : entry.left(longest / 2) + u'\u2026' + entry.right(longest / 2);
    // Done after the cut, so the loop passes over at most 1025 characters, and on a copy: the
    // caller's entry stays as it was read.
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    }
    return text;
}

} // namespace

PlaylistImport::PlaylistImport(RunHost &host) : m_host(host) {}

// True when no entry was lost or guessed and no file was refused, failed or came out empty. A
// playlist kept on the user's No does not count against it, nor does an entry in foundAs. With no
// results, as after a run that found no music folder, it is true as well, so the status of run()
// has to be looked at too.
bool PlaylistImport::allFound() const
{
    return std::all_of(m_results.begin(), m_results.end(), [](const Result &result) {
        return result.missing.isEmpty() && result.guessed.isEmpty() &&
               result.outcome != Result::Outcome::Refused && result.outcome != Result::Outcome::Failed &&
               result.outcome != Result::Outcome::NothingFound;
    });
}

QString PlaylistImport::describe(const Result &result, bool dryRun)
{
    const QString source = QDir::toNativeSeparators(result.source);
    switch (result.outcome) {
    case Result::Outcome::Imported:
        // Guessed tracks are part of the found ones, not beside them: of 10 entries with 7 found,
        // 1 guessed and 2 missing, the sentence says 8 of 10 tracks, 1 of them guessed.
        if (!result.guessed.isEmpty())
            return (dryRun ? tr("Would import %1 (%2 of %3 tracks, %4 of them guessed by the name alone)")
                           : tr("Imported %1 (%2 of %3 tracks, %4 of them guessed by the name alone)"))
                .arg(result.playlist)
                .arg(result.found)
                .arg(result.total)
                .arg(result.guessed.size());
        return (dryRun ? tr("Would import %1 (%2 of %3 tracks)") : tr("Imported %1 (%2 of %3 tracks)"))
            .arg(result.playlist)
            .arg(result.found)
            .arg(result.total);
    case Result::Outcome::Unchanged:
        return tr("%1 already holds these tracks (%2 of %3 tracks)")
            .arg(result.playlist)
            .arg(result.found)
            .arg(result.total);
    case Result::Outcome::Kept:
        return tr("%1 was kept as it was: it is not over-written").arg(result.playlist);
    case Result::Outcome::NothingFound:
        return tr("%1 was not imported: none of its %2 tracks is on the player")
            .arg(source)
            .arg(result.total);
    case Result::Outcome::Refused:
    case Result::Outcome::Failed:
        break;
    }
    return tr("%1 was not imported: %2").arg(source, result.reason);
}

// Turns one source file into the player's entries for its tracks, in the source's order and with
// its repeats, and writes nothing. An empty list comes back both for a refused file and for one
// with no track found; the outcome tells them apart.
QStringList PlaylistImport::prepare(const TrackFinder &finder, const QString &file, Result *result)
{
    result->source = file;
    const QFileInfo info(file);
    const QString name = info.completeBaseName();
    // The playlist on the player takes its name from the source, so a name that cannot be used
    // there refuses the file before it is read.
    if (const QString problem = PlayerFolders::playlistNameProblem(name); !problem.isEmpty()) {
        result->outcome = Result::Outcome::Refused;
        result->reason = problem;
        return {};
    }
    QStringList entries;
    PlaylistFormat::LeftOuts leftOut;
    QString reason;
    if (!PlaylistFormats::readImported(file, &entries, &reason, &leftOut)) {
        result->outcome = Result::Outcome::Refused;
        result->reason = reason;
        return {};
    }
    // Looked up only after readImported has succeeded on the same file, as the pointer is
    // dereferenced without a check.
    const PlaylistFormat &format = *PlaylistFormats::importedFormatOf(file);
    // Relative entries start from the source playlist's own folder: "../Music/x.mp3" in a playlist
    // in /home/u/lists gives the components home, u, Music, x.mp3.
    const QString folder = info.absolutePath();
    QStringList lines;
    QStringList parts;
    for (const QString &entry : std::as_const(entries)) {
        if (!EntryPath::components(entry, format, folder, &parts)) {
            result->missing.append(tr("not a file on a disk: %1").arg(readable(entry)));
            continue;
        }
        TrackFinder::Match match = finder.find(parts);
        // A location without a scheme is a plain path as its writers write it; read as a relative URI
        // (percent-encoded) only when the plain path leads to no file.
        if (match.kind == TrackFinder::Match::Kind::Missing && format.entriesAreUris() &&
            entry.contains(u'%') && EntryPath::components(entry, format, folder, &parts, true))
            match = finder.find(parts);
        // Found, FoundAs and Guessed each add one line to the playlist; Missing and Ambiguous add
        // none and go to the missing list. An ambiguous entry names its candidates, so that the
        // user can choose where the import does not.
        switch (match.kind) {
        case TrackFinder::Match::Kind::FoundAs:
            result->foundAs.append(tr("%1 found as %2").arg(readable(entry), match.places.front()));
            Q_FALLTHROUGH();
        case TrackFinder::Match::Kind::Found:
            lines.append(match.entry);
            break;
        case TrackFinder::Match::Kind::Missing:
            result->missing.append(tr("not found: %1").arg(readable(entry)));
            break;
        case TrackFinder::Match::Kind::Guessed:
            result->guessed.append(tr("guessed: %1 taken for %2, whose folders it does not name")
                                       .arg(readable(entry), match.places.front()));
            lines.append(match.entry);
            break;
        case TrackFinder::Match::Kind::Ambiguous:
            result->missing.append(
                tr("ambiguous: %1 (%2)").arg(readable(entry), match.places.join(tr(" or "))));
            break;
        }
    }
    // The reader puts these aside rather than among the entries, so the loop above has not seen
    // them. They are reported as missing here.
    for (const PlaylistFormat::LeftOut &left : std::as_const(leftOut))
        result->missing.append(
            left.why == PlaylistFormat::LeftOut::Why::TooLong
                ? tr("left out: %1 (longer than any path: over %2 characters)")
                      .arg(readable(left.text))
                      .arg(Limits::entryLength)
                : tr("left out: %1 (its number is out of range)").arg(readable(left.text)));
    // Left-out entries count too: 10 entries read and 1 left out make a total of 11, so the found
    // and total numbers show the loss.
    result->total = int(entries.size() + leftOut.size());
    result->found = int(lines.size());
    // One track is enough for Imported, which is provisional here: addPlaylist, failAll and the
    // end of run() may still change it.
    result->outcome = lines.isEmpty() ? Result::Outcome::NothingFound : Result::Outcome::Imported;
    return lines;
}

// The remembered answer is shared by all files of one run and reset at its start, so an answer for
// all does not carry over to the next import.
bool PlaylistImport::overwrite(const QString &path)
{
    return m_host.askForAll(RunHost::Question::OverwritePlaylist, RunReport::overwriteQuestion(path),
                            &m_overwriteAll);
}

// Every source is read and matched first, then the playlists folder is opened and locked, then the
// record, playlists and companions are gathered in one batch and committed. Completed means that
// the commit went through, not that each file was imported: that is in the results. After Stopped,
// results may still say Imported although nothing was written, so the status comes first.
PlaylistImport::Status PlaylistImport::run(const QString &player, const QString &card,
                                           const QStringList &files)
{
    m_results.clear();
    m_overwriteAll.reset();
    QString reason;
    TrackFinder finder;
    if (!finder.addDrive(player, TrackEntry::Drive::Player, &reason)) {
        m_host.message(RunReport::noMusicFolder(player, reason));
        return Status::NoMusicFolder;
    }
    RockboxFormat::MusicFolders musicFolders;
    musicFolders.main = QFileInfo(PlayerFolders::musicFolder(player, nullptr)).fileName();
    // The card is optional: without its music folder the import goes on with the player's tracks,
    // whereas a player without one ends it above.
    if (!card.isEmpty()) {
        if (finder.addDrive(card, TrackEntry::Drive::Card, &reason))
            musicFolders.sd = QFileInfo(PlayerFolders::musicFolder(card, nullptr)).fileName();
        else
            m_host.notice(tr("The SD card's music folder could not be entered (%1): only the player's tracks "
                             "are found.")
                              .arg(reason));
    }

    // Runs parallel to m_results: each file adds one list and one result, a refused file an empty
    // list, so that index i means the same file in both when the playlists are added below.
    std::vector<QStringList> lines;
    for (const QString &file : files) {
        // Asked between files, as a run asks between folders; a stopped import writes nothing.
        if (m_host.stopRequested())
            return Status::Stopped;
        Result result;
        lines.push_back(prepare(finder, file, &result));
        m_results.append(result);
    }

    m_host.setBusy(true);
    // Several returns follow; the guard clears the busy state on each of them.
    const auto idle = qScopeGuard([this] { m_host.setBusy(false); });
    PlaylistsFolder folder;
    const bool anything =
        std::any_of(lines.begin(), lines.end(), [](const QStringList &l) { return !l.isEmpty(); });
    if (const std::optional<Status> failed = openFolder(player, anything, &folder))
        return *failed;
    // The folder may be closed without an error, when nothing is to be imported or a dry run finds
    // no folder. The results still need a path to show, so it is then worked out from the
    // player's.
    const QString playlistsPath = folder.isOpen() ? folder.path() : PlayerFolders::playlistsFolder(player);

    PlaylistBatch batch(folder, m_commitSteps);
    batch.setDryRun(m_dryRun);
    // An imported playlist is the user's own, which a run is to keep: recorded in the same batch, ahead
    // of the playlists, with the names of those that are to be written.
    OwnPlaylists own;
    const bool recorded = folder.isOpen() && !m_dryRun;
    if (recorded) {
        const QString recordPath = folder.filePath(OwnPlaylists::recordName);
        // A record that cannot be read ends the import before any playlist joins the batch:
        // written without it, the playlists would not be marked as the user's own.
        if (!own.read(folder, &reason)) {
            failAll(RunReport::cannotWrite(recordPath, reason));
            return Status::Failed;
        }
        for (const Result &result : std::as_const(m_results)) {
            if (result.outcome == Result::Outcome::Imported)
                own.add(playlistName(result));
        }
        if (own.changed() && !own.addTo(batch, folder, &reason)) {
            failAll(RunReport::cannotWrite(recordPath, reason));
            return Status::Failed;
        }
    }
    for (qsizetype i = 0; i < m_results.size(); ++i)
        addPlaylist(&batch, folder, playlistsPath, lines[size_t(i)], musicFolders, &m_results[i]);
    if (recorded && own.changed()) {
        // Those kept as they were, or not written, are not recorded for it; one the record held already
        // (the user's, kept on No) stays the user's.
        bool fewer = false;
        // With A, B and C recorded above and B kept on No, B's name is withdrawn and the record is
        // handed to the batch again with A and C. The call to withdraw stands before "|| fewer" so
        // that it still runs for later files once one name has gone.
        for (const Result &result : std::as_const(m_results)) {
            if (result.outcome != Result::Outcome::Imported && result.outcome != Result::Outcome::Unchanged)
                fewer = own.withdraw(playlistName(result)) || fewer;
        }
        if (fewer && !own.addTo(batch, folder, &reason)) {
            failAll(RunReport::cannotWrite(folder.filePath(OwnPlaylists::recordName), reason));
            return Status::Failed;
        }
    }
    // The last moment to stop: the commit is short, and all or nothing.
    if (m_host.stopRequested())
        return Status::Stopped;
    QString failedPath;
    if (!batch.commit(&failedPath, &reason)) {
        // Each file's result names the file that failed: nothing else says it again.
        failAll(RunReport::cannotWrite(failedPath, reason));
        return Status::Failed;
    }
    // Which playlists already held the same bytes is asked of the batch after its commit, so
    // Unchanged is set here and not in addPlaylist.
    for (Result &result : m_results) {
        if (result.outcome == Result::Outcome::Imported &&
            batch.unchanged().contains(QFileInfo(QDir::fromNativeSeparators(result.playlist)).fileName()))
            result.outcome = Result::Outcome::Unchanged;
    }
    return Status::Completed;
}

// The record and the playlist itself both take the name from here, so they agree. Only the last
// extension is replaced: "Mix.2.m3u" gives "Mix.2.pla".
QString PlaylistImport::playlistName(const Result &result)
{
    return QFileInfo(result.source).completeBaseName() + QStringLiteral(".pla");
}

// Touches only results still marked Imported: a file refused, kept or without tracks keeps its
// own, more exact outcome.
void PlaylistImport::failAll(const QString &reason)
{
    for (Result &result : m_results) {
        if (result.outcome == Result::Outcome::Imported) {
            result.outcome = Result::Outcome::Failed;
            result.reason = reason;
        }
    }
}

// Returns nothing when the run may go on, even with the folder left closed, and otherwise the
// status to end with, after the reason has been put in the results.
std::optional<PlaylistImport::Status> PlaylistImport::openFolder(const QString &player, bool anything,
                                                                 PlaylistsFolder *folder)
{
    QString reason;
    const QString folderPath = PlayerFolders::playlistsFolder(player);
    if (m_dryRun) {
        // Looked at only, where it is: a dry run makes no folder.
        *folder = PlaylistsFolder::at(folderPath, nullptr, false);
    } else if (anything) {
        // Why no file can be imported is said once, in each file's result.
        if (PlaylistsFolder::isReadOnlyVolume(player)) {
            failAll(RunReport::readOnly(player));
            return Status::Failed;
        }
        *folder = PlaylistsFolder::ofDrive(player, &reason);
        if (!folder->isOpen()) {
            failAll(RunReport::unwritableFolder(folderPath, reason));
            return Status::Failed;
        }
        QString sentence;
        // The lock comes before the clean-up below, which removes and restores files in the folder
        // and must not do so while another run is at work there.
        switch (PlaylistCommit::lock(*folder, player, &sentence)) {
        case PlaylistCommit::Locked::Yes:
            break;
        case PlaylistCommit::Locked::Busy:
            failAll(sentence);
            return Status::PlayerBusy;
        case PlaylistCommit::Locked::Refused:
            failAll(sentence);
            return Status::Failed;
        }
    }
    if (folder->isOpen()) {
        FolderListing::Listing listing;
        if (folder->list(&listing, nullptr))
            folder->probeCase(listing);
        // A dry run takes no lock and changes nothing, so it stops at the case probe.
        if (!m_dryRun && anything) {
            // What a run or an import cut off left, as the next run removes it.
            PlaylistBatch(*folder).removeLeftovers(listing);
            for (const QString &name : PlaylistBatch::restoreKeptCopies(*folder, listing))
                m_host.notice(RunReport::restored(folder->filePath(name)));
        }
    }
    return std::nullopt;
}

void PlaylistImport::addPlaylist(PlaylistBatch *batch, const PlaylistsFolder &folder,
                                 const QString &playlistsPath, const QStringList &lines,
                                 const RockboxFormat::MusicFolders &musicFolders, Result *result)
{
    QString reason;
    const QString name = playlistName(*result);
    PlayerFile playlist(QDir::toNativeSeparators(playlistsPath + u'/' + name));
    result->playlist = FolderListing::shown(playlist.path());
    // The path is set before this return, so that results with nothing to write carry it too.
    if (result->outcome != Result::Outcome::Imported)
        return;
    if (folder.isOpen())
        playlist.inspect(folder);
    if (batch->isPresent(playlist) && !overwrite(playlist.path())) {
        result->outcome = Result::Outcome::Kept;
        return;
    }
    playlist.setBytes(PlaFormat::encode(lines));
    // A failure here is this file's alone: the others stay in the batch, and run() then withdraws
    // this name from the record.
    if (!playlist.checkCreatable(&reason) || !batch->add(playlist, &reason)) {
        result->outcome = Result::Outcome::Failed;
        result->reason = reason;
        return;
    }
    batch->guard(playlist.name());
    // Its companion as for a run: asked for, or one of that name there, which would name old tracks.
    PlayerFile companion(RockboxFormat::companionPath(playlist.path()));
    if (folder.isOpen())
        companion.inspect(folder);
    if (!m_rockbox && !companion.target().isFile)
        return;
    // Built from the same lines as the playlist, so both list the same tracks in the same order;
    // the music folders' names are needed for its paths.
    companion.setBytes(RockboxFormat::encode(lines, musicFolders));
    // Asked for and not had: a failure of this file's, said with its entries not found.
    if (!companion.checkCreatable(&reason) || !batch->add(companion, &reason))
        result->missing.append(tr("The Rockbox playlist %1 was not written: %2")
                                   .arg(FolderListing::shown(companion.path()), reason));
}
