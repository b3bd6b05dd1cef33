// SPDX-License-Identifier: MIT
// Safe removal against a stand-in disk service on a private bus that the test starts: removed, a busy
// volume, a folder that is no volume, a drive that cannot be powered off, and no service at all.
#include "SafeRemoval.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestRemoval : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;

private Q_SLOTS:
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
        file.close();
        m_daemon.start(u"dbus-daemon"_qs, {u"--config-file="_qs + config, u"--nofork"_qs, u"--print-address=1"_qs});
        if (!m_daemon.waitForStarted(10000))
            QSKIP("dbus-daemon is not installed");
        QVERIFY(m_daemon.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("mode");          // of the stand-in service; empty: none runs
        QTest::addColumn<QStringList>("volumes");   // what the service has mounted
        QTest::addColumn<QStringList>("asked");     // what the program asks to remove
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("calls");     // what the service did, in order
        const QStringList both{u"/media/me/SANSA"_qs, u"/media/me/CARD"_qs};
        QTest::newRow("player and card removed")
            << u"ok"_qs << both << both << int(SafeRemoval::Outcome::Removed)
            << u"Player removed safely: you can unplug it"_qs
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /media/me/CARD"_qs, u"PowerOff"_qs};
        QTest::newRow("a busy volume")
            << u"busy"_qs << both << QStringList{u"/media/me/SANSA/"_qs} << int(SafeRemoval::Outcome::Failed)
            << u"The player could not be removed: Error unmounting /media/me/SANSA: target is busy"_qs
            << QStringList{u"refused Unmount /media/me/SANSA"_qs};
        QTest::newRow("a folder that is no volume")
            << u"ok"_qs << both << QStringList{u"/tmp/player"_qs} << int(SafeRemoval::Outcome::Failed)
            << u"/tmp/player is not a volume of the disk service (a folder, not a mounted drive); nothing was unmounted."_qs
            << QStringList();
        QTest::newRow("a drive that cannot be powered off")
            << u"nopoweroff"_qs << both << both << int(SafeRemoval::Outcome::Removed)
            << u"Player unmounted (it could not be powered off: No usb device): you can unplug it"_qs
            << QStringList{u"Unmount /media/me/SANSA"_qs, u"Unmount /media/me/CARD"_qs};
        QTest::newRow("no disk service")
            << QString() << both << both << int(SafeRemoval::Outcome::NoService)
            << u"There is no disk service (UDisks2) here: unmount the player with your system's own tools "
               u"before you unplug it."_qs
            << QStringList();
    }

    void outcomes()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, volumes);
        QFETCH(QStringList, asked);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        QFETCH(QStringList, calls);
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(bus.isConnected());
        QProcess fake;
        if (!mode.isEmpty()) {
            fake.start(QStringLiteral(FAKE_UDISKS), QStringList{m_address, mode} + volumes);
            QVERIFY(fake.waitForReadyRead(10000));
            QCOMPARE(fake.readLine().trimmed(), QByteArray("ready"));
        }
        const SafeRemoval::Result result = SafeRemoval(bus).remove(asked);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.text, text);
        if (!mode.isEmpty()) {
            fake.kill();
            fake.waitForFinished();
            const QStringList did = QString::fromUtf8(fake.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(did, calls);
        }
        QDBusConnection::disconnectFromBus(bus.name());
    }
};

QTEST_GUILESS_MAIN(TestRemoval)
#include "tst_removal.moc"
