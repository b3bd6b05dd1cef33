// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One playlist file's life: what is at its path now, whether it can be created, its header, its lines
// and closing line, and the commit that replaces the file only once it is whole. The editor commits a
// playlist on its own; the run hands each finished one to a PlaylistBatch, which commits them together.
class PlaylistWriter
{
public:
    // What a look at the path found, taken once, before the playlist's folder is scanned.
    struct Target
    {
        bool isFile = false; // a file is there (it would be replaced)
        qint64 size = -1;
        quint64 device = 0;
        quint64 inode = 0;
        int error = 0; // why nothing can be created there (0: a file can be)
    };

    explicit PlaylistWriter(QString path = QString());

    const QString &path() const { return m_path; }

    // Looks at the path (one system call) and remembers what it found.
    void inspect();
    const Target &target() const { return m_target; }
    // Whether the playlist can be created: its folder is there and writable, the name is not too long
    // and no folder has it. False with the system's text. Needs inspect().
    bool checkCreatable(QString *errorText) const;

    void writeHeader();
    // Appends one line in the device's format: CR and LF removed, the first "\.\" reduced to "\".
    void WritePlaylistLine(QStringView text);
    void writeLines(const QStringList &lines);
    void writeClosingLine() { WritePlaylistLine({}); }
    const QByteArray &bytes() const { return m_bytes; }
    // The whole content at once, for a companion file in another format (Rockbox's .m3u8).
    void setBytes(QByteArray bytes) { m_bytes = std::move(bytes); }

    // Replaces the file by what was written, flushed to the device, in one step; on failure the old file
    // stays as it was and `errorText` holds the system's text.
    bool commit(QString *errorText) const;

private:
    QString m_path;
    QByteArray m_bytes;
    Target m_target;
};
