// SPDX-License-Identifier: MIT
// Runs on the player's own file systems, FAT32 and exFAT through FUSE: they fold case, and each spelling
// of a name has an inode number of its own, so that only the names tell which playlist is which.
#include "FuseVolume.h"
#include "PlaFormat.h"
#include "PlaylistRun.h"
#include "ScriptedHost.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace {

using Kind = FuseVolume::Kind;

// The playlists folder's files, the lock left out, in name order. A file replaced or removed while the
// daemon still counts it open is renamed ".fuse_hidden…" by libfuse and removed once the kernel's
// release of it, which a close() does not wait for, reaches the daemon: it is waited for.
QStringList filesIn(const QString &folder)
{
    QStringList files;
    for (int attempt = 0; attempt < 100; ++attempt) {
        files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (!std::any_of(files.cbegin(), files.cend(),
                         [](const QString &name) { return name.startsWith(u".fuse_hidden"_qs); }))
            break;
        QThread::msleep(50);
    }
    files.removeAll(u".trackwright.lock"_qs);
    return files;
}

// For a program run under strace: LeakSanitizer cannot run in a process that is traced.
QProcessEnvironment tracedEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ASAN_OPTIONS"_qs, environment.value(u"ASAN_OPTIONS"_qs) + u":detect_leaks=0"_qs);
    return environment;
}

} // namespace

class TestPlayerFileSystems : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void sameFileUnderAnotherSpelling_data()
    {
        QTest::addColumn<bool>("fat32");         // else exFAT
        QTest::addColumn<QStringList>("old");    // in the playlists folder, each holding "old <name>"
        QTest::addColumn<QStringList>("player"); // files below the player's folder
        QTest::addColumn<QStringList>("card");   // below the card's; none: no card pass
        QTest::addColumn<bool>("rockbox");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("files"); // the playlists folder afterwards
        QTest::addColumn<QString>("checked");   // one of them
        QTest::addColumn<QStringList>("lines"); // its entries; none: it holds its old bytes
        QTest::addColumn<int>("questions");
        QTest::addColumn<QList<int>>("summary"); // written, kept, deleted

        const QStringList rock{u"MUSIC/Rock/a.mp3"_qs};
        const QStringList playerRock{u"HARP, MUSIC\\Rock\\a.mp3"_qs};
        for (Kind kind : {Kind::Fat32, Kind::ExFat}) {
            const QString fs = kind == Kind::Fat32 ? u"FAT32: "_qs : u"exFAT: "_qs;
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(fs + QLatin1String(name)));
            };
            row("old one in another case, delete and over-write")
                << (kind == Kind::Fat32) << QStringList{u"rock.pla"_qs} << rock << QStringList() << false
                << QStringList{u"yes"_qs} << QStringList{u"Rock.pla"_qs} << u"Rock.pla"_qs << playerRock << 1
                << QList<int>{1, 0, 0};
            row("old one in another case, kept")
                << (kind == Kind::Fat32) << QStringList{u"rock.pla"_qs} << rock << QStringList() << false
                << QStringList{u"no"_qs, u"no"_qs} << QStringList{u"rock.pla"_qs} << u"rock.pla"_qs
                << QStringList() << 2 << QList<int>{0, 1, 0};
            row("old one and its companion in another case")
                << (kind == Kind::Fat32) << QStringList{u"ROCK.PLA"_qs, u"ROCK.M3U8"_qs} << rock
                << QStringList() << true << QStringList{u"yes"_qs}
                << QStringList{u"Rock.m3u8"_qs, u"Rock.pla"_qs} << u"Rock.pla"_qs << playerRock << 1
                << QList<int>{1, 0, 0};
            row("old ones of other folders go")
                << (kind == Kind::Fat32) << QStringList{u"gone.pla"_qs, u"rock.pla"_qs} << rock
                << QStringList() << false << QStringList{u"yes"_qs} << QStringList{u"Rock.pla"_qs}
                << u"Rock.pla"_qs << playerRock << 1 << QList<int>{1, 0, 1};
            row("a card's folder meets the player's: No keeps the player's")
                << (kind == Kind::Fat32) << QStringList() << rock << QStringList{u"MUSIC/ROCK/c.mp3"_qs}
                << false << QStringList() << QStringList{u"Rock.pla"_qs} << u"Rock.pla"_qs << playerRock << 1
                << QList<int>{1, 0, 0};
            row("a card's folder meets the player's: Yes takes the card's")
                << (kind == Kind::Fat32) << QStringList() << rock << QStringList{u"MUSIC/ROCK/c.mp3"_qs}
                << false << QStringList{u"yes"_qs} << QStringList{u"ROCK.pla"_qs} << u"ROCK.pla"_qs
                << QStringList{u"SDMMC, MUSIC\\ROCK\\c.mp3"_qs} << 1 << QList<int>{1, 0, 0};
        }
    }

    void sameFileUnderAnotherSpelling()
    {
        QFETCH(bool, fat32);
        QFETCH(QStringList, old);
        QFETCH(QStringList, player);
        QFETCH(QStringList, card);
        QFETCH(bool, rockbox);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, files);
        QFETCH(QString, checked);
        QFETCH(QStringList, lines);
        QFETCH(int, questions);
        QFETCH(QList<int>, summary);

        QVERIFY(m_dir.isValid());
        const QString drive = m_dir.filePath(u"player"_qs);
        FuseVolume volume(fat32 ? Kind::Fat32 : Kind::ExFat, m_dir.filePath(u"player.img"_qs), drive);
        if (!volume.mounted())
            QSKIP(qPrintable(volume.why()));
        TestTree::make(drive, player);
        for (const QString &name : std::as_const(old))
            TestTree::write(drive + u"/playlists/"_qs + name, "old " + name.toUtf8());
        QTemporaryDir cardDir;
        if (!card.isEmpty())
            TestTree::make(cardDir.path(), card);

        ScriptedHost host;
        host.answers = answers;
        PlaylistRun run(host);
        run.setRockboxPlaylists(rockbox);
        const PlaylistRun::Result result =
            run.run(drive, card.isEmpty() ? QString() : cardDir.path(), {u"MP3"_qs});
        QCOMPARE(result.status, PlaylistRun::Status::Completed);

        const QString playlists = drive + u"/playlists"_qs;
        QCOMPARE(filesIn(playlists), files);
        const QString path = playlists + u'/' + checked;
        if (lines.isEmpty())
            QCOMPARE(TestTree::read(path), "old " + checked.toUtf8());
        else
            QCOMPARE(TestTree::playlistLines(path), TestTree::playlistFor(lines));
        QCOMPARE(host.log.filter(u"confirm: "_qs).size(), questions);
        QCOMPARE((QList<int>{result.summary->written, result.summary->kept, result.summary->deleted}),
                 summary);
        QVERIFY(!host.log.join(u'\n').contains(u"message: "_qs));
        const QString fault = volume.check();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The daemons carry out no flush of a whole file system (FUSE_SYNCFS): each file is flushed, then the
    // folder, so that a pulled cable leaves every playlist whole there too.
    // The FUSE daemon killed while an import replaces the user's own playlist: whatever the moment, the
    // remounted player holds the playlist whole, and the next run leaves no copy or temporary file.
    void daemonKilledDuringAnOwnSave()
    {
        const QString strace = QStandardPaths::findExecutable(u"strace"_qs);
        if (strace.isEmpty())
            QSKIP("strace is not installed");
        const QString drive = m_dir.filePath(u"killed"_qs);
        FuseVolume volume(Kind::Fat32, m_dir.filePath(u"killed.img"_qs), drive);
        if (!volume.mounted())
            QSKIP(qPrintable(volume.why()));
        TestTree::make(drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/A/b.mp3"_qs});
        const QByteArray mine = PlaFormat::encode({u"HARP, MUSIC\\A\\b.mp3"_qs});
        TestTree::write(drive + u"/playlists/Mine.pla"_qs, mine);
        TestTree::write(drive + u"/playlists/.trackwright-own.txt"_qs, "Mine.pla\n");
        const QString list = m_dir.filePath(u"Mine.m3u"_qs);
        TestTree::write(list, "/home/me/Music/A/a.mp3\n");
        // Each rename waits a second: the daemon is killed once the copy of the old playlist is there.
        QProcess cli;
        cli.setProcessEnvironment(tracedEnvironment());
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.start(strace,
                  {u"-f"_qs, u"-o"_qs, u"/dev/null"_qs, u"-e"_qs, u"trace=rename,renameat,renameat2"_qs,
                   u"-e"_qs, u"inject=rename,renameat,renameat2:delay_enter=1000000"_qs,
                   QStringLiteral(TRACKWRIGHT_CLI), u"--main"_qs, drive, u"--import"_qs, list,
                   u"--overwrite"_qs});
        QVERIFY(cli.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !QDir(drive + u"/playlists"_qs)
                            .entryList({u".twold*"_qs}, QDir::Files | QDir::Hidden)
                            .isEmpty() ||
                       cli.state() == QProcess::NotRunning;
            },
            30000));
        QVERIFY2(cli.state() != QProcess::NotRunning, cli.readAll().constData());
        QThread::msleep(300);
        QVERIFY(volume.killDaemonAndRemount());
        QVERIFY(cli.waitForFinished(30000));
        // The old bytes, or the new ones whole: never neither.
        const QByteArray after = TestTree::read(drive + u"/playlists/Mine.pla"_qs);
        QVERIFY2(after == mine || after == PlaFormat::encode({u"HARP, MUSIC\\A\\a.mp3"_qs}),
                 qPrintable(QString::fromLatin1(after.toHex())));
        QProcess next;
        next.setProcessChannelMode(QProcess::MergedChannels);
        next.start(QStringLiteral(TRACKWRIGHT_CLI), {u"--main"_qs, drive, u"-q"_qs});
        QVERIFY(next.waitForFinished(30000));
        const QStringList left = filesIn(drive + u"/playlists"_qs);
        QVERIFY2(left.filter(u".tw"_qs).isEmpty(), qPrintable(left.join(u' ')));
        QVERIFY(TestTree::read(drive + u"/playlists/Mine.pla"_qs).size() > 0);
        const QString fault = volume.check();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void flushesReachTheDaemon()
    {
        const QString strace = QStandardPaths::findExecutable(u"strace"_qs);
        if (strace.isEmpty())
            QSKIP("strace is not installed");
        const QString drive = m_dir.filePath(u"flushed"_qs);
        FuseVolume volume(Kind::ExFat, m_dir.filePath(u"flushed.img"_qs), drive);
        if (!volume.mounted())
            QSKIP(qPrintable(volume.why()));
        TestTree::make(drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"MUSIC/C/c.mp3"_qs});
        QProcess cli;
        cli.setProcessEnvironment(tracedEnvironment());
        cli.setProcessChannelMode(QProcess::MergedChannels);
        cli.start(strace,
                  {u"-f"_qs, u"-e"_qs, u"trace=syncfs,fdatasync,fsync"_qs, u"-e"_qs, u"signal=none"_qs,
                   QStringLiteral(TRACKWRIGHT_CLI), u"--main"_qs, drive, u"-q"_qs, u"--m3u8"_qs});
        QVERIFY(cli.waitForFinished(60000));
        const QString trace = QString::fromLocal8Bit(cli.readAll());
        QVERIFY2(cli.exitCode() == 0, qPrintable(trace));
        QVERIFY2(!trace.contains(u"syncfs("_qs), qPrintable(trace));
        // Three playlists and their companions, then the folder after the renames.
        QCOMPARE(trace.count(u"fdatasync("_qs), 6);
        QCOMPARE(trace.count(u"fsync("_qs), 1);
        const QString fault = volume.check();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A bind mount inside MUSIC loops without any link, on a file system whose listings' numbers the
    // walk otherwise trusts: each folder is still entered once. And a folder of another volume mounted
    // there is not entered. In a private mount namespace, on tmpfs.
    void mountsInsideTheMusicFolder()
    {
        const QString unshare = QStandardPaths::findExecutable(u"unshare"_qs);
        if (unshare.isEmpty())
            QSKIP("unshare is not installed");
        const QString drive = m_dir.filePath(u"mounts"_qs);
        QVERIFY(QDir().mkpath(drive));
        QProcess cli;
        cli.start(unshare, {u"-m"_qs, u"sh"_qs, u"-c"_qs,
                            uR"(mount --make-rprivate / && mount -t tmpfs tmpfs "$1" &&
                                mkdir -p "$1/MUSIC/A/Loop" "$1/MUSIC/A/Other" "$1/other" &&
                                echo x > "$1/MUSIC/A/x.mp3" && echo y > "$1/other/y.mp3" &&
                                mount --bind "$1/MUSIC" "$1/MUSIC/A/Loop" &&
                                mount -t tmpfs tmpfs "$1/MUSIC/A/Other" && echo z > "$1/MUSIC/A/Other/z.mp3" &&
                                exec "$2" --main "$1" --ext mp3)"_qs,
                            u"sh"_qs, drive, QStringLiteral(TRACKWRIGHT_CLI)});
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(cli.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
        if (cli.exitCode() != 0 && err.contains(u"unshare"_qs))
            QSKIP(qPrintable(u"no private mount namespace here: "_qs + err));
        QVERIFY2(cli.exitCode() == 0, qPrintable(err));
        QCOMPARE(out.split(u'\n').filter(u".mp3"_qs), QStringList{u"A\\x.mp3"_qs});
    }
};

QTEST_GUILESS_MAIN(TestPlayerFileSystems)
#include "tst_playerfs.moc"
