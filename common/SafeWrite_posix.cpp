// SPDX-License-Identifier: MIT
#include "SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

// Writes `bytes` to a new file beside `path`, flushes it and checks that flush (QSaveFile ignores a
// failed one and renames anyway), then renames it over `path`. The new file takes the old one's
// permissions.
bool replaceFlushed(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.twXXXXXX.tmp"));
    const auto fail = [&](const QString &reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    if (!file.open())
        return fail(file.errorString());
    const QFileInfo old(path);
    file.setPermissions(old.isFile() && !old.isSymLink()
                            ? old.permissions()
                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ReadOther);
    if (!writeFully(file, bytes, errorText))
        return false;
    if (!file.flush())
        return fail(file.errorString());
    if (::fsync(file.handle()) != 0)
        return fail(qt_error_string(errno));
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(qt_error_string(errno));
    file.setAutoRemove(false);
    return true;
}

} // namespace

bool replaceFile(const QString &path, const QByteArray &bytes, QString *errorText, Links links)
{
    // The rename puts the new file in the link's place.
    if (links == Links::Replace)
        return replaceFlushed(path, bytes, errorText);
    const QFileInfo info(path);
    if (info.isSymLink() && QFileInfo(info.canonicalFilePath()).isFile())
        return replaceFlushed(info.canonicalFilePath(), bytes, errorText);
    // A link to a file not there yet (a dotfile manager's, before its first save) is written through too:
    // the file is made where the link leads, in a folder that is there.
    if (info.isSymLink() && !info.exists()) {
        QString target = info.symLinkTarget();
        for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
            target = QFileInfo(target).symLinkTarget();
        if (!QFileInfo(target).isSymLink() && QFileInfo(QFileInfo(target).absolutePath()).isDir())
            return replaceFlushed(target, bytes, errorText);
    }
    return replaceFlushed(path, bytes, errorText);
}
