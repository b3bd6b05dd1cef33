// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
    const QString &path() const { return m_path; }
    const QStringList &lines() const { return m_lines; }

    // What moving line `from` to the place of line `to` would do; -1 stands for no line, which counts as
    // a header line.
    Move check(int from, int to) const;
    // Moves the line when check() allows it; returns what check() said.
    Move move(int from, int to);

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

    QString m_path;
    QStringList m_lines;
    QList<int> m_tracks;          // each line's track number in the file as read, -1 for no track
    QStringList m_companionLines; // the companion's lines as read; empty when it is to be written anew
    bool m_hasCompanion = false;
    QByteArray m_playlistBytes;  // the files as read
    QByteArray m_companionBytes; // null when no regular file was there
};
