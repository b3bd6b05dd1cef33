// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "RockboxFormat.h"

class PlaylistsFolder;

// One playlist being edited: its lines in their new order, the rules for moving them, and saving it
// with its Rockbox companion, when it has one, in the same new order.
class PlaylistDocument
{
public:
    // Why a move is refused.
    enum class Move {
        Moves,      // the line moves
        FromHeader, // a header line cannot move
        ToHeader,   // nothing can move into the header
        Nothing,    // the same place, or the closing line
    };

    // Reads the playlist at `path` (a native path, as the program holds paths) and the companion beside
    // it, each only as a regular file in that folder, never through a link; false when the playlist
    // cannot be read, which leaves the document empty.
    bool open(const QString &path);
    // A new playlist to be saved at `path`: the header and the closing line. A file there already (the
    // user chose to over-write it) is read as open() reads one, so that save() sees a change to it.
    void create(const QString &path);
    // Saves a companion beside the playlist even where there is none yet (Rockbox playlists are on).
    void setCompanionWanted(bool on);
    const QString &path() const { return m_path; }
    const QStringList &lines() const { return m_lines; }

    // What moving line `from` to the place of line `to` would do; -1 stands for no line, which counts as
    // a header line.
    Move check(int from, int to) const;
    // Moves the line when check() allows it; returns what check() said.
    Move move(int from, int to);

    enum class Removal {
        Removes,
        Header,  // a header line or the closing line is among them: nothing is removed
        Nothing, // no line given
    };
    // What remove(rows) would do.
    Removal checkRemoval(const QList<int> &rows) const;
    // Takes the track lines `rows` out, unless a header line or the closing line is among them.
    Removal remove(QList<int> rows);
    // Where tracks added with line `selected` chosen go: after that track line; before the closing line
    // when a header line, the closing line or nothing (-1) is chosen.
    int insertionRow(int selected) const;
    // Inserts the entries of tracks (as a run makes them) at `row` (from insertionRow()), as written lines.
    void insert(int row, const QStringList &entries);

    enum class Saved {
        Yes,
        Failed,  // with the file and the reason
        Changed, // the playlist or its companion is no longer what open() read: nothing was written
    };
    // Writes the playlist and its companion in one batch, under the run lock; unless `evenIfChanged`,
    // only while both files still hold what open() read (or are still absent).
    Saved save(QString *failedPath, QString *errorText, bool evenIfChanged = false);

private:
    bool isClosingLine(int row) const;
    // Whether the files in `folder` are still as open() read them.
    bool unchangedIn(const PlaylistsFolder &folder) const;
    QByteArray companionBytes() const;
    RockboxFormat::MusicFolders musicFolders() const;
    void clear(const QString &path);

    QString m_path;
    QStringList m_lines;
    QList<int> m_tracks;          // each line's track number in the file as read, -1 for no track
    QStringList m_companionLines; // the companion's lines as read; empty when it is to be written anew
    bool m_hasCompanion = false;
    QByteArray m_playlistBytes;  // the files as read
    QByteArray m_companionBytes; // null when no regular file was there
    bool m_isNew = false;        // made by create(): its folder is made when missing
};
