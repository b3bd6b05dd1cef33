// SPDX-License-Identifier: MIT
#include "PlaylistWriter.h"

#include "DevicePlaylist.h"
#include "PlaylistBatch.h"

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

bool PlaylistWriter::commit(QString *errorText) const
{
    return PlaylistBatch::save({*this}, nullptr, errorText);
}
