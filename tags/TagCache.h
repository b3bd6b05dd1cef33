// SPDX-License-Identifier: MIT
#pragma once

#include "TagReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

// The track numbers read from one drive's tracks, kept between runs in the user's cache folder so that a
// re-run over unchanged tracks opens none: a track whose size and modification time are as recorded
// keeps its numbers. Each run records the tracks it met; the file is replaced whole.
class TagCache
{
public:
    // Beyond this many, tracks are read every time.
    static constexpr qsizetype maxEntries = 1000000;

    // The cache file of the drive whose folder is `root`: named by its file system's UUID as udev
    // records it, else by the folder.
    static QString fileFor(const QString &root);

    // Reads the file; one that is damaged, of another version or too large is ignored as a whole.
    void load(const QString &path);
    // A track's key is its path below the music folder, as bytes; it holds no tab and no line end.
    // The numbers of the track at `key` when they were recorded with this size and time; the entry is
    // then kept for the next run.
    bool find(QByteArrayView key, qint64 size, qint64 modified, TrackNumbers *numbers);
    // Whether the track at `key` was recorded by a run before (find() then only needs its stamp).
    bool holds(QByteArrayView key) const { return m_loaded.contains(key); }
    // Numbers read from the track itself.
    void record(QByteArrayView key, qint64 size, qint64 modified, const TrackNumbers &numbers);
    // Writes what this run recorded; false with the reason.
    bool save(QString *errorText) const;

    // The file's contents, and reading them back; for tests and the fuzzer.
    QByteArray encode() const;
    bool decode(const QByteArray &bytes);

private:
    struct Entry
    {
        qint64 size = 0;
        qint64 modified = 0;
        TrackNumbers numbers;
        bool kept = false; // found unchanged by this run
    };
    QString m_path;
    // The file as read; the loaded entries' keys are views into it, so that loading copies no path.
    QByteArray m_bytes;
    QHash<QByteArrayView, Entry> m_loaded;
    qsizetype m_kept = 0;
    QHash<QByteArray, Entry> m_recorded;
    bool m_changed = false; // something recorded differs from what was loaded
};
