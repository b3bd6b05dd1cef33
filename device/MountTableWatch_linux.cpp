// SPDX-License-Identifier: MIT
#include "MountTableWatch.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

// Waits on the kernel's mount table without polling: the descriptor stays open for the object's
// life and the notifier runs `changed` from the event loop. When the table cannot be opened, there
// is no notifier and `changed` never runs.
MountTableWatch::MountTableWatch(std::function<void()> changed, QObject *parent) : QObject(parent)
{
    m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this, changed = std::move(changed)] {
        // Read to its end, so that the next change is signalled again.
        char buffer[4096];
        ::lseek(m_fd, 0, SEEK_SET);
        while (::read(m_fd, buffer, sizeof buffer) > 0) {
        }
        changed();
    });
}

MountTableWatch::~MountTableWatch()
{
    // The notifier goes before its descriptor is closed; left to the QObject base, it would
    // outlive it.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}
