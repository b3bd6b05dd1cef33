// SPDX-License-Identifier: MIT
// The disk-service module: UDisks2 on the system bus behind the programs' DiskService.
#include "DiskService.h"
#include "DiskServiceVolumes.h"
#include "SafeRemoval.h"
#include "UDisks.h"

#include <QDBusConnection>
#include <QObject>

// Forwards each DiskService call to the code that does the work and keeps no state of its own. The
// volumes and the watch need the service on the system bus and give false without it. Removals go
// to a SafeRemoval made for that one call, which either returns its result or reports it later
// through a callback.
class UDisksModule : public QObject, public DiskService
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRACKWRIGHT_DISK_SERVICE_IID)
    Q_INTERFACES(DiskService)

public:
    bool volumes(QList<Volume> *volumes) override
    {
        const QDBusConnection bus = QDBusConnection::systemBus();
        return UDisks::available(bus) && SystemVolumes::fromDiskService(bus, volumes);
    }

    bool watch(QObject *receiver, const char *slot) override
    {
        // systemBus() hands out a shared connection, so the subscriptions made below outlast this
        // local copy.
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!UDisks::available(bus))
            return false;
        bus.connect(UDisks::service, UDisks::rootPath, UDisks::objectManagerInterface,
                    QStringLiteral("InterfacesAdded"), receiver, slot);
        bus.connect(UDisks::service, UDisks::rootPath, UDisks::objectManagerInterface,
                    QStringLiteral("InterfacesRemoved"), receiver, slot);
        // Mount points come and go as a Filesystem's properties change.
        bus.connect(UDisks::service, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), receiver, slot);
        return true;
    }

    RemovalResult remove(const QStringList &roots, bool interactive) override
    {
        return SafeRemoval().remove(roots, interactive);
    }

    void startRemoval(const QStringList &roots, bool interactive,
                      std::function<void(const RemovalResult &)> done) override
    {
        auto *removal = new SafeRemoval;
        // Connected before start(), so that a result given during start() is not missed. The
        // object has no parent and frees itself here, with deleteLater() because its own signal is
        // still being delivered.
        QObject::connect(removal, &SafeRemoval::finished, removal,
                         [removal, done](const RemovalResult &result) {
                             removal->deleteLater();
                             done(result);
                         });
        removal->start(roots, interactive);
    }
};

#include "UDisksModule.moc"
