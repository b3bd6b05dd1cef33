// SPDX-License-Identifier: MIT
#include "PlaylistWriter.h"

#include "DevicePlaylist.h"
#include "PlaylistBatch.h"

#include <QDir>
#include <QFileInfo>

PlaylistWriter::PlaylistWriter(QString path)
    : m_path(std::move(path)), m_name(QFileInfo(QDir::fromNativeSeparators(m_path)).fileName())
{
}

void PlaylistWriter::inspect(const PlaylistsFolder &folder)
{
    m_target = folder.inspect(m_name);
}

bool PlaylistWriter::checkCreatable(QString *errorText) const
{
    if (m_target.error == 0)
        return true;
    if (errorText)
        *errorText = qt_error_string(m_target.error);
    return false;
}

void PlaylistWriter::writeHeader()
{
    WritePlaylistLine(DevicePlaylist::headerLine1);
    WritePlaylistLine(DevicePlaylist::headerLine2);
    WritePlaylistLine({});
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
