// SPDX-License-Identifier: MIT
// Trees that other programs and other computers make: the run must finish, write every listed playlist
// whole, and change nothing outside the playlists folder.
#include "FolderListing.h"
#include "PlaylistRun.h"
#include "ScriptedHost.h"
#include "WithoutRootReading.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList cells{u"MP3"_qs, u"WMA"_qs};

// Raw-byte file creation, for names Qt would not pass through.
bool makeFileRaw(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Every path below `root` except the playlists folder, with a hash of its content: what must not change.
QMap<QByteArray, QByteArray> snapshot(const QByteArray &root)
{
    QMap<QByteArray, QByteArray> state;
    QDirIterator it(QFile::decodeName(root),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(u"/playlists"_qs))
            continue;
        const QFileInfo info = it.fileInfo();
        QByteArray value =
            info.isSymLink() ? "link " + QFile::encodeName(info.symLinkTarget()) : QByteArray();
        if (info.isFile() && !info.isSymLink())
            value = QCryptographicHash::hash(TestTree::read(path), QCryptographicHash::Sha1);
        state.insert(QFile::encodeName(path), value);
    }
    return state;
}

} // namespace

class TestHostile : public QObject
{
    Q_OBJECT

    CaseFolders m_cases;
    QString m_drive;

    // Runs over the drive and checks what every hostile tree must keep.
    void runAndCheck(ScriptedHost &host)
    {
        const QByteArray root = QFile::encodeName(m_drive);
        const auto before = snapshot(root);
        PlaylistRun run(host);
        run.run(m_drive, QString(), cells);
        QCOMPARE(snapshot(root), before);
        for (const QString &listed : std::as_const(host.playlists)) {
            const QStringList lines = TestTree::playlistLines(listed);
            QVERIFY2(lines.size() >= 4, qPrintable(listed));
            QCOMPARE(lines.mid(0, 3), (QStringList{u"PLP PLAYLIST"_qs, u"VERSION 1.20"_qs, QString()}));
            QCOMPARE(lines.last(), QString());
        }
    }
    QStringList playlist(const QString &name) const
    {
        return TestTree::playlistLines(m_drive + u"/playlists/"_qs + name + u".pla"_qs);
    }

private Q_SLOTS:
    // Qt's own removal cannot see names that are not UTF-8.
    void cleanupTestCase()
    {
        std::filesystem::remove_all(std::filesystem::path(m_cases.root().toStdString()));
    }

    void init()
    {
        m_cases.next();
        m_drive = m_cases.path(u"player"_qs);
        TestTree::make(m_drive, {u"MUSIC/"_qs});
    }

    void hundredThousandFilesInOneFolder()
    {
        const QByteArray folder = QFile::encodeName(m_drive + u"/MUSIC/Everything"_qs);
        QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
        for (int i = 0; i < 100000; ++i)
            QVERIFY(makeFileRaw(folder + "/track " + QByteArray::number(i) + (i % 10 ? ".mp3" : ".txt")));
        ScriptedHost host;
        runAndCheck(host);
        const QStringList lines = playlist(u"Everything"_qs);
        QCOMPARE(lines.size(), 90000 + 4);
        QCOMPARE(lines[3], u"HARP, MUSIC\\Everything\\track 1.mp3"_qs);
        QCOMPARE(lines[4], u"HARP, MUSIC\\Everything\\track 2.mp3"_qs);
        QCOMPARE(lines[lines.size() - 2], u"HARP, MUSIC\\Everything\\track 99999.mp3"_qs);
    }

    void threeHundredLevels()
    {
        QString path = m_drive + u"/MUSIC/Deep"_qs;
        QString entry = u"HARP, MUSIC\\Deep"_qs;
        for (int i = 0; i < 299; ++i) {
            path += u"/d"_qs;
            entry += u"\\d"_qs;
        }
        TestTree::make(path, {u"bottom.mp3"_qs});
        ScriptedHost host;
        runAndCheck(host);
        QCOMPARE(playlist(u"Deep"_qs).mid(3), (QStringList{entry + u"\\bottom.mp3"_qs, QString()}));
    }

    // Names as Linux allows them: every byte but "/" and NUL, bytes that are not UTF-8, line breaks,
    // the longest name a folder can hold.
    void namesOfEveryByte()
    {
        const QByteArray top = QFile::encodeName(m_drive + u"/MUSIC/Names"_qs);
        QVERIFY(QDir().mkpath(QFile::decodeName(top)));
        QByteArray everyByte;
        for (int b = 1; b < 256; ++b) {
            if (b != '/')
                everyByte.append(char(b));
        }
        QList<QByteArray> names{everyByte.mid(0, 120) + ".mp3",
                                everyByte.mid(120) + ".mp3",
                                "caf\xe9.mp3", // Latin-1, not UTF-8
                                "caf\xc3\xa9 utf8.mp3",
                                "line\nbreak.mp3",
                                "carriage\rreturn.mp3",
                                "sub\x1a.mp3",
                                QByteArray(251, 'n') + ".mp3",
                                "\xff\xfe.mp3"};
        for (const QByteArray &name : names)
            QVERIFY2(makeFileRaw(top + '/' + name), name.constData());
        const QByteArray latinFolder = top + "/Bj\xf6rk";
        QVERIFY(::mkdir(latinFolder.constData(), 0755) == 0);
        QVERIFY(makeFileRaw(latinFolder + "/J\xf3ga.mp3"));

        ScriptedHost host;
        runAndCheck(host);
        const QStringList lines = playlist(u"Names"_qs);
        const QString prefix = u"HARP, MUSIC\\Names\\"_qs;
        QVERIFY(lines.contains(prefix + u"caf\u00e9.mp3"_qs));
        QVERIFY(lines.contains(prefix + u"caf\u00e9 utf8.mp3"_qs));
        QVERIFY(lines.contains(prefix + u"Bj\u00f6rk\\J\u00f3ga.mp3"_qs));
        QVERIFY(lines.contains(prefix + QString(251, u'n') + u".mp3"_qs));
        QVERIFY(lines.contains(prefix + u"\u00ff\u00fe.mp3"_qs));
        // Control characters cannot be in a name on the player, and CR, LF and SUB cannot be in a line.
        QVERIFY(lines.contains(prefix + QString::fromLatin1(everyByte.mid(120)) + u".mp3"_qs));
        QCOMPARE(lines.size(), 3 + 6 + 1);
        for (const QString &line : lines) {
            QVERIFY(std::none_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20; }));
        }
        for (const QString &track : std::as_const(host.tracks))
            QVERIFY(!track.contains(u'\n'));
    }

    // A top folder named in Latin-1 bytes (a FAT mounted with iocharset=iso8859-1) gets a playlist named
    // with the same bytes, which its old playlist is: asked about, replaced, kept or deleted as any other.
    void latinOneFolderNamesItsPlaylist_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QList<int>>("summary"); // written, kept, deleted
        QTest::newRow("delete the old ones") << QStringList{u"yes"_qs} << true << QList<int>{1, 0, 0};
        QTest::newRow("keep them, over-write")
            << QStringList{u"no"_qs, u"yes"_qs} << true << QList<int>{1, 0, 0};
        QTest::newRow("keep them, do not over-write")
            << QStringList{u"no"_qs, u"no"_qs} << false << QList<int>{0, 1, 0};
    }
    void latinOneFolderNamesItsPlaylist()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, replaced);
        QFETCH(QList<int>, summary);
        const QByteArray drive = QFile::encodeName(m_drive);
        QVERIFY(::mkdir(drive + "/MUSIC/Caf\xe9", 0755) == 0);
        QVERIFY(makeFileRaw(drive + "/MUSIC/Caf\xe9/a.mp3"));
        QVERIFY(::mkdir(drive + "/playlists", 0755) == 0);
        const QByteArray old = drive + "/playlists/Caf\xe9.pla";
        const int fd = ::open(old.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0 && ::write(fd, "old", 3) == 3 && ::close(fd) == 0);

        ScriptedHost host;
        host.answers = answers;
        PlaylistRun run(host);
        const PlaylistRun::Result result = run.run(m_drive, QString(), cells);
        QCOMPARE(result.status, PlaylistRun::Status::Completed);

        const QString shownPath = m_drive + u"/playlists/Caf\u00e9.pla"_qs;
        QCOMPARE(host.log.contains(u"confirm: Playlist "_qs + shownPath +
                                   u" is present. Do you want to over-write it?"_qs),
                 answers.size() > 1);
        QVERIFY(host.log.filter(u"message: "_qs).isEmpty());
        QCOMPARE((QList<int>{result.summary->written, result.summary->kept, result.summary->deleted}),
                 summary);
        // One file, under the folder's own bytes; none under their UTF-8 reading.
        std::vector<std::string> names;
        for (const auto &entry :
             std::filesystem::directory_iterator(old.left(old.lastIndexOf('/')).toStdString()))
            names.push_back(entry.path().filename().string());
        QCOMPARE(names, std::vector<std::string>{"Caf\xe9.pla"});
        QByteArray bytes(4096, 0);
        const int in = ::open(old.constData(), O_RDONLY);
        QVERIFY(in >= 0);
        bytes.truncate(qsizetype(::read(in, bytes.data(), size_t(bytes.size()))));
        ::close(in);
        if (!replaced) {
            QCOMPARE(bytes, QByteArray("old"));
            return;
        }
        QVERIFY(bytes.contains(QByteArray("C\0a\0f\0\xe9\0\\\0a\0.\0m\0p\0\x33\0", 20)));
        // The list names it as the file is, and shows it as the walk reads it.
        QCOMPARE(host.playlists.size(), 1);
        QCOMPARE(FolderListing::fromQString(host.playlists.first()), old);
        QCOMPARE(FolderListing::shown(host.playlists.first()), shownPath);
    }

    // A character beyond the BMP whose second half lies where held bytes do (U+1F480 to U+1F4FF: 💀, 💩,
    // 📱) is a character, not a byte: the folder's playlist is named with it.
    void charactersBeyondTheBmp_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("U+1F480, the first") << u"\U0001F480 Album"_qs;
        QTest::newRow("U+1F4FF, the last") << u"Pray \U0001F4FF"_qs;
        QTest::newRow("U+1F4A9 beside held-like text") << u"\U0001F4A9\U0001F600"_qs;
    }
    void charactersBeyondTheBmp()
    {
        QFETCH(QString, folder);
        QCOMPARE(FolderListing::fromQString(folder), folder.toUtf8());
        QCOMPARE(FolderListing::shown(folder), folder);
        TestTree::make(m_drive, {u"MUSIC/"_qs + folder + u"/a.mp3"_qs});
        ScriptedHost host;
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), cells).status, PlaylistRun::Status::Completed);
        const QString playlist = m_drive + u"/playlists/"_qs + folder + u".pla"_qs;
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files), QStringList{folder + u".pla"_qs});
        QCOMPARE(host.playlists, QStringList{playlist});
        QCOMPARE(TestTree::playlistLines(playlist),
                 TestTree::playlistFor({u"HARP, MUSIC\\"_qs + folder + u"\\a.mp3"_qs}));
    }

    // Links are followed, but none that leads back up (to the folder itself or to the music folder), and
    // loops of links and dangling links cost nothing; a folder on the player outside MUSIC is taken.
    void linksAndMisplacedFiles()
    {
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs, u"MUSIC/Album/Disk 1"_qs, u"elsewhere/b.mp3"_qs});
        QVERIFY(QFile::link(m_drive + u"/MUSIC"_qs, m_drive + u"/MUSIC/Album/loop"_qs));
        QVERIFY(QFile::link(m_drive + u"/MUSIC/Album"_qs, m_drive + u"/MUSIC/Album/loop again"_qs));
        QVERIFY(QFile::link(u"loop2"_qs, m_drive + u"/MUSIC/Album/loop1"_qs));
        QVERIFY(QFile::link(u"loop1"_qs, m_drive + u"/MUSIC/Album/loop2"_qs));
        QVERIFY(QFile::link(m_drive + u"/elsewhere"_qs, m_drive + u"/MUSIC/Album/linked"_qs));
        QVERIFY(QFile::link(m_drive + u"/nowhere"_qs, m_drive + u"/MUSIC/Album/gone.mp3"_qs));
        QVERIFY(QFile::link(m_drive + u"/nowhere"_qs, m_drive + u"/MUSIC/Gone Folder"_qs));
        ScriptedHost host;
        runAndCheck(host);
        QCOMPARE(playlist(u"Album"_qs).mid(3),
                 (QStringList{u"HARP, MUSIC\\Album\\a.mp3"_qs, u"HARP, MUSIC\\Album\\linked\\b.mp3"_qs,
                              QString()}));
        QCOMPARE(host.playlists.size(), 1);
    }

    // A link that leads off the drive (to /, or beside the player's folder) is not followed, whether it
    // leads to a folder or a file, at the top or below: each is named once, and the run goes on. So is
    // one named as a track that leads to no file (a device, or nowhere).
    void linksOffTheDriveAreNotFollowed()
    {
        const QString elsewhere = m_drive + u"-elsewhere"_qs;
        TestTree::make(elsewhere, {u"private/secret.mp3"_qs, u"loose.mp3"_qs});
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs, u"inside/b.mp3"_qs});
        const QStringList links{u"MUSIC/Album/root"_qs,      u"MUSIC/Album/private"_qs,
                                u"MUSIC/Album/loose.mp3"_qs, u"MUSIC/Everything"_qs,
                                u"MUSIC/Album/inside"_qs,    u"MUSIC/Album/zero.mp3"_qs,
                                u"MUSIC/Album/gone.mp3"_qs,  u"MUSIC/Album/gone"_qs};
        const QStringList targets{u"/"_qs,
                                  elsewhere + u"/private"_qs,
                                  elsewhere + u"/loose.mp3"_qs,
                                  u"/"_qs,
                                  m_drive + u"/inside"_qs,
                                  u"/dev/zero"_qs,
                                  m_drive + u"/nowhere.mp3"_qs,
                                  m_drive + u"/nowhere"_qs};
        for (int i = 0; i < links.size(); ++i)
            QVERIFY(QFile::link(targets[i], m_drive + u'/' + links[i]));
        ScriptedHost host;
        PlaylistRun run(host);
        const PlaylistRun::Result result = run.run(m_drive, QString(), cells);
        QCOMPARE(result.status, PlaylistRun::Status::Completed);
        QCOMPARE(playlist(u"Album"_qs).mid(3),
                 (QStringList{u"HARP, MUSIC\\Album\\a.mp3"_qs, u"HARP, MUSIC\\Album\\inside\\b.mp3"_qs,
                              QString()}));
        QStringList notices = host.log.filter(u"notice: "_qs);
        notices.sort();
        const QString music = u"notice: "_qs + m_drive + u"/MUSIC/"_qs;
        QCOMPARE(notices,
                 (QStringList{
                     music + u"Album/gone.mp3 is a link to no file (a device, a FIFO or nothing at all)"_qs,
                     music + u"Album/loose.mp3 is a link to a file that is not on the player"_qs,
                     music + u"Album/private is a link to a folder that is not on the player"_qs,
                     music + u"Album/root is a link to a folder that is not on the player"_qs,
                     music + u"Album/zero.mp3 is a link to no file (a device, a FIFO or nothing at all)"_qs,
                     music + u"Everything is a link to a folder that is not on the player"_qs}));
        QVERIFY(result.notRead.isEmpty());
        QCOMPARE(result.summary->notRead, 0);
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists/Everything.pla"_qs));
    }

    // Only regular files, or links to them, are tracks, whatever their names.
    void specialFilesAreNotTracks()
    {
        const QByteArray album = QFile::encodeName(m_drive + u"/MUSIC/Album"_qs);
        QVERIFY(QDir().mkpath(QFile::decodeName(album)));
        QVERIFY(makeFileRaw(album + "/real.mp3"));
        const QString folder = QFile::decodeName(album);
        QVERIFY(TestTree::makeStrange(folder + u"/fifo.mp3"_qs, u"fifo"_qs));
        QVERIFY(TestTree::makeStrange(folder + u"/socket.mp3"_qs, u"socket"_qs));
        QVERIFY(TestTree::makeStrange(folder + u"/device.mp3"_qs, u"zero"_qs));
        QVERIFY(TestTree::makeStrange(folder + u"/dangling.mp3"_qs, u"dangling"_qs));
        QVERIFY(TestTree::makeStrange(folder + u"/linked.mp3"_qs, folder + u"/real.mp3"_qs));
        ScriptedHost host;
        runAndCheck(host);
        QCOMPARE(playlist(u"Album"_qs).mid(3), (QStringList{u"HARP, MUSIC\\Album\\linked.mp3"_qs,
                                                            u"HARP, MUSIC\\Album\\real.mp3"_qs, QString()}));
    }

    // Folder links are followed on the player's volume only, and no folder is entered twice: a link to
    // / or to another volume costs nothing.
    void folderLinksStayOnThePlayer()
    {
        // The player on a volume of its own, as it is plugged in; the test's folder is elsewhere.
        QTemporaryDir player(u"/dev/shm/tst_hostile-XXXXXX"_qs);
        QVERIFY(player.isValid());
        m_drive = player.path();
        const QString otherVolume = QDir(m_cases.root()).filePath(u"other"_qs);
        TestTree::make(otherVolume, {u"elsewhere.mp3"_qs});
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs, u"MUSIC/Shared/s.mp3"_qs});
        QVERIFY(QFile::link(u"/"_qs, m_drive + u"/MUSIC/Album/root"_qs));
        QVERIFY(QFile::link(otherVolume, m_drive + u"/MUSIC/Album/other volume"_qs));
        QVERIFY(QFile::link(m_drive + u"/MUSIC/Shared"_qs, m_drive + u"/MUSIC/Album/shared 1"_qs));
        QVERIFY(QFile::link(m_drive + u"/MUSIC/Shared"_qs, m_drive + u"/MUSIC/Album/shared 2"_qs));
        QElapsedTimer timer;
        timer.start();
        ScriptedHost host;
        runAndCheck(host);
        QVERIFY(timer.elapsed() < 20000);
        const QStringList album = playlist(u"Album"_qs);
        QVERIFY(album.contains(u"HARP, MUSIC\\Album\\a.mp3"_qs));
        QVERIFY(!album.join(u'|').contains(u"root"_qs));
        QVERIFY(!album.join(u'|').contains(u"elsewhere"_qs));
        // The shared folder's track is taken once in the whole run, through whichever name came first.
        const QStringList all = album + playlist(u"Shared"_qs);
        QCOMPARE(all.filter(u"s.mp3"_qs).size(), 1);
    }

    // The depth of a tree is not limited by the length of its paths: 2,500 levels make paths of over
    // 5,000 bytes, and every track is taken.
    void pathsLongerThanTheSystemAllows()
    {
        const QByteArray top = QFile::encodeName(m_drive + u"/MUSIC/Deep"_qs);
        QVERIFY(::mkdir(top.constData(), 0755) == 0);
        int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY);
        QString entry = u"HARP, MUSIC\\Deep"_qs;
        QStringList expected;
        for (int level = 1; level <= 2500; ++level) {
            QVERIFY(::mkdirat(fd, "dd", 0755) == 0);
            const int child = ::openat(fd, "dd", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = child;
            QVERIFY(fd >= 0);
            entry += u"\\dd"_qs;
            if (level % 500 == 0) {
                const int file = ::openat(fd, "t.mp3", O_CREAT | O_WRONLY, 0644);
                QVERIFY(file >= 0);
                ::close(file);
                expected.append(entry + u"\\t.mp3"_qs);
            }
        }
        ::close(fd);
        ScriptedHost host;
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), cells).status, PlaylistRun::Status::Completed);
        QStringList lines = playlist(u"Deep"_qs).mid(3);
        QCOMPARE(lines.takeLast(), QString());
        lines.sort();
        expected.sort();
        QCOMPARE(lines, expected);
        QVERIFY(host.log.filter(u"unreadable"_qs).isEmpty());
        // Qt's removal goes by paths, which the system refuses at this depth.
        QCOMPARE(QProcess::execute(u"rm"_qs, {u"-rf"_qs, QFile::decodeName(top)}), 0);
    }

    // A folder that cannot be read is reported, its top-level folder's old playlist stays as it was
    // (none is made where there was none), and the run goes on with everything else.
    void unreadableFolderIsReported()
    {
        TestTree::make(m_drive,
                       {u"MUSIC/Album/a.mp3"_qs, u"MUSIC/Album/Locked/b.mp3"_qs, u"MUSIC/Secret/c.mp3"_qs,
                        u"MUSIC/Zebra/z.mp3"_qs, u"playlists/Secret.pla"_qs});
        for (const char *folder : {"/MUSIC/Album/Locked", "/MUSIC/Secret"})
            QVERIFY(::chmod(QFile::encodeName(m_drive + QLatin1String(folder)).constData(), 0) == 0);
        ScriptedHost host;
        PlaylistRun::Result result;
        {
            WithoutRootReading plainUser;
            if (!plainUser.works())
                QSKIP("this process cannot set root's reading rights aside");
            host.answers = {u"yes"_qs}; // delete old playlists
            PlaylistRun run(host);
            result = run.run(m_drive, QString(), cells);
            QCOMPARE(result.summary->notRead, 2);
        }
        for (const char *folder : {"/MUSIC/Album/Locked", "/MUSIC/Secret"})
            ::chmod(QFile::encodeName(m_drive + QLatin1String(folder)).constData(), 0755);
        QVERIFY2(
            host.log.contains(u"unreadable: "_qs + m_drive + u"/MUSIC/Album/Locked: Permission denied"_qs),
            qPrintable(host.log.join(u'\n')));
        QVERIFY(host.log.contains(u"unreadable: "_qs + m_drive + u"/MUSIC/Secret: Permission denied"_qs));
        // Told once more in the outcome, together.
        QStringList notRead;
        for (const RunHost::UnreadFolder &folder : std::as_const(result.notRead))
            notRead.append(folder.folder);
        notRead.sort();
        QCOMPARE(notRead, (QStringList{m_drive + u"/MUSIC/Album/Locked"_qs, m_drive + u"/MUSIC/Secret"_qs}));
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists/Album.pla"_qs));
        QCOMPARE(TestTree::read(m_drive + u"/playlists/Secret.pla"_qs), QByteArray("playlists/Secret.pla"));
        QCOMPARE(playlist(u"Zebra"_qs).mid(3), (QStringList{u"HARP, MUSIC\\Zebra\\z.mp3"_qs, QString()}));
    }

    // What lies in a playlist's place is replaced itself: a link's target, wherever it is, and a FIFO
    // are never written to or read.
    void oddThingsInAPlaylistsPlace_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("link to a file elsewhere") << QByteArray("outside");
        QTest::newRow("dangling link") << QByteArray("dangling");
        QTest::newRow("FIFO") << QByteArray("fifo");
        QTest::newRow("link to /dev/zero") << QByteArray("/dev/zero");
    }

    void oddThingsInAPlaylistsPlace()
    {
        QFETCH(QByteArray, kind);
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs, u"playlists/"_qs});
        const QString outside = m_drive + u"-outside"_qs;
        TestTree::write(outside, "not a playlist");
        const QByteArray pla = QFile::encodeName(m_drive + u"/playlists/Album.pla"_qs);
        const QByteArray target = kind == "outside"    ? QFile::encodeName(outside)
                                  : kind == "dangling" ? QFile::encodeName(m_drive + u"/nowhere"_qs)
                                                       : kind;
        QVERIFY(
            TestTree::makeStrange(QFile::decodeName(pla), QFile::decodeName(kind == "fifo" ? kind : target)));
        ScriptedHost host;
        host.answers = {u"no"_qs, u"yes"_qs}; // old ones kept, Album.pla over-written
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), cells).status, PlaylistRun::Status::Completed);
        const QFileInfo info(QFile::decodeName(pla));
        QVERIFY(info.isFile() && !info.isSymLink());
        QCOMPARE(playlist(u"Album"_qs).mid(3), (QStringList{u"HARP, MUSIC\\Album\\a.mp3"_qs, QString()}));
        QCOMPARE(TestTree::read(outside), QByteArray("not a playlist"));
        QVERIFY(!QFileInfo::exists(m_drive + u"/nowhere"_qs));
    }

    // A playlists folder that is a link to another volume is not the player's: nothing is written or
    // deleted there, and the creation error says why.
    void playlistsFolderElsewhere()
    {
        QTemporaryDir otherVolume(u"/dev/shm/tst_hostile-XXXXXX"_qs);
        QVERIFY(otherVolume.isValid());
        TestTree::make(otherVolume.path(), {u"Mine.pla"_qs});
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs});
        QVERIFY(QFile::link(otherVolume.path(), m_drive + u"/playlists"_qs));
        ScriptedHost host;
        host.answers = {u"yes"_qs, u"yes"_qs};
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), cells).status, PlaylistRun::Status::PlaylistFailed);
        QCOMPARE(host.log.value(2), u"message: Error creating playlist file "_qs + m_drive +
                                        u"/playlists/Album.pla: The playlists folder "_qs + m_drive +
                                        u"/playlists is a link to a folder that is not on the player"_qs);
        QVERIFY(host.log.filter(u"confirm"_qs).isEmpty());
        QCOMPARE(QDir(otherVolume.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Mine.pla"_qs});
        QCOMPARE(TestTree::read(otherVolume.filePath(u"Mine.pla"_qs)), QByteArray("Mine.pla"));
    }
};

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
