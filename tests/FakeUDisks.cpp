// SPDX-License-Identifier: MIT
// A stand-in for the system's disk service on a private bus: one drive with one volume per mount point
// given. It prints each call it answers, and with "busy" refuses to unmount, as UDisks2 does while a
// file on the volume is open.
//   fake-udisks ADDRESS ok|busy|nopoweroff MOUNTPOINT...
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QVariantMap>

#include <cstdio>

namespace {

// Builds a small tree of D-Bus objects and serves it until the process is ended. A client gets the
// block devices from the manager, reads a block's drive and mount points, then calls Unmount on
// the volume and PowerOff on the drive. The mode is set once in main(), before anything is
// registered, and the slots read it to choose between success and an error reply. A mode other
// than "busy" or "nopoweroff" lets both calls succeed.
QString g_mode;

// Flushed line by line, since output into a pipe is otherwise held back until the buffer fills,
// and a reader waiting for a line would not see it.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

// The object that is registered on the bus; its adaptors supply the interfaces. QDBusContext lets
// an adaptor answer the current call with an error through this parent.
class FakeObject : public QObject, public QDBusContext
{
    Q_OBJECT
};

class ManagerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Manager")

public:
    ManagerAdaptor(QObject *parent, QList<QDBusObjectPath> blocks) : QDBusAbstractAdaptor(parent), m_blocks(blocks) {}

public Q_SLOTS:
    QList<QDBusObjectPath> GetBlockDevices(const QVariantMap &) { return m_blocks; }

private:
    QList<QDBusObjectPath> m_blocks;
};

class BlockAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Block")
    Q_PROPERTY(QDBusObjectPath Drive READ drive)

public:
    explicit BlockAdaptor(QObject *parent) : QDBusAbstractAdaptor(parent) {}
    // Has to match the path under which main() registers the drive, as a client follows it from
    // the block to PowerOff.
    QDBusObjectPath drive() const { return QDBusObjectPath(QStringLiteral("/org/freedesktop/UDisks2/drives/Sansa")); }
};

class FilesystemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Filesystem")
    Q_PROPERTY(QByteArrayList MountPoints READ mountPoints)

public:
    FilesystemAdaptor(FakeObject *parent, const QString &mountPoint)
        : QDBusAbstractAdaptor(parent), m_object(parent), m_mountPoint(mountPoint)
    {
    }
    // UDisks2 gives mount points as byte strings that end in a zero byte, so one is added here.
    QByteArrayList mountPoints() const { return {QFile::encodeName(m_mountPoint) + '\0'}; }

public Q_SLOTS:
    void Unmount(const QVariantMap &)
    {
        if (g_mode == u"busy") {
            say(QStringLiteral("refused Unmount ") + m_mountPoint);
            // The error reply takes the place of the normal one, which would otherwise be sent
            // when the slot returns.
            m_object->sendErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"),
                                     QStringLiteral("Error unmounting %1: target is busy").arg(m_mountPoint));
            return;
        }
        say(QStringLiteral("Unmount ") + m_mountPoint);
    }

private:
    FakeObject *m_object;
    QString m_mountPoint;
};

class DriveAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Drive")

public:
    DriveAdaptor(FakeObject *parent) : QDBusAbstractAdaptor(parent), m_object(parent) {}

public Q_SLOTS:
    void PowerOff(const QVariantMap &)
    {
        // Unlike a refused Unmount, this refusal prints nothing.
        if (g_mode == u"nopoweroff") {
            m_object->sendErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"),
                                     QStringLiteral("No usb device"));
            return;
        }
        say(QStringLiteral("PowerOff"));
    }

private:
    FakeObject *m_object;
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's name, the address, the mode and at least one mount point.
    if (arguments.size() < 4)
        return 2;
    g_mode = arguments[2];
    // Makes the list of byte strings known to Qt D-Bus, which has to marshal it for MountPoints.
    qDBusRegisterMetaType<QByteArrayList>();
    QDBusConnection bus = QDBusConnection::connectToBus(arguments[1], QStringLiteral("fake"));

    QList<QDBusObjectPath> blocks;
    // A block device with no file system on it, as a whole disk is.
    auto *disk = new FakeObject;
    new BlockAdaptor(disk);
    blocks.append(QDBusObjectPath(QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb")));
    bus.registerObject(blocks.last().path(), disk);
    for (int i = 3; i < arguments.size(); ++i) {
        auto *volume = new FakeObject;
        new BlockAdaptor(volume);
        new FilesystemAdaptor(volume, arguments[i]);
        // Volumes count from 1: the first mount point is argument 3 and becomes sdb1.
        blocks.append(QDBusObjectPath(QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb%1").arg(i - 2)));
        bus.registerObject(blocks.last().path(), volume);
    }
    auto *manager = new FakeObject;
    // Made after the loop because the adaptor keeps its own copy of the list: a block appended
    // later would be missing from it.
    new ManagerAdaptor(manager, blocks);
    bus.registerObject(QStringLiteral("/org/freedesktop/UDisks2/Manager"), manager);
    auto *drive = new FakeObject;
    new DriveAdaptor(drive);
    bus.registerObject(QStringLiteral("/org/freedesktop/UDisks2/drives/Sansa"), drive);
    // Registered last, so that a client that sees the name finds every object.
    if (!bus.registerService(QStringLiteral("org.freedesktop.UDisks2")))
        return 1;
    // Printed once the name is taken, so whoever started the program can wait for this line before
    // connecting a client.
    say(QStringLiteral("ready"));
    return application.exec();
}

#include "FakeUDisks.moc"
