// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistsFolder.h"

#include <QByteArray>
#include <QString>

// One file to be written into a playlists folder: its place, what is at its name now, and its new
// bytes. A PlaylistBatch replaces the file only once it is whole.
class PlayerFile
{
public:
    using Target = PlaylistsFolder::FileState;

    // `path`: the file's path, its last part the name in its folder.
    explicit PlayerFile(QString path = QString());

    const QString &path() const { return m_path; }
    const QString &name() const { return m_name; }

    // Looks at the name in `folder` (one system call) and remembers what it found.
    void inspect(const PlaylistsFolder &folder);
    const Target &target() const { return m_target; }
    // Whether the file can be created where the folder allows files to be: the name is not too long
    // and no folder has it. False with the system's text. Needs inspect().
    bool checkCreatable(QString *errorText) const;

    const QByteArray &bytes() const { return m_bytes; }
    void setBytes(QByteArray bytes) { m_bytes = std::move(bytes); }

private:
    QByteArray m_bytes;
    QString m_path;
    QString m_name;
    Target m_target;
};
