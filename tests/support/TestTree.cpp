// SPDX-License-Identifier: MIT
#include "TestTree.h"

#include "PlaFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace TestTree {

// Works through the list in order and writes each file's relative path into it as UTF-8, so
// "MUSIC/a.mp3" holds those 11 bytes and a test can recognise a file that nobody has replaced.
void make(const QString &root, const QStringList &paths)
{
    for (const QString &path : paths) {
        const QString full = root + u'/' + path;
        if (path.endsWith(u'/')) {
            QDir().mkpath(full);
            continue;
        }
        // QFile makes no missing folders, so the parents come first; a list may name
        // "MUSIC/Album/a.mp3" without "MUSIC/" before it.
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        if (file.open(QIODevice::WriteOnly))
            file.write(path.toUtf8());
    }
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // A missing file and an empty one both give an empty array; a caller that must tell them apart
    // checks for the file too.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

bool makeStrange(const QString &path, const QString &kind)
{
    const QByteArray native = QFile::encodeName(path);
    if (kind == u"fifo")
        return ::mkfifo(native.constData(), 0644) == 0;
    if (kind == u"folder")
        return QDir().mkpath(path);
    if (kind == u"socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The name needs a closing zero, which address{} has already put there, so a name as long
        // as sun_path is refused as well.
        if (size_t(native.size()) >= sizeof(address.sun_path))
            return false;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        // Closing the descriptor leaves the socket's name in the folder, with nothing listening
        // behind it.
        if (fd >= 0)
            ::close(fd);
        return bound;
    }
    if (kind == u"zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"dangling")
        return QFile::link(path + QStringLiteral(".nothing"), path);
    return QFile::link(kind, path);
}

QStringList playlistLines(const QString &path)
{
    return PlaFormat::decode(read(path));
}

// Entries begin at index 3, after the header, and the empty last string makes the joined text end
// in a line break: one entry gives five lines.
QStringList playlistFor(const QStringList &entries)
{
    // Spelt out here rather than taken from the code under test.
    return QStringList{QStringLiteral("PLP PLAYLIST"), QStringLiteral("VERSION 1.20"), QString()} + entries +
           QStringList{QString()};
}

} // namespace TestTree

CaseFolders::CaseFolders(const QString &base)
    : m_dir(!base.isEmpty() && QFileInfo(base).isWritable()
                ? base + QStringLiteral("/trackwright-test-XXXXXX")
                : QString())
{
}

QString CaseFolders::path(const QString &name) const
{
    // Forms the name without creating anything.
    return m_dir.filePath(name + QString::number(m_case));
}
