// SPDX-License-Identifier: MIT
#pragma once

#include "TrackEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One playlist format, as every part of the program meets it: its name, the extensions that tell its
// files, the largest file of it that is read, reading a file's entries, and, for the two formats the
// run writes, a playlist's bytes.
class PlaylistFormat
{
public:
    virtual ~PlaylistFormat() = default;

    // An entry the file names but that cannot be taken, and why; `text` is cut to a readable length.
    struct LeftOut
    {
        enum class Why { TooLong, NumberOutOfRange };
        QString text;
        Why why;
    };
    using LeftOuts = QList<LeftOut>;

    virtual QString name() const = 0;
    // Lower case, without the dot.
    virtual QStringList extensions() const = 0;
    virtual qint64 maxBytes() const = 0;
    // The entries in the file's order, as written there (a track line, a path or a URL); false with the
    // reason when the bytes are no playlist of this format or hold more than Limits::playlistEntries.
    // Entries the file names but that cannot be taken go to `leftOut`, where given.
    virtual bool read(const QByteArray &bytes, QStringList *entries, QString *errorText,
                      LeftOuts *leftOut = nullptr) const = 0;
    // Entries are URIs, relative ones too, so that a path in one is percent-encoded (XSPF's).
    virtual bool entriesAreUris() const { return false; }
    // The bytes of a run's playlist in this format; empty for a format that is only read.
    virtual QByteArray write(const TrackEntry::Playlist &playlist,
                             const TrackEntry::MusicFolders &folders) const
    {
        Q_UNUSED(playlist);
        Q_UNUSED(folders);
        return {};
    }
};

// Every format, owned here: which one a file is by its extension, what the import dialog offers, and
// reading a file within its format's limit.
namespace PlaylistFormats {

// The player's own .pla.
const PlaylistFormat &player();
// Rockbox's companion .m3u8 (an M3U8 as Rockbox reads it).
const PlaylistFormat &rockbox();
// What music managers write, taken by an import: M3U, M3U8, PLS, XSPF.
const QList<const PlaylistFormat *> &imported();
// The imported format of a file by its name's extension, ignoring case; null for none.
const PlaylistFormat *importedFormatOf(QStringView fileName);
// "Playlists (*.m3u *.m3u8 *.pls *.xspf);;All files (*)", for the import's file dialog.
QString importFilter();

// Reads the file at `path` (a regular file within its format's limit) as one of the imported formats.
bool readImported(const QString &path, QStringList *entries, QString *errorText,
                  PlaylistFormat::LeftOuts *leftOut = nullptr);

} // namespace PlaylistFormats
