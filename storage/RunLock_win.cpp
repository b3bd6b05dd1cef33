// SPDX-License-Identifier: MIT
#include "RunLock.h"

#include <QDir>
#include <QLockFile>

#include <cerrno>
#include <utility>

RunLock::RunLock() = default;

RunLock::~RunLock()
{
    release();
}

RunLock::RunLock(RunLock &&other) noexcept
{
    *this = std::move(other);
}

RunLock &RunLock::operator=(RunLock &&other) noexcept
{
    if (this == &other)
        return *this;
    release();
    m_lock = std::move(other.m_lock);
    m_seam = std::move(other.m_seam);
    return *this;
}

bool RunLock::isHeld() const
{
    return m_lock != nullptr;
}

RunLock::Result RunLock::take(int, const QString &folderPath, const QString &name, QString *errorText)
{
    release();
    m_lock = std::make_unique<QLockFile>(QDir(folderPath).filePath(name));
    if (m_seam)
        m_seam();
    if (m_lock->tryLock(0))
        return Result::Locked;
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
