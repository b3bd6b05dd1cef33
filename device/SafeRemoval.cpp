// SPDX-License-Identifier: MIT
#include "SafeRemoval.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

namespace {

const QString service = QStringLiteral("org.freedesktop.UDisks2");
const QString managerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString managerInterface = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString blockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString filesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Unmounting waits for the device's write cache; a slow flash drive can take a while.
constexpr int timeoutMilliseconds = 120000;

QDBusMessage call(const QDBusConnection &bus, const QString &path, const QString &interface,
                  const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, timeoutMilliseconds);
}

QVariant property(const QDBusConnection &bus, const QString &path, const QString &interface, const QString &name)
{
    const QDBusMessage reply =
        call(bus, path, propertiesInterface, QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// The paths a filesystem is mounted at: byte strings ending in NUL.
QStringList mountPointsOf(const QVariant &value)
{
    QStringList points;
    QList<QByteArray> list;
    if (value.canConvert<QList<QByteArray>>())
        list = value.value<QList<QByteArray>>();
    else if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    for (QByteArray bytes : std::as_const(list)) {
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        points.append(QDir::cleanPath(QFile::decodeName(bytes)));
    }
    return points;
}

QString reasonOf(const QDBusMessage &reply)
{
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

SafeRemoval::SafeRemoval(const QDBusConnection &bus) : m_bus(bus) {}

SafeRemoval::Result SafeRemoval::remove(const QStringList &mountPoints) const
{
    const Result noService{Outcome::NoService,
                           tr("There is no disk service (UDisks2) here: unmount the player with your system's "
                              "own tools before you unplug it.")};
#ifndef Q_OS_LINUX
    return noService;
#else
    QDBusConnectionInterface *bus = m_bus.isConnected() ? m_bus.interface() : nullptr;
    // The service starts when it is first asked for, so it need not be running yet.
    if (!bus || (!bus->isServiceRegistered(service) && !bus->activatableServiceNames().value().contains(service)))
        return noService;

    const QDBusMessage devices =
        call(m_bus, managerPath, managerInterface, QStringLiteral("GetBlockDevices"), {QVariantMap()});
    if (devices.type() != QDBusMessage::ReplyMessage || devices.arguments().isEmpty())
        return {Outcome::Failed, tr("The disk service could not list the disks: %1").arg(reasonOf(devices))};
    QList<QDBusObjectPath> blocks;
    devices.arguments().constFirst().value<QDBusArgument>() >> blocks;

    QStringList wanted;
    for (const QString &point : mountPoints)
        wanted.append(QDir::cleanPath(point));
    QStringList filesystems;
    QStringList drives;
    QStringList found;
    for (const QDBusObjectPath &block : std::as_const(blocks)) {
        const QStringList points =
            mountPointsOf(property(m_bus, block.path(), filesystemInterface, QStringLiteral("MountPoints")));
        for (const QString &point : points) {
            if (!wanted.contains(point))
                continue;
            filesystems.append(block.path());
            found.append(point);
            const QString drive =
                property(m_bus, block.path(), blockInterface, QStringLiteral("Drive")).value<QDBusObjectPath>().path();
            if (!drive.isEmpty() && drive != u"/" && !drives.contains(drive))
                drives.append(drive);
        }
    }
    for (const QString &point : std::as_const(wanted)) {
        if (!found.contains(point))
            return {Outcome::Failed,
                    tr("%1 is not a volume of the disk service (a folder, not a mounted drive); nothing was "
                       "unmounted.")
                        .arg(QDir::toNativeSeparators(point))};
    }

    // Every volume first: the drive is powered off only once nothing on it is mounted.
    for (const QString &filesystem : std::as_const(filesystems)) {
        const QDBusMessage reply = call(m_bus, filesystem, filesystemInterface, QStringLiteral("Unmount"), {QVariantMap()});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {Outcome::Failed, tr("The player could not be removed: %1").arg(reasonOf(reply))};
    }
    for (const QString &drive : std::as_const(drives)) {
        const QDBusMessage reply = call(m_bus, drive, driveInterface, QStringLiteral("PowerOff"), {QVariantMap()});
        // Unmounted is what keeps the data safe; a drive that cannot be powered off may still be unplugged.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {Outcome::Removed,
                    tr("Player unmounted (it could not be powered off: %1): you can unplug it").arg(reasonOf(reply))};
    }
    return {Outcome::Removed, tr("Player removed safely: you can unplug it")};
#endif
}
