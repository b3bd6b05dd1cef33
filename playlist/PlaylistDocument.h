// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

    // Reads the playlist at `path` (a native path) and the companion beside it; false when the playlist
    // cannot be read, which leaves the document empty.
    bool open(const QString &path);
    const QString &path() const { return m_path; }
    const QStringList &lines() const { return m_lines; }

    // What moving line `from` to the place of line `to` would do; -1 stands for no line, which counts as
    // a header line.
    Move check(int from, int to) const;
    // Moves the line when check() allows it; returns what check() said.
    Move move(int from, int to);

    // Writes the playlist and its companion in one batch; false with the file and the reason.
    bool save(QString *failedPath, QString *errorText) const;

private:
    bool isClosingLine(int row) const;
    QByteArray companionBytes() const;

    QString m_path;
    QStringList m_lines;
    QList<int> m_tracks;          // each line's track number in the file as read, -1 for no track
    QStringList m_companionLines; // the companion's lines as read; empty when it is to be written anew
    bool m_hasCompanion = false;
};
