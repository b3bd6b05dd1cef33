// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Calls `changed` whenever a mount comes or goes, where the system tells (Linux marks its mount table
// with an exceptional condition); elsewhere it never does.
class MountTableWatch : public QObject
{
public:
    MountTableWatch(std::function<void()> changed, QObject *parent);
    ~MountTableWatch() override;

private:
    QSocketNotifier *m_notifier = nullptr;
    int m_fd = -1;
};
