// SPDX-License-Identifier: MIT
#pragma once

#include "Volumes.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

#include <functional>

// The system's disk service (UDisks2, over D-Bus) as the programs use it. It lives in a module of its
// own, loaded on first use, so that a run on a folder given loads no D-Bus library at all.
class DiskService
{
public:
    enum class Outcome {
        Removed,   // nothing of it is mounted (and it is powered off where the drive allows it)
        Failed,    // the service refused or failed, or it is no removable player; `text` says why
        NoService, // there is no disk service here; nothing was done
    };
    struct RemovalResult
    {
        Outcome outcome = Outcome::NoService;
        QString text; // for the user
    };

    virtual ~DiskService() = default;

    // The volumes the service has mounted; false when it does not run or did not answer.
    virtual bool volumes(QList<Volume> *volumes) = 0;
    // Calls `slot` of `receiver` whenever the service's disks or their mounts change; false when it
    // does not run.
    virtual bool watch(QObject *receiver, const char *slot) = 0;
    // Removes the volumes at `roots` safely, each with the drives of its device, and waits for the end.
    // `interactive`: a password prompt can be answered.
    virtual RemovalResult remove(const QStringList &roots, bool interactive) = 0;
    // The same, calling `done` with the outcome once it is over.
    virtual void startRemoval(const QStringList &roots, bool interactive,
                              std::function<void(const RemovalResult &)> done) = 0;
};

#define TRACKWRIGHT_DISK_SERVICE_IID "org.trackwright.DiskService/1"
Q_DECLARE_INTERFACE(DiskService, TRACKWRIGHT_DISK_SERVICE_IID)

// The module (loadModule()); nullptr where it is not there, as on a system without D-Bus.
DiskService *diskService();
