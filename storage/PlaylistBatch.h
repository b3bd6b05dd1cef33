// SPDX-License-Identifier: MIT
#pragma once

#include "PlayerFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class PlaylistsFolder;

// The playlists of one run, committed together with two flushes instead of one per playlist: each
// finished playlist goes to a hidden temporary file in the playlists folder, unflushed; commit() flushes
// the file system once, renames every temporary file over its playlist, removes the old playlists marked
// for deletion that were not written again, and flushes once more. A playlist is at every moment its
// whole old file or its whole new one. A playlist whose new bytes equal the file there is not written.
class PlaylistBatch
{
public:
    // The commit's steps that touch the device; tests replace them to make one fail or to count them.
    class Steps
    {
    public:
        virtual ~Steps() = default;
        // Makes what was written in `folder` durable; `files` (names in it) are flushed one by one where
        // the system cannot flush a whole file system (empty on the flush after the renames); one of
        // them that failed is named in `failedFile`.
        virtual bool flush(PlaylistsFolder &folder, const QStringList &files, QString *errorText,
                           QString *failedFile);
        // Replaces `to` by `from` (names in `folder`) in one step.
        virtual bool rename(PlaylistsFolder &folder, const QString &from, const QString &to,
                            QString *errorText);
    };

    explicit PlaylistBatch(PlaylistsFolder &folder, Steps *steps = nullptr);
    // Temporary files of playlists not committed are removed.
    ~PlaylistBatch();
    PlaylistBatch(const PlaylistBatch &) = delete;
    PlaylistBatch &operator=(const PlaylistBatch &) = delete;

    // A batch that touches nothing: add() and commit() only work out what a real batch would do, and
    // written(), unchanged(), deleted() and created() say it.
    void setDryRun(bool on) { m_dryRun = on; }

    // The names of temporary files: hidden, short and of one length, never a playlist's.
    static bool isTemporaryName(QStringView name);
    // Removes the temporary files a run that was cut off left in the folder, as `listing` (of the
    // folder) found them.
    void removeLeftovers(const FolderListing::Listing &listing);

    // Old files (names in the folder) the user chose to delete, that belong together (a playlist's
    // companion, then the playlist): removed by commit(), in this order, unless written again. Once one
    // of them cannot be removed, the rest stay.
    void markForDeletion(const QStringList &group);
    // An old playlist that is to stay exactly as it is after all (its folder could not be read): not
    // deleted, nor replaced by what this batch holds for it.
    void keep(const QString &name);
    // No old playlist is deleted by this batch (the run failed).
    void keepAll() { m_marked.clear(); }
    // A playlist is at the file's name: one of this batch, or a file there not marked for deletion.
    // Needs the file's inspect().
    bool isPresent(const PlayerFile &file) const;
    // Whether the batch holds a playlist of that name (written earlier in this run).
    bool holds(const QString &name) const;

    // A file added that is the user's own work (a playlist made or changed by hand), which no run makes
    // again: where the folder gives no atomic replace, its old file is kept as a copy from before its
    // replacement until the new one is durable, and restoreKeptCopies() puts it back should the new
    // one be missing then.
    void guard(const QString &name);
    // The names of those copies: hidden, of one length, neither a playlist's nor a temporary file's.
    static bool isKeptCopyName(QStringView name);
    // Looks at the copies `listing` (of the folder) found, which a commit cut off left: a file missing
    // since is restored from its copy; each copy then goes. The names restored.
    static QStringList restoreKeptCopies(PlaylistsFolder &folder, const FolderListing::Listing &listing);

    // Names are compared as the folder compares them (PlaylistsFolder::sameFileKey).
    // Takes a finished playlist, replacing one of the batch with the same name. False with the system's
    // text when its temporary file could not be written; the batch is then as it was.
    bool add(const PlayerFile &file, QString *errorText);

    // False when a step failed, with the file it concerns (the folder, for the last flush) and the
    // system's text; the playlists not yet renamed then keep their old files, and no old playlist is
    // deleted.
    bool commit(QString *failedPath, QString *errorText);

    // An old file that commit() was to delete and could not, with the system's text.
    struct Undeleted
    {
        QString path;
        QString reason;
    };
    const std::vector<Undeleted> &undeleted() const { return m_undeleted; }
    // What the last commit did: the names it renamed into place, found unchanged, and deleted.
    const QStringList &written() const { return m_written; }
    const QStringList &unchanged() const { return m_unchanged; }
    const QStringList &deleted() const { return m_deleted; }
    // Of the written ones, those where there was no file before.
    const QStringList &created() const { return m_created; }
    // Every name the batch holds a file for, committed or not, and the old files marked for deletion.
    QStringList names() const;
    QStringList marked() const;

private:
    struct Entry
    {
        QString name;
        QString path;      // for messages
        QString temporary; // empty: nothing to rename (the file there already holds these bytes)
        bool existed = false;
        bool guarded = false;
        QString copy; // the old file's copy, while there is one
    };
    struct Marked
    {
        QString name;
        QString key; // the folder's sameFileKey()
        int group = 0;
    };

    bool sameAsFile(const PlayerFile &file) const;
    bool writeTemporary(const QByteArray &bytes, QString *temporary, QString *errorText);
    bool writtenAgain(const Marked &marked) const;
    void discardTemporaries();
    // What commit() would do, worked out without touching a file.
    void commitDry();
    // Flushes the temporary files, then renames each over its playlist; `changed` once one is renamed.
    bool renameIntoPlace(bool *changed, QString *failedPath, QString *errorText);
    // Deletes the old files marked for deletion that were not written again; whether any was deleted.
    bool deleteMarked();
    // Writes the copies of the guarded files' old bytes, to be flushed with the temporary files; false
    // with the file and the system's text when one cannot be written.
    bool writeKeptCopies(QStringList *toFlush, QString *failedPath, QString *errorText);
    void removeKeptCopies();

    PlaylistsFolder &m_folder;
    Steps m_defaultSteps;
    Steps *m_steps;
    std::vector<Entry> m_entries;
    QHash<QString, size_t> m_index; // by sameFileKey()
    std::vector<Marked> m_marked;
    std::vector<Undeleted> m_undeleted;
    QStringList m_written;
    QStringList m_unchanged;
    QStringList m_deleted;
    QStringList m_created;
    bool m_dryRun = false;
    int m_groups = 0;
    int m_nextTemporary = 0;
};
