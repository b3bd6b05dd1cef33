// SPDX-License-Identifier: MIT
// Listing by descriptors: folders opened through their parents, names and types as the system gives them.
#include "FolderListing.h"

#include "HeldBytes.h"
#include "MountTable.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace FolderListing {

namespace {

// A name that is not UTF-8, as the program holds it.
void appendHeld(QString &out, QByteArrayView name)
{
    if (name.isValidUtf8()) {
        out += QString::fromUtf8(name);
        return;
    }
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        out += QChar(byte < 0x80 ? char16_t(byte) : char16_t(heldByte + byte));
    }
}

} // namespace

NativePath fromQString(const QString &path)
{
    const auto held = [&](qsizetype i) { return isHeldAt(path, i); };
    qsizetype first = 0;
    while (first < path.size() && !held(first))
        ++first;
    if (first == path.size())
        return path.toUtf8();
    NativePath bytes;
    bytes.reserve(path.size());
    qsizetype start = 0;
    for (qsizetype i = first; i <= path.size(); ++i) {
        if (i < path.size() && !held(i))
            continue;
        bytes += QStringView(path).mid(start, i - start).toUtf8();
        if (i < path.size())
            bytes += char(path.at(i).unicode() - heldByte);
        start = i + 1;
    }
    return bytes;
}

QString toQString(const NativePath &path)
{
    if (QByteArrayView(path).isValidUtf8())
        return QString::fromUtf8(path);
    // Each name of the path on its own: one that is not UTF-8 does not change how the others read.
    QString held;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path.at(i) != '/')
            continue;
        appendHeld(held, QByteArrayView(path.constData() + start, i - start));
        if (i < path.size())
            held += u'/';
        start = i + 1;
    }
    return held;
}

QString heldName(const Entry &entry)
{
    if (entry.rawName.isNull())
        return entry.name.toString();
    QString held;
    appendHeld(held, entry.rawName);
    return held;
}

namespace {

bool isAscii(QByteArrayView bytes)
{
    // No early exit, so that the compiler can vectorise it; names are short.
    unsigned char any = 0;
    for (char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

enum class Kind { Folder, File, Other };

// The kind of what a stat found, links followed.
Kind kindOf(const struct stat &st)
{
    return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

// Appends a name (with its NUL) and its type to what a listing has found, "." and ".." left out.
inline void keep(std::string &raw, std::vector<Listing::RawEntry> &found, const char *name,
                 unsigned char type, quint64 inode)
{
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
        return;
    found.push_back({raw.size(), type, inode});
    raw.append(name, std::strlen(name) + 1);
}

// Reads a directory stream to its end (and closes it). readdir() returns null both at the end and on
// an error; only errno tells them apart. False with errno set.
bool readStream(DIR *dir, std::string &raw, std::vector<Listing::RawEntry> &found)
{
    for (;;) {
        errno = 0;
        const dirent *d = ::readdir(dir);
        if (!d) {
            const int error = errno;
            ::closedir(dir);
            errno = error;
            return error == 0;
        }
        keep(raw, found, d->d_name, d->d_type, quint64(d->d_ino));
    }
}

// Lists a folder: `read(raw, found)` gathers each entry's name and type (false with errno set when the
// folder could not be read to its end: a bad sector, a folder removed meanwhile; a part of a folder is
// never taken for all of it). `statAt(name, follow, &st)` looks up an entry whose type the listing does
// not give, or that is a link.
template <typename Read, typename StatAt>
bool readEntries(Read read, const NativePath *folder, Listing *listing, QString *errorText, StatAt statAt)
{
    // The names' bytes, each ending in a NUL, and where each starts, with its type.
    std::string &raw = listing->rawNames;
    std::vector<Listing::RawEntry> &found = listing->rawEntries;
    raw.clear();
    found.clear();
    // Room for a typical album folder at once, rather than growing there step by step.
    raw.reserve(4096);
    found.reserve(128);
    if (!read(raw, found)) {
        if (errorText)
            *errorText = qt_error_string(errno);
        return false;
    }

    // UTF-8 never takes more units than bytes, nor does Latin-1, so the names are written in place.
    listing->names.resize(qsizetype(raw.size()));
    char16_t *const names = reinterpret_cast<char16_t *>(listing->names.data());
    char16_t *out = names;
    listing->entries.resize(found.size());
    std::vector<qsizetype> &starts = listing->starts;
    starts.resize(found.size() + 1);
    for (size_t i = 0; i < found.size(); ++i) {
        Entry &entry = listing->entries[i];
        const char *name = raw.data() + found[i].name;
        entry.inode = found[i].inode;
        const QByteArrayView bytes(name);
        starts[i] = out - names;
        const bool ascii = isAscii(bytes);
        if (!ascii && bytes.isValidUtf8()) {
            const QString decoded = QString::fromUtf8(bytes);
            out = std::copy_n(reinterpret_cast<const char16_t *>(decoded.constData()), decoded.size(), out);
        } else {
            // ASCII, or bytes that are not UTF-8 and read as Latin-1: one unit per byte.
            for (char c : bytes)
                *out++ = static_cast<unsigned char>(c);
            // The bytes of a name that is not UTF-8 cannot come back from it, so they are kept.
            if (!ascii)
                entry.rawName = bytes.toByteArray();
        }

        unsigned char type = found[i].type;
        // Plain files need no path of their own: only folders are entered and links followed.
        if (folder && type != DT_REG)
            entry.path = childPath(*folder, bytes.toByteArray());
        struct stat st;
        if (type == DT_UNKNOWN && statAt(name, entry.path, false, &st))
            type = S_ISLNK(st.st_mode)   ? DT_LNK
                   : S_ISDIR(st.st_mode) ? DT_DIR
                   : S_ISREG(st.st_mode) ? DT_REG
                                         : DT_FIFO;
        Kind kind = type == DT_DIR ? Kind::Folder : type == DT_REG ? Kind::File : Kind::Other;
        if (type == DT_LNK) {
            entry.isLink = true;
            // A dangling link, or a link to a FIFO or a device, is neither file nor folder.
            kind = statAt(name, entry.path, true, &st) ? kindOf(st) : Kind::Other;
        }
        entry.isFolder = kind == Kind::Folder;
        entry.isFile = kind == Kind::File;
    }
    starts.back() = out - names;
    listing->names.truncate(starts.back());
    for (size_t i = 0; i < found.size(); ++i)
        listing->entries[i].name = QStringView(listing->names).mid(starts[i], starts[i + 1] - starts[i]);
    return true;
}

} // namespace

bool list(const NativePath &folder, Listing *listing, QString *errorText)
{
    listing->entries.clear();
    // Its room is kept for the next folder.
    listing->names.truncate(0);
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        if (errorText)
            *errorText = qt_error_string(errno);
        return false;
    }
    return readEntries([dir](std::string &raw, auto &found) { return readStream(dir, raw, found); }, &folder,
                       listing, errorText,
                       [](const char *, const NativePath &path, bool follow, struct stat *st) {
                           return (follow ? ::stat(path.constData(), st) : ::lstat(path.constData(), st)) ==
                                  0;
                       });
}

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Folder::Folder(Folder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_listed(other.m_listed), m_id(other.m_id)
{
}

Folder &Folder::operator=(Folder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_listed = other.m_listed;
        m_id = other.m_id;
    }
    return *this;
}

bool Folder::isOpen() const
{
    return m_fd >= 0;
}

Folder Folder::open(const NativePath &path, QString *errorText)
{
    Folder folder;
    folder.m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    folder.identify(errorText);
    return folder;
}

Folder Folder::adopt(int fd, QString *errorText)
{
    Folder folder;
    folder.m_fd = fd;
    folder.identify(errorText);
    return folder;
}

namespace {

void takeStamp(const struct stat &status, qint64 *size, qint64 *modified, qint64 *changed)
{
#if defined(Q_OS_DARWIN)
    const struct timespec &mtime = status.st_mtimespec;
    const struct timespec &ctime = status.st_ctimespec;
#else
    const struct timespec &mtime = status.st_mtim;
    const struct timespec &ctime = status.st_ctim;
#endif
    if (size)
        *size = qint64(status.st_size);
    if (modified)
        *modified = qint64(mtime.tv_sec) * 1000000000 + mtime.tv_nsec;
    if (changed)
        *changed = qint64(ctime.tv_sec) * 1000000000 + ctime.tv_nsec;
}

} // namespace

bool Folder::stamp(const Entry &entry, qint64 *size, qint64 *modified, qint64 *changed) const
{
    struct stat status;
    if (::fstatat(m_fd, nativeName(entry).constData(), &status, entry.isLink ? 0 : AT_SYMLINK_NOFOLLOW) !=
            0 ||
        !S_ISREG(status.st_mode))
        return false;
    takeStamp(status, size, modified, changed);
    return true;
}

int Folder::openFile(const Entry &entry, qint64 *size, qint64 *modified, qint64 *changed) const
{
    // O_NONBLOCK: a FIFO named like a track must not hold the run; O_NOFOLLOW: a plain entry replaced by
    // a link since it was listed leads nowhere.
    const int fd = ::openat(m_fd, nativeName(entry).constData(),
                            O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (entry.isLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    takeStamp(status, size, modified, changed);
    return fd;
}

Folder Folder::child(const Entry &entry, QString *errorText, bool listedInode) const
{
    Folder folder;
    folder.m_fd = ::openat(m_fd, nativeName(entry).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The stat would only say again what the listing said: one system call less for every folder.
    if (listedInode && !entry.isLink && entry.inode != 0 && folder.m_fd >= 0) {
        folder.m_id = {m_id.device, entry.inode};
        return folder;
    }
    folder.identify(errorText);
    return folder;
}

bool Folder::listedInodesIdentify(const NativePath &path) const
{
#ifdef Q_OS_LINUX
    struct statfs volume;
    if (m_fd < 0 || ::fstatfs(m_fd, &volume) != 0)
        return false;
    constexpr long ext4 = 0xEF53;
    constexpr long xfs = 0x58465342;
    constexpr long tmpfs = 0x01021994;
    if (volume.f_type != ext4 && volume.f_type != xfs && volume.f_type != tmpfs)
        return false;
    // Something mounted below it would be a folder whose inode number the listing does not tell.
    const std::vector<MountTable::Mount> mounts = MountTable::read();
    if (mounts.empty())
        return false;
    const NativePath below = path.endsWith('/') ? path : path + '/';
    for (const MountTable::Mount &mount : mounts) {
        if (mount.point.startsWith(below))
            return false;
    }
    return true;
#else
    Q_UNUSED(path);
    return false;
#endif
}

NativePath Folder::resolved(const Entry &entry) const
{
#if defined(Q_OS_LINUX)
    // The kernel names what a descriptor is open on: no path of the folder is needed.
    const int fd = ::openat(m_fd, nativeName(entry).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return {};
    char target[PATH_MAX];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    ::close(fd);
    return size > 0 && size_t(size) < sizeof target ? NativePath(target, qsizetype(size)) : NativePath();
#elif defined(F_GETPATH)
    const int fd = ::openat(m_fd, nativeName(entry).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    char target[PATH_MAX];
    const bool found = ::fcntl(fd, F_GETPATH, target) == 0;
    ::close(fd);
    return found ? NativePath(target) : NativePath();
#else
    Q_UNUSED(entry);
    return {};
#endif
}

NativePath resolvedPath(const NativePath &path)
{
    char target[PATH_MAX];
    return ::realpath(path.constData(), target) ? NativePath(target) : NativePath();
}

void Folder::identify(QString *errorText)
{
    struct stat st;
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0) {
        m_id = {quint64(st.st_dev), quint64(st.st_ino)};
        return;
    }
    if (errorText)
        *errorText = qt_error_string(errno);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool Folder::list(Listing *listing, QString *errorText) const
{
    listing->entries.clear();
    // Its room is kept for the next folder.
    listing->names.truncate(0);
#ifdef Q_OS_LINUX
    // The folder's own descriptor: a directory stream would cost a duplicate descriptor, a rewind and
    // more checks per folder, which a walk of thousands of folders feels. A walk lists each folder once,
    // from the start where opening it left the reading position; only a second listing rewinds.
    if (m_fd < 0 || (std::exchange(m_listed, true) && ::lseek(m_fd, 0, SEEK_SET) != 0)) {
        if (errorText)
            *errorText = qt_error_string(m_fd < 0 ? EBADF : errno);
        return false;
    }
    const auto read = [this](std::string &raw, auto &found) {
        alignas(8) char buffer[32768];
        for (;;) {
            // glibc's own call, with the kernel's records as struct dirent64.
            const ssize_t got = ::getdents64(m_fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got == 0;
            for (ssize_t at = 0; at < got;) {
                const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
                keep(raw, found, entry->d_name, entry->d_type, entry->d_ino);
                at += entry->d_reclen;
            }
        }
    };
    return readEntries(read, nullptr, listing, errorText,
                       [this](const char *name, const NativePath &, bool follow, struct stat *st) {
                           return ::fstatat(m_fd, name, st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
                       });
#else
    // The stream takes a descriptor of its own, so that this one stays for opening sub-folders.
    const int fd = m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (errorText)
            *errorText = qt_error_string(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // The duplicate shares the reading position: start at the beginning, whatever was read before.
    ::rewinddir(dir);
    return readEntries([dir](std::string &raw, auto &found) { return readStream(dir, raw, found); }, nullptr,
                       listing, errorText,
                       [this](const char *name, const NativePath &, bool follow, struct stat *st) {
                           return ::fstatat(m_fd, name, st, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
                       });
#endif
}

void allowDeepWalks()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

NativePath childPath(const NativePath &folder, const NativePath &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

NativePath nativeName(const Entry &entry)
{
    return entry.rawName.isNull() ? entry.name.toUtf8() : entry.rawName;
}

} // namespace FolderListing
