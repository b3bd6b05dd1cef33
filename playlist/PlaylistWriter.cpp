// SPDX-License-Identifier: MIT
#include "PlaylistWriter.h"

#include "DevicePlaylist.h"
#include "SafeWrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

PlaylistWriter::PlaylistWriter(QString path) : m_path(std::move(path)) {}

void PlaylistWriter::inspect()
{
    m_target = {};
#ifdef Q_OS_WIN
    const QFileInfo info(m_path);
    if (info.isDir())
        m_target.error = EISDIR;
    else if (info.isFile()) {
        m_target.isFile = true;
        m_target.size = info.size();
    } else if (!QFileInfo(info.absolutePath()).isDir())
        m_target.error = ENOENT;
#else
    // A single stat tells whether the playlist is there, its size and identity, and, through its error,
    // a folder that is missing or a name too long for the file system. The name itself is looked at: a
    // link or a FIFO in a playlist's place counts as present but is never read, and is replaced.
    struct stat st;
    if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            m_target.error = EISDIR;
            return;
        }
        m_target.isFile = S_ISREG(st.st_mode);
        m_target.size = st.st_size;
        m_target.device = st.st_dev;
        m_target.inode = st.st_ino;
    } else if (errno != ENOENT) {
        m_target.error = errno;
    }
#endif
}

bool PlaylistWriter::checkCreatable(QString *errorText) const
{
    int error = m_target.error;
#ifndef Q_OS_WIN
    // A missing folder or a read-only file system shows here, not in the stat.
    if (error == 0 && ::access(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), W_OK) != 0)
        error = errno;
#endif
    if (error == 0)
        return true;
    if (errorText)
        *errorText = qt_error_string(error);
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
    return replaceFile(m_path, m_bytes, errorText);
}
