// SPDX-License-Identifier: MIT
#pragma once

#include "PlayerFile.h"

#include <QStringList>
#include <QStringView>

// A playlist file being written in the player's format: its header, its lines and closing line.
class PlaylistWriter : public PlayerFile
{
public:
    using PlayerFile::PlayerFile;

    void writeHeader();
    // Appends one line in the device's format: CR and LF removed, the first "\.\" reduced to "\".
    void WritePlaylistLine(QStringView text);
    void writeLines(const QStringList &lines);
    void writeClosingLine() { WritePlaylistLine({}); }
};
