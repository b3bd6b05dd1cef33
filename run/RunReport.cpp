// SPDX-License-Identifier: MIT
#include "RunReport.h"

#include "FolderListing.h"

#include <QDir>

// Builds the translated sentences that a front end shows about a run: progress, questions,
// refusals, failures and the closing summary. The methods keep no state and work from their
// arguments alone, so they can be called in any order. Paths of files and drives pass through
// FolderListing::shown() before they are put in, and several also get the platform's separators.
QString RunReport::progress(const QString &folder, int done, int count, qint64 tracks, bool readingTags)
{
    // `done` counts the folders already finished, so the one being read is one more: 11 done of
    // 480 shows as "12 of 480".
    return (readingTags ? tr("Reading tags: %1 (%2 of %3), tracks so far: %4")
                        : tr("Reading %1 (%2 of %3), tracks so far: %4"))
        .arg(folder)
        .arg(done + 1)
        .arg(count)
        .arg(tracks);
}

QString RunReport::overwriteQuestion(const QString &path)
{
    return tr("Playlist %1 is present. Do you want to over-write it?").arg(FolderListing::shown(path));
}

QString RunReport::overwriteOwnQuestion(const QString &path)
{
    return tr("Playlist %1 is present. It is your own playlist, made or changed by hand. Do you want to "
              "over-write it?")
        .arg(FolderListing::shown(path));
}

QString RunReport::restored(const QString &path)
{
    return tr("%1 was put back as it was: the last change to it was cut off before it was in place")
        .arg(QDir::toNativeSeparators(FolderListing::shown(path)));
}

QString RunReport::refused(const QString &reason)
{
    // Without a reason the sentence ends in a full stop, not in a colon with nothing after it.
    return reason.isEmpty() ? tr("Nothing was written.") : tr("Nothing was written: %1").arg(reason);
}

QString RunReport::ownPlaylistsKept()
{
    return tr("Your own playlists, made or changed by hand, are kept unless you also choose to delete them:");
}

QString RunReport::summary(const RunHost::Summary &summary)
{
    // The first six counts are given even when they are 0. The track number part depends on -1,
    // which means not counted, so a count of 0 is still told: "; without a track number: 0". The
    // parts after it appear from 1 up.
    return tr("Playlists written: %1, unchanged: %2, kept: %3, deleted: %4; tracks taken: %5; folders not "
              "read: %6")
               .arg(summary.written)
               .arg(summary.unchanged)
               .arg(summary.kept)
               .arg(summary.deleted)
               .arg(summary.tracks)
               .arg(summary.notRead) +
           (summary.unnumbered >= 0 ? tr("; without a track number: %1").arg(summary.unnumbered)
                                    : QString()) +
           // Said only when there are any: neither is a failure, both are easily missed.
           (summary.loose > 0
                ? tr("; in no playlist, being directly in the music folder: %1").arg(summary.loose)
                : QString()) +
           (summary.empty > 0 ? tr("; playlists holding no track: %1").arg(summary.empty) : QString()) +
           (summary.notWritten > 0 ? tr("; playlists not written: %1").arg(summary.notWritten) : QString());
}

QString RunReport::notWrittenHeading()
{
    return tr("These playlists were not written, as the run stopped at the one that failed; an old playlist "
              "of the same name stays as it was:");
}

QString RunReport::deletionsKeptHeading()
{
    return tr("These old playlists were not deleted, as the run stopped at a playlist that failed:");
}

QString RunReport::noMusicFolder(const QString &drive, const QString &reason)
{
    // Brought to the form people read before the comparison below, since contains() looks for
    // exactly this text. For the drive "/mnt/player" it is "/mnt/player/MUSIC" where the separator
    // is a slash, and a reason that lacks it becomes "/mnt/player/MUSIC: " and the reason.
    const QString tried =
        QDir::toNativeSeparators(FolderListing::shown(QDir(drive).filePath(QStringLiteral("MUSIC"))));
    // A reason of our own (a link off the player) names the folder already.
    return tr("Error changing to \\music folder: %1")
        .arg(reason.contains(tried) ? reason : tried + u": "_qs + reason);
}

QString RunReport::cannotCreate(const QString &path, const QString &reason)
{
    // Both texts go in by one arg() call, which fills the places in a single pass: a path that
    // itself contains "%2" stays as it is.
    return tr("Error creating playlist file %1: %2").arg(FolderListing::shown(path), reason);
}

QString RunReport::cannotWrite(const QString &path, const QString &reason)
{
    return tr("Error writing playlist file %1: %2").arg(FolderListing::shown(path), reason);
}

QString RunReport::readOnly(const QString &drive)
{
    return tr("%1 is mounted read-only: no playlist can be written")
        .arg(QDir::toNativeSeparators(FolderListing::shown(drive)));
}

QString RunReport::busy(const QString &playlistsFolder)
{
    return tr("Another run is writing playlists in %1. This one ends without writing; try again once it is "
              "done.")
        .arg(QDir::toNativeSeparators(FolderListing::shown(playlistsFolder)));
}

QString RunReport::unwritableFolder(const QString &playlistsFolder, const QString &reason)
{
    // The reason stands inside the sentence, followed by a full stop, so it reads best without one
    // of its own.
    return tr("The playlists folder %1 cannot be written: %2. Nothing was written.")
        .arg(QDir::toNativeSeparators(FolderListing::shown(playlistsFolder)), reason);
}

QString RunReport::lockFailed(const QString &lockPath, const QString &reason)
{
    return tr("Cannot lock %1: %2. Nothing was written.")
        .arg(QDir::toNativeSeparators(FolderListing::shown(lockPath)), reason);
}
