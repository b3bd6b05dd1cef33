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
#include <dirent.h>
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

bool list(const NativePath &folder, std::vector<Entry> *entries, QString *errorText)
{
    entries->clear();
    QDir dir(folder);
    if (!dir.exists()) {
        if (errorText)
            *errorText = qt_error_string(ENOENT);
        return false;
    }
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries->push_back(
            {info.fileName(), info.fileName(), info.filePath(), info.isDir(), info.isSymLink()});
    }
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
    return entry.name;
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

bool list(const NativePath &folder, std::vector<Entry> *entries, QString *errorText)
{
    entries->clear();
    DIR *dir = ::opendir(folder.constData());
    if (!dir) {
        if (errorText)
            *errorText = qt_error_string(errno);
        return false;
    }

    while (const dirent *d = ::readdir(dir)) {
        const char *raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        Entry entry;
        const QByteArrayView bytes(raw);
        // Most names are UTF-8: their bytes come back from the name, so only the others keep a copy.
        if (bytes.isValidUtf8()) {
            entry.name = QString::fromUtf8(bytes);
        } else {
            entry.rawName = bytes.toByteArray();
            entry.name = QString::fromLatin1(bytes);
        }
        unsigned char type = d->d_type;
        // Plain files need no path of their own: only folders are entered and links followed.
        if (type != DT_REG)
            entry.path = childPath(folder, nativeName(entry));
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
        entries->push_back(std::move(entry));
    }
    ::closedir(dir);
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
