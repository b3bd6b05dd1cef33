// SPDX-License-Identifier: MIT
// What every platform shares; taking and releasing the lock are in RunLock_posix.cpp and RunLock_win.cpp.
#include "RunLock.h"

#include <QLockFile>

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
    m_folder = std::exchange(other.m_folder, -1);
    m_name = std::move(other.m_name);
    m_fd = std::exchange(other.m_fd, -1);
    m_lock = std::move(other.m_lock);
    m_seam = std::move(other.m_seam);
    return *this;
}

bool RunLock::isHeld() const
{
    return m_fd >= 0 || m_lock != nullptr;
}
