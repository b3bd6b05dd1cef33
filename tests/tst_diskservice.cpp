// SPDX-License-Identifier: MIT
// Against the system's real disk service: Debian's udisksd on a private system bus, with a player image
// on a loop device that the service sets up and mounts as the desktop would. Discovery, the change
// signals, removal started from inside the player's folder or through a second mount of it, a system
// image that is never removed, and the service going away mid-way. Needs root (for the loop device).
#include "DiskServiceVolumes.h"
#include "PlayerWatcher.h"
#include "Players.h"
#include "SafeRemoval.h"
#include "SameVolume.h"
#include "ScriptedHost.h"
#include "SystemVolumes.h"
#include "UDisks.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

class TestDiskService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_udev;
    QProcess m_udisks;
    QString m_image;
    QString m_device;
    QString m_mountPoint;

    // Runs a command to its end; its standard output, and whether it succeeded.
    static bool run(const QString &program, const QStringList &arguments, QString *out = nullptr,
                    const QString &workingDir = QString())
    {
        QProcess process;
        if (!workingDir.isEmpty())
            process.setWorkingDirectory(workingDir);
        process.start(program, arguments);
        process.closeWriteChannel();
        const bool done = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                          process.exitCode() == 0;
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return done;
    }

    static QString tool(const QString &name, const QStringList &folders = {})
    {
        const QString found = QStandardPaths::findExecutable(name, folders);
        return found.isEmpty() ? QStandardPaths::findExecutable(name) : found;
    }

    bool mounted() const
    {
        const QList<Volume> volumes = SystemVolumes::fromMountTable();
        return std::any_of(volumes.begin(), volumes.end(),
                           [&](const Volume &v) { return v.root == m_mountPoint; });
    }

    // A daemon of the test's: it ends with the test, however the test ends, and writes into a log of its
    // own rather than into the test's output.
    void startDaemon(QProcess &process, const QString &program, const QStringList &arguments)
    {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process.setStandardOutputFile(m_dir.filePath(QFileInfo(program).fileName() + u".log"_qs));
        process.setStandardErrorFile(m_dir.filePath(QFileInfo(program).fileName() + u".log"_qs),
                                     QIODevice::Append);
        process.start(program, arguments);
    }

    bool mount()
    {
        QString out;
        if (!run(u"udisksctl"_qs, {u"mount"_qs, u"-b"_qs, m_device, u"--no-user-interaction"_qs}, &out))
            return false;
        const QRegularExpressionMatch match =
            QRegularExpression(u"Mounted \\S+ at (.*?)\\.?$"_qs).match(out.trimmed());
        m_mountPoint = match.captured(1);
        return !m_mountPoint.isEmpty();
    }

    static QString loopOf(const QString &text)
    {
        return QRegularExpression(u"(/dev/loop\\d+)"_qs).match(text).captured(1);
    }

    // The image set up and mounted by the service, as a player plugged in is.
    bool plugIn()
    {
        QString out;
        if (!run(u"udisksctl"_qs, {u"loop-setup"_qs, u"-f"_qs, m_image, u"--no-user-interaction"_qs}, &out))
            return false;
        m_device = loopOf(out);
        run(u"udevadm"_qs, {u"trigger"_qs, u"--action=add"_qs, m_device});
        run(u"udevadm"_qs, {u"settle"_qs});
        return !m_device.isEmpty() && mount();
    }

    // Whatever is mounted from the image's loop device, as the system's mount table shows it.
    QStringList mountsOfTheImage() const
    {
        QString numbers;
        run(u"lsblk"_qs, {u"-dno"_qs, u"MAJ:MIN"_qs, m_device}, &numbers);
        return SystemVolumes::mountedFrom({numbers.trimmed()}, {m_device});
    }

    QProcess &startCli(QProcess &cli, const QStringList &arguments, const QString &workingDir)
    {
        cli.setWorkingDirectory(workingDir);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_dir.filePath(u"config"_qs));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TRACKWRIGHT_CLI), arguments);
        cli.closeWriteChannel();
        return cli;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("making a loop device needs root");
        const QString udisksd = tool(u"udisksd"_qs, {u"/usr/libexec/udisks2"_qs});
        const QString udevd = tool(u"systemd-udevd"_qs, {u"/lib/systemd"_qs, u"/usr/lib/systemd"_qs});
        for (const QString &needed : {udisksd, udevd, tool(u"dbus-daemon"_qs), tool(u"udisksctl"_qs),
                                      tool(u"udevadm"_qs), tool(u"mkfs.ext4"_qs)}) {
            if (needed.isEmpty())
                QSKIP("udisks2, udev, dbus-daemon or e2fsprogs is not installed");
        }
        QFile system(u"/usr/share/dbus-1/system.conf"_qs);
        if (!system.open(QIODevice::ReadOnly))
            QSKIP("the system bus configuration is not installed");

        // The system bus's own rules (the service's policy among them), on a socket of the test's.
        QString config = QString::fromUtf8(system.readAll());
        for (const char *pattern : {"<user>.*?</user>", "<fork\\s*/>", "<pidfile>.*?</pidfile>",
                                    "<syslog\\s*/>", "<standard_system_servicedirs\\s*/>"})
            config.remove(QRegularExpression(QString::fromLatin1(pattern)));
        const QString socket = m_dir.filePath(u"bus"_qs);
        config.replace(QRegularExpression(u"<listen>.*?</listen>"_qs),
                       u"<listen>unix:path="_qs + socket + u"</listen>"_qs);
        config.replace(QRegularExpression(u"<includedir>.*?</includedir>"_qs),
                       u"<includedir>/usr/share/dbus-1/system.d</includedir>"_qs);
        TestTree::write(m_dir.filePath(u"system.conf"_qs), config.toUtf8());
        startDaemon(m_bus, tool(u"dbus-daemon"_qs),
                    {u"--config-file="_qs + m_dir.filePath(u"system.conf"_qs), u"--nofork"_qs});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);
        // Before the program's first use of the system bus, so that it is this one.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));
        if (!run(u"pgrep"_qs, {u"-x"_qs, u"systemd-udevd"_qs})) {
            startDaemon(m_udev, udevd, {});
            QVERIFY(m_udev.waitForStarted());
        }
        startDaemon(m_udisks, udisksd, {});
        QVERIFY(m_udisks.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(UDisks::available(QDBusConnection::systemBus()), 20000);

        // A player image holding a music folder, labelled as the player is.
        const QString content = m_dir.filePath(u"content"_qs);
        TestTree::make(content, {u"MUSIC/Album/Disk 2/b.mp3"_qs, u"MUSIC/Album/Disk 10/a.mp3"_qs});
        m_image = m_dir.filePath(u"player.img"_qs);
        QFile image(m_image);
        QVERIFY(image.open(QIODevice::WriteOnly) && image.resize(64 << 20));
        image.close();
        QString out;
        QVERIFY2(run(tool(u"mkfs.ext4"_qs),
                     {u"-q"_qs, u"-F"_qs, u"-L"_qs, u"SANSA E250"_qs, u"-d"_qs, content, m_image}, &out),
                 qPrintable(out));
        if (!run(u"udisksctl"_qs, {u"loop-setup"_qs, u"-f"_qs, m_image, u"--no-user-interaction"_qs}, &out))
            QSKIP(qPrintable(u"this machine cannot make a loop device: "_qs + out.trimmed()));
        // Set up again, and mounted, as each test that unplugs it does.
        run(u"udisksctl"_qs, {u"loop-delete"_qs, u"-b"_qs, loopOf(out), u"--no-user-interaction"_qs});
        QVERIFY2(plugIn(), "the disk service did not mount the image");
    }

    void cleanupTestCase()
    {
        if (!m_mountPoint.isEmpty() && mounted())
            run(u"umount"_qs, {m_mountPoint});
        if (!m_device.isEmpty())
            run(u"losetup"_qs, {u"-d"_qs, m_device});
        for (QProcess *process : {&m_udisks, &m_udev, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished();
            }
        }
    }

    // The service's view of the image: its label and mount point, a player.
    void discovery()
    {
        QList<Volume> volumes;
        QString error;
        QVERIFY2(SystemVolumes::fromDiskService(QDBusConnection::systemBus(), &volumes, &error),
                 qPrintable(error));
        const auto found = std::find_if(volumes.begin(), volumes.end(),
                                        [&](const Volume &v) { return v.root == m_mountPoint; });
        QVERIFY(found != volumes.end());
        QCOMPARE(found->label, u"SANSA E250"_qs);
        QCOMPARE(found->device, m_device);
        QVERIFY(Volumes::isCandidate(*found));
        QVERIFY(playerAt(m_mountPoint, findPlayers(volumes)));
        // Every other volume the service knows is the machine's own, never a player.
        QCOMPARE(findPlayers(volumes).size(), 1);
    }

    // Without the service, the mount table and udev's records (through libudev) tell the same: the image's
    // volume, its label, and its file system's UUID, which names the drive's cache of tags.
    void mountTableAndUdev()
    {
        const QList<Volume> volumes = SystemVolumes::fromMountTable();
        const auto found = std::find_if(volumes.begin(), volumes.end(),
                                        [&](const Volume &v) { return v.root == m_mountPoint; });
        QVERIFY(found != volumes.end());
        QCOMPARE(found->label, u"SANSA E250"_qs);
        QCOMPARE(found->device, m_device);
        QString uuid;
        QVERIFY(run(u"blkid"_qs, {u"-s"_qs, u"UUID"_qs, u"-o"_qs, u"value"_qs, m_device}, &uuid));
        QVERIFY(!uuid.trimmed().isEmpty());
        QCOMPARE(fileSystemUuid(m_mountPoint), uuid.trimmed());
    }

    // Unmounted and mounted again, the watcher follows from the service's signals alone.
    void changeSignals()
    {
        PlayerWatcher watcher;
        QVERIFY(playerAt(m_mountPoint, watcher.players()));
        QSignalSpy changed(&watcher, &PlayerWatcher::changed);
        QVERIFY(run(u"udisksctl"_qs, {u"unmount"_qs, u"-b"_qs, m_device, u"--no-user-interaction"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(!playerAt(m_mountPoint, watcher.players()), 10000);
        QVERIFY(!changed.isEmpty());
        QVERIFY(mount());
        QTRY_VERIFY_WITH_TIMEOUT(playerAt(m_mountPoint, watcher.players()), 10000);
    }

    // --eject after a run that did not end cleanly leaves the player mounted, as `run && power-off` would.
    void noRemovalAfterAFailedRun()
    {
        // A folder where a playlist is to go: that playlist cannot be written.
        const QString blocked = m_mountPoint + u"/playlists/Album.pla"_qs;
        QVERIFY(QDir().mkpath(blocked));
        QProcess cli;
        cli.setWorkingDirectory(m_dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_dir.filePath(u"config"_qs));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TRACKWRIGHT_CLI),
                  {u"--main"_qs, m_mountPoint, u"-q"_qs, u"--ext"_qs, u"mp3"_qs, u"--eject"_qs});
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(60000));
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QDir().rmdir(blocked);
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(err.contains(u"The player was not removed: the run did not end cleanly."_qs),
                 qPrintable(err));
        QVERIFY(mounted());
    }

    // An image the system set up and mounted by hand outside the media folder (as a snap is) is no
    // player: named with --main it is neither unmounted nor deleted.
    void aSystemImageStays()
    {
        const QString image = m_dir.filePath(u"system.img"_qs);
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(16 << 20));
        file.close();
        QString out;
        QVERIFY2(run(tool(u"mkfs.ext4"_qs), {u"-q"_qs, u"-F"_qs, image}, &out), qPrintable(out));
        QVERIFY2(run(u"losetup"_qs, {u"-r"_qs, u"-f"_qs, u"--show"_qs, image}, &out), qPrintable(out));
        const QString loop = loopOf(out);
        const QString folder = m_dir.filePath(u"snap"_qs);
        QVERIFY(QDir().mkpath(folder));
        if (!run(u"mount"_qs, {u"-o"_qs, u"ro"_qs, loop, folder}, &out)) {
            run(u"losetup"_qs, {u"-d"_qs, loop});
            QFAIL(qPrintable(out));
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QList<Volume> volumes;
                SystemVolumes::fromDiskService(QDBusConnection::systemBus(), &volumes);
                return std::any_of(volumes.begin(), volumes.end(),
                                   [&](const Volume &v) { return v.root == folder; });
            }(),
            10000);
        const SafeRemoval::Result result = SafeRemoval().remove({folder}, false);
        const bool stillMounted = SystemVolumes::isMountPoint(folder);
        QString loops;
        run(u"losetup"_qs, {u"-j"_qs, image}, &loops);
        run(u"umount"_qs, {folder});
        run(u"losetup"_qs, {u"-d"_qs, loop});
        QCOMPARE(result.text,
                 folder + u" is on a system disk, not a removable player; nothing was unmounted."_qs);
        QVERIFY(stillMounted);
        QVERIFY2(loops.contains(loop), qPrintable(loops));
    }

    // The player's file system mounted a second time (a bind mount): discovery keeps the media folder's
    // mount point, and removal unmounts both before it says the player is safe. Then the player is gone,
    // and removing it again says so.
    void mountedTwice()
    {
        const QString bind = m_dir.filePath(u"bind"_qs);
        QVERIFY(QDir().mkpath(bind));
        QVERIFY(run(u"mount"_qs, {u"--bind"_qs, m_mountPoint, bind}));
        QTRY_COMPARE_WITH_TIMEOUT(mountsOfTheImage().size(), 2, 10000);
        QList<Volume> volumes;
        QTRY_VERIFY_WITH_TIMEOUT(SystemVolumes::fromDiskService(QDBusConnection::systemBus(), &volumes) &&
                                     playerAt(m_mountPoint, findPlayers(volumes)),
                                 10000);

        QProcess cli;
        startCli(cli, {u"--main"_qs, bind, u"-q"_qs, u"--ext"_qs, u"mp3"_qs, u"--eject"_qs}, m_dir.path());
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
        const QStringList left = mountsOfTheImage();
        if (!left.isEmpty())
            run(u"umount"_qs, left);
        QVERIFY2(cli.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(u"Player removed safely: you can unplug it"_qs), qPrintable(out));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_qs)));

        const SafeRemoval::Result again = SafeRemoval().remove({m_mountPoint}, false);
        QCOMPARE(again.text, m_mountPoint + u" is not mounted: there is nothing to remove"_qs);
        QVERIFY(plugIn());
    }

    // The player mounted a second time by hand (its device, not a bind mount) and named there with
    // --main: the removal is asked of that mount, not of the system's disk it would seem to lie on.
    void mountedAgainByHand()
    {
        const QString again = m_dir.filePath(u"again"_qs);
        QVERIFY(QDir().mkpath(again));
        QVERIFY(run(u"mount"_qs, {m_device, again}));
        QTRY_COMPARE_WITH_TIMEOUT(mountsOfTheImage().size(), 2, 10000);
        QProcess cli;
        startCli(cli, {u"--main"_qs, again, u"-q"_qs, u"--ext"_qs, u"mp3"_qs, u"--eject"_qs}, m_dir.path());
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
        const QStringList left = mountsOfTheImage();
        if (!left.isEmpty())
            run(u"umount"_qs, left);
        QVERIFY2(!out.contains(u"system disk"_qs), qPrintable(out));
        QVERIFY2(cli.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(u"Player removed safely: you can unplug it"_qs), qPrintable(out));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_qs)));
        QVERIFY(plugIn());
    }

    // --sd on a folder of the system's disk with --eject: the player is removed alone, and the card's
    // folder is said to be left as it is (exit 1: not all that was asked).
    void cardOnTheSystemDisk()
    {
        const QString card = m_dir.filePath(u"card"_qs);
        TestTree::make(card, {u"MUSIC/Live/c.mp3"_qs});
        QProcess cli;
        startCli(
            cli,
            {u"--main"_qs, m_mountPoint, u"--sd"_qs, card, u"-q"_qs, u"--ext"_qs, u"mp3"_qs, u"--eject"_qs},
            m_dir.path());
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
        const QStringList left = mountsOfTheImage();
        if (!left.isEmpty())
            run(u"umount"_qs, left);
        QCOMPARE(cli.exitCode(), 1);
        QVERIFY2(out.contains(u"Player removed safely: you can unplug it"_qs), qPrintable(out));
        QVERIFY2(out.contains(u"The SD card's folder "_qs + card +
                              u" is on no removable drive: it was left as it is."_qs),
                 qPrintable(out));
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_qs)));
        QVERIFY(QFileInfo::exists(card + u"/MUSIC/Live/c.mp3"_qs));
        QVERIFY(plugIn());
    }

    // A run and its removal started from a terminal inside the player's music folder: the program
    // moves off the player, the service unmounts it and deletes the loop device.
    void removalFromInsideThePlayer()
    {
        QProcess cli;
        cli.setWorkingDirectory(m_mountPoint + u"/MUSIC/Album"_qs);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_dir.filePath(u"config"_qs));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TRACKWRIGHT_CLI), {u"-q"_qs, u"--ext"_qs, u"mp3"_qs, u"--eject"_qs});
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(cli.exitCode() == 0, qPrintable(out + err));
        QVERIFY2(out.contains(m_mountPoint + u"/playlists/Album.pla"_qs), qPrintable(out));
        QVERIFY2(out.contains(u"Player removed safely: you can unplug it"_qs), qPrintable(out));
        QVERIFY(!mounted());
        QString loops;
        run(u"losetup"_qs, {u"-j"_qs, m_image}, &loops);
        QVERIFY2(loops.trimmed().isEmpty(), qPrintable(loops));
        m_device.clear();
    }

    // The service ends between the unmount and the power-off: the program says so and does nothing
    // more. Last: the service does not come back.
    void serviceStopsMidway()
    {
        QVERIFY(plugIn());
        SafeRemoval removal;
        connect(&removal, &SafeRemoval::progress, this, [this](const QString &text) {
            if (text.startsWith(u"Powering"))
                m_udisks.kill(), m_udisks.waitForFinished();
        });
        const SafeRemoval::Result result = removal.remove({m_mountPoint}, false);
        QCOMPARE(result.text,
                 u"The disk service stopped while the player was being removed; nothing more was done."_qs);
        QCOMPARE(int(result.outcome), int(SafeRemoval::Outcome::Failed));
        QVERIFY(!mounted());
    }
};

QTEST_GUILESS_MAIN(TestDiskService)
#include "tst_diskservice.moc"
