// SPDX-License-Identifier: MIT
#include "MountTableWatch.h"

// Drops the callback and watches nothing, so `changed` never runs here.
MountTableWatch::MountTableWatch(std::function<void()> changed, QObject *parent) : QObject(parent)
{
    Q_UNUSED(changed);
}

MountTableWatch::~MountTableWatch() = default;
