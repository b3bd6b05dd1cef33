// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

#include <string>
#include <utility>
#include <vector>

// Folder walking at the level of names and types, without a stat per entry where the system gives the
// type. On POSIX, paths are the raw bytes the kernel uses, so that a name that is not valid UTF-8 can
// still be entered and listed.
namespace FolderListing {

#ifdef Q_OS_WIN
using NativePath = QString;
#else
using NativePath = QByteArray;
#endif

struct Entry
{
    QStringView name;      // as the player shows it: UTF-8, or Latin-1 where the bytes are not UTF-8
    NativePath rawName;    // the entry's own bytes where they are not UTF-8 (or the name, on Windows)
    NativePath path;       // folder + separator + the entry's bytes; empty for a plain file, or when
                           // listed through a Folder
    bool isFolder = false; // a folder, or a link to one
    bool isFile = false;   // a regular file, or a link to one; FIFOs, devices, sockets and dangling
                           // links are neither
    bool isLink = false;
    quint64 inode = 0; // its number as the listing gave it; 0 where it gave none
};

// One folder's entries. Their names are views into one string the listing holds, which spares an
// allocation per entry; they stay valid while the listing lives.
struct Listing
{
    std::vector<Entry> entries;
    QString names;
    // What reading a folder needs on the way: kept with the listing, so that a listing used for one
    // folder after another allocates next to nothing.
    std::string rawNames;
    struct RawEntry
    {
        size_t name; // where its name starts in rawNames
        unsigned char type;
        quint64 inode;
    };
    std::vector<RawEntry> rawEntries;
    std::vector<qsizetype> starts;
};

// Paths and names as the program holds them: the file system's own bytes, UTF-8 decoded, and in a name
// that is not valid UTF-8 each byte from 0x80 held as the unit U+DC00 + byte, so that the bytes come back
// exactly (a FAT mounted with iocharset=iso8859-1 holds Latin-1 names).
NativePath fromQString(const QString &path);
QString toQString(const NativePath &path);
// A path or name as people read it: the bytes held for a name that is not UTF-8 read as Latin-1.
QString shown(QStringView path);

// Decodes one name from the file system: UTF-8 where valid, otherwise byte for byte as Latin-1.
QString decodeName(const QByteArray &bytes);

// The folder's entries in the file system's order, hidden ones included, "." and ".." left out.
// False with the system's text when the folder cannot be read, or not to its end.
bool list(const NativePath &folder, Listing *listing, QString *errorText);

// Which folder a folder is, whatever path led to it, and on which volume it lies.
struct FolderId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderId &other) const { return device == other.device && inode == other.inode; }
};

// An open folder: its entries are listed and its sub-folders opened through it, not through a path, so
// that a walk goes as deep as the tree does, whatever the length of its paths. Holds one open file
// (on POSIX) while it lives.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    // False with the system's text when the folder cannot be opened.
    static Folder open(const NativePath &path, QString *errorText);
#ifndef Q_OS_WIN
    // Takes an open folder's descriptor, which it closes.
    static Folder adopt(int fd, QString *errorText);
#endif
    // The sub-folder `entry` of this folder's listing (a link to a folder is followed). With
    // `listedInode` (see listedInodesIdentify), a folder that is no link takes its id from the listing,
    // without a stat of its own.
    Folder child(const Entry &entry, QString *errorText, bool listedInode = false) const;
    // Whether the inode numbers of listings identify the folders in and below this one as a stat of
    // each would: on a file system that numbers them once (ext4, XFS, tmpfs; not FAT, whose numbers for
    // what is not in memory are made up anew, nor FUSE, whose daemons number as they like, nor Btrfs,
    // whose subvolumes are volumes of their own) with nothing mounted below `path` (this folder's path,
    // links resolved), where the listed number is the covered folder's.
    bool listedInodesIdentify(const NativePath &path) const;
    // Where the entry (a link) leads, links resolved, as a path; empty when that cannot be told.
    NativePath resolved(const Entry &entry) const;

    bool isOpen() const;
    // The size, modification time and inode change time (ns; 0 where the system keeps none) of the
    // regular file `entry`; false when it is none.
    bool stamp(const Entry &entry, qint64 *size, qint64 *modified, qint64 *changed = nullptr) const;
    // `entry` opened for reading when it is a regular file (a link only as listed: the walk has
    // checked where it leads); never waits on a FIFO. -1 otherwise. The caller closes it. Its size and
    // times as stamp() gives them, where asked for.
    int openFile(const Entry &entry, qint64 *size = nullptr, qint64 *modified = nullptr,
                 qint64 *changed = nullptr) const;
    FolderId id() const
    {
        return m_id;
    }
    bool list(Listing *listing, QString *errorText) const;

private:
#ifdef Q_OS_WIN
    QString m_path;
#else
    void identify(QString *errorText);
    int m_fd = -1;
    mutable bool m_listed = false; // read once already: the next listing starts from the beginning again
#endif
    FolderId m_id;
};

// Whether `path` (resolved) is `root` (resolved) or lies below it.
bool liesWithin(const NativePath &path, const NativePath &root);
// `path` with every link resolved; empty when it cannot be.
NativePath resolvedPath(const NativePath &path);

// Lets a walk hold one open folder per level of a deep tree: the process's limit on open files is
// raised as far as the system allows.
void allowDeepWalks();

NativePath childPath(const NativePath &folder, const NativePath &name);

// The entry's name as the file system holds it.
NativePath nativeName(const Entry &entry);
// The entry's name as the program holds a path (see fromQString).
QString heldName(const Entry &entry);

inline size_t qHash(const FolderId &id, size_t seed = 0)
{
    return ::qHashMulti(seed, id.device, id.inode);
}

} // namespace FolderListing
