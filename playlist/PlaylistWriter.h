// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistsFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One playlist file's content and place: what is at its path now, whether it can be created, its
// header, its lines and closing line. A PlaylistBatch replaces the file only once it is whole.
class PlaylistWriter
{
public:
    using Target = PlaylistsFolder::FileState;

    // `path`: the file's path, its last part the name in its folder.
    explicit PlaylistWriter(QString path = QString());

    const QString &path() const { return m_path; }
    const QString &name() const { return m_name; }

    // Looks at the name in `folder` (one system call) and remembers what it found.
    void inspect(const PlaylistsFolder &folder);
    const Target &target() const { return m_target; }
    // Whether the playlist can be created where the folder allows files to be: the name is not too
    // long and no folder has it. False with the system's text. Needs inspect().
    bool checkCreatable(QString *errorText) const;

    void writeHeader();
    // Appends one line in the device's format: CR and LF removed, the first "\.\" reduced to "\".
    void WritePlaylistLine(QStringView text);
    void writeLines(const QStringList &lines);
    void writeClosingLine() { WritePlaylistLine({}); }
    const QByteArray &bytes() const { return m_bytes; }
    // The whole content at once, for a companion file in another format (Rockbox's .m3u8).
    void setBytes(QByteArray bytes) { m_bytes = std::move(bytes); }

    // Replaces the file by what was written, flushed to the device, in one step, under the player's
    // lock; on failure the old file stays as it was and `errorText` holds the reason.
    bool commit(QString *errorText) const;

private:
    QString m_path;
    QString m_name;
    QByteArray m_bytes;
    Target m_target;
};
