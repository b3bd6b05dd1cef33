// SPDX-License-Identifier: MIT
// Music sent to the player: the name rules, a send and a second one that writes nothing, a changed
// source, a user's own file in the way, what a cut send left, a full drive, and the players' own file
// systems through FUSE.
#include "FuseVolume.h"
#include "MusicSend.h"
#include "SendNames.h"
#include "SmallDisk.h"
#include "TestTree.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

class TestSend : public QObject
{
    Q_OBJECT

    CaseFolders m_cases;
    QString m_source;
    QString m_player;

    static QStringList targets(const MusicSend::Plan &plan)
    {
        QStringList out;
        for (const MusicSend::Track &track : plan.tracks)
            out.append(track.target);
        return out;
    }
    static qint64 modified(const QString &path)
    {
        struct stat status;
        return ::stat(QFile::encodeName(path).constData(), &status) == 0
                   ? qint64(status.st_mtim.tv_nsec) + qint64(status.st_mtim.tv_sec) * 1000000000
                   : -1;
    }

private Q_SLOTS:
    void init()
    {
        m_cases.next();
        m_source = m_cases.path(u"library"_qs);
        m_player = m_cases.path(u"player"_qs);
        QVERIFY(QDir().mkpath(m_player + u"/MUSIC"_qs));
    }

    void legalNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("legal");
        QTest::newRow("FAT's reserved characters")
            << u"AC/DC: \"Live\" <1> | a*b? \\"_qs << false << u"AC_DC_ _Live_ _1_ _ a_b_ _"_qs;
        QTest::newRow("control characters") << u"a\tb\u007fc.mp3"_qs << true << u"a_b_c.mp3"_qs;
        QTest::newRow("trailing dots and blanks") << u"Greatest Hits... "_qs << false << u"Greatest Hits"_qs;
        QTest::newRow("nothing left") << u" . "_qs << false << u"_"_qs;
        QTest::newRow("a device name") << u"CON"_qs << false << u"CON_"_qs;
        QTest::newRow("a device name with an extension") << u"nul.mp3"_qs << true << u"nul_.mp3"_qs;
        QTest::newRow("a port") << u"COM1.wma"_qs << true << u"COM1_.wma"_qs;
        QTest::newRow("no port") << u"COM10.mp3"_qs << true << u"COM10.mp3"_qs;
        QTest::newRow("Unicode stays") << u"Björk – Jóga 🎵.mp3"_qs << true << u"Björk – Jóga 🎵.mp3"_qs;
        QTest::newRow("cut to 255, its extension kept")
            << QString(300, u'x') + u".mp3"_qs << true << QString(251, u'x') + u".mp3"_qs;
        // Its "_" makes the name too long: cut again, the "_" kept.
        QTest::newRow("a device name at the limit")
            << u"CON."_qs + QString(251, u'x') << false << u"CON_."_qs + QString(250, u'x');
        // A character beyond the BMP is two units: never cut in half.
        QTest::newRow("cut between characters")
            << QString(250, u'x') + u"🎵🎵🎵🎵🎵"_qs + u".mp3"_qs << true << QString(250, u'x') + u".mp3"_qs;
    }
    void legalNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, file);
        QFETCH(QString, legal);
        QCOMPARE(SendNames::legal(name, file), legal);
    }

    void uniqueNames()
    {
        const QSet<QString> taken{SendNames::key(u"Song.mp3"_qs), SendNames::key(u"song (2).MP3"_qs)};
        QCOMPARE(SendNames::unique(u"Other.mp3"_qs, true, taken), u"Other.mp3"_qs);
        QCOMPARE(SendNames::unique(u"SONG.mp3"_qs, true, taken), u"SONG (3).mp3"_qs);
        QCOMPARE(SendNames::unique(u"song.mp3"_qs, false, {SendNames::key(u"Song.mp3"_qs)}),
                 u"song.mp3 (2)"_qs);
        const QString longest = QString(251, u'y') + u".mp3"_qs;
        QCOMPARE(SendNames::unique(longest, true, {SendNames::key(longest)}),
                 QString(247, u'y') + u" (2).mp3"_qs);
        // Names whose bytes are no UTF-8 were mostly Windows-1252.
        QCOMPARE(SendNames::fromBytes("Caf\xe9 \x93Live\x94.mp3"), u"Café “Live”.mp3"_qs);
    }

    // A first send copies every track of the extensions under names the player takes, the tree below the
    // source kept; a second writes nothing; a changed source replaces its own copy only; a file of the
    // user's in the way is never over-written.
    void sendsAndSendsAgain()
    {
        const QString album = m_source + u"/AC:DC"_qs;
        TestTree::write(album + u"/Back in Black?/01 Hells Bells.mp3"_qs, "one");
        TestTree::write(album + u"/Back in Black?/02 Shoot.mp3"_qs, "two");
        TestTree::write(album + u"/Back in Black?/02 SHOOT.mp3"_qs, "two again");
        TestTree::write(album + u"/Back in Black?/cover.jpg"_qs, "picture");
        TestTree::write(album + u"/Live/CON.wma"_qs, "three");
        QVERIFY(::mkfifo(QFile::encodeName(album + u"/Live/pipe.mp3"_qs).constData(), 0644) == 0);
        // A link back up (a loop) is named; one to another folder of the source sends nothing twice.
        QVERIFY(QFile::link(u".."_qs, album + u"/Live/Up"_qs));
        QVERIFY(QFile::link(u"../Back in Black?"_qs, album + u"/Live/Again"_qs));
        // The user's own file where the first track would go, and what a send cut short left.
        TestTree::write(m_player + u"/MUSIC/AC_DC/Back in Black_/01 hells bells.MP3"_qs, "the user's");
        TestTree::write(m_player + u"/MUSIC/AC_DC/Back in Black_/.twsend-99-1.part"_qs, "half");

        MusicSend send(m_player, {u"mp3"_qs, u"wma"_qs});
        MusicSend::Plan plan = send.plan({album});
        const QString b = u"MUSIC/AC_DC/Back in Black_/"_qs;
        QCOMPARE(targets(plan), (QStringList{b + u"01 Hells Bells (2).mp3"_qs, b + u"02 SHOOT.mp3"_qs,
                                             b + u"02 Shoot (2).mp3"_qs, u"MUSIC/AC_DC/Live/CON_.wma"_qs}));
        QCOMPARE(plan.leftOut.size(), 1);
        QCOMPARE(plan.notRead.size(), 2);
        QVERIFY2(plan.notRead[0].endsWith(u"Up: a link to a folder above it"_qs),
                 qPrintable(plan.notRead[0]));
        QVERIFY2(plan.notRead[1].endsWith(u"pipe.mp3: no regular file"_qs), qPrintable(plan.notRead[1]));
        QCOMPARE(plan.bytesNeeded, qint64(3 + 3 + 9 + 5));
        QVERIFY(plan.bytesFree > plan.bytesNeeded);
        const MusicSend::Result result = send.send(plan, {}, {});
        QCOMPARE(result.copied, 4);
        QVERIFY(result.failed.isEmpty());
        QCOMPARE(TestTree::read(m_player + u'/' + b + u"01 Hells Bells (2).mp3"_qs), QByteArray("one"));
        QCOMPARE(TestTree::read(m_player + u'/' + b + u"01 hells bells.MP3"_qs), QByteArray("the user's"));
        QCOMPARE(TestTree::read(m_player + u'/' + b + u"02 Shoot (2).mp3"_qs), QByteArray("two"));
        QCOMPARE(TestTree::read(m_player + u"/MUSIC/AC_DC/Live/CON_.wma"_qs), QByteArray("three"));
        QCOMPARE(QDir(m_player + u'/' + b).entryList(QDir::Files | QDir::Hidden).size(), 4);

        // Again, from another object as another run would: nothing to copy, nothing written.
        const qint64 before = modified(m_player + u'/' + b + u"02 SHOOT.mp3"_qs);
        MusicSend again(m_player, {u"mp3"_qs, u"wma"_qs});
        plan = again.plan({album});
        QCOMPARE(targets(plan).size(), 4);
        QVERIFY(std::all_of(plan.tracks.begin(), plan.tracks.end(), [](const MusicSend::Track &track) {
            return track.action == MusicSend::Action::Unchanged;
        }));
        QCOMPARE(plan.bytesNeeded, 0);
        QCOMPARE(again.send(plan, {}, {}).copied, 0);
        QCOMPARE(modified(m_player + u'/' + b + u"02 SHOOT.mp3"_qs), before);

        // One source changed: its own copy replaced, under its name.
        TestTree::write(album + u"/Back in Black?/02 Shoot.mp3"_qs, "two, remastered");
        MusicSend third(m_player, {u"mp3"_qs, u"wma"_qs});
        plan = third.plan({album});
        QCOMPARE(plan.bytesNeeded, qint64(15));
        QCOMPARE(third.send(plan, {}, {}).copied, 1);
        QCOMPARE(TestTree::read(m_player + u'/' + b + u"02 Shoot (2).mp3"_qs), QByteArray("two, remastered"));
        QCOMPARE(QDir(m_player + u'/' + b).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // A folder on the player, or one leading to it, is not sent onto the player again as second copies.
    void neverOntoItself()
    {
        TestTree::write(m_player + u"/MUSIC/Album/01 a.mp3"_qs, "a");
        TestTree::write(m_source + u"/Mine/02 b.mp3"_qs, "b");
        QVERIFY(QFile::link(m_player, m_source + u"/Mine/Player"_qs));
        MusicSend send(m_player, {u"mp3"_qs});
        const MusicSend::Plan plan = send.plan({m_player + u"/MUSIC/Album"_qs, m_source + u"/Mine"_qs});
        QCOMPARE(targets(plan), QStringList{u"MUSIC/Mine/02 b.mp3"_qs});
        QCOMPARE(plan.notRead,
                 (QStringList{m_player + u"/MUSIC/Album: it is on the player already"_qs,
                              m_source + u"/Mine/Player: the player's own folder, not sent onto itself"_qs}));
    }

    // A path longer than Rockbox takes (259 bytes from the root, "/<microSD1>/" on the card) is named.
    void pathsTooLongForRockbox()
    {
        // 244 bytes in UTF-8, which ext4 takes; below MUSIC/Album/Disc 1/, 264 from the root.
        const QString name = QString(120, u'\u00e9') + u".mp3"_qs;
        TestTree::write(m_source + u"/Album/Disc 1/"_qs + name, "a");
        TestTree::write(m_source + u"/Album/Disc 1/short.mp3"_qs, "b");
        MusicSend send(m_player, {u"mp3"_qs});
        QCOMPARE(send.plan({m_source + u"/Album"_qs}).tooLongForRockbox,
                 QStringList{u"MUSIC/Album/Disc 1/"_qs + name});
    }

    // A drive that fills up during a send: the track being written goes, those before it stay, the rest
    // is not tried; a plan that cannot fit says so before anything is written.
    void fullDrive()
    {
        SmallDisk disk(m_player, u"256k"_qs);
        if (!disk.mounted())
            QSKIP("a small tmpfs cannot be mounted here (needs root)");
        QVERIFY(QDir().mkpath(m_player + u"/MUSIC"_qs));
        for (const char *name : {"1.mp3", "2.mp3", "3.mp3"})
            TestTree::write(m_source + u"/Album/"_qs + QLatin1String(name), QByteArray(60 << 10, 'a'));
        MusicSend send(m_player, {u"mp3"_qs});
        const MusicSend::Plan plan = send.plan({m_source + u"/Album"_qs});
        QVERIFY(plan.bytesFree >= plan.bytesNeeded);
        disk.fill(100 << 10);
        const MusicSend::Result result = send.send(plan, {}, {});
        QVERIFY(result.full);
        QCOMPARE(result.copied, 1);
        QCOMPARE(result.failed.size(), 1);
        QCOMPARE(QDir(m_player + u"/MUSIC/Album"_qs).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"1.mp3"_qs});
        QCOMPARE(TestTree::read(m_player + u"/MUSIC/Album/1.mp3"_qs).size(), 60 << 10);

        MusicSend later(m_player, {u"mp3"_qs});
        const MusicSend::Plan rest = later.plan({m_source + u"/Album"_qs});
        QCOMPARE(rest.bytesNeeded, qint64(120 << 10));
        QVERIFY(rest.bytesFree < rest.bytesNeeded);
    }

    // On the players' own file systems through FUSE: exFAT folds case in Unicode too, and FAT32 (as
    // fusefat takes it) holds ASCII names.
    void playersFileSystems_data()
    {
        QTest::addColumn<bool>("fat32");
        QTest::newRow("exFAT") << false;
        QTest::newRow("FAT32") << true;
    }
    void playersFileSystems()
    {
        QFETCH(bool, fat32);
        QVERIFY(QDir(m_player).removeRecursively() && QDir().mkpath(m_player));
        FuseVolume volume(fat32 ? FuseVolume::Kind::Fat32 : FuseVolume::Kind::ExFat,
                          m_cases.path(u"player.img"_qs), m_player);
        if (!volume.mounted())
            QSKIP(qPrintable(volume.why()));
        QVERIFY(QDir().mkpath(m_player + u"/MUSIC"_qs));
        const QStringList names = fat32 ? QStringList{u"Track?.mp3"_qs, u"track_.mp3"_qs}
                                        : QStringList{u"Ärger.mp3"_qs, u"ärger.mp3"_qs};
        for (const QString &name : names)
            TestTree::write(m_source + u"/Album: Live/"_qs + name, name.toUtf8());
        MusicSend send(m_player, {u"mp3"_qs});
        const MusicSend::Plan plan = send.plan({m_source + u"/Album: Live"_qs});
        const MusicSend::Result result = send.send(plan, {}, {});
        QVERIFY2(result.failed.isEmpty(), qPrintable(result.failed.join(u'\n')));
        QCOMPARE(result.copied, 2);
        QStringList onDrive = QDir(m_player + u"/MUSIC/Album_ Live"_qs).entryList(QDir::Files);
        onDrive.sort();
        const QString first = SendNames::legal(names[0], true);
        QStringList expected{
            first, SendNames::unique(SendNames::legal(names[1], true), true, {SendNames::key(first)})};
        expected.sort();
        QCOMPARE(onDrive, expected);
        for (const MusicSend::Track &track : plan.tracks)
            QCOMPARE(TestTree::read(m_player + u'/' + track.target), TestTree::read(QString(track.source)));
        QCOMPARE(volume.check(), QString());
    }

    // Made with Debian's ffmpeg program, as a music library's own files are: `arguments` after the input.
    bool ffmpeg(const QStringList &arguments)
    {
        const QString program = QStandardPaths::findExecutable(u"ffmpeg"_qs);
        return !program.isEmpty() &&
               QProcess::execute(program, QStringList{u"-v"_qs, u"error"_qs, u"-y"_qs} + arguments) == 0;
    }

    // A FLAC with its tags and cover, and an Ogg Vorbis, become MP3s (VBR, ID3v2.3 with the tags and the
    // cover, the track's length kept) on all cores at once; a file that does not decode is named and
    // left out, and the rest still sent; a second send converts nothing.
    void converts()
    {
        const QString album = m_source + u"/Homogenic"_qs;
        QVERIFY(QDir().mkpath(album));
        if (!ffmpeg({u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"color=c=red:s=32x32:d=1"_qs, u"-frames:v"_qs, u"1"_qs,
                     album + u"/cover.png"_qs}))
            QSKIP("Debian's ffmpeg program is not installed");
        QVERIFY(ffmpeg({u"-f"_qs,
                        u"lavfi"_qs,
                        u"-i"_qs,
                        u"sine=d=3"_qs,
                        u"-i"_qs,
                        album + u"/cover.png"_qs,
                        u"-map"_qs,
                        u"0"_qs,
                        u"-map"_qs,
                        u"1"_qs,
                        u"-c:a"_qs,
                        u"flac"_qs,
                        u"-c:v"_qs,
                        u"copy"_qs,
                        u"-disposition:v"_qs,
                        u"attached_pic"_qs,
                        u"-metadata"_qs,
                        u"title=Jóga"_qs,
                        u"-metadata"_qs,
                        u"artist=Björk"_qs,
                        u"-metadata"_qs,
                        u"album=Homogenic"_qs,
                        u"-metadata"_qs,
                        u"album_artist=Björk"_qs,
                        u"-metadata"_qs,
                        u"track=2/10"_qs,
                        u"-metadata"_qs,
                        u"disc=1/1"_qs,
                        u"-metadata"_qs,
                        u"date=1997"_qs,
                        u"-metadata"_qs,
                        u"genre=Electronic"_qs,
                        album + u"/02 Jóga.flac"_qs}));
        QVERIFY(ffmpeg({u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"sine=d=2"_qs, u"-c:a"_qs, u"libvorbis"_qs,
                        u"-metadata"_qs, u"title=Hunter"_qs, u"-metadata"_qs, u"track=1"_qs,
                        album + u"/01 Hunter.ogg"_qs}));
        TestTree::write(album + u"/03 Broken.flac"_qs, "fLaC" + QByteArray(3000, '\x7f'));

        MusicSend send(m_player, {u"mp3"_qs});
        const MusicSend::Plan plan = send.plan({album});
#ifndef TRACKWRIGHT_HAS_CONVERTER
        QSKIP("built without FFmpeg's libraries: no converter module");
#endif
        QCOMPARE(targets(plan),
                 (QStringList{u"MUSIC/Homogenic/01 Hunter.mp3"_qs, u"MUSIC/Homogenic/02 Jóga.mp3"_qs}));
        QVERIFY(std::all_of(plan.tracks.begin(), plan.tracks.end(),
                            [](const MusicSend::Track &track) { return track.convert; }));
        QCOMPARE(plan.notRead.size(), 1);
        QVERIFY2(plan.notRead.first().contains(u"03 Broken.flac: no audio that can be decoded"_qs),
                 qPrintable(plan.notRead.first()));
        // Room for 5 s at the top of -V2 (210 kbit/s), and a little for each tag.
        QCOMPARE(plan.bytesNeeded, qint64(5000 * 210 / 8 + 2 * (64 << 10)));
        const MusicSend::Result result = send.send(plan, {}, {});
        QVERIFY2(result.failed.isEmpty(), qPrintable(result.failed.join(u'\n')));
        QCOMPARE(result.copied, 2);

        const QByteArray joga = QFile::encodeName(m_player + u"/MUSIC/Homogenic/02 Jóga.mp3"_qs);
        TagLib::MPEG::File file(joga.constData());
        QVERIFY(file.isValid() && file.hasID3v2Tag());
        QCOMPARE(int(file.ID3v2Tag()->header()->majorVersion()), 3);
        QVERIFY(file.audioProperties()->xingHeader());
        QCOMPARE(file.audioProperties()->lengthInSeconds(), 3);
        const TagLib::PropertyMap properties = file.properties();
        const auto property = [&](const char *key) {
            return properties.contains(key) ? QString::fromStdString(properties[key].front().to8Bit(true))
                                            : QString();
        };
        QCOMPARE(property("TITLE"), u"Jóga"_qs);
        QCOMPARE(property("ARTIST"), u"Björk"_qs);
        QCOMPARE(property("ALBUM"), u"Homogenic"_qs);
        QCOMPARE(property("ALBUMARTIST"), u"Björk"_qs);
        QCOMPARE(property("TRACKNUMBER"), u"2/10"_qs);
        QCOMPARE(property("DISCNUMBER"), u"1/1"_qs);
        QCOMPARE(property("DATE"), u"1997"_qs);
        QCOMPARE(property("GENRE"), u"Electronic"_qs);
        const TagLib::ID3v2::FrameList pictures = file.ID3v2Tag()->frameListMap()["APIC"];
        QCOMPARE(int(pictures.size()), 1);
        const auto *cover = static_cast<TagLib::ID3v2::AttachedPictureFrame *>(pictures.front());
        QCOMPARE(cover->mimeType().to8Bit(), std::string("image/png"));
        const QByteArray png = TestTree::read(album + u"/cover.png"_qs);
        QCOMPARE(QByteArray(cover->picture().data(), int(cover->picture().size())), png);

        TagLib::MPEG::File hunter(
            QFile::encodeName(m_player + u"/MUSIC/Homogenic/01 Hunter.mp3"_qs).constData());
        QVERIFY(hunter.isValid());
        QCOMPARE(QString::fromStdString(hunter.tag()->title().to8Bit(true)), u"Hunter"_qs);
        QCOMPARE(hunter.audioProperties()->lengthInSeconds(), 2);

        MusicSend again(m_player, {u"mp3"_qs});
        const MusicSend::Plan second = again.plan({album});
        QCOMPARE(second.bytesNeeded, 0);
        QCOMPARE(again.send(second, {}, {}).copied, 0);
    }

    // A send killed (SIGKILL) during a conversion, and at a rename, leaves no part of a track under a
    // track's name; the next send removes what it left and completes. Copies are renamed a batch at a
    // time, after the batch's lines in the record: those not renamed are sent again under their names.
    void killedAndSentAgain_data()
    {
        QTest::addColumn<bool>("atRename");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("cutLine"); // the record ends in a line an earlier cut left unfinished
        QTest::newRow("during a conversion") << false << false << false;
        QTest::newRow("at the second rename") << true << false << false;
        QTest::newRow("copies, at the second rename") << true << true << false;
        QTest::newRow("copies, after a cut line") << true << true << true;
    }
    void killedAndSentAgain()
    {
        QFETCH(bool, atRename);
        QFETCH(bool, copies);
        QFETCH(bool, cutLine);
        if (cutLine)
            TestTree::write(MusicSend::recordPath(m_player), "trackwright sent 1\n/elsewhere/a.mp3\t12");
#ifndef TRACKWRIGHT_HAS_CONVERTER
        QSKIP("built without FFmpeg's libraries: no converter module");
#endif
        const QString album = m_source + u"/Album"_qs;
        QVERIFY(QDir().mkpath(album));
        for (int i = 1; i <= 4; ++i) {
            if (!ffmpeg({u"-f"_qs, u"lavfi"_qs, u"-i"_qs, u"anoisesrc=d=60:color=pink:seed=%1"_qs.arg(i),
                         u"-c:a"_qs, copies ? u"libmp3lame"_qs : u"flac"_qs,
                         album + (copies ? u"/%1.mp3"_qs : u"/%1.flac"_qs).arg(i)}))
                QSKIP("Debian's ffmpeg program is not installed");
        }
        const QString strace = QStandardPaths::findExecutable(u"strace"_qs);
        if (atRename && strace.isEmpty())
            QSKIP("strace is not installed");
        const QStringList arguments{u"--main"_qs, m_player,  u"--copy"_qs, album,
                                    u"--ext"_qs,  u"mp3"_qs, u"-q"_qs};
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_cases.path(u"config"_qs));
        cli.setProcessEnvironment(environment);
        const QString target = m_player + u"/MUSIC/Album"_qs;
        if (atRename) {
            // The kill comes as the second track is renamed into place: that rename never happens. On one
            // core one worker converts, so that its second rename is the send's (strace counts a thread's
            // calls).
            const QString taskset = QStandardPaths::findExecutable(u"taskset"_qs);
            if (taskset.isEmpty())
                QSKIP("taskset is not installed");
            cli.start(taskset, QStringList{u"-c"_qs, u"0"_qs, strace, u"-f"_qs, u"-o"_qs, u"/dev/null"_qs,
                                           u"-e"_qs, u"inject=rename:signal=SIGKILL:when=2"_qs,
                                           QStringLiteral(TRACKWRIGHT_CLI)} +
                                   arguments);
            QVERIFY(cli.waitForFinished(120000));
        } else {
            cli.start(QStringLiteral(TRACKWRIGHT_CLI), arguments);
            QVERIFY(cli.waitForStarted());
            // Killed once the conversions write their temporary tracks.
            QElapsedTimer waited;
            waited.start();
            while (QDir(target).entryList({u"*.part"_qs}, QDir::Files | QDir::Hidden).isEmpty() &&
                   waited.elapsed() < 60000 && cli.state() == QProcess::Running)
                QThread::msleep(1);
            cli.kill();
            QVERIFY(cli.waitForFinished());
        }
        // strace ends as its tracee did, by the signal's number.
        QVERIFY(cli.exitStatus() == QProcess::CrashExit || cli.exitCode() == 128 + SIGKILL);
        // Whatever lies under a track's name is the whole track.
        const auto whole = [&](const QString &name) {
            TagLib::MPEG::File file(QFile::encodeName(target + u'/' + name).constData());
            return file.isValid() && file.audioProperties() &&
                   file.audioProperties()->lengthInSeconds() == 60;
        };
        const QStringList before = QDir(target).entryList({u"*.mp3"_qs}, QDir::Files);
        QVERIFY2(before.size() < 4 && (!atRename || before.size() == 1), qPrintable(before.join(u", "_qs)));
        for (const QString &name : before)
            QVERIFY2(whole(name), qPrintable(name));

        cli.setProgram(QStringLiteral(TRACKWRIGHT_CLI));
        cli.setArguments(arguments + QStringList{u"--overwrite"_qs});
        cli.start();
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"1.mp3"_qs, u"2.mp3"_qs, u"3.mp3"_qs, u"4.mp3"_qs}));
        for (const QString &name : QDir(target).entryList(QDir::Files))
            QVERIFY2(whole(name), qPrintable(name));
    }

    // --dry-run with --copy says what each track would become and the room it needs, and writes nothing.
    void dryRunWritesNothing()
    {
        TestTree::write(m_source + u"/Album/a.mp3"_qs, "a");
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_cases.path(u"config"_qs));
        environment.insert(u"LC_ALL"_qs, u"C"_qs);
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TRACKWRIGHT_CLI),
                  {u"--main"_qs, m_player, u"--copy"_qs, m_source + u"/Album"_qs, u"--dry-run"_qs});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        QVERIFY2(out.contains(u"copy: "_qs + m_source + u"/Album/a.mp3 -> MUSIC/Album/a.mp3"_qs),
                 qPrintable(out));
        QVERIFY2(out.contains(u"Tracks to copy: 1 (1 bytes); free on "_qs), qPrintable(out));
        QCOMPARE(QDir(m_player).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"MUSIC"_qs});
        QVERIFY(QDir(m_player + u"/MUSIC"_qs).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSend)
#include "tst_send.moc"
