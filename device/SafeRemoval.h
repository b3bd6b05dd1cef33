// SPDX-License-Identifier: MIT
#pragma once

#include "DiskService.h"
#include "UDisks.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Removes the player as the desktop's "eject" does (gvfs, KDE Solid): the system's disk service
// (UDisks2, over D-Bus) unmounts every file system of the player's drive and of the drives of the same
// USB device (its card, used or not), so that everything written is on the device, then powers the
// device off (or ejects it), so that the player leaves its USB drive mode and rebuilds its library. A
// loop device is unmounted and deleted. Only what may be a player is removed: never a system volume.
// Each step is judged by what the service and the mount table show after it, not by its reply.
class SafeRemoval : public QObject
{
    Q_OBJECT

public:
    using Outcome = DiskService::Outcome;
    using Result = DiskService::RemovalResult;

    // The system bus by default; tests give a private one.
    explicit SafeRemoval(const QDBusConnection &bus = QDBusConnection::systemBus(),
                         QObject *parent = nullptr);

    // Starts removing the volumes at `roots` (the player's, and a card in use), each with the drives of
    // its device; finished() tells the end. `interactive`: a password prompt can be answered.
    void start(const QStringList &roots, bool interactive);
    // The same, waiting for the end.
    Result remove(const QStringList &roots, bool interactive);

    // Why the service found the mount point `point` busy, as far as the mount table tells: a file system
    // mounted inside it, or a program.
    static QString busyText(const QString &point);

Q_SIGNALS:
    // Before each call to the service: what it is about to do, for the user.
    void progress(const QString &text);
    void finished(const SafeRemoval::Result &result);

private:
    struct Removal
    {
        QString path;
        QString interface;
        QString method; // PowerOff, Eject or Delete
    };

    void plan(const QStringList &roots);
    // The drives of the volumes at `roots`, with the other drives of their devices, and the loop devices
    // among them; false, with the removal finished, when one of them is not to be removed.
    bool collect(const QStringList &roots, const UDisks::Objects &objects, QStringList *drives,
                 QStringList *loops);
    // Moves this program's working folder off the mount points.
    static void leave(const QStringList &mountPoints);
    // Takes the next step from the service's present state.
    void next();
    void unmountNext(const UDisks::Objects &objects);
    void removeNext();
    void call(const QString &path, const QString &interface, const QString &method,
              const std::function<void(const QDBusError &)> &failed);
    bool serviceGone() const;
    static QString goneText();
    void finish(Outcome outcome, const QString &text);

    QDBusConnection m_bus;
    QVariantMap m_options;
    QStringList m_filesystems; // block objects whose file systems must all be unmounted
    QStringList m_numbers;     // their device numbers ("8:17"), to find them in the mount table
    QStringList m_devices;     // their device nodes
    std::vector<Removal> m_removals;
    size_t m_nextRemoval = 0;
    int m_unmountsLeft = 0;    // a service that reports success and unmounts nothing stops here
    QString m_powerOffProblem; // why the player is unmounted but was not powered off
    bool m_unmounting = true;
    bool m_running = false;
};
