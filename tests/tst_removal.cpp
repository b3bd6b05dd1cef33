// SPDX-License-Identifier: MIT
// Safe removal against a stand-in disk service on a private bus that the test starts: the player with
// its card, mounted twice, a busy volume, a folder that is not mounted, the system's disk and image,
// drives that cannot be powered off, a loop device, a service that fails or goes away, and none at all.
#include "SafeRemoval.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Drives SafeRemoval::remove and checks its outcome, its message and the calls that reach a fake
// disk service. initTestCase starts a private bus daemon and stores its address, which the later
// tests use for their own connection and hand to the fake service they start. outcomes runs once
// per row of outcomes_data, while leavesThePlayerFirst checks the working folder and
// fileSystemMountedInside checks only the wording for a busy volume, without the bus. Test
// functions return at the first failed check, so state outside the process is restored before
// comparing.
class TestRemoval : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Runs from initTestCase to cleanupTestCase; every connection the tests open depends on it.
    QProcess m_daemon;
    QString m_address;

private Q_SLOTS:
    // Qt Test calls this once before the other tests; a skip or failure here keeps all of them
    // from running.
    void initTestCase()
    {
        // A bus of its own: nothing of the machine's answers on it, and nothing on it is started by name.
        const QString config = m_dir.filePath(u"bus.conf"_qs);
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=" +
                   QFile::encodeName(m_dir.path()) +
                   "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n");
        // Closing flushes the buffered text, so the daemon finds the whole configuration when it
        // starts reading.
        file.close();
        // With --nofork the daemon stays the direct child of this process, so the kill in
        // cleanupTestCase reaches it. Descriptor 1 makes it print its address where readLine can
        // fetch it.
        m_daemon.start(u"dbus-daemon"_qs,
                       {u"--config-file="_qs + config, u"--nofork"_qs, u"--print-address=1"_qs});
        if (!m_daemon.waitForStarted(10000))
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_daemon.waitForReadyRead(10000));
        // The address comes as one line; trimming drops the newline, which would otherwise become
        // part of the address.
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Qt Test pairs this with outcomes by name. Each row's title also names its bus connection, so
    // titles must stay unique.
    void outcomes_data()
    {
        QTest::addColumn<QString>("mode");        // of the stand-in service; empty: none runs
        QTest::addColumn<QStringList>("volumes"); // what the service has mounted
        QTest::addColumn<QStringList>("asked");   // what the program asks to remove
        QTest::addColumn<bool>("interactive");    // a password prompt could be answered
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls"); // what the service did, in order
        // Each entry is an optional kind, then the mount path. As the expected calls show, "card:"
        // shares the player's drive and leaves with it, while "other:" sits on a drive of its own,
        // Stick. A "|" separates two mount points of one volume.
        const QStringList player{u"/media/me/SANSA"_qs, u"card:/media/me/CARD"_qs,
                                 u"other:/media/me/STICK"_qs, u"system:/"_qs};
        // The column holds an int, so the enum is cast here and again at the comparison.
        const int removed = int(SafeRemoval::Outcome::Removed);
        const int failed = int(SafeRemoval::Outcome::Failed);
        const QString safely = u"Player removed safely: you can unplug it"_qs;
        QTest::newRow("the player with its card, not in use")
            << u"ok"_qs << player << QStringList{u"/media/me/SANSA"_qs} << true << removed << safely
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /media/me/CARD"_qs, u"PowerOff Sansa"_qs};
        // The path is asked for with a trailing slash but must still match the volume mounted
        // without one. The suffix shows that the no-prompt choice has to reach every call, not
        // just the first.
        QTest::newRow("no one to answer a password prompt")
            << u"ok"_qs << player << QStringList{u"/media/me/SANSA/"_qs} << false << removed << safely
            << QStringList{u"Unmount /media/me/SANSA [no prompt]"_qs,
                           u"Unmount /media/me/CARD [no prompt]"_qs, u"PowerOff Sansa [no prompt]"_qs};
        // All volumes of both drives are unmounted before either drive is powered off.
        QTest::newRow("with a card in another reader")
            << u"ok"_qs << player << QStringList{u"/media/me/SANSA"_qs, u"/media/me/STICK"_qs} << true
            << removed << safely
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /media/me/CARD"_qs,
                           u"Unmount /media/me/STICK"_qs, u"PowerOff Sansa"_qs, u"PowerOff Stick"_qs};
        // The first refusal ends the run: the card is not unmounted and no power-off is tried.
        QTest::newRow("a busy volume")
            << u"busy"_qs << player << QStringList{u"/media/me/SANSA"_qs} << true << failed
            << u"A program still uses /media/me/SANSA: a terminal or file manager open in it? Close it, then "
               u"try "
               u"again."_qs
            << QStringList{u"refused Unmount /media/me/SANSA"_qs};
        QTest::newRow("a folder that is no volume")
            << u"ok"_qs << player << QStringList{u"/tmp/player"_qs} << true << failed
            << u"/tmp/player is not mounted: there is nothing to remove"_qs << QStringList();
        QTest::newRow("the system's disk")
            << u"ok"_qs << player << QStringList{u"/"_qs} << true << failed
            << u"/ is on a system disk, not a removable player; nothing was unmounted."_qs << QStringList();
        QTest::newRow("drives that can only be ejected")
            << u"nopoweroff"_qs << player << QStringList{u"/media/me/SANSA"_qs} << true << removed << safely
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /media/me/CARD"_qs, u"Eject Sansa"_qs};
        // Failed although both volumes were unmounted, since the drive is still powered; the
        // message ends with the service's own error text.
        QTest::newRow("a drive that refuses the power-off")
            << u"poweroff-fails"_qs << player << QStringList{u"/media/me/SANSA"_qs} << true << failed
            << u"The player was unmounted but could not be powered off: No usb device"_qs
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /media/me/CARD"_qs,
                           u"refused PowerOff Sansa"_qs};
        // The power-off is answered with an error, yet the result is Removed because the drive is
        // gone. Compare the row above, where the drive stays and the same kind of reply means
        // failure.
        QTest::newRow("a drive that goes away with an error for a reply")
            << u"poweroff-vanishes"_qs << player << QStringList{u"/media/me/SANSA"_qs} << true << removed
            << safely
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /media/me/CARD"_qs, u"PowerOff Sansa"_qs};
        // Asking by the second mount point still clears both, and the card of the same drive after
        // them.
        QTest::newRow("the player mounted twice")
            << u"ok"_qs << QStringList{u"/media/me/SANSA|/mnt/sansa"_qs, u"card:/media/me/CARD"_qs}
            << QStringList{u"/mnt/sansa"_qs} << true << removed << safely
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /mnt/sansa"_qs,
                           u"Unmount /media/me/CARD"_qs, u"PowerOff Sansa"_qs};
        // Success replies are not believed while the path remains mounted: the unmount is repeated
        // up to a limit, 16 calls here, and no PowerOff follows. Changing that limit means
        // changing this count.
        QTest::newRow("a service that reports unmounts and does none")
            << u"stuck"_qs << QStringList{u"/media/me/SANSA"_qs} << QStringList{u"/media/me/SANSA"_qs} << true
            << failed
            << u"The disk service could not unmount /media/me/SANSA: the player is still mounted there, "
               u"and it was not powered off."_qs
            << QStringList(16, u"Unmount /media/me/SANSA"_qs);
        QTest::newRow("the service stops after the unmount")
            << u"gone-after-unmount"_qs << QStringList{u"/media/me/SANSA"_qs}
            << QStringList{u"/media/me/SANSA"_qs} << true << failed
            << u"The disk service stopped while the player was being removed; nothing more was done."_qs
            << QStringList{u"Unmount /media/me/SANSA"_qs};
        QTest::newRow("a loop device")
            << u"ok"_qs << QStringList{u"loop:/media/root/SANSA"_qs} << QStringList{u"/media/root/SANSA"_qs}
            << true << removed << safely << QStringList{u"Unmount /media/root/SANSA"_qs, u"Delete loop0"_qs};
        // Same kind of device as the row above, but mounted under /mnt rather than /media, and
        // that is refused before any call is made.
        QTest::newRow("a system image mounted by hand")
            << u"ok"_qs << QStringList{u"loop:/mnt/snap"_qs} << QStringList{u"/mnt/snap"_qs} << true << failed
            << u"/mnt/snap is on a system disk, not a removable player; nothing was unmounted."_qs
            << QStringList();
        // A null mode is also empty, so outcomes starts no service and skips the comparison of
        // calls.
        QTest::newRow("no disk service")
            << QString() << player << QStringList{u"/media/me/SANSA"_qs} << true
            << int(SafeRemoval::Outcome::NoService)
            << u"There is no disk service (UDisks2) here: unmount the player with your system's own tools "
               u"before you unplug it."_qs
            << QStringList();
    }

    void outcomes()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, volumes);
        QFETCH(QStringList, asked);
        QFETCH(bool, interactive);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        QDBusConnection bus =
            QDBusConnection::connectToBus(m_address, QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(bus.isConnected());
        QProcess fake;
        if (!mode.isEmpty()) {
            fake.start(QStringLiteral(FAKE_UDISKS), QStringList{m_address, mode} + volumes);
            // Waiting for the "ready" line keeps remove from running before the service has
            // announced itself. Reading the line here also keeps it out of the calls collected
            // below.
            QVERIFY(fake.waitForReadyRead(10000));
            QCOMPARE(fake.readLine().trimmed(), QByteArray("ready"));
        }
        const SafeRemoval::Result result = SafeRemoval(bus).remove(asked, interactive);
        QCOMPARE(result.text, text);
        QCOMPARE(int(result.outcome), outcome);
        if (!mode.isEmpty()) {
            // The process is ended first so that its output is complete when read.
            fake.kill();
            fake.waitForFinished();
            const QStringList did =
                QString::fromUtf8(fake.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            // List equality covers order and repeats: 15 unmounts instead of 16 would fail.
            QCOMPARE(did, calls);
        }
        QDBusConnection::disconnectFromBus(bus.name());
    }

    // Started from inside the player (a terminal in its folder), the program moves off it before it asks
    // for the unmount, which would otherwise fail: its own working folder would keep the volume busy.
    // A file system mounted inside the player keeps it busy: it is named as such, not as a program.
    void fileSystemMountedInside()
    {
        QTemporaryDir dir;
        const QString player = dir.filePath(u"SANSA"_qs);
        const QString inside = player + u"/MUSIC/Shared"_qs;
        QVERIFY(QDir().mkpath(inside));
        QCOMPARE(SafeRemoval::busyText(player), u"A program still uses "_qs + player +
                                                    u": a terminal or file manager open in it? Close it, "
                                                    u"then try again."_qs);
        // The user check comes first, so mount is never run without root. A nonzero result,
        // including a mount command that cannot be started, skips the rest; the wording without an
        // inner mount has been checked by then.
        if (::geteuid() != 0 ||
            QProcess::execute(u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"tmpfs"_qs, inside}) != 0)
            QSKIP("this machine refuses to mount a tmpfs");
        const QString text = SafeRemoval::busyText(player);
        // Unmounted before the comparison, because a failed QCOMPARE returns at once and would
        // leave the tmpfs mounted inside the temporary folder.
        QProcess::execute(u"umount"_qs, {inside});
        QCOMPARE(text, u"Another file system is mounted inside "_qs + player + u", at "_qs + inside +
                           u": unmount it there, then try again. Nothing was powered off."_qs);
    }

    void leavesThePlayerFirst()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, u"leaves"_qs);
        // A real folder, unlike the made-up paths in outcomes_data, because the process has to be
        // able to enter it.
        const QString player = m_dir.filePath(u"SANSA"_qs);
        QVERIFY(QDir().mkpath(player + u"/MUSIC"_qs));
        QProcess fake;
        fake.start(QStringLiteral(FAKE_UDISKS), QStringList{m_address, u"ok"_qs, player});
        QVERIFY(fake.waitForReadyRead(10000));
        const QString before = QDir::currentPath();
        // Starts in a subfolder, so a check for the mount point alone would not be enough to
        // notice that the program is inside the player.
        QVERIFY(QDir::setCurrent(player + u"/MUSIC"_qs));
        const SafeRemoval::Result result = SafeRemoval(bus).remove({player}, true);
        const QString after = QDir::currentPath();
        // Restored before the checks, which may return early and leave later tests in a different
        // folder.
        QDir::setCurrent(before);
        QCOMPARE(int(result.outcome), int(SafeRemoval::Outcome::Removed));
        QVERIFY2(!after.startsWith(player), qPrintable(after));
        fake.kill();
        fake.waitForFinished();
        QDBusConnection::disconnectFromBus(bus.name());
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc file is included because
// the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestRemoval)
#include "tst_removal.moc"
