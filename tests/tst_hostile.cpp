// SPDX-License-Identifier: MIT
// Trees that other programs and other computers make: the run must finish, write every listed playlist
// whole, and change nothing outside the playlists folder.
#include "DevicePlaylist.h"
#include "PlaylistRun.h"
#include "ScriptedHost.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include <fcntl.h>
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

    QTemporaryDir m_dir;
    QString m_drive;
    int m_case = 0;

    // Runs over the drive and checks what every hostile tree must keep.
    void runAndCheck(ScriptedHost &host)
    {
        const QByteArray root = QFile::encodeName(m_drive);
        const auto before = snapshot(root);
        PlaylistRun run(host);
        run.run(m_drive, QString(), cells);
        QCOMPARE(snapshot(root), before);
        for (const QString &listed : std::as_const(host.playlists)) {
            const QStringList lines = DevicePlaylist::decode(TestTree::read(listed));
            QVERIFY2(lines.size() >= 4, qPrintable(listed));
            QCOMPARE(lines.mid(0, 3), (QStringList{u"PLP PLAYLIST"_qs, u"VERSION 1.20"_qs, QString()}));
            QCOMPARE(lines.last(), QString());
        }
    }
    QStringList playlist(const QString &name) const
    {
        return DevicePlaylist::decode(TestTree::read(m_drive + u"/playlists/"_qs + name + u".pla"_qs));
    }

private Q_SLOTS:
    // Qt's own removal cannot see names that are not UTF-8.
    void cleanupTestCase() { std::filesystem::remove_all(std::filesystem::path(m_dir.path().toStdString())); }

    void init()
    {
        m_drive = m_dir.filePath(u"player"_qs + QString::number(++m_case));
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

    void linksAndMisplacedFiles()
    {
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs, u"MUSIC/Album/Disk 1"_qs});
        QVERIFY(QFile::link(m_drive + u"/MUSIC"_qs, m_drive + u"/MUSIC/Album/loop"_qs));
        QVERIFY(QFile::link(u"loop2"_qs, m_drive + u"/MUSIC/Album/loop1"_qs));
        QVERIFY(QFile::link(u"loop1"_qs, m_drive + u"/MUSIC/Album/loop2"_qs));
        QVERIFY(QFile::link(m_drive + u"/nowhere"_qs, m_drive + u"/MUSIC/Album/gone.mp3"_qs));
        QVERIFY(QFile::link(m_drive + u"/nowhere"_qs, m_drive + u"/MUSIC/Gone Folder"_qs));
        ScriptedHost host;
        runAndCheck(host);
        const QStringList lines = playlist(u"Album"_qs);
        QVERIFY(lines.contains(u"HARP, MUSIC\\Album\\a.mp3"_qs));
        QVERIFY(!lines.join(u'|').contains(u"loop"_qs));
    }

    void musicFolderIsAFile()
    {
        QDir(m_drive + u"/MUSIC"_qs).removeRecursively();
        TestTree::make(m_drive, {u"MUSIC"_qs});
        ScriptedHost host;
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), cells), PlaylistRun::Status::NoMusicFolder);
        QCOMPARE(host.log.first(), u"message: Error changing to \\music folder: Not a directory"_qs);
    }

    void emptyMusicFolder()
    {
        ScriptedHost host;
        runAndCheck(host);
        QVERIFY(host.playlists.isEmpty());
        QVERIFY(host.tracks.isEmpty());
    }

    // The playlist cannot replace the old one at the end (a folder took its place meanwhile): the
    // failure is shown with the system's text, the list after the run holds nothing unwritten, and no
    // temporary file is left.
    void commitFails()
    {
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs, u"playlists/"_qs});
        class Host : public ScriptedHost
        {
        public:
            QString blocker;
            void trackTaken(QStringView line) override
            {
                ScriptedHost::trackTaken(line);
                TestTree::make(blocker, {u"inside"_qs});
            }
        } host;
        host.blocker = m_drive + u"/playlists/Album.pla"_qs;
        PlaylistRun run(host);
        run.run(m_drive, QString(), cells);
        QVERIFY(run.playlistFailed());
        const QString failure = u"message: Error writing playlist file "_qs + host.blocker + u": "_qs;
        const auto found = std::find_if(host.log.begin(), host.log.end(),
                                        [&](const QString &line) { return line.startsWith(failure); });
        QVERIFY2(found != host.log.end(), qPrintable(host.log.join(u'\n')));
        QVERIFY(found->size() > failure.size());
        QVERIFY(!host.playlists.contains(host.blocker));
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
