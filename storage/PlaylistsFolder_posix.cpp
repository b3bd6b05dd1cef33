// SPDX-License-Identifier: MIT
// Every file looked at, created, renamed and removed through the folder's descriptor.
#include "PlaylistsFolder.h"

#include "SafeRead.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// The kernel's exFAT (older headers lack its constant).
constexpr long exfatMagic = 0x2011BAB0;
#endif

} // namespace

PlaylistsFolder::~PlaylistsFolder()
{
    unlock();
    if (m_fd >= 0)
        ::close(m_fd);
}

PlaylistsFolder &PlaylistsFolder::operator=(PlaylistsFolder &&other) noexcept
{
    if (this == &other)
        return *this;
    unlock();
    m_path = std::move(other.m_path);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = std::exchange(other.m_fd, -1);
    m_nameMax = other.m_nameMax;
    m_onFuse = other.m_onFuse;
    m_foldsCase = other.m_foldsCase;
    m_atomicOverride = other.m_atomicOverride;
    m_runLock = std::move(other.m_runLock);
    return *this;
}

PlaylistsFolder::LockResult PlaylistsFolder::lock(QString *errorText)
{
    return m_runLock.take(m_fd, m_path, lockName, errorText);
}

bool PlaylistsFolder::isReadOnlyVolume(const QString &path)
{
    struct statvfs fs;
    return ::statvfs(FolderListing::fromQString(path).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

PlaylistsFolder PlaylistsFolder::at(const QString &path, QString *errorText, bool followLink)
{
    PlaylistsFolder folder;
    folder.m_fd = ::open(FolderListing::fromQString(path).constData(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (folder.m_fd < 0) {
        failedWith(errno, errorText);
        return folder;
    }
    folder.m_path = QDir::cleanPath(path);
    folder.m_nameMax = ::fpathconf(folder.m_fd, _PC_NAME_MAX);
#ifdef Q_OS_LINUX
    struct statfs fs;
    if (::fstatfs(folder.m_fd, &fs) == 0) {
        folder.m_onFuse = fs.f_type == FUSE_SUPER_MAGIC;
        folder.m_foldsCase = fs.f_type == MSDOS_SUPER_MAGIC || fs.f_type == exfatMagic;
    }
#endif
    return folder;
}

bool PlaylistsFolder::replacesAtomically() const
{
    if (m_atomicOverride >= 0)
        return m_atomicOverride == 1;
    return !m_foldsCase && !m_onFuse;
}

void PlaylistsFolder::probeCase(const FolderListing::Listing &listing)
{
    if (m_foldsCase || m_fd < 0)
        return;
    // A FUSE daemon's type says nothing of its names, nor does ext4's per folder: one listed name is
    // looked up under its other case. If that finds a file the folder does not list, case is folded.
    const auto swapped = [](QStringView name) {
        QString other = name.toString();
        for (QChar &c : other) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 0x20);
            else if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 0x20);
        }
        return other;
    };
    for (const FolderListing::Entry &entry : listing.entries) {
        if (!entry.rawName.isNull())
            continue;
        const QString other = swapped(entry.name);
        if (other == entry.name)
            continue;
        // Both spellings listed: case counts here.
        if (std::any_of(listing.entries.begin(), listing.entries.end(),
                        [&](const FolderListing::Entry &e) { return e.name == other; }))
            return;
        struct stat st;
        m_foldsCase = ::fstatat(m_fd, other.toUtf8().constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        return;
    }
}

bool PlaylistsFolder::isOpen() const
{
    return m_fd >= 0;
}

PlaylistsFolder::FileState PlaylistsFolder::inspect(const QString &name) const
{
    // One look tells whether the file is there, its size and identity, and, through its error, a name
    // too long for the file system. A link or a FIFO in a playlist's place is never read, and is
    // replaced itself.
    FileState state;
    // A folder not there (a dry run does not make it) holds nothing.
    if (m_fd < 0)
        return state;
    struct stat st;
    if (::fstatat(m_fd, FolderListing::fromQString(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) {
            state.error = EISDIR;
            return state;
        }
        state.isFile = S_ISREG(st.st_mode);
        state.size = st.st_size;
        state.device = st.st_dev;
        state.inode = st.st_ino;
    } else if (errno != ENOENT) {
        state.error = errno;
    }
    return state;
}

bool PlaylistsFolder::takesName(const QString &name) const
{
    // FAT and exFAT count a name's limit in 16-bit units (255), other file systems in bytes (mostly 255;
    // some say less): a name of no more bytes than either limit fits everywhere.
    const qsizetype bytes = FolderListing::fromQString(name).size();
    return bytes > 0 && bytes <= 255 && bytes <= m_nameMax;
}

bool PlaylistsFolder::isWritable(QString *errorText) const
{
    return ::faccessat(m_fd, ".", W_OK, 0) == 0 || failedWith(errno, errorText);
}

bool PlaylistsFolder::createNew(const QString &name, const QByteArray &bytes, QString *errorText,
                                bool *exists)
{
    const QByteArray native = FolderListing::fromQString(name);
    const int fd =
        ::openat(m_fd, native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (exists)
            *exists = errno == EEXIST;
        return failedWith(errno, errorText);
    }
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A short write is followed by another, which then says why (a full disk).
        if (written < 0) {
            error = errno;
            break;
        }
        done += written;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return true;
    ::unlinkat(m_fd, native.constData(), 0);
    return failedWith(error, errorText);
}

bool PlaylistsFolder::read(const QString &name, qint64 maxBytes, QByteArray *bytes, QString *errorText) const
{
    const int fd = ::openat(m_fd, FolderListing::fromQString(name).constData(),
                            O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        bytes->clear();
        return failedWith(errno, errorText);
    }
    return readOpenedRegularFile(fd, maxBytes, bytes, errorText);
}

bool PlaylistsFolder::rename(const QString &from, const QString &to, QString *errorText)
{
    return ::renameat(m_fd, FolderListing::fromQString(from).constData(), m_fd,
                      FolderListing::fromQString(to).constData()) == 0 ||
           failedWith(errno, errorText);
}

bool PlaylistsFolder::remove(const QString &name, QString *errorText)
{
    return ::unlinkat(m_fd, FolderListing::fromQString(name).constData(), 0) == 0 ||
           failedWith(errno, errorText);
}

bool PlaylistsFolder::flush(const QStringList &files, QString *errorText, QString *failedFile)
{
#ifdef Q_OS_LINUX
    // One flush of the whole file system instead of one per file: each costs milliseconds on USB flash.
    // Through FUSE that flush reaches no daemon we know of (exfat-fuse answers it "not implemented" and
    // the kernel says nothing), while a file's flush is carried out: there, file by file.
    if (!m_onFuse)
        return ::syncfs(m_fd) == 0 || failedWith(errno, errorText);
#endif
    for (const QString &name : files) {
        const int fd =
            ::openat(m_fd, FolderListing::fromQString(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (failedFile)
                *failedFile = name;
            return failedWith(errno, errorText);
        }
#ifdef Q_OS_LINUX
        const int result = ::fdatasync(fd);
#else
        const int result = ::fsync(fd);
#endif
        const int error = errno;
        ::close(fd);
        if (result != 0) {
            if (failedFile)
                *failedFile = name;
            return failedWith(error, errorText);
        }
    }
    // The files' own names are temporary: the folder counts once they are renamed into place.
    return !files.isEmpty() || ::fsync(m_fd) == 0 || failedWith(errno, errorText);
}

bool PlaylistsFolder::list(FolderListing::Listing *listing, QString *errorText) const
{
    // A descriptor of its own, with its own reading position.
    const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failedWith(errno, errorText);
    const FolderListing::Folder folder = FolderListing::Folder::adopt(fd, errorText);
    return folder.isOpen() && folder.list(listing, errorText);
}
