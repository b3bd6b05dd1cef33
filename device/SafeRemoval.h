// SPDX-License-Identifier: MIT
#pragma once

#include "UDisks.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// Removes the player as the desktop's "eject" does (gvfs, KDE Solid): the system's disk service
// (UDisks2, over D-Bus) unmounts every file system of the player's drive and of the drives of the same
// USB device (its card, used or not), so that everything written is on the device, then powers the
// device off (or ejects it), so that the player leaves its USB drive mode and rebuilds its library. A
// loop device is unmounted and deleted. Only a removable player is removed: never a system volume.
class SafeRemoval : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Removed,   // unmounted (and powered off where the drive allows it): it can be unplugged
        Failed,    // the service refused or failed, or it is no removable player; `text` says why
        NoService, // there is no disk service here; nothing was done
    };
    struct Result
    {
        Outcome outcome = Outcome::NoService;
        QString text; // for the user
    };

    // The system bus by default; tests give a private one.
    explicit SafeRemoval(const QDBusConnection &bus = QDBusConnection::systemBus(),
                         QObject *parent = nullptr);

    // Starts removing the volumes at `roots` (the player's, and a card in use), each with the drives of
    // its device; finished() tells the end. `interactive`: a password prompt can be answered.
    void start(const QStringList &roots, bool interactive);
    // The same, waiting for the end.
    Result remove(const QStringList &roots, bool interactive);

Q_SIGNALS:
    void finished(const SafeRemoval::Result &result);

private:
    struct Step
    {
        QString path;
        QString interface;
        QString method;
        QString mountPoint; // for an unmount: the folder it frees
    };

    void plan(const QStringList &roots);
    // The drives of the volumes at `roots`, with the other drives of their devices, and the loop devices
    // among them; false, with the removal finished, when one of them is not to be removed.
    bool collect(const QStringList &roots, const UDisks::Objects &objects, QStringList *drives,
                 QStringList *loops);
    // Plans unmounting every mounted file system of those; their mount points.
    QStringList planUnmounts(const UDisks::Objects &objects, const QStringList &drives,
                             const QStringList &loops);
    // Plans powering off (else ejecting) each device once, and deleting the loop devices.
    void planRemoval(const UDisks::Objects &objects, const QStringList &drives, const QStringList &loops);
    // Moves this program's working folder off the mount points.
    static void leave(const QStringList &mountPoints);
    void next();
    void finish(Outcome outcome, const QString &text);

    QDBusConnection m_bus;
    QVariantMap m_options;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_poweredOff = true;
    QString m_powerOffProblem;
    bool m_running = false;
};
