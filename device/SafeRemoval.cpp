// SPDX-License-Identifier: MIT
#include "SafeRemoval.h"

#include "DiskServiceVolumes.h"
#include "MountTable.h"
#include "PathWithin.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEventLoop>
#include <QSet>

#include <sys/sysmacros.h>

namespace {

// Unmounting waits for the device's write cache; a slow flash drive can take a while.
constexpr int timeoutMilliseconds = 120000;

// An error reply may carry no text of its own; its name then stands in for it in the message
// shown.
QString reasonOf(const QDBusError &error)
{
    return error.message().isEmpty() ? error.name() : error.message();
}

// The drive object's properties; none when the service has no such drive.
QVariantMap driveProperties(const UDisks::Objects &objects, const QString &path)
{
    const auto found = objects.constFind(QDBusObjectPath(path));
    return found == objects.cend() ? QVariantMap() : found->value(UDisks::driveInterface);
}

// An object the service no longer lists gives an empty list, just as an unmounted file system
// does. unmountNext() therefore passes over a drive that was unplugged in the meantime instead of
// failing on it.
QStringList mountPointsOf(const UDisks::Objects &objects, const QString &path)
{
    const auto found = objects.constFind(QDBusObjectPath(path));
    return found == objects.cend()
               ? QStringList()
               : UDisks::paths(found->value(UDisks::filesystemInterface).value(u"MountPoints"_qs));
}

QString shownList(const QStringList &points)
{
    QStringList shown;
    for (const QString &point : points)
        shown.append(QDir::toNativeSeparators(point));
    return shown.join(QStringLiteral(", "));
}

} // namespace

SafeRemoval::SafeRemoval(const QDBusConnection &bus, QObject *parent) : QObject(parent), m_bus(bus) {}

// Turns the signal-driven removal into a blocking call by running a local event loop until
// finished() arrives. The loop is the connection's context object, so the connection, with its
// references to local variables, ends when this method returns.
SafeRemoval::Result SafeRemoval::remove(const QStringList &roots, bool interactive)
{
    Result result;
    QEventLoop loop;
    connect(this, &SafeRemoval::finished, &loop, [&](const Result &done) {
        result = done;
        loop.quit();
    });
    start(roots, interactive);
    // plan() can end the removal before start() returns, for example when there is no service.
    // finished() has then been emitted already, and a quit() that came before exec() has no
    // effect: the loop would wait forever.
    if (m_running)
        loop.exec();
    return result;
}

// Clears what an earlier run left, so that one object can serve several removals in turn. The
// unmount budget is not set here but in plan(), once the number of file systems is known.
void SafeRemoval::start(const QStringList &roots, bool interactive)
{
    // Set before plan() runs, because finish() may clear it in there; set afterwards, it would
    // make remove() wait for an end that has already been told.
    m_running = true;
    m_filesystems.clear();
    m_numbers.clear();
    m_devices.clear();
    m_removals.clear();
    m_nextRemoval = 0;
    m_powerOffProblem.clear();
    m_unmounting = true;
    // Without a way to answer a password prompt, the service is told not to wait for one.
    m_options = {{QStringLiteral("auth.no_user_interaction"), !interactive}};
    plan(roots);
}

// Works out the whole removal from one snapshot of the service's objects: which file systems to
// unmount, then which drives and loop devices to switch off. The first call that changes something
// is made through next() at the end, so a refusal before that leaves every mount as it was.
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
    QStringList drives;
    QStringList loops;
    // collect() has already called finish() when it returns false; calling it again here would
    // emit finished() twice.
    if (!collect(roots, objects, &drives, &loops))
        return;

    // Every file system of those drives, mounted now or not: each is checked again before the power-off.
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        if (!object->contains(UDisks::filesystemInterface))
            continue;
        const QVariantMap block = object->value(UDisks::blockInterface);
        const QString driveOf = block.value(u"Drive"_qs).value<QDBusObjectPath>().path();
        // A file system belongs to the removal through its drive or, on a loop device, through its
        // own object path, since a loop device is recorded by its block object.
        if (!drives.contains(driveOf) && !loops.contains(object.key().path()))
            continue;
        m_filesystems.append(object.key().path());
        m_devices.append(UDisks::path(block.value(u"Device"_qs)));
        // The service gives major and minor packed into one integer, while the mount table writes
        // them as text: 2065 is 8 * 256 + 17 and becomes "8:17". Zero means the property is
        // absent, and "0:0" must not get into the list.
        const quint64 number = block.value(u"DeviceNumber"_qs).toULongLong();
        if (number != 0)
            m_numbers.append(u"%1:%2"_qs.arg(major(number)).arg(minor(number)));
    }
    // Eight calls for each file system and eight to spare: two file systems may take 24 unmount
    // calls. This leaves room for several mounts of one file system and still bounds the loop
    // through next().
    m_unmountsLeft = 8 * int(m_filesystems.size()) + 8;

    // Powering one drive off powers off its whole device.
    QSet<QString> devices;
    for (const QString &path : std::as_const(drives)) {
        const QVariantMap properties = driveProperties(objects, path);
        const QString sibling = properties.value(u"SiblingId"_qs).toString();
        // With the memory and the card sharing one SiblingId, only the first of the two drives
        // gets a removal. Drives without an id are never taken as one device, even though the
        // empty id is inserted below as well.
        if (!sibling.isEmpty() && devices.contains(sibling))
            continue;
        // Power-off is preferred and ejecting is the fallback. A drive that offers neither gets no
        // removal, only a note that removeNext() adds to the closing message.
        if (properties.value(u"CanPowerOff"_qs).toBool())
            m_removals.push_back({path, UDisks::driveInterface, QStringLiteral("PowerOff")});
        else if (properties.value(u"Ejectable"_qs).toBool())
            m_removals.push_back({path, UDisks::driveInterface, QStringLiteral("Eject")});
        else
            m_powerOffProblem = tr("its drive offers no power-off");
        devices.insert(sibling);
    }
    // Loop devices come after the drives in the list, and the list is worked through in order once
    // unmounting is over.
    for (const QString &loop : std::as_const(loops))
        m_removals.push_back({loop, UDisks::loopInterface, QStringLiteral("Delete")});
    next();
}

bool SafeRemoval::collect(const QStringList &roots, const UDisks::Objects &objects, QStringList *drives,
                          QStringList *loops)
{
    for (const QString &asked : roots) {
        // Mount points are compared as whole strings, so "/media/me/SANSA/" has to lose its
        // trailing slash to match "/media/me/SANSA".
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
        // One root that cannot be removed refuses the whole request, also when earlier roots were
        // accepted: so far only lists have been filled. The mount table decides which of the two
        // explanations is given.
        if (block == objects.cend()) {
            finish(Outcome::Failed,
                   SystemVolumes::isMountPoint(root)
                       ? tr("%1 is not a volume of the disk service (a folder, not a mounted drive); "
                            "nothing was unmounted.")
                             .arg(QDir::toNativeSeparators(root))
                       : tr("%1 is not mounted: there is nothing to remove")
                             .arg(QDir::toNativeSeparators(root)));
            return false;
        }
        // The rule that finds players: an image of the system's (a snap, say) is never one.
        if (!Volumes::isCandidate(SystemVolumes::fromDiskObject(objects, block.key()))) {
            finish(Outcome::Failed,
                   tr("%1 is on a system disk, not a removable player; nothing was unmounted.")
                       .arg(QDir::toNativeSeparators(root)));
            return false;
        }
        // A loop device is removed through its own block object, so no drive and no siblings are
        // looked up for it.
        if (block->contains(UDisks::loopInterface)) {
            loops->append(block.key().path());
            continue;
        }
        // A drive that is part of the same device (the card behind the player's slot) must be unmounted
        // too: the service refuses to power off while one is mounted.
        const QString drivePath =
            block->value(UDisks::blockInterface).value(u"Drive"_qs).value<QDBusObjectPath>().path();
        // Empty when the drive has no such id or is not listed. The test for an empty id below
        // matters: without it, all drives lacking one would count as a single device and be
        // switched off together.
        const QString sibling = driveProperties(objects, drivePath).value(u"SiblingId"_qs).toString();
        for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
            const QString path = object.key().path();
            const bool same =
                path == drivePath ||
                (!sibling.isEmpty() &&
                 object->value(UDisks::driveInterface).value(u"SiblingId"_qs).toString() == sibling);
            // Each drive goes in once. The player's memory and its card are often both among the
            // roots, and each of them finds the drives of the whole device.
            if (same && object->contains(UDisks::driveInterface) && !drives->contains(path))
                drives->append(path);
        }
    }
    return true;
}

QString SafeRemoval::busyText(const QString &point)
{
    // A file system mounted inside the player keeps it busy as a program would, and no program is to
    // be found and closed: it is named.
    QStringList inside;
    // For the point /media/p, a file system mounted at /media/p/iso is named, while the mount at
    // /media/p itself is left out.
    for (const MountTable::Mount &mount : MountTable::read()) {
        const QString at = QString::fromLocal8Bit(mount.point);
        if (at != point && pathWithin(at, point))
            inside.append(QDir::toNativeSeparators(at));
    }
    if (!inside.isEmpty())
        return tr("Another file system is mounted inside %1, at %2: unmount it there, then try again. "
                  "Nothing was powered off.")
            .arg(QDir::toNativeSeparators(point), inside.join(QStringLiteral(", ")));
    return tr("A program still uses %1: a terminal or file manager open in it? Close it, then try again.")
        .arg(QDir::toNativeSeparators(point));
}

void SafeRemoval::leave(const QStringList &mountPoints)
{
    // This program must not keep the player busy itself: its working folder moves off it.
    const QString current = QDir::currentPath();
    for (const QString &point : std::as_const(mountPoints)) {
        if (pathWithin(current, point)) {
            const QString home = QDir::homePath();
            // The home folder may lie on the player too; the root folder is used then. Home is
            // compared with all the points, not just the one the program stands in, so a single
            // move is enough.
            const bool homeOnIt = std::any_of(mountPoints.begin(), mountPoints.end(),
                                              [&](const QString &p) { return pathWithin(home, p); });
            QDir::setCurrent(homeOnIt ? QDir::rootPath() : home);
            break;
        }
    }
}

// The hub between the steps: plan() enters it first, and each successful reply in call() comes
// back to it. While unmounting, the objects are listed afresh each time, so the next step rests on
// what is mounted now rather than on what the last reply claimed.
void SafeRemoval::next()
{
    // The removals follow their plan; only a failed one needs another look at the service.
    if (!m_unmounting) {
        removeNext();
        return;
    }
    UDisks::Objects objects;
    QString reason;
    if (!UDisks::objects(m_bus, &objects, &reason)) {
        // A failed listing may only be the result of the service having stopped, which is the more
        // useful thing to tell.
        finish(Outcome::Failed,
               serviceGone() ? goneText() : tr("The disk service could not list the disks: %1").arg(reason));
        return;
    }
    unmountNext(objects);
}

// Makes at most one unmount call and returns; the reply leads back here through next() with a new
// listing. A file system mounted at two places thus takes two rounds. Only a round that finds no
// mount points goes on to the mount table and then to the removals.
void SafeRemoval::unmountNext(const UDisks::Objects &objects)
{
    // The service unmounts one mount point a call, and a file system may be mounted several times (a
    // bind mount, a second mount by another program): each is unmounted until none is left.
    for (const QString &path : std::as_const(m_filesystems)) {
        const QStringList points = mountPointsOf(objects, path);
        if (points.isEmpty())
            continue;
        // The budget is tested before it is lowered: with one file system it starts at 16, so 16
        // calls are made and the 17th attempt ends the removal.
        if (m_unmountsLeft-- <= 0) {
            finish(Outcome::Failed, tr("The disk service could not unmount %1: the player is still mounted "
                                       "there, and it was not powered off.")
                                        .arg(shownList(points)));
            return;
        }
        leave(points);
        Q_EMIT progress(tr("Unmounting %1\u2026").arg(QDir::toNativeSeparators(points.first())));
        // The call names the file system, not a mount point: points.first() serves only the texts
        // shown. The callback handles failures alone, as success is dealt with in call().
        call(path, UDisks::filesystemInterface, QStringLiteral("Unmount"),
             [this, points](const QDBusError &error) {
                 if (error.name() == u"org.freedesktop.UDisks2.Error.NotMounted")
                     next(); // unmounted meanwhile by someone else
                 else if (error.name() == u"org.freedesktop.UDisks2.Error.DeviceBusy")
                     finish(Outcome::Failed, busyText(points.first()));
                 else
                     finish(Outcome::Failed, tr("The player could not be removed: %1").arg(reasonOf(error)));
             });
        return;
    }
    // The service sees none; the mount table may hold mounts it does not know.
    const QStringList left = SystemVolumes::mountedFrom(m_numbers, m_devices);
    if (!left.isEmpty()) {
        finish(Outcome::Failed, tr("The player is still mounted at %1, where the disk service does not "
                                   "unmount it: unmount it there, then try again. It was not powered off.")
                                    .arg(shownList(left)));
        return;
    }
    // From here on next() goes straight to removeNext(), so this must not be set while anything is
    // still mounted.
    m_unmounting = false;
    removeNext();
}

// Starts one removal per call and ends with the outcome Removed when the list is used up. That
// also holds for an empty list: the player is unmounted by then, and the text tells whether
// power-off was left out.
void SafeRemoval::removeNext()
{
    if (m_nextRemoval == m_removals.size()) {
        finish(Outcome::Removed,
               m_powerOffProblem.isEmpty()
                   ? tr("Player removed safely: you can unplug it")
                   : tr("Player unmounted (it could not be powered off: %1): you can unplug it")
                         .arg(m_powerOffProblem));
        return;
    }
    // The index moves on before the call is made, so a success and a tolerated failure both
    // continue with the following entry. The copy is what the callback keeps until the reply
    // arrives.
    const Removal removal = m_removals[m_nextRemoval++];
    Q_EMIT progress(tr("Powering the player off\u2026"));
    call(removal.path, removal.interface, removal.method, [this, removal](const QDBusError &error) {
        // An image left set up holds nothing unwritten; a drive that went away is off, whatever the reply.
        UDisks::Objects now;
        // When the listing itself fails, nothing shows that the drive has gone, and the error is
        // judged by the branches below.
        if (removal.method == u"Delete" ||
            (UDisks::objects(m_bus, &now, nullptr) && !now.contains(QDBusObjectPath(removal.path)))) {
            removeNext();
        } else if (removal.method == u"Eject") {
            // A failed eject is only noted for the closing message, because the file systems are
            // unmounted already; a failed power-off ends the removal as Failed.
            m_powerOffProblem = reasonOf(error);
            removeNext();
        } else {
            finish(Outcome::Failed,
                   tr("The player was unmounted but could not be powered off: %1").arg(reasonOf(error)));
        }
    });
}

// Sends one request without blocking. Success continues with next(), and `failed` sees only errors
// from a service that is still running.
void SafeRemoval::call(const QString &path, const QString &interface, const QString &method,
                       const std::function<void(const QDBusError &)> &failed)
{
    QDBusMessage message = QDBusMessage::createMethodCall(UDisks::service, path, interface, method);
    // Unmount, PowerOff, Eject and Delete each take a single dictionary of options, which is why
    // one set serves them all.
    message.setArguments({m_options});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, timeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, failed] {
        // The watcher is emitting the signal at this moment, so it may only be deleted later, from
        // the event loop.
        watcher->deleteLater();
        const QDBusPendingReply<> reply = *watcher;
        if (!reply.isError())
            next();
        else if (serviceGone())
            finish(Outcome::Failed, goneText());
        else
            failed(reply.error());
    });
}

QString SafeRemoval::goneText()
{
    return tr("The disk service stopped while the player was being removed; nothing more was done.");
}

bool SafeRemoval::serviceGone() const
{
    // Without a bus connection there is nobody to ask, and that counts as gone. A query that fails
    // yields false from value() and counts the same.
    QDBusConnectionInterface *interface = m_bus.isConnected() ? m_bus.interface() : nullptr;
    return !interface || !interface->isServiceRegistered(UDisks::service).value();
}

void SafeRemoval::finish(Outcome outcome, const QString &text)
{
    // Cleared before the signal goes out, so that remove() does not enter its loop after an
    // immediate end, and a slot may start another removal.
    m_running = false;
    Result result{outcome, text};
    // This outcome has one fixed text, which replaces whatever was passed; plan() passes none.
    if (outcome == Outcome::NoService)
        result.text =
            tr("There is no disk service (UDisks2) here: unmount the player with your system's own tools "
               "before you unplug it.");
    Q_EMIT finished(result);
}
