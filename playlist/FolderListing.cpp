// SPDX-License-Identifier: MIT
#include "FolderListing.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cerrno>
#else
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#endif

namespace FolderListing {

QString decodeName(const QByteArray &bytes)
{
    return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

#ifdef Q_OS_WIN

NativePath fromQString(const QString &path)
{
    return path;
}
QString toQString(const NativePath &path)
{
    return path;
}

bool list(const NativePath &folder, Listing *listing, QString *errorText)
{
    listing->entries.clear();
    listing->names.clear();
    QDir dir(folder);
    if (!dir.exists()) {
        if (errorText)
            *errorText = qt_error_string(ENOENT);
        return false;
    }
    std::vector<qsizetype> starts;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        starts.push_back(listing->names.size());
        listing->names.append(info.fileName());
        listing->entries.push_back({{}, info.fileName(), info.filePath(), info.isDir(), info.isSymLink()});
    }
    // The names are taken only now that their string no longer grows.
    starts.push_back(listing->names.size());
    for (size_t i = 0; i < listing->entries.size(); ++i)
        listing->entries[i].name = QStringView(listing->names).mid(starts[i], starts[i + 1] - starts[i]);
    return true;
}

NativePath canonical(const NativePath &path)
{
    return QFileInfo(path).canonicalFilePath();
}

NativePath childPath(const NativePath &folder, const NativePath &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

NativePath nativeName(const Entry &entry)
{
    return entry.rawName;
}

#else

NativePath fromQString(const QString &path)
{
    return QFile::encodeName(path);
}
QString toQString(const NativePath &path)
{
    return decodeName(path);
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

} // namespace

bool list(const NativePath &folder, Listing *listing, QString *errorText)
{
    listing->entries.clear();
    listing->names.clear();
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        if (errorText)
            *errorText = qt_error_string(errno);
        return false;
    }

    // The names' bytes, each ending in a NUL, and where each starts, with its type.
    std::string raw;
    std::vector<std::pair<size_t, unsigned char>> found;
    // Room for a typical album folder at once, rather than growing there step by step.
    raw.reserve(4096);
    found.reserve(128);
    while (const dirent *d = ::readdir(dir)) {
        const char *name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        found.emplace_back(raw.size(), d->d_type);
        raw.append(name, std::strlen(name) + 1);
    }
    ::closedir(dir);

    // UTF-8 never takes more units than bytes, nor does Latin-1, so the names are written in place.
    listing->names.resize(qsizetype(raw.size()));
    char16_t *const names = reinterpret_cast<char16_t *>(listing->names.data());
    char16_t *out = names;
    listing->entries.resize(found.size());
    std::vector<qsizetype> starts(found.size() + 1);
    for (size_t i = 0; i < found.size(); ++i) {
        Entry &entry = listing->entries[i];
        const QByteArrayView bytes(raw.data() + found[i].first);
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

        unsigned char type = found[i].second;
        // Plain files need no path of their own: only folders are entered and links followed.
        if (type != DT_REG)
            entry.path = childPath(folder, bytes.toByteArray());
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::lstat(entry.path.constData(), &st) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
        }
        if (type == DT_LNK) {
            entry.isLink = true;
            struct stat st;
            entry.isFolder = ::stat(entry.path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        } else {
            entry.isFolder = type == DT_DIR;
        }
    }
    starts.back() = out - names;
    listing->names.truncate(starts.back());
    for (size_t i = 0; i < found.size(); ++i)
        listing->entries[i].name = QStringView(listing->names).mid(starts[i], starts[i + 1] - starts[i]);
    return true;
}

NativePath childPath(const NativePath &folder, const NativePath &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

NativePath nativeName(const Entry &entry)
{
    return entry.rawName.isNull() ? entry.name.toUtf8() : entry.rawName;
}

NativePath canonical(const NativePath &path)
{
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    NativePath result(resolved);
    ::free(resolved);
    return result;
}

#endif

} // namespace FolderListing
