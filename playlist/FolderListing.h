// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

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
    NativePath path;       // folder + separator + the entry's bytes; may be empty for a plain file
    bool isFolder = false; // a folder, or a link to one
    bool isLink = false;
};

// One folder's entries. Their names are views into one string the listing holds, which spares an
// allocation per entry; they stay valid while the listing lives.
struct Listing
{
    std::vector<Entry> entries;
    QString names;
};

NativePath fromQString(const QString &path);
QString toQString(const NativePath &path);

// Decodes one name from the file system: UTF-8 where valid, otherwise byte for byte as Latin-1.
QString decodeName(const QByteArray &bytes);

// The folder's entries in the file system's order, hidden ones included, "." and ".." left out.
// False with the system's text when the folder cannot be read.
bool list(const NativePath &folder, Listing *listing, QString *errorText);

// The path with every link resolved; empty when it cannot be resolved.
NativePath canonical(const NativePath &path);

NativePath childPath(const NativePath &folder, const NativePath &name);

// The entry's name as the file system holds it.
NativePath nativeName(const Entry &entry);

} // namespace FolderListing
