// SPDX-License-Identifier: MIT
#include "DevicePlaylist.h"
#include "Drives.h"
#include "PlaylistRun.h"
#include "ScriptedHost.h"
#include "SmallDisk.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList defaultCells = [] {
    QStringList cells(19);
    cells[0] = u"MP3"_qs;
    cells[1] = u"WMA"_qs;
    return cells;
}();

QStringList playlistLines(const QStringList &entries)
{
    return QStringList{u"PLP PLAYLIST"_qs, u"VERSION 1.20"_qs, QString()} + entries + QStringList{QString()};
}

QStringList readLines(const QString &path)
{
    return DevicePlaylist::decode(TestTree::read(path));
}

} // namespace

class TestPlaylistRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_drive;
    int m_case = 0;

    PlaylistRun::Status runOn(ScriptedHost &host, const QString &sdDrive = QString(),
                              const QStringList &cells = defaultCells)
    {
        PlaylistRun run(host);
        return run.run(m_drive, sdDrive, cells);
    }
    QString pla(const QString &name) const { return m_drive + u"/playlists/"_qs + name + u".pla"_qs; }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_drive = m_dir.path() + u"/drive"_qs + QString::number(++m_case);
        QDir().mkpath(m_drive);
    }

    // One top-level folder: every question, message and report in order, and the file to the byte.
    void nestedFoldersMakeOnePlaylist()
    {
        TestTree::make(m_drive,
                       {u"music/Top Folder/Disk 10/01 Ten.mp3"_qs, u"music/Top Folder/Disk 2/10 b.mp3"_qs,
                        u"music/Top Folder/Disk 2/9 a.MP3"_qs, u"music/Top Folder/cover.jpg"_qs,
                        u"music/Top Folder/Disk 2/Deep/x.wma"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host), PlaylistRun::Status::Completed);

        const QString playlist = pla(u"Top Folder"_qs);
        QCOMPARE(host.log, (QStringList{u"busy on"_qs, u"playlists: "_qs, u"finished: "_qs + playlist,
                                        u"playlists: "_qs + playlist, u"busy off"_qs}));
        QCOMPARE(readLines(playlist), playlistLines({
                                          u"HARP, MUSIC\\Top Folder\\Disk 2\\9 a.MP3"_qs,
                                          u"HARP, MUSIC\\Top Folder\\Disk 2\\10 b.mp3"_qs,
                                          u"HARP, MUSIC\\Top Folder\\Disk 2\\Deep\\x.wma"_qs,
                                          u"HARP, MUSIC\\Top Folder\\Disk 10\\01 Ten.mp3"_qs,
                                      }));
        const QByteArray bytes = TestTree::read(playlist);
        QVERIFY(bytes.startsWith(QByteArray("P\0L\0P\0 \0", 8)));
        QVERIFY(bytes.endsWith(QByteArray("3\0\r\0\n\0\r\0\n\0", 10)));
        QCOMPARE(host.tracks.size(), 4);
        QVERIFY(host.tracks.contains(u"Top Folder\\Disk 2\\Deep\\x.wma"_qs));
    }

    void rootFilesAndEmptyFolders()
    {
        TestTree::make(m_drive, {u"music/root.mp3"_qs, u"music/Empty/"_qs, u"music/Full/a.mp3"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host), PlaylistRun::Status::Completed);
        QVERIFY(host.tracks.contains(u".\\root.mp3"_qs));
        QCOMPARE(readLines(pla(u"Empty"_qs)), playlistLines({}));
        QCOMPARE(readLines(pla(u"Full"_qs)), playlistLines({u"HARP, MUSIC\\Full\\a.mp3"_qs}));
        QCOMPARE(host.playlists.size(), 2);
    }

    void emptyMusicFolderAsksNothing()
    {
        TestTree::make(m_drive, {u"MUSIC/"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host), PlaylistRun::Status::Completed);
        QCOMPARE(host.log,
                 (QStringList{u"busy on"_qs, u"playlists: "_qs, u"playlists: "_qs, u"busy off"_qs}));
        QVERIFY(QFileInfo(m_drive + u"/playlists"_qs).isDir());
    }

    void missingMusicFolderEndsTheRun()
    {
        TestTree::make(m_drive, {u"musik/a.mp3"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host), PlaylistRun::Status::NoMusicFolder);
        QCOMPARE(host.log,
                 (QStringList{u"message: Error changing to \\music folder: No such file or directory"_qs,
                              u"quit"_qs}));
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists"_qs));
    }

    void oldPlaylists_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("oldKept");
        QTest::addColumn<bool>("topReplaced");
        QTest::newRow("keep all, keep Top") << QStringList{u"no"_qs, u"no"_qs} << true << false;
        QTest::newRow("keep all, replace Top") << QStringList{u"no"_qs, u"yes"_qs} << true << true;
        QTest::newRow("delete all") << QStringList{u"yes"_qs} << false << true;
    }

    void oldPlaylists()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, oldKept);
        QFETCH(bool, topReplaced);
        TestTree::make(m_drive, {u"music/Top/a.mp3"_qs, u"music/Zed/z.mp3"_qs, u"Playlists/Old.PLA"_qs,
                                 u"Playlists/Top.pla"_qs, u"Playlists/notes.txt"_qs});
        const QString top = m_drive + u"/Playlists/Top.pla"_qs;
        const QByteArray oldTop = TestTree::read(top);

        ScriptedHost host;
        host.answers = answers;
        QCOMPARE(runOn(host), PlaylistRun::Status::Completed);

        QCOMPARE(host.log.first(), u"confirm: Old Playlists are present.  Delete them?"_qs);
        const QString overwrite =
            u"confirm: Playlist "_qs + top + u" is present. Do you want to over-write it?"_qs;
        QCOMPARE(host.log.contains(overwrite), oldKept);
        QCOMPARE(QFileInfo::exists(m_drive + u"/Playlists/Old.PLA"_qs), oldKept);
        QVERIFY(QFileInfo::exists(m_drive + u"/Playlists/notes.txt"_qs));
        if (topReplaced)
            QCOMPARE(readLines(top), playlistLines({u"HARP, MUSIC\\Top\\a.mp3"_qs}));
        else
            QCOMPARE(TestTree::read(top), oldTop);
        // A folder without a playlist gets one whatever was answered for the others.
        QCOMPARE(readLines(m_drive + u"/Playlists/Zed.pla"_qs),
                 playlistLines({u"HARP, MUSIC\\Zed\\z.mp3"_qs}));
        QCOMPARE(host.playlists.size(), oldKept ? 3 : 2);
        QVERIFY(host.tracks.contains(u"Top\\a.mp3"_qs));
    }

    void sdPass_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("replace") << u"yes"_qs;
        QTest::newRow("keep") << u"no"_qs;
    }

    void sdPass()
    {
        QFETCH(QString, answer);
        const QString sd = m_drive + u"-sd"_qs;
        TestTree::make(m_drive, {u"music/Same/main.mp3"_qs});
        TestTree::make(
            sd, {u"Music/Same/card.mp3"_qs, u"Music/Card Only/c 10.mp3"_qs, u"Music/Card Only/c 9.mp3"_qs});
        ScriptedHost host;
        host.answers = {answer};
        QCOMPARE(runOn(host, sd), PlaylistRun::Status::Completed);

        QVERIFY(host.log.contains(u"confirm: Playlist "_qs + pla(u"Same"_qs) +
                                  u" is present. Do you want to over-write it?"_qs));
        QCOMPARE(readLines(pla(u"Same"_qs)),
                 playlistLines({answer == u"yes" ? u"SDMMC, MUSIC\\Same\\card.mp3"_qs
                                                 : u"HARP, MUSIC\\Same\\main.mp3"_qs}));
        QCOMPARE(readLines(pla(u"Card Only"_qs)), playlistLines({u"SDMMC, MUSIC\\Card Only\\c 9.mp3"_qs,
                                                                 u"SDMMC, MUSIC\\Card Only\\c 10.mp3"_qs}));
        QCOMPARE(host.tracks.first(), u"Same\\main.mp3"_qs);
        QCOMPARE(host.tracks.size(), 4);
        QVERIFY(!QFileInfo::exists(sd + u"/playlists"_qs));
    }

    void sdMusicFolderMissing()
    {
        TestTree::make(m_drive, {u"music/Top/a.mp3"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host, m_drive + u"-nothing"_qs), PlaylistRun::Status::SdFolderFailed);
        QCOMPARE(host.log, (QStringList{u"busy on"_qs, u"playlists: "_qs, u"finished: "_qs + pla(u"Top"_qs),
                                        u"error: No such file or directory"_qs, u"busy off"_qs}));
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same case") << u"MP3"_qs << u"a.MP3"_qs << true;
        QTest::newRow("cell in lower case") << u"mp3"_qs << u"a.MP3"_qs << true;
        QTest::newRow("file in mixed case") << u"Ogg"_qs << u"a.oGG"_qs << true;
        QTest::newRow("leading dot matches nothing") << u".mp3"_qs << u"a.mp3"_qs << false;
        QTest::newRow("blank matches nothing") << u" mp3"_qs << u"a.mp3"_qs << false;
        QTest::newRow("trailing blank matches nothing") << u"mp3 "_qs << u"a.mp3"_qs << false;
        QTest::newRow("last dot counts") << u"mp3"_qs << u"a.mp3.txt"_qs << false;
        QTest::newRow("no extension") << u"mp3"_qs << u"mp3"_qs << false;
        QTest::newRow("empty cell, name ending in a dot") << QString() << u"notes."_qs << false;
        QTest::newRow("non-ASCII letters are not folded") << u"\u00e9"_qs << u"a.\u00c9"_qs << false;
        QTest::newRow("hidden file") << u"mp3"_qs << u".hidden.mp3"_qs << true;
        QTest::newRow("macOS companion") << u"mp3"_qs << u"._a.mp3"_qs << false;
    }

    void extensions()
    {
        QFETCH(QString, cell);
        QFETCH(QString, file);
        QFETCH(bool, taken);
        TestTree::make(m_drive, {u"music/Top/"_qs + file});
        QStringList cells(19);
        cells[5] = cell;
        ScriptedHost host;
        QCOMPARE(runOn(host, QString(), cells), PlaylistRun::Status::Completed);
        QCOMPARE(host.tracks, taken ? QStringList{u"Top\\"_qs + file} : QStringList());
        QCOMPARE(readLines(pla(u"Top"_qs)).size(), taken ? 5 : 4);
    }

    // A playlist that cannot be created ends the pass and the application, but the run still lists.
    void playlistCannotBeCreated()
    {
        TestTree::make(m_drive, {u"music/A/a.mp3"_qs, u"music/B/b.mp3"_qs, u"playlists"_qs});
        ScriptedHost host;
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), defaultCells), PlaylistRun::Status::Completed);
        QVERIFY(run.playlistFailed());
        QCOMPARE(host.log.size(), 6);
        QVERIFY2(host.log[2].startsWith(u"message: Error creating playlist file "_qs + m_drive +
                                        u"/playlists/"_qs),
                 qPrintable(host.log[2]));
        QVERIFY2(host.log[2].endsWith(u".pla: Not a directory"_qs), qPrintable(host.log[2]));
        QCOMPARE(host.log[3], u"quit"_qs);
        QCOMPARE(host.log[4], u"playlists: "_qs);
        QCOMPARE(host.log[5], u"busy off"_qs);
        QCOMPARE(TestTree::read(m_drive + u"/playlists"_qs), QByteArray("playlists"));
    }

    void linksAreFollowedButNotLooped()
    {
        TestTree::make(m_drive, {u"music/Top/a.mp3"_qs, u"elsewhere/b.mp3"_qs});
        QVERIFY(QFile::link(m_drive + u"/music/Top"_qs, m_drive + u"/music/Top/again"_qs));
        QVERIFY(QFile::link(m_drive + u"/music"_qs, m_drive + u"/music/Top/root"_qs));
        QVERIFY(QFile::link(m_drive + u"/elsewhere"_qs, m_drive + u"/music/Top/linked"_qs));
        QVERIFY(QFile::link(m_drive + u"/gone"_qs, m_drive + u"/music/Top/dangling.mp3"_qs));
        ScriptedHost host;
        QCOMPARE(runOn(host), PlaylistRun::Status::Completed);
        const QStringList lines = readLines(pla(u"Top"_qs));
        QVERIFY(lines.contains(u"HARP, MUSIC\\Top\\a.mp3"_qs));
        QVERIFY(lines.contains(u"HARP, MUSIC\\Top\\linked\\b.mp3"_qs));
        QVERIFY(!lines.join(u'\n').contains(u"again"_qs));
        QVERIFY(!lines.join(u'\n').contains(u"root"_qs));
    }

    // The playlists folder on a tiny file system that fills up while the run writes.
    void fullDisk()
    {
        TestTree::make(m_drive, {u"music/Small/a.mp3"_qs});
        QStringList big;
        for (int i = 0; i < 3000; ++i)
            big.append(u"music/Big/Disk "_qs + QString::number(i % 7) + u"/a long name for track number "_qs +
                       QString::number(i) + u".mp3"_qs);
        TestTree::make(m_drive, big);
        const QString playlists = m_drive + u"/playlists"_qs;
        SmallDisk disk(playlists, u"64k"_qs);
        if (!disk.mounted())
            QSKIP("this machine refuses to mount a small file system");
        QByteArray old;
        for (const QString &line :
             playlistLines(QStringList(300, u"HARP, MUSIC\\Big\\an older track.mp3"_qs)))
            DevicePlaylist::appendLine(old, line);
        TestTree::write(playlists + u"/Big.pla"_qs, old);

        ScriptedHost host;
        host.answers = {u"no"_qs, u"yes"_qs, u"yes"_qs};
        PlaylistRun run(host);
        run.run(m_drive, QString(), defaultCells);
        QVERIFY(run.playlistFailed());
        QCOMPARE(TestTree::read(playlists + u"/Big.pla"_qs), old);
        const QString failure = u"message: Error writing playlist file "_qs + playlists + u"/Big.pla: "_qs;
        const auto found = std::find_if(host.log.begin(), host.log.end(),
                                        [&](const QString &line) { return line.startsWith(failure); });
        QVERIFY2(found != host.log.end(), qPrintable(host.log.join(u'\n')));
        QVERIFY2(found->endsWith(u"No space left on device"_qs), qPrintable(*found));
        QVERIFY(!host.log.contains(u"finished: "_qs + playlists + u"/Big.pla"_qs));
        for (const QString &listed : host.playlists) {
            const QStringList lines = readLines(listed);
            QVERIFY(lines.size() >= 4);
            QCOMPARE(lines.last(), QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestPlaylistRun)
#include "tst_playlistrun.moc"
