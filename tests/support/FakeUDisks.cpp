// SPDX-License-Identifier: MIT
// A stand-in for the system's disk service on a private bus, for what the real one cannot show here:
// a player's memory and card as sibling drives of one USB device, power-off, and refusals. It prints
// each call it answers.
//   fake-udisks ADDRESS MODE VOLUME...
// MODE: ok, busy (unmounting is refused), stuck (unmounting answers success and unmounts nothing),
// nopoweroff (the drives can only be ejected), poweroff-fails (refused, the drive stays),
// poweroff-vanishes (the drive goes away and the reply is an error), gone-after-unmount (the service
// ends after its first unmount).
// VOLUME: MOUNTPOINT (the player's memory), card:MOUNTPOINT (its card), other:MOUNTPOINT (another USB
// drive), system:MOUNTPOINT (a fixed system disk), loop:MOUNTPOINT (a loop device). MOUNTPOINT may be
// several, joined by "|": one file system mounted at each. The state changes as a call asks.
#include "UDisks.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QByteArrayList encoded(const QStringList &points)
{
    QByteArrayList out;
    for (const QString &point : points)
        out.append(QFile::encodeName(point) + '\0');
    return out;
}

QDBusObjectPath objectPath(const QString &kind, const QString &name)
{
    return QDBusObjectPath(UDisks::rootPath + u'/' + kind + u'/' + name);
}

} // namespace

class FakeService : public QDBusVirtualObject
{
public:
    FakeService(QString mode, const QStringList &volumes) : m_mode(std::move(mode))
    {
        int partition = 0;
        for (const QString &volume : volumes) {
            const QString kind = volume.contains(u':') ? volume.section(u':', 0, 0) : u"player"_qs;
            const QStringList points = (volume.contains(u':') ? volume.section(u':', 1) : volume).split(u'|');
            const QString mountPoint = points.first();
            const QString drive = kind == u"player"   ? u"Sansa"_qs
                                  : kind == u"card"   ? u"SansaCard"_qs
                                  : kind == u"other"  ? u"Stick"_qs
                                  : kind == u"system" ? u"Disk"_qs
                                                      : QString();
            if (!drive.isEmpty() && !m_objects.contains(objectPath(u"drives"_qs, drive)))
                addDrive(drive, kind);
            const QString name = kind == u"loop" ? u"loop0"_qs : u"sd"_qs + QChar(u'b' + partition++) + u'1';
            QVariantMap block{
                // Nodes no machine has mounted: the program also looks for them in the mount table.
                {u"Device"_qs,
                 QFile::encodeName(kind == u"loop" ? u"/dev/loop90"_qs : u"/dev/fake-"_qs + name) + '\0'},
                {u"IdLabel"_qs, mountPoint.section(u'/', -1)},
                {u"IdType"_qs, kind == u"system" ? u"ext4"_qs : u"vfat"_qs},
                {u"HintSystem"_qs, kind == u"system"},
                {u"HintIgnore"_qs, false},
                {u"ReadOnly"_qs, false},
                {u"Drive"_qs, QVariant::fromValue(drive.isEmpty() ? QDBusObjectPath(u"/"_qs)
                                                                  : objectPath(u"drives"_qs, drive))}};
            UDisks::Interfaces interfaces{
                {UDisks::blockInterface, block},
                {UDisks::filesystemInterface, {{u"MountPoints"_qs, QVariant::fromValue(encoded(points))}}}};
            if (kind == u"loop")
                interfaces.insert(UDisks::loopInterface,
                                  {{u"BackingFile"_qs, QByteArray("/tmp/player.img\0", 16)}});
            m_objects.insert(objectPath(u"block_devices"_qs, name), interfaces);
            m_mountPoints.insert(objectPath(u"block_devices"_qs, name).path(), points);
        }
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString member = message.member();
        const QString name = message.path().section(u'/', -1);
        const bool noPrompt =
            !message.arguments().isEmpty() && qdbus_cast<QVariantMap>(message.arguments().constFirst())
                                                  .value(u"auth.no_user_interaction"_qs)
                                                  .toBool();
        const QString suffix = noPrompt ? u" [no prompt]"_qs : QString();
        if (member == u"GetManagedObjects") {
            connection.send(message.createReply(QVariant::fromValue(m_objects)));
        } else if (member == u"Unmount") {
            QStringList &points = m_mountPoints[message.path()];
            const QString mountPoint = points.value(0);
            if (m_mode == u"busy") {
                say(u"refused Unmount "_qs + mountPoint);
                connection.send(
                    message.createErrorReply(u"org.freedesktop.UDisks2.Error.DeviceBusy"_qs,
                                             u"Error unmounting %1: target is busy"_qs.arg(mountPoint)));
                return true;
            }
            say(u"Unmount "_qs + mountPoint + suffix);
            if (m_mode != u"stuck" && !points.isEmpty()) {
                points.removeFirst();
                m_objects[QDBusObjectPath(message.path())][UDisks::filesystemInterface][u"MountPoints"_qs] =
                    QVariant::fromValue(encoded(points));
            }
            connection.send(message.createReply());
            if (m_mode == u"gone-after-unmount") {
                // As a service that ended: nothing answers by its name any more.
                QDBusConnection(connection).unregisterService(UDisks::service);
            }
        } else if (member == u"PowerOff" && m_mode == u"poweroff-fails") {
            say(u"refused PowerOff "_qs + name);
            connection.send(
                message.createErrorReply(u"org.freedesktop.UDisks2.Error.Failed"_qs, u"No usb device"_qs));
        } else if (member == u"PowerOff" || member == u"Eject" || member == u"Delete") {
            say(member + u' ' + name + suffix);
            if (member != u"Eject")
                m_objects.remove(QDBusObjectPath(message.path()));
            if (m_mode == u"poweroff-vanishes")
                connection.send(message.createErrorReply(u"org.freedesktop.DBus.Error.NoReply"_qs,
                                                         u"Did not receive a reply"_qs));
            else
                connection.send(message.createReply());
        } else {
            return false;
        }
        return true;
    }

private:
    void addDrive(const QString &drive, const QString &kind)
    {
        const bool usb = kind != u"system";
        const bool sansa = kind == u"player" || kind == u"card";
        const QVariantMap properties{
            {u"Vendor"_qs, sansa ? u"SanDisk"_qs : u"ATA"_qs},
            {u"Model"_qs, sansa ? u"Sansa e250"_qs : drive},
            {u"Removable"_qs, usb},
            {u"MediaRemovable"_qs, usb},
            {u"Ejectable"_qs, usb},
            {u"CanPowerOff"_qs, usb && m_mode != u"nopoweroff"},
            {u"ConnectionBus"_qs, usb ? u"usb"_qs : QString()},
            {u"SiblingId"_qs, sansa ? u"/sys/devices/pci0000:00/usb1/1-2"_qs : QString()}};
        m_objects.insert(objectPath(u"drives"_qs, drive), {{UDisks::driveInterface, properties}});
    }

    QString m_mode;
    UDisks::Objects m_objects;
    QHash<QString, QStringList> m_mountPoints;
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;
    UDisks::registerTypes();
    QDBusConnection bus = QDBusConnection::connectToBus(arguments[1], QStringLiteral("fake"));
    FakeService service(arguments[2], arguments.mid(3));
    if (!bus.registerVirtualObject(UDisks::rootPath, &service, QDBusConnection::SubPath))
        return 1;
    // Registered last, so that a client that sees the name finds every object.
    if (!bus.registerService(UDisks::service))
        return 1;
    say(QStringLiteral("ready"));
    return application.exec();
}
