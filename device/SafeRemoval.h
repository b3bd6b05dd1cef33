// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QString>
#include <QStringList>

// Removes the player as the desktop's "eject" does: the system's disk service (UDisks2, over D-Bus)
// unmounts its volumes, so that everything written is on the device, then powers the drive off, so
// that the player leaves its USB drive mode and rebuilds its library.
class SafeRemoval
{
    Q_DECLARE_TR_FUNCTIONS(SafeRemoval)

public:
    enum class Outcome {
        Removed,   // unmounted (and powered off where the drive allows it): it can be unplugged
        Failed,    // the service refused or failed; `text` holds its reason
        NoService, // there is no disk service here; nothing was done
    };
    struct Result
    {
        Outcome outcome = Outcome::NoService;
        QString text; // for the user
    };

    // The system bus by default; tests give a private one.
    explicit SafeRemoval(const QDBusConnection &bus = QDBusConnection::systemBus());

    // `mountPoints`: the roots of the volumes to remove (the player's, and the SD card's if it is used).
    Result remove(const QStringList &mountPoints) const;

private:
    QDBusConnection m_bus;
};
