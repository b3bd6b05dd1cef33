// SPDX-License-Identifier: MIT
#include "SafeRemoval.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEventLoop>
#include <QSet>

namespace {

// Unmounting waits for the device's write cache; a slow flash drive can take a while.
constexpr int timeoutMilliseconds = 120000;

QString reasonOf(const QDBusError &error)
{
    return error.message().isEmpty() ? error.name() : error.message();
}

bool within(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root == u"/" ? root : root + u'/');
}

} // namespace

namespace {

// The drive object's properties; none when the service has no such drive.
QVariantMap driveProperties(const UDisks::Objects &objects, const QString &path)
{
    const auto found = objects.constFind(QDBusObjectPath(path));
    return found == objects.cend() ? QVariantMap() : found->value(UDisks::driveInterface);
}

} // namespace

SafeRemoval::SafeRemoval(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus) {}

SafeRemoval::Result SafeRemoval::remove(const QStringList &roots, bool interactive)
{
    Result result;
    QEventLoop loop;
    connect(this, &SafeRemoval::finished, &loop, [&](const Result &done) {
        result = done;
        loop.quit();
    });
    start(roots, interactive);
    if (m_running)
        loop.exec();
    return result;
}

void SafeRemoval::start(const QStringList &roots, bool interactive)
{
    m_running = true;
    m_steps.clear();
    m_next = 0;
    m_poweredOff = true;
    m_powerOffProblem.clear();
    // Without a way to answer a password prompt, the service is told not to wait for one.
    m_options = {{QStringLiteral("auth.no_user_interaction"), !interactive}};
#ifndef Q_OS_LINUX
    Q_UNUSED(roots);
    finish(Outcome::NoService, {});
#else
    plan(roots);
#endif
}

void SafeRemoval::plan(const QStringList &roots)
{
    if (!UDisks::available(m_bus)) {
        finish(Outcome::NoService, {});
        return;
    }
    UDisks::Objects objects;
    QString reason;
    if (!UDisks::objects(m_bus, &objects, &reason)) {
        finish(Outcome::Failed, tr("The disk service could not list the disks: %1").arg(reason));
        return;
    }
    // The drives to power off, each with the drives of its device, and loop devices to delete.
    QStringList drives;
    QStringList loops;
    if (!collect(roots, objects, &drives, &loops))
        return;
    const QStringList mountPoints = planUnmounts(objects, drives, loops);
    planRemoval(objects, drives, loops);
    leave(mountPoints);
    next();
}

bool SafeRemoval::collect(const QStringList &roots, const UDisks::Objects &objects, QStringList *drives,
                          QStringList *loops)
{
    for (const QString &asked : roots) {
        const QString root = QDir::cleanPath(asked);
        auto block = objects.cend();
        for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
            if (object->contains(UDisks::filesystemInterface) &&
                UDisks::paths((*object)[UDisks::filesystemInterface].value(u"MountPoints"_qs))
                    .contains(root)) {
                block = object;
                break;
            }
        }
        if (block == objects.cend()) {
            finish(Outcome::Failed,
                   tr("%1 is not a volume of the disk service (a folder, not a mounted drive); "
                      "nothing was unmounted.")
                       .arg(QDir::toNativeSeparators(root)));
            return false;
        }
        const QVariantMap properties = block->value(UDisks::blockInterface);
        const QString drivePath = properties.value(u"Drive"_qs).value<QDBusObjectPath>().path();
        const QVariantMap drive = driveProperties(objects, drivePath);
        const bool isLoop = block->contains(UDisks::loopInterface);
        const bool removable =
            drive.value(u"Removable"_qs).toBool() || drive.value(u"MediaRemovable"_qs).toBool() ||
            drive.value(u"Ejectable"_qs).toBool() || drive.value(u"CanPowerOff"_qs).toBool() ||
            drive.value(u"ConnectionBus"_qs).toString() == u"usb";
        if ((properties.value(u"HintSystem"_qs).toBool() && !isLoop) || (!removable && !isLoop)) {
            finish(Outcome::Failed,
                   tr("%1 is on a system disk, not a removable player; nothing was unmounted.")
                       .arg(QDir::toNativeSeparators(root)));
            return false;
        }
        if (isLoop) {
            loops->append(block.key().path());
            continue;
        }
        // A drive that is part of the same device (the card behind the player's slot) must be unmounted
        // too: the service refuses to power off while one is mounted.
        const QString sibling = drive.value(u"SiblingId"_qs).toString();
        for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
            const QString path = object.key().path();
            const bool same =
                path == drivePath ||
                (!sibling.isEmpty() &&
                 object->value(UDisks::driveInterface).value(u"SiblingId"_qs).toString() == sibling);
            if (same && object->contains(UDisks::driveInterface) && !drives->contains(path))
                drives->append(path);
        }
    }

    return true;
}

QStringList SafeRemoval::planUnmounts(const UDisks::Objects &objects, const QStringList &drives,
                                      const QStringList &loops)
{
    QStringList mountPoints;
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        if (!object->contains(UDisks::filesystemInterface))
            continue;
        const QString driveOf =
            object->value(UDisks::blockInterface).value(u"Drive"_qs).value<QDBusObjectPath>().path();
        if (!drives.contains(driveOf) && !loops.contains(object.key().path()))
            continue;
        const QStringList points =
            UDisks::paths((*object)[UDisks::filesystemInterface].value(u"MountPoints"_qs));
        if (points.isEmpty())
            continue;
        m_steps.push_back(
            {object.key().path(), UDisks::filesystemInterface, QStringLiteral("Unmount"), points.first()});
        mountPoints += points;
    }
    return mountPoints;
}

void SafeRemoval::planRemoval(const UDisks::Objects &objects, const QStringList &drives,
                              const QStringList &loops)
{
    // Powering one drive off powers off its whole device.
    QSet<QString> devices;
    for (const QString &path : std::as_const(drives)) {
        const QVariantMap properties = driveProperties(objects, path);
        const QString sibling = properties.value(u"SiblingId"_qs).toString();
        if (!sibling.isEmpty() && devices.contains(sibling))
            continue;
        if (properties.value(u"CanPowerOff"_qs).toBool())
            m_steps.push_back({path, UDisks::driveInterface, QStringLiteral("PowerOff"), {}});
        else if (properties.value(u"Ejectable"_qs).toBool())
            m_steps.push_back({path, UDisks::driveInterface, QStringLiteral("Eject"), {}});
        else
            continue;
        devices.insert(sibling);
    }
    for (const QString &loop : std::as_const(loops))
        m_steps.push_back({loop, UDisks::loopInterface, QStringLiteral("Delete"), {}});
}

void SafeRemoval::leave(const QStringList &mountPoints)
{
    // This program must not keep the player busy itself: its working folder moves off it.
    const QString current = QDir::currentPath();
    for (const QString &point : std::as_const(mountPoints)) {
        if (within(current, point)) {
            const QString home = QDir::homePath();
            const bool homeOnIt = std::any_of(mountPoints.begin(), mountPoints.end(),
                                              [&](const QString &p) { return within(home, p); });
            QDir::setCurrent(homeOnIt ? QDir::rootPath() : home);
            break;
        }
    }
}

void SafeRemoval::next()
{
    if (m_next == m_steps.size()) {
        finish(Outcome::Removed, m_poweredOff
                                     ? tr("Player removed safely: you can unplug it")
                                     : tr("Player unmounted (it could not be powered off: %1): you can "
                                          "unplug it")
                                           .arg(m_powerOffProblem));
        return;
    }
    const Step step = m_steps[m_next++];
    QDBusMessage message =
        QDBusMessage::createMethodCall(UDisks::service, step.path, step.interface, step.method);
    message.setArguments({m_options});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, timeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, step] {
        watcher->deleteLater();
        const QDBusPendingReply<> reply = *watcher;
        if (!reply.isError()) {
            next();
            return;
        }
        const QDBusError error = reply.error();
        if (step.method == u"Unmount") {
            if (error.name() == u"org.freedesktop.UDisks2.Error.DeviceBusy")
                finish(Outcome::Failed,
                       tr("A program still uses %1: a terminal or file manager open in it? Close "
                          "it, then try again.")
                           .arg(QDir::toNativeSeparators(step.mountPoint)));
            else
                finish(Outcome::Failed, tr("The player could not be removed: %1").arg(reasonOf(error)));
            return;
        }
        // Unmounted is what keeps the data safe; a drive that cannot be powered off may still be unplugged.
        if (step.method != u"Delete") {
            m_poweredOff = false;
            m_powerOffProblem = reasonOf(error);
        }
        next();
    });
}

void SafeRemoval::finish(Outcome outcome, const QString &text)
{
    m_running = false;
    Result result{outcome, text};
    if (outcome == Outcome::NoService)
        result.text =
            tr("There is no disk service (UDisks2) here: unmount the player with your system's own tools "
               "before you unplug it.");
    Q_EMIT finished(result);
}
