// SPDX-License-Identifier: MIT
#include "PlayerFile.h"

#include <QDir>
#include <QFileInfo>

// Takes the file name from a path, records what inspect() finds under it in a folder, and lets
// checkCreatable() turn the recorded error into text.
PlayerFile::PlayerFile(QString path)
    : m_path(std::move(path)), m_name(QFileInfo(QDir::fromNativeSeparators(m_path)).fileName())
{
}

void PlayerFile::inspect(const PlaylistsFolder &folder)
{
    m_target = folder.inspect(m_name);
}

bool PlayerFile::checkCreatable(QString *errorText) const
{
    if (m_target.error == 0)
        return true;
    if (errorText)
        *errorText = qt_error_string(m_target.error);
    return false;
}
