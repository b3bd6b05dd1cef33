// SPDX-License-Identifier: MIT
// The player as the system shows it: volumes read from a mount table, sysfs and udev (a fixture tree
// in the real layout), the drives of one USB device taken as one player with its card, the choice of
// the player, and a Sansa in MTP mode.
#include "MountTable.h"
#include "PlayerWatcher.h"
#include "Players.h"
#include "ScriptedHost.h"
#include "SystemVolumes.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString usbDevice = u"devices/pci0000:00/0000:00:14.0/usb1/1-2"_qs;
const QString stickDevice = u"devices/pci0000:00/0000:00:14.0/usb1/1-3"_qs;

Volume volume(const QString &root, const QString &type, const QString &group = QString(), int unit = -1,
              const QString &device = QString())
{
    Volume volume;
    volume.root = root;
    volume.label = root.section(u'/', -1);
    volume.type = type;
    volume.deviceGroup = group;
    volume.unit = unit;
    volume.device = device;
    volume.usb = !group.isEmpty();
    return volume;
}

QStringList roots(const QList<Volume> &volumes)
{
    QStringList out;
    for (const Volume &volume : volumes)
        out.append(volume.root);
    return out;
}

} // namespace

class TestDevices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SystemVolumes::Roots m_roots;
    QHash<QString, QHash<QString, QString>> m_udev; // udev's records of the devices, by their numbers

    QString media(const QString &name) const { return m_dir.filePath(u"media/"_qs + name); }

    // A SCSI disk in sysfs at `address` ("6:0:0:1": host, channel, target and logical unit) under
    // `parent`, reachable as /sys/class/block/<name><partition>: `partition` 0 for a disk used whole,
    // `size` 0 for a slot without a medium.
    void addDisk(const QString &parent, const QString &address, const QString &name, int minor,
                 int partition = 1, bool removable = true, const QByteArray &vendor = {},
                 const QByteArray &model = {}, int size = 2000000)
    {
        const QString sys = m_dir.filePath(u"sys/"_qs);
        const QString scsi = parent + u"/host"_qs + address.section(u':', 0, 0) + u"/target"_qs +
                             address.section(u':', 0, 2) + u'/' + address;
        const QString disk = sys + scsi + u"/block/"_qs + name;
        TestTree::write(disk + u"/removable"_qs, removable ? "1\n" : "0\n");
        TestTree::write(disk + u"/dev"_qs, "8:" + QByteArray::number(minor) + "\n");
        TestTree::write(disk + u"/size"_qs, QByteArray::number(size) + "\n");
        if (!vendor.isEmpty())
            TestTree::write(sys + scsi + u"/vendor"_qs, vendor + "\n");
        if (!model.isEmpty())
            TestTree::write(sys + scsi + u"/model"_qs, model + "\n");
        QVERIFY(QFile::link(u"../../../"_qs + address, disk + u"/device"_qs));
        QString node = disk;
        if (partition > 0) {
            node = disk + u'/' + name + QString::number(partition);
            TestTree::write(node + u"/partition"_qs, QByteArray::number(partition) + "\n");
            TestTree::write(node + u"/dev"_qs, "8:" + QByteArray::number(minor + partition) + "\n");
        }
        QDir().mkpath(sys + u"class/block"_qs);
        QVERIFY(QFile::link(node, sys + u"class/block/"_qs + QFileInfo(node).fileName()));
    }

    void addUsbDevice(const QString &usb, const QByteArray &vendor, const QByteArray &maker,
                      const QByteArray &product, const QByteArray &interfaceClass)
    {
        const QString folder = m_dir.filePath(u"sys/"_qs + usb);
        TestTree::write(folder + u"/idVendor"_qs, vendor + "\n");
        TestTree::write(folder + u"/manufacturer"_qs, maker + "\n");
        TestTree::write(folder + u"/product"_qs, product + "\n");
        const QString name = usb.section(u'/', -1);
        TestTree::write(folder + u'/' + name + u":1.0/bInterfaceClass"_qs, interfaceClass + "\n");
        QDir().mkpath(m_dir.filePath(u"sys/bus/usb/devices"_qs));
        QVERIFY(QFile::link(folder, m_dir.filePath(u"sys/bus/usb/devices/"_qs + name)));
        QVERIFY(QFile::link(folder + u'/' + name + u":1.0"_qs,
                            m_dir.filePath(u"sys/bus/usb/devices/"_qs + name + u":1.0"_qs)));
    }

private Q_SLOTS:
    // A Sansa with a card, an exFAT stick through FUSE, a mount point mounted over, the root file system
    // and a network mount, in the real files' formats.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No disk service here, whatever the machine runs: the mount table is what is watched.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(m_dir.filePath(u"no-bus"_qs)));
        m_roots.mountInfo = m_dir.filePath(u"mountinfo"_qs);
        m_roots.sys = m_dir.filePath(u"sys"_qs);
        m_roots.udev = [this](const QString &numbers) { return m_udev.value(numbers); };
        addUsbDevice(usbDevice, "0781", "SanDisk", "Sansa e250", "08");
        addDisk(usbDevice + u"/1-2:1.0"_qs, u"6:0:0:0"_qs, u"sdb"_qs, 16);
        addDisk(usbDevice + u"/1-2:1.0"_qs, u"6:0:0:1"_qs, u"sdc"_qs, 32);
        addUsbDevice(stickDevice, "0951", "Kingston", "DataTraveler", "08");
        addDisk(stickDevice + u"/1-3:1.0"_qs, u"6:0:0:0"_qs, u"sdd"_qs, 48);
        m_udev[u"8:17"_qs] = {{u"ID_FS_LABEL_ENC"_qs, u"SANSA\\x20E250"_qs}, {u"ID_FS_TYPE"_qs, u"vfat"_qs}};
        m_udev[u"8:33"_qs] = {{u"ID_FS_LABEL"_qs, u"CARD"_qs}, {u"ID_FS_TYPE"_qs, u"vfat"_qs}};
        m_udev[u"8:49"_qs] = {{u"ID_FS_LABEL"_qs, u"STICK"_qs}, {u"ID_FS_TYPE"_qs, u"exfat"_qs}};
        // Both drives of the Sansa hold a music folder, as they do: the card's is read by the SD pass.
        TestTree::make(media(u"SANSA E250"_qs), {u"MUSIC/"_qs});
        TestTree::make(media(u"CARD"_qs), {u"MUSIC/"_qs});
        TestTree::make(media(u"STICK"_qs), {u"Documents/"_qs});
        TestTree::make(media(u"STACK"_qs), {u"MUSIC/"_qs});
        const QByteArray base = QFile::encodeName(m_dir.filePath(u"media/"_qs));
        TestTree::write(m_roots.mountInfo, "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                           "30 22 8:17 / " +
                                               base +
                                               "SANSA\\040E250 rw,nosuid shared:5 - vfat /dev/sdb1 rw,flush\n"
                                               "31 22 8:33 / " +
                                               base +
                                               "CARD rw,nosuid - vfat /dev/sdc1 rw\n"
                                               "32 22 0:45 / " +
                                               base +
                                               "STICK rw,nosuid - fuseblk /dev/sdd1 rw,user_id=0\n"
                                               "33 22 7:0 / " +
                                               base +
                                               "STACK ro - ext4 /dev/loop0 ro\n"
                                               "34 33 0:50 / " +
                                               base +
                                               "STACK rw - tmpfs tmpfs rw\n"
                                               "35 22 0:51 / /net/music rw - nfs4 server:/music rw\n");
    }

    // The mount table's fields back to their own bytes, with or without optional fields; what is no
    // mount line is none.
    void mountTableLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("point"); // empty: no mount
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("plain") << QByteArray("31 22 8:33 / /media/CARD rw - vfat /dev/sdc1 rw")
                               << QByteArray("/media/CARD") << QByteArray("/dev/sdc1");
        QTest::newRow("blank, tab, newline, backslash")
            << QByteArray(
                   "30 22 8:17 / /media/A\\040B\\011C\\012D\\134E rw shared:5 master:1 - vfat /dev/sdb1 rw")
            << QByteArray("/media/A B\tC\nD\\E") << QByteArray("/dev/sdb1");
        QTest::newRow("a blank at the end")
            << QByteArray("30 22 8:17 / /media/A\\040 rw - vfat /dev/x\\040y rw") << QByteArray("/media/A ")
            << QByteArray("/dev/x y");
        QTest::newRow("no escape after all") << QByteArray("30 22 8:17 / /media/A\\04 rw - vfat /dev/sdb1 rw")
                                             << QByteArray("/media/A\\04") << QByteArray("/dev/sdb1");
        QTest::newRow("no separator")
            << QByteArray("30 22 8:17 / /media/A rw vfat /dev/sdb1 rw") << QByteArray() << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
    }
    void mountTableLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, point);
        QFETCH(QByteArray, source);
        MountTable::Mount mount;
        QCOMPARE(MountTable::parseLine(line, &mount), !point.isEmpty());
        if (point.isEmpty())
            return;
        QCOMPARE(mount.point, point);
        QCOMPARE(mount.source, source);
        QCOMPARE(mount.type, QByteArray("vfat"));
    }

    void mountTable()
    {
        const QList<Volume> volumes = SystemVolumes::fromMountTable(m_roots);
        QCOMPARE(roots(volumes), (QStringList{u"/"_qs, media(u"SANSA E250"_qs), media(u"CARD"_qs),
                                              media(u"STICK"_qs), media(u"STACK"_qs), u"/net/music"_qs}));
        const Volume &sansa = volumes[1];
        QCOMPARE(sansa.label, u"SANSA E250"_qs);
        QCOMPARE(sansa.model, u"SanDisk Sansa e250"_qs);
        QCOMPARE(sansa.unit, 0);
        QVERIFY(sansa.usb && sansa.removable && sansa.bytesTotal > 0);
        QCOMPARE(volumes[2].unit, 1);
        QCOMPARE(volumes[2].deviceGroup, sansa.deviceGroup);
        QVERIFY(!sansa.deviceGroup.isEmpty());
        // The stick's exFAT is told by udev; it is a device of its own.
        QCOMPARE(volumes[3].type, u"fuseblk.exfat"_qs);
        QVERIFY(Volumes::isCandidate(volumes[3]));
        QVERIFY(volumes[3].deviceGroup != sansa.deviceGroup);
        // The top mount counts: a memory file system over the image, never a player.
        QCOMPARE(volumes[4].type, u"tmpfs"_qs);
        QVERIFY(!Volumes::isCandidate(volumes[4]));
        // Never asked for its size, and never a candidate.
        QCOMPARE(volumes[5].bytesTotal, 0);
        QVERIFY(!Volumes::isCandidate(volumes[5]) && !Volumes::isCandidate(volumes[0]));
    }

    // Devices as sysfs shows them: a Sansa whose memory (unit 0) holds no music and whose unpartitioned
    // card does, another whose card slot is empty and whose SCSI names come padded, and an internal SATA
    // disk with an exFAT partition holding music, with no disk service to ask.
    void devicesAsSysfsShowsThem()
    {
        const QString sys = m_dir.filePath(u"sys/"_qs);
        const QString sansa = u"devices/pci0000:00/0000:00:14.0/usb1/1-5"_qs;
        addUsbDevice(sansa, "0781", "SanDisk", "Sansa e250", "08");
        addDisk(sansa + u"/1-5:1.0"_qs, u"7:0:0:0"_qs, u"sdf"_qs, 80, 1, true, "SanDisk", "Sansa e250");
        addDisk(sansa + u"/1-5:1.0"_qs, u"7:0:0:1"_qs, u"sdg"_qs, 88, 0, true, "SanDisk", "Sansa e250");
        // No names from USB: the SCSI ones, as the kernel pads them.
        const QString bare = u"devices/pci0000:00/0000:00:14.0/usb1/1-6"_qs;
        TestTree::write(sys + bare + u"/idVendor"_qs, "0781\n");
        addDisk(bare + u"/1-6:1.0"_qs, u"7:0:0:0"_qs, u"sdh"_qs, 104, 1, true, "SanDisk ",
                "Sansa e280      ");
        addDisk(bare + u"/1-6:1.0"_qs, u"7:0:0:1"_qs, u"sdi"_qs, 96, 0, true, "SanDisk ", "Sansa e280      ",
                0);
        addDisk(u"devices/pci0000:00/0000:00:17.0/ata1"_qs, u"0:0:0:0"_qs, u"sdj"_qs, 112, 1, false,
                "ATA     ", "WDC WD10EZEX-08W");
        m_udev[u"8:81"_qs] = {{u"ID_FS_LABEL"_qs, u"SANSA"_qs}, {u"ID_FS_TYPE"_qs, u"vfat"_qs}};
        m_udev[u"8:88"_qs] = {{u"ID_FS_LABEL"_qs, u"CARD2"_qs}, {u"ID_FS_TYPE"_qs, u"exfat"_qs}};
        m_udev[u"8:113"_qs] = {{u"ID_FS_LABEL"_qs, u"DATA"_qs}, {u"ID_FS_TYPE"_qs, u"exfat"_qs}};
        TestTree::make(media(u"SANSA"_qs), {u"PLAYLISTS/"_qs});
        TestTree::make(media(u"CARD2"_qs), {u"MUSIC/CardAlbum/a.mp3"_qs});
        TestTree::make(media(u"E280"_qs), {u"MUSIC/"_qs});
        TestTree::make(media(u"DATA"_qs), {u"MUSIC/"_qs});
        SystemVolumes::Roots fixture = m_roots;
        fixture.mountInfo = m_dir.filePath(u"mountinfo2"_qs);
        const QByteArray base = QFile::encodeName(m_dir.filePath(u"media/"_qs));
        TestTree::write(fixture.mountInfo, "40 22 8:81 / " + base +
                                               "SANSA rw - vfat /dev/sdf1 rw\n"
                                               "41 22 0:60 / " +
                                               base +
                                               "CARD2 rw - fuseblk /dev/sdg rw\n"
                                               "42 22 8:105 / " +
                                               base +
                                               "E280 rw - vfat /dev/sdh1 rw\n"
                                               "43 22 0:61 / " +
                                               base + "DATA rw - fuseblk /dev/sdj1 rw\n");
        const QList<Volume> volumes = SystemVolumes::fromMountTable(fixture);
        QCOMPARE(roots(volumes).size(), 4);
        const QList<Player> players = findPlayers(volumes);
        QCOMPARE(players.size(), 2);
        QCOMPARE(players[0].volume.root, media(u"SANSA"_qs));
        QCOMPARE(roots(players[0].cards), QStringList{media(u"CARD2"_qs)});
        QCOMPARE(players[0].cards[0].type, u"fuseblk.exfat"_qs);
        QCOMPARE(players[1].volume.root, media(u"E280"_qs));
        QCOMPARE(players[1].volume.model, u"SanDisk Sansa e280"_qs);
        QVERIFY(players[1].cards.isEmpty());
        QVERIFY(!Volumes::isCandidate(volumes[3]));
    }

    // The devices above with real mounts, in a private mount namespace: the sysfs tree bound over the
    // system's, device nodes with the numbers of loop devices on a /dev of its own, each loop's file
    // system mounted through its node (exFAT through FUSE, as Linux mounts it without a kernel driver).
    // The programs read the real mount table there, with no disk service; libudev, which takes only a
    // real sysfs, knows none of these devices, so each label is its mount point's name.
    void realMountsInAPrivateNamespace()
    {
        if (::geteuid() != 0)
            QSKIP("loop devices and a mount namespace need root");
        for (const char *tool : {"unshare", "losetup", "mkfs.ext4", "mkfs.exfat", "mount.exfat-fuse"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() &&
                QStandardPaths::findExecutable(QString::fromLatin1(tool), {u"/usr/sbin"_qs, u"/sbin"_qs})
                    .isEmpty())
                QSKIP(qPrintable(QString::fromLatin1(tool) + u" is not installed"_qs));
        }
        if (QProcess::execute(u"unshare"_qs, {u"-m"_qs, u"true"_qs}) != 0)
            QSKIP("this machine refuses a private mount namespace (unshare -m)");
        // The memory (ext4: no music), the card (exFAT, unpartitioned), the e280 (ext4, read-only) and
        // the internal disk's partition (exFAT).
        const QString content = m_dir.filePath(u"content"_qs);
        TestTree::make(content + u"/memory"_qs, {u"PLAYLISTS/"_qs});
        TestTree::make(content + u"/e280"_qs, {u"MUSIC/Album/b.mp3"_qs});
        QStringList loops;
        const auto cleanup = qScopeGuard([&] {
            for (const QString &loop : std::as_const(loops))
                QProcess::execute(u"losetup"_qs, {u"-d"_qs, loop});
        });
        QStringList numbers;
        for (const QString &image : {u"memory"_qs, u"card"_qs, u"e280"_qs, u"data"_qs}) {
            const QString file = m_dir.filePath(image + u".img"_qs);
            QFile(file).open(QIODevice::WriteOnly);
            QVERIFY(QFile(file).resize(16 << 20));
            const bool exfat = image == u"card" || image == u"data";
            const QStringList make = exfat ? QStringList{u"mkfs.exfat"_qs, file}
                                           : QStringList{u"mkfs.ext4"_qs,        u"-q"_qs, u"-F"_qs, u"-d"_qs,
                                                         content + u'/' + image, file};
            QProcess tool;
            tool.start(make.first(), make.mid(1));
            QVERIFY(tool.waitForFinished() && tool.exitCode() == 0);
            tool.start(u"losetup"_qs, {u"-f"_qs, u"--show"_qs, file});
            QVERIFY(tool.waitForFinished() && tool.exitCode() == 0);
            loops.append(QString::fromUtf8(tool.readAllStandardOutput()).trimmed());
            tool.start(u"lsblk"_qs, {u"-dno"_qs, u"MAJ:MIN"_qs, loops.last()});
            QVERIFY(tool.waitForFinished());
            numbers.append(QString::fromUtf8(tool.readAllStandardOutput()).trimmed().replace(u':', u' '));
        }
        const QByteArray script = R"(
            mount --make-rprivate / && mount --bind "$1" /sys &&
            mount -t tmpfs tmpfs /run &&
            mount -t tmpfs tmpfs /dev && mknod -m 666 /dev/null c 1 3 && mknod -m 666 /dev/fuse c 10 229 &&
            mknod /dev/sdf1 b $4 && mknod /dev/sdg b $5 && mknod /dev/sdh1 b $6 && mknod /dev/sdj1 b $7 &&
            mount -t tmpfs tmpfs /mnt && mkdir /mnt/SANSA /mnt/CARD2 /mnt/E280 /mnt/DATA &&
            mount /dev/sdf1 /mnt/SANSA && mount.exfat-fuse -o noatime /dev/sdg /mnt/CARD2 2>/dev/null &&
            mount -o ro /dev/sdh1 /mnt/E280 && mount.exfat-fuse /dev/sdj1 /mnt/DATA 2>/dev/null &&
            mkdir -p /mnt/CARD2/MUSIC/CardAlbum /mnt/DATA/MUSIC && : > /mnt/CARD2/MUSIC/CardAlbum/a.mp3 ||
            exit 99
            export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/none
            "$3" --list-players; echo "status $?"
            "$3" --main /mnt/SANSA --card --ext mp3; echo "status $?"
            "$3" --main /mnt/E280 --ext mp3; echo "status $?"
            ls /mnt/SANSA/PLAYLISTS /mnt/CARD2
            umount /mnt/CARD2 /mnt/DATA
        )";
        QProcess shell;
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(u"unshare"_qs,
                    QStringList{u"-m"_qs, u"sh"_qs, u"-c"_qs, QString::fromUtf8(script), u"sh"_qs,
                                m_dir.filePath(u"sys"_qs), QString(), QStringLiteral(TRACKWRIGHT_CLI)} +
                        numbers);
        QVERIFY(shell.waitForFinished(60000));
        const QString out = QString::fromUtf8(shell.readAll());
        QVERIFY2(shell.exitCode() == 0, qPrintable(out));
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        // Both Sansas, each with its own card or none, the read-only one marked; the internal disk not.
        QCOMPARE(lines.value(0).section(u'\t', 0, 1), u"/mnt/SANSA\tSanDisk Sansa e250"_qs);
        QCOMPARE(lines.value(0).section(u'\t', 3), u"card /mnt/CARD2 (CARD2)"_qs);
        QCOMPARE(lines.value(1).section(u'\t', 0, 1), u"/mnt/E280\tSanDisk Sansa e280"_qs);
        QVERIFY2(lines.value(1).endsWith(u"free (read-only)"_qs), qPrintable(out));
        QCOMPARE(lines.value(2), u"status 0"_qs);
        // The memory without music is still the player: nothing is written, to the card least of all.
        QVERIFY2(lines.value(3).startsWith(u"trackwright-cli: Error changing to \\music folder"_qs),
                 qPrintable(out));
        QCOMPARE(lines.value(4), u"status 1"_qs);
        QCOMPARE(lines.value(5),
                 u"trackwright-cli: /mnt/E280 is mounted read-only: no playlist can be written"_qs);
        QCOMPARE(lines.value(6), u"status 1"_qs);
        QCOMPARE(lines.mid(7), (QStringList{u"/mnt/CARD2:"_qs, u"MUSIC"_qs, u"/mnt/SANSA/PLAYLISTS:"_qs}));
    }

    // The memory and the card of one Sansa are one player, whatever order they come in; a card never
    // counts as a second player.
    void oneDeviceIsOnePlayer()
    {
        QList<Volume> volumes = SystemVolumes::fromMountTable(m_roots);
        for (int pass = 0; pass < 2; ++pass) {
            const QList<Player> players = findPlayers(volumes);
            QCOMPARE(players.size(), 1);
            QCOMPARE(players[0].volume.root, media(u"SANSA E250"_qs));
            QCOMPARE(roots(players[0].cards), QStringList{media(u"CARD"_qs)});
            std::reverse(volumes.begin(), volumes.end());
        }
    }

    // Where the program is started and what it is given decide the player; a folder on a disk that is no
    // candidate is never taken on its own, and the cards come with the player.
    void choice_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("cards");
        const QString sansa = u"/media/me/SANSA"_qs;
        const QStringList card{u"/media/me/CARD"_qs};
        QTest::newRow("the only player")
            << QString() << u"/home/me"_qs << int(PlayerChoice::Kind::OnlyPlayer) << sansa << card;
        QTest::newRow("started on its card") << QString() << u"/media/me/CARD/MUSIC"_qs
                                             << int(PlayerChoice::Kind::CurrentVolume) << sansa << card;
        QTest::newRow("started on a data disk with Music")
            << QString() << u"/data/Music"_qs << int(PlayerChoice::Kind::OnlyPlayer) << sansa << card;
        QTest::newRow("started on a second player")
            << QString() << u"/media/me/CLIP/MUSIC"_qs << int(PlayerChoice::Kind::CurrentVolume)
            << u"/media/me/CLIP"_qs << QStringList();
        QTest::newRow("the player given")
            << sansa << u"/"_qs << int(PlayerChoice::Kind::Given) << sansa << card;
        QTest::newRow("a folder given")
            << u"/data"_qs << u"/"_qs << int(PlayerChoice::Kind::Given) << u"/data"_qs << QStringList();
    }

    void choice()
    {
        QFETCH(QString, given);
        QFETCH(QString, current);
        QFETCH(int, kind);
        QFETCH(QString, root);
        QFETCH(QStringList, cards);
        // Units unknown, as without sysfs: the first device name is the memory.
        const QString group = u"usb-1-2"_qs;
        QList<Volume> volumes{volume(u"/"_qs, u"ext4"_qs), volume(u"/data"_qs, u"ext4"_qs),
                              volume(u"/media/me/CARD"_qs, u"vfat"_qs, group, -1, u"/dev/sdc1"_qs),
                              volume(u"/media/me/SANSA"_qs, u"vfat"_qs, group, -1, u"/dev/sdb1"_qs)};
        if (QByteArray(QTest::currentDataTag()).contains("second"))
            volumes.append(volume(u"/media/me/CLIP"_qs, u"vfat"_qs));
        const QStringList music{u"/data"_qs, u"/media/me/CARD"_qs, u"/media/me/SANSA"_qs,
                                u"/media/me/CLIP"_qs};
        const auto holdsMusic = [&](const QString &path) { return music.contains(path); };
        const PlayerChoice chosen = choosePlayer(given, current, volumes, holdsMusic);
        QCOMPARE(int(chosen.kind), kind);
        QCOMPARE(chosen.root, root);
        QCOMPARE(roots(chosen.cards), cards);
        // The SD list offers the player's own card first.
        const QList<Volume> offered = sdCards(volumes, chosen.players, chosen.root);
        if (!cards.isEmpty())
            QCOMPARE(offered.first().root, cards.first());
    }

    // Without a disk service the watcher wakes on the mount table's own notification, with no timer: a
    // volume mounted and unmounted shows without asking.
    void watcherFollowsTheMountTable()
    {
        const QString folder = m_dir.filePath(u"mounted"_qs);
        QDir().mkpath(folder);
        PlayerWatcher watcher;
        const auto shown = [&] { return roots(watcher.volumes()).contains(folder); };
        QVERIFY(!shown());
        if (::geteuid() != 0 ||
            QProcess::execute(u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"tmpfs"_qs, folder}) != 0)
            QSKIP("this machine refuses to mount a file system");
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 5000);
        QProcess::execute(u"umount"_qs, {folder});
        QTRY_VERIFY_WITH_TIMEOUT(!shown(), 5000);
    }

    // A SanDisk device that offers no mass storage is a Sansa in MTP mode; a SanDisk USB stick is not.
    void mtpMode()
    {
        QVERIFY(!SystemVolumes::mtpPlayerConnected(m_roots));
        addUsbDevice(u"devices/pci0000:00/0000:00:14.0/usb1/1-4"_qs, "0781", "SanDisk", "Sansa Clip+", "06");
        QVERIFY(SystemVolumes::mtpPlayerConnected(m_roots));
    }

    // Which card a saved choice picks among those offered (the player's own first): root and label,
    // label alone, root alone, the position, else the player's own card.
    void cardChoice_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("ownCard");
        QTest::addColumn<int>("chosen");
        // The cards offered: /media/CARD (label CARD), /media/STICK (label STICK), /mnt/CARD (label CARD).
        QTest::newRow("root and label") << u"/mnt/CARD|CARD"_qs << 0 << true << 2;
        QTest::newRow("label, mounted elsewhere now") << u"/media/old|STICK"_qs << 0 << true << 1;
        QTest::newRow("root, relabelled") << u"/media/STICK|NEW"_qs << 0 << true << 1;
        QTest::newRow("the first of two with the label") << u"/elsewhere|CARD"_qs << 1 << true << 0;
        QTest::newRow("gone: by position") << u"/gone|GONE"_qs << 1 << true << 1;
        QTest::newRow("no name saved: by position") << QString() << 2 << false << 2;
        QTest::newRow("nothing applies: the own card") << u"/gone|GONE"_qs << 7 << true << 0;
        QTest::newRow("nothing applies, no own card") << QString() << -1 << false << -1;
    }
    void cardChoice()
    {
        QFETCH(QString, saved);
        QFETCH(int, position);
        QFETCH(bool, ownCard);
        QFETCH(int, chosen);
        const QList<Volume> cards{volume(u"/media/CARD"_qs, u"vfat"_qs), volume(u"/media/STICK"_qs, u"vfat"_qs),
                                  volume(u"/mnt/CARD"_qs, u"vfat"_qs)};
        QCOMPARE(chooseCard(saved, position, cards, ownCard), chosen);
        QCOMPARE(chooseCard(saved, position, {}, ownCard), -1);
    }

    // The player a changing list shows: the one in use while offered, else the only one.
    void playerShown_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in use, still there") << u"/media/B"_qs << QStringList{u"/media/A"_qs, u"/media/B"_qs}
                                             << u"/media/B"_qs;
        QTest::newRow("none chosen, one plugged in") << QString() << QStringList{u"/media/A"_qs} << u"/media/A"_qs;
        QTest::newRow("in use, gone, one left") << u"/media/B"_qs << QStringList{u"/media/A"_qs} << u"/media/A"_qs;
        QTest::newRow("none chosen, two") << QString() << QStringList{u"/media/A"_qs, u"/media/B"_qs} << QString();
        QTest::newRow("nothing offered") << u"/media/B"_qs << QStringList{} << QString();
    }
    void playerShown()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, offered);
        QFETCH(QString, shown);
        QList<Volume> volumes;
        for (const QString &root : offered)
            volumes.append(volume(root, u"vfat"_qs));
        QCOMPARE(playerToShow(current, volumes), shown);
    }
};

QTEST_GUILESS_MAIN(TestDevices)
#include "tst_devices.moc"
