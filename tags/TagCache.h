// SPDX-License-Identifier: MIT
#pragma once

#include "TagReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <vector>

// The track numbers read from one drive's tracks, kept between runs in the user's cache folder so that a
// re-run over unchanged tracks opens none: a track whose size, modification time and inode change time
// are as recorded keeps its numbers. Each run records the tracks it met; the file is replaced whole.
// What is held in memory is a few words a track: what a run reads goes to the new file as it is read, and
// the old file's lines kept are copied from it when the new one is written.
class TagCache
{
public:
    // Beyond this many, tracks are read every time.
    static constexpr qsizetype maxEntries = 1000000;

    // A track's stamp: what changes when the file does. The inode change time also changes when a tag
    // editor restores the modification time after writing; 0 where the file system keeps none.
    struct Stamp
    {
        qint64 size = 0;
        qint64 modified = 0; // ns
        qint64 changed = 0;  // ns
    };

    // The cache file of the drive whose folder is `root`: named by its file system's UUID as udev
    // records it, else by the folder.
    static QString fileFor(const QString &root);

    // Reads the file; one that is damaged, of another version or larger than `maxBytes` is ignored as a
    // whole. `writes`: whether this run may write it (a dry run records nothing).
    void load(const QString &path, qint64 maxBytes, bool writes = true);
    // A track's key is its path below the music folder, as bytes; it holds no tab and no line end.
    // The numbers of the track at `key` when they were recorded with this stamp; the entry is then kept
    // for the next run.
    bool find(QByteArrayView key, const Stamp &stamp, TrackNumbers *numbers);
    // Whether the track at `key` was recorded by a run before (find() then only needs its stamp).
    bool holds(QByteArrayView key) const { return lookup(hashOf(key)) >= 0; }
    // Numbers read from the track itself. Where the new file cannot be written, the reason waits for
    // save().
    void record(QByteArrayView key, const Stamp &stamp, const TrackNumbers &numbers);
    // Writes what this run recorded and found unchanged; false with the reason.
    bool save(QString *errorText);
    // Drops what this run recorded (a stopped run); the file stays as it was.
    void discard();

    // Reads the file's contents as load() does; for tests and the fuzzer.
    bool decode(QByteArrayView bytes);

private:
    struct Entry
    {
        quint64 key;   // the key's hash: 64 bits, so that two tracks of a drive share one by chance
                       // about once in 10^10 runs of a million tracks
        quint64 stamp; // the stamp's hash
        TrackNumbers numbers;
    };
    static quint64 hashOf(QByteArrayView key);
    static quint64 hashOf(const Stamp &stamp);
    // One line: the key and its fields; false where it is no line of this version.
    static bool parseLine(QByteArrayView line, QByteArrayView *key, Stamp *stamp, TrackNumbers *numbers);
    static void appendLine(QByteArray &out, QByteArrayView key, const Stamp &stamp,
                           const TrackNumbers &numbers);
    bool take(QByteArrayView line);
    void sortLoaded();
    qsizetype lookup(quint64 key) const;
    bool openNew();
    bool flushPending();

    QString m_path;
    bool m_writes = true;
    std::vector<Entry> m_loaded; // sorted by key
    std::vector<bool> m_kept;    // per loaded entry: found unchanged by this run
    qsizetype m_keptCount = 0;
    qsizetype m_recorded = 0;
    std::unique_ptr<QSaveFile> m_new; // opened at the first record
    QByteArray m_pending;             // recorded lines not yet written to it
    QString m_problem;
};
