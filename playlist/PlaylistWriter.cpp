// SPDX-License-Identifier: MIT
#include "PlaylistWriter.h"

#include "DevicePlaylist.h"

// Each call here only adds lines to m_bytes, so the order of calls is the order of lines.
void PlaylistWriter::writeHeader()
{
    DevicePlaylist::appendLines(m_bytes, DevicePlaylist::header());
}

void PlaylistWriter::WritePlaylistLine(QStringView text)
{
    DevicePlaylist::appendLine(m_bytes, text);
}

void PlaylistWriter::writeLines(const QStringList &lines)
{
    DevicePlaylist::appendLines(m_bytes, lines);
}
