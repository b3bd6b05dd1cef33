// SPDX-License-Identifier: MIT
#include "RunLock.h"

#include <QDir>
#include <QLockFile>

#include <cerrno>

// Keeps the lock as a QLockFile made from the folder's path. After take(), m_lock stays set only
// on success, since isHeld() goes by it.
RunLock::Result RunLock::take(int, const QString &folderPath, const QString &name, QString *errorText)
{
    release();
    m_lock = std::make_unique<QLockFile>(QDir(folderPath).filePath(name));
    if (m_seam)
        m_seam();
    if (m_lock->tryLock(0))
        return Result::Locked;
    // Read before reset() destroys the object that knows it.
    const bool busy = m_lock->error() == QLockFile::LockFailedError;
    m_lock.reset();
    if (busy)
        return Result::Busy;
    if (errorText)
        *errorText = qt_error_string(EACCES);
    return Result::Failed;
}

void RunLock::release()
{
    m_lock.reset();
}
