// SPDX-License-Identifier: MIT
#include "PlaFormat.h"
#include "ScriptedHost.h"
#include "Version.h"

#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// What one run of a program left behind. A default-made Result stands for a run that never came to
// an end, so a test that compares the exit status fails by itself in that case.
struct Result
{
    // A finished program reports 0 to 255, so -1 cannot be mistaken for a real status.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Runs the built programs as child processes and compares their exit status, both output streams
// and the files they leave. init() gives each case, and each row of a data function, new folders
// and a new list of volumes; the cases then add music, playlists or locks and call cli(), which
// points the program at those folders through its environment. Exit status 0 stands for success, 1
// for a run or import that failed at least in part, and 2 for a command line that the user must
// change.
class TestCli : public QObject
{
    Q_OBJECT

    CaseFolders m_cases;
    // Root folder of the current case's player, which init() fills with one album in two disk
    // folders.
    QString m_drive;
    // Handed to the program as XDG_CONFIG_HOME. init() puts nothing there, so a settings file in
    // it comes from the test itself or from the program.
    QString m_config;

    // Path of a list file, not the list itself. oddVolumes() points it at something else for one
    // row, and init() sets it anew for the next.
    QString m_volumes; // the mounted volumes the program sees

    // The volumes the program is to see: "root<TAB>label<TAB>type<TAB>flags" a line.
    void setVolumes(const QStringList &lines)
    {
        // Takes the whole list each time: to unplug a player, a test calls this again without that
        // player's line.
        TestTree::write(m_volumes, lines.join(u'\n').toUtf8() + "\n");
    }

    // Runs `program` (the CLI unless another is given) in the test's environment, with `changes` made
    // to it (a variable given no value is taken out).
    Result cli(const QStringList &arguments, const QString &workingDir = QString(),
               const QHash<QString, QString> &changes = {},
               const QString &program = QStringLiteral(TRACKWRIGHT_CLI))
    {
        // The child is local to the call, so one that is still running when the wait gives up is
        // killed by QProcess's destructor.
        QProcess process;
        // Starts from the test's own environment, so that PATH and the library settings the
        // programs may need stay in place.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_config);
        environment.insert(u"TRACKWRIGHT_TEST_VOLUMES"_qs, m_volumes);
        // A home folder of the case's own keeps the real user's files out of the result.
        // homeFolderIsNotAPlayer() fills the same path with music.
        environment.insert(u"HOME"_qs, m_cases.path(u"home"_qs));
        // Applied last, so a caller can also change or take out the variables set just above, as
        // diskServiceOnlyWhenNeeded() does with the list of volumes. An empty value means removal,
        // so a variable cannot be set to an empty string this way.
        for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
            if (change.value().isEmpty())
                environment.remove(change.key());
            else
                environment.insert(change.key(), change.value());
        }
        process.setProcessEnvironment(environment);
        // The folder a run starts in can decide which player it takes. The default, the folder
        // that holds the case folders, lies inside none of the players.
        process.setWorkingDirectory(workingDir.isEmpty() ? m_cases.root() : workingDir);
        process.start(program, arguments);
        // Ends the child's standard input at once: a question then finds no terminal and no
        // answer, where it could otherwise wait for one until the time is up.
        process.closeWriteChannel();
        // False both when the program could not be started and when it is still running after a
        // minute. Either way the caller gets exit status -1 and empty streams.
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Where the playlist for a top-level music folder belongs: in the third case, pla("Album") is
    // ".../player3/playlists/Album.pla".
    QString pla(const QString &name) const { return m_drive + u"/playlists/"_qs + name + u".pla"_qs; }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of its data, so no row sees
    // what an earlier one wrote. The _data functions run before it, when m_drive does not yet name
    // the row's folder.
    void init()
    {
        // Must come before the path() calls below, which build the case number into the folder
        // names.
        m_cases.next();
        m_drive = m_cases.path(u"player"_qs);
        m_config = m_cases.path(u"config"_qs);
        // Compared as text, "Disk 10" comes before "Disk 9"; compared as numbers, after it. The
        // pair therefore shows which order a playlist was written in. The files hold their own
        // names, not audio.
        TestTree::make(m_drive, {u"MUSIC/Album/Disk 10/a.mp3"_qs, u"MUSIC/Album/Disk 9/b.mp3"_qs});
        // Set again each time, because a row of oddVolumes() may have left it at /dev/zero, and
        // setVolumes() writes to whatever it names.
        m_volumes = m_cases.path(u"volumes"_qs);
        // The system's root file system, and the player as the desktop mounts it.
        setVolumes({u"/\troot\text4"_qs, m_drive + u"\tSANSA\tvfat\tremovable"_qs});
    }

    // The disk service's module, and D-Bus with it, is loaded only by what needs the service: finding
    // the player, here without the test's list of volumes.
    void diskServiceOnlyWhenNeeded_data()
    {
        // "testVolumes" says whether the run gets the test's list; without it the program has to
        // ask the system for its disks.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("testVolumes");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("--version") << QStringList{u"--version"_qs} << true << false;
        QTest::newRow("--help") << QStringList{u"--help"_qs} << true << false;
        // PLAYER is a placeholder: the real folder is known once init() has run for the row, so
        // the test function puts it in.
        QTest::newRow("--main") << QStringList{u"--main"_qs, u"PLAYER"_qs, u"-q"_qs} << true << false;
        QTest::newRow("--main --dry-run")
            << QStringList{u"--main"_qs, u"PLAYER"_qs, u"--dry-run"_qs} << true << false;
        // Finding a player is what needs the disk service, so this row expects the module and
        // D-Bus to be loaded.
        QTest::newRow("finding the player") << QStringList{u"--list-players"_qs} << false << true;
    }

    // LD_DEBUG=libs makes the dynamic loader report on stderr the libraries it looks for, so the
    // names there tell what a run loaded without any help from the program.
    void diskServiceOnlyWhenNeeded()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, testVolumes);
        QFETCH(bool, loaded);
        arguments.replaceInStrings(u"PLAYER"_qs, m_drive);
        // An empty value takes TRACKWRIGHT_TEST_VOLUMES out of the environment, see cli().
        const Result result = cli(arguments, QString(),
                                  {{u"LD_DEBUG"_qs, u"libs"_qs},
                                   {u"TRACKWRIGHT_TEST_VOLUMES"_qs, testVolumes ? m_volumes : QString()}});
        // Asks just that the run came to an end: what --list-players finds, and so its exit
        // status, depends on the machine the test runs on.
        QVERIFY(result.exitCode >= 0);
        QCOMPARE(result.err.contains(u"trackwright-udisks.so"_qs), loaded);
        QCOMPARE(result.err.contains(u"libQt6DBus.so"_qs), loaded);
    }

    // A program copied away from its modules still writes its playlists: by names, saying why, when
    // the order by tags was asked for.
    void withoutItsModules()
    {
        // A folder that holds nothing but the copy, so no module lies beside it.
        const QString copy = m_cases.path(u"bin"_qs) + u"/trackwright-cli"_qs;
        // QFile::copy() makes no folders, so the target's folder has to exist first.
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        QVERIFY(QFile::copy(QStringLiteral(TRACKWRIGHT_CLI), copy));
        const Result result =
            cli({u"--main"_qs, m_drive, u"-q"_qs, u"--tag-order"_qs, u"--ext"_qs, u"mp3"_qs}, QString(), {},
                copy);
        // A missing tag module costs the order by tags, not the run: the playlist is still written
        // and the status stays 0.
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.contains(u"lacks its tag module"_qs), qPrintable(result.err));
        // Decoding gives three header lines, then one line per track, then an empty piece after
        // the last line end, so the tracks start at index 3. Disk 9 before Disk 10 is the order by
        // names with numbers compared as numbers.
        QCOMPARE(
            PlaFormat::decode(TestTree::read(pla(u"Album"_qs))).mid(3, 2),
            (QStringList{u"HARP, MUSIC\\Album\\Disk 9\\b.mp3"_qs, u"HARP, MUSIC\\Album\\Disk 10\\a.mp3"_qs}));
    }

    // A home folder with an ordinary Music folder is never taken for the player, from wherever the
    // program starts; with --main it is used like any folder.
    void homeFolderIsNotAPlayer_data()
    {
        // HOME in a row is a placeholder that the test function replaces, as the case's home
        // folder is not known yet here.
        QTest::addColumn<QStringList>("volumes");
        QTest::addColumn<QString>("startIn");
        QTest::newRow("no player connected") << QStringList{u"/\troot\text4"_qs} << u""_qs;
        // Started two levels below the home folder, where a search upwards through the parent
        // folders comes upon a folder holding "Music".
        QTest::newRow("inside Music, no player") << QStringList{u"/\troot\text4"_qs} << u"/Music/Album"_qs;
        // Here the home folder is itself the root of a volume, as a player's would be, yet it must
        // still not count as one.
        QTest::newRow("home on its own system volume")
            << QStringList{u"/\troot\text4"_qs, u"HOME\thome\text4"_qs} << u""_qs;
    }

    // Runs twice on the same home folder: first with no arguments, which must fail and leave the
    // folder as it was, then with --main, which must write there.
    void homeFolderIsNotAPlayer()
    {
        QFETCH(QStringList, volumes);
        QFETCH(QString, startIn);
        // The same path that cli() sets as HOME.
        const QString home = m_cases.path(u"home"_qs);
        TestTree::make(home, {u"Music/Album/a.mp3"_qs});
        setVolumes(volumes.replaceInStrings(u"HOME"_qs, home));
        const Result result = cli({}, home + startIn);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith(u"trackwright-cli: no player found."_qs), qPrintable(result.err));
        QVERIFY(result.err.contains(u"--main"_qs));
        QCOMPARE(result.out, QString());
        // Hidden entries are listed too, so a playlists folder, a lock or a settings file left in
        // the home folder would fail the comparison.
        QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"Music"_qs});

        // Naming the folder is the user's own decision, so what kept it from being found no longer
        // matters.
        const Result given = cli({u"--main"_qs, home, u"-q"_qs}, home);
        QCOMPARE(given.exitCode, 0);
        QVERIFY(QFileInfo(home + u"/playlists/Album.pla"_qs).isFile());
    }

    // Several players need a choice; one is taken from anywhere; the current folder's player wins.
    void choosingAmongPlayers()
    {
        // A second drive beside the first, with a differently named album, so the name of a
        // playlist tells which drive it came from.
        const QString other = m_cases.path(u"other"_qs);
        TestTree::make(other, {u"Music/Elsewhere/x.mp3"_qs});
        // Neither drive's line carries flags, and both are still expected to be listed as players.
        setVolumes({u"/\troot\text4"_qs, m_drive + u"\tSANSA\tvfat"_qs, other + u"\tCARD\texfat"_qs});

        // Started outside both drives, so the current folder gives no hint which one is meant.
        Result result = cli({u"-q"_qs}, m_cases.root());
        // Status 2, as for a wrong command line: the user has to name one with --main. The message
        // lists both folders to choose from.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(m_drive) && result.err.contains(other), qPrintable(result.err));
        QVERIFY(result.err.contains(u"--main"_qs));
        // The choice is missing before anything is written, so neither drive may have gained a
        // playlists folder.
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists"_qs));
        QVERIFY(!QFileInfo::exists(other + u"/playlists"_qs));

        result = cli({u"--list-players"_qs});
        QCOMPARE(result.exitCode, 0);
        // trimmed() removes the last line end; without it split() would add an empty piece and the
        // count would be 3.
        const QStringList lines = result.out.trimmed().split(u'\n');
        QCOMPARE(lines.size(), 2);
        // A line holds the folder, the label and the free space, with tabs between them.
        QVERIFY2(lines[0].startsWith(m_drive + u"\tSANSA\t"_qs) && lines[0].endsWith(u" free"_qs),
                 qPrintable(lines[0]));
        QVERIFY(lines[1].startsWith(other + u"\tCARD\t"_qs));

        // Started on one of them, that one is taken.
        result = cli({u"-q"_qs}, other + u"/Music/Elsewhere"_qs);
        // Both drives are still connected here; what settles the choice is that the run started
        // below "other".
        QCOMPARE(result.exitCode, 0);
        QVERIFY(QFileInfo(other + u"/playlists/Elsewhere.pla"_qs).isFile());

        // Only one player left connected: taken from anywhere.
        setVolumes({u"/\troot\text4"_qs, m_drive + u"\tSANSA\tvfat"_qs});
        // The same start as the first run, which was refused, but with one drive fewer in the
        // list.
        result = cli({u"-q"_qs}, m_cases.root());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(QFileInfo(pla(u"Album"_qs)).isFile());

        setVolumes({u"/\troot\text4"_qs});
        // With the system's own volume alone there is no player to list, which is a failure and
        // not an empty success.
        QCOMPARE(cli({u"--list-players"_qs}).exitCode, 1);
    }

    // A dry run walks as a run would and says what it would do to each playlist; it makes no folder, takes
    // no lock, asks nothing and changes no file.
    void dryRun()
    {
        // Begins on a player without a playlists folder, so the run has to report a new playlist
        // without making the folder for it.
        Result result = cli({u"--main"_qs, m_drive, u"-q"_qs, u"--dry-run"_qs});
        QCOMPARE(result.exitCode, 0);
        // Compared whole: -q leaves out the list of tracks, so the report is all that may stand on
        // stdout.
        QCOMPARE(result.out,
                 u"Dry run: nothing was written. A run would:\ncreate "_qs + pla(u"Album"_qs) + u'\n');
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists"_qs));

        // A real run, so that the next dry run finds a playlists folder with a written Album.pla
        // in it.
        QCOMPARE(cli({u"--main"_qs, m_drive, u"-q"_qs}).exitCode, 0);
        // Sets up the three outcomes: Album gains a track, Other has no playlist yet, and Old.pla
        // has no music folder that belongs to it.
        TestTree::make(m_drive, {u"MUSIC/Album/c.mp3"_qs, u"MUSIC/Other/d.mp3"_qs, u"playlists/Old.pla"_qs});
        // One entry for each file in the playlists folder: its name and its bytes in hex. Hidden
        // files count, so a changed byte, an added file or a lock left behind makes two states
        // differ.
        const auto state = [&] {
            QStringList files;
            for (const QFileInfo &file :
                 QDir(m_drive + u"/playlists"_qs).entryInfoList(QDir::Files | QDir::Hidden))
                files.append(file.fileName() + u' ' +
                             QString::fromLatin1(TestTree::read(file.filePath()).toHex()));
            return files;
        };
        const QStringList before = state();
        result = cli({u"--main"_qs, m_drive, u"--dry-run"_qs, u"--overwrite"_qs, u"-q"_qs});
        QCOMPARE(result.exitCode, 0);
        // mid(1) drops the heading "Dry run: ...". The rest is sorted, as the order of the lines
        // is not what this checks.
        QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts).mid(1);
        lines.sort();
        // --overwrite answers for Album.pla, but nothing allows deleting Old.pla, so that one is
        // kept.
        QCOMPARE(lines, (QStringList{u"create "_qs + pla(u"Other"_qs), u"keep "_qs + pla(u"Old"_qs),
                                     u"replace "_qs + pla(u"Album"_qs)}));
        // The question is shown with the answer a real run would have gone by: No, as --delete-old
        // was not given.
        QVERIFY2(result.err.contains(u"Old Playlists are present.  Delete them? no"_qs),
                 qPrintable(result.err));
        QCOMPARE(state(), before);
    }

    // --import: what is written, what is said on which stream, and the exit status; a dry run and a
    // playlist kept on No write nothing.
    void importPlaylists()
    {
        const QString lists = m_cases.path(u"lists"_qs);
        const QString list = lists + u"/Road Trip.m3u"_qs;
        // Paths from another computer: the first is matched to the player by its last folders and
        // name, the second has no counterpart there. That makes "1 of 2 tracks".
        TestTree::write(list, "#EXTM3U\n/home/me/Music/Album/Disk 9/b.mp3\n/home/me/Music/Album/gone.mp3\n");
        const QString good = lists + u"/Good.pls"_qs;
        // Spelled in other letter case than the player's files, to show that the match ignores
        // case.
        TestTree::write(good, "[playlist]\nFile1=/home/me/Music/album/disk 10/A.MP3\n");

        Result result =
            cli({u"--main"_qs, m_drive, u"--import"_qs, list, u"--import"_qs, good, u"--dry-run"_qs});
        // One missing track is enough for status 1, even though both files could be imported and
        // this is a dry run.
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, u"Dry run: nothing was written.\nWould import "_qs + pla(u"Road Trip"_qs) +
                                 u" (1 of 2 tracks)\nWould import "_qs + pla(u"Good"_qs) +
                                 u" (1 of 1 tracks)\n"_qs);
        // Missing entries go to stderr, each with the file that named it; the results above go to
        // stdout.
        QCOMPARE(result.err, list + u": not found: /home/me/Music/Album/gone.mp3\n"_qs);
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists"_qs));

        // --m3u8 asks for a second file with the same tracks beside the .pla.
        result = cli({u"--main"_qs, m_drive, u"--import"_qs, good, u"--m3u8"_qs});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, u"Imported "_qs + pla(u"Good"_qs) + u" (1 of 1 tracks)\n"_qs);
        // The playlist holds the player's own spelling, "Album\Disk 10\a.mp3", not the "album/disk
        // 10/A.MP3" of the imported file.
        QCOMPARE(PlaFormat::decode(TestTree::read(pla(u"Good"_qs))).mid(3),
                 (QStringList{u"HARP, MUSIC\\Album\\Disk 10\\a.mp3"_qs, QString()}));
        // In the .m3u8, paths start at the player's root with "/" and use forward slashes, where
        // the .pla has "HARP, " and backslashes.
        QCOMPARE(TestTree::read(m_drive + u"/playlists/Good.m3u8"_qs),
                 QByteArray("/MUSIC/Album/Disk 10/a.mp3\n"));

        // Without --overwrite, No: the playlist there is kept, which is no failure.
        TestTree::write(good, "[playlist]\nFile1=/home/me/Music/Album/Disk 9/b.mp3\n");
        // The imported file now names b.mp3 while the playlist still holds a.mp3, so a replacement
        // would change these bytes.
        const QByteArray before = TestTree::read(pla(u"Good"_qs));
        result = cli({u"--main"_qs, m_drive, u"--import"_qs, good});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(TestTree::read(pla(u"Good"_qs)), before);
        QVERIFY2(result.out.contains(u" was kept as it was"_qs), qPrintable(result.out));
        // The same import with the question answered in advance, which shows that the file was
        // kept for want of a Yes and for no other reason.
        result = cli({u"--main"_qs, m_drive, u"--import"_qs, good, u"--overwrite"_qs});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(PlaFormat::decode(TestTree::read(pla(u"Good"_qs))).mid(3),
                 (QStringList{u"HARP, MUSIC\\Album\\Disk 9\\b.mp3"_qs, QString()}));

        // A file that cannot be read is a failed import and not a wrong command line: status 1,
        // with the file named in the message.
        result = cli({u"--main"_qs, m_drive, u"--import"_qs, lists + u"/none.xspf"_qs});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith(u"trackwright-cli: "_qs + lists + u"/none.xspf"_qs +
                                       u" was not imported: "_qs),
                 qPrintable(result.err));
    }

    // An import whose playlists folder takes nothing says why once, in its file's result.
    void importIntoUnusableFolder_data()
    {
        // "kind" picks how the folder is spoiled; "reason" is how the explanation has to start.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("playlists is a file") << u"file"_qs << u"The playlists folder "_qs;
        QTest::newRow("another run holds the lock")
            << u"busy"_qs << u"Another run is writing playlists in "_qs;
    }
    // Spoils the playlists folder in one of two ways and expects the import to fail with a single
    // line that names the imported file and the cause.
    void importIntoUnusableFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString good = m_cases.path(u"lists"_qs) + u"/Good.m3u"_qs;
        TestTree::write(good, "/home/me/Music/Album/Disk 9/b.mp3\n");
        // Making the object does not touch the disk yet, so it does no harm in the row where
        // "playlists" is a file. It is declared out here so that a lock taken below is held until
        // the program has ended.
        QLockFile lock(m_drive + u"/playlists/.trackwright.lock"_qs);
        if (kind == u"file") {
            TestTree::write(m_drive + u"/playlists"_qs, "not a folder");
        } else {
            // The folder has to exist before a lock file can be made in it.
            TestTree::make(m_drive, {u"playlists/"_qs});
            // This test's process plays the other run: it stays alive while the CLI runs, so the
            // lock cannot pass for a leftover.
            QVERIFY(lock.tryLock(0));
        }
        const Result result = cli({u"--main"_qs, m_drive, u"--import"_qs, good});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith(u"trackwright-cli: "_qs + good + u" was not imported: "_qs + reason),
                 qPrintable(result.err));
        // One line end means one message: the cause is not also reported as an error of its own.
        QCOMPARE(result.err.count(u'\n'), 1);
        QVERIFY(result.out.isEmpty());
    }

    // A Sansa shows its memory and its card as two drives of one USB device: one player, listed with its
    // card, whose card --card scans.
    void playerWithItsCard()
    {
        // A folder beside the player's, as a card is mounted on its own and not inside the
        // memory's drive.
        const QString card = m_drive + u"-card"_qs;
        TestTree::make(card, {u"MUSIC/Card/x.mp3"_qs});
        // The shared group marks both drives as one device, and the unit tells them apart: 0 for
        // the memory, 1 for the card.
        const QString player = m_drive + u"\tSANSA\tvfat\tusb,group=1-2,unit=0,model=SanDisk Sansa e250"_qs;
        // The card is listed first, so the program cannot simply take the first drive of a group
        // for the memory.
        setVolumes({u"/\troot\text4"_qs, card + u"\tCARD\tvfat\tusb,group=1-2,unit=1"_qs, player});

        Result result = cli({u"--list-players"_qs});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.trimmed().split(u'\n');
        // Three volumes, one player: the system's is none, and the card is shown as part of its
        // device.
        QCOMPARE(lines.size(), 1);
        // The model takes the place that the label SANSA would have without one.
        QVERIFY2(lines[0].startsWith(m_drive + u"\tSanDisk Sansa e250\t"_qs), qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith(u" free\tcard "_qs + card + u" (CARD)"_qs), qPrintable(lines[0]));

        // No --main here: the player is found first, and its card follows from that.
        result = cli({u"--card"_qs, u"-q"_qs});
        QCOMPARE(result.exitCode, 0);
        // Tracks on the card start with "SDMMC, " where those in the memory start with "HARP, ".
        QCOMPARE(PlaFormat::decode(TestTree::read(pla(u"Card"_qs))).mid(3),
                 (QStringList{u"SDMMC, MUSIC\\Card\\x.mp3"_qs, QString()}));
        // The card is only read: its playlist is written to the memory, with the others.
        QVERIFY(!QFileInfo::exists(card + u"/playlists"_qs));

        // The same player with the card taken out; --card then has nothing to scan, which ends the
        // run with status 1.
        setVolumes({u"/\troot\text4"_qs, player});
        result = cli({u"--card"_qs, u"-q"_qs});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, u"trackwright-cli: the player "_qs + m_drive + u" has no SD card\n"_qs);
    }

    // What the devices call themselves never acts on the terminal, and an odd list of volumes (a FIFO,
    // an endless file) is no list rather than a hang.
    void oddVolumes_data()
    {
        // "list" is either a word for what the test is to set up or the path of a file to use as
        // the list.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        // The label holds an escape sequence for red text and a bell; both must come out as
        // readable text such as "\x1b", with the rest unchanged.
        QTest::newRow("control characters") << u"label"_qs << 0 << u"\tE\\x1b[31m\\x07\t"_qs;
        // A backslash is escaped too, so that "\\x07" in a label cannot read as a control character.
        QTest::newRow("backslash") << u"backslash"_qs << 0 << u"\tA\\\\x07\t"_qs;
        // A file that never ends: reading it whole would never finish.
        QTest::newRow("/dev/zero") << u"/dev/zero"_qs << 1 << QString();
        // Opening a FIFO that nobody writes to waits for a writer, so the program has to notice
        // what it is before reading.
        QTest::newRow("FIFO") << u"fifo"_qs << 1 << QString();
    }

    // The label rows keep a proper list with an odd name in it; the others replace the list
    // itself. A program that hangs is caught by the time limit in cli(), which gives -1 where 0 or
    // 1 is expected.
    void oddVolumes()
    {
        QFETCH(QString, list);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        if (list == u"label") {
            setVolumes({m_drive + u"\tE\x1b[31m\x07\tvfat"_qs});
        } else if (list == u"backslash") {
            // The label is A, a backslash, then x07 as plain characters. Printed with the
            // backslash doubled, it stays distinct from the escaped bell of the row before.
            setVolumes({m_drive + u"\tA\\x07\tvfat"_qs});
        } else if (list == u"fifo") {
            // init() has already written a plain file here, and mkfifo() fails on a path that
            // exists.
            QFile::remove(m_volumes);
            QCOMPARE(::mkfifo(QFile::encodeName(m_volumes).constData(), 0644), 0);
        } else {
            m_volumes = list;
        }
        const Result result = cli({u"--list-players"_qs});
        QCOMPARE(result.exitCode, exitCode);
        // For the two rows without a list, "out" is empty and contained in anything, so the exit
        // status is what they check.
        QVERIFY2(result.out.contains(out) && !result.out.contains(u'\x1b'), qPrintable(result.out));
    }

    // Found from a folder inside the player, both sections printed, the playlist written.
    void runFromInsideThePlayer()
    {
        // Neither arguments nor -q: the player has to be found, and the full report is printed.
        const Result result = cli({}, m_drive + u"/MUSIC/Album"_qs);
        QCOMPARE(result.exitCode, 0);
        // One line of what the run did, where questions and failures go.
        QCOMPARE(
            result.err,
            u"Playlists written: 1, unchanged: 0, kept: 0, deleted: 0; tracks taken: 2; folders not read: 0\n"_qs);
        const QStringList lines = result.out.split(u'\n');
        // Two headings, two tracks, one playlist and the empty piece after the last line end make
        // six.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], u"Tracks Included:"_qs);
        // Sorted because the tracks may be printed in the order the folders were read. As text,
        // "Disk 10" then comes first, unlike in the playlist checked below.
        QStringList tracks{lines[1], lines[2]};
        tracks.sort();
        QCOMPARE(tracks, (QStringList{u"Album\\Disk 10\\a.mp3"_qs, u"Album\\Disk 9\\b.mp3"_qs}));
        QCOMPARE(lines.mid(3), (QStringList{u"Playlists created:"_qs, pla(u"Album"_qs), QString()}));
        QCOMPARE(
            PlaFormat::decode(TestTree::read(pla(u"Album"_qs))).mid(3, 2),
            (QStringList{u"HARP, MUSIC\\Album\\Disk 9\\b.mp3"_qs, u"HARP, MUSIC\\Album\\Disk 10\\a.mp3"_qs}));
        // A run leaves no settings file behind when there was none.
        QVERIFY(!QFileInfo::exists(m_config + u"/Trackwright.ini"_qs));
    }

    void exitStatus_data()
    {
        // The rows leave out --main where the player will do, and the test adds it. Status 2 marks
        // a wrong command line, 1 a folder that cannot be used.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stderrStart");
        QTest::newRow("help") << QStringList{u"--help"_qs} << 0 << QString();
        QTest::newRow("unknown option")
            << QStringList{u"--bogus"_qs} << 2 << u"trackwright-cli: Unknown option 'bogus'."_qs;
        // Has its own --main so that nothing is added after --sd, which must stay the last word to
        // be without a value.
        QTest::newRow("missing value")
            << QStringList{u"--main"_qs, u"/"_qs, u"--sd"_qs} << 2 << u"trackwright-cli: Missing value"_qs;
        QTest::newRow("stray argument")
            << QStringList{u"here"_qs} << 2 << u"trackwright-cli: unexpected argument"_qs;
        // An empty value is not a missing one: it has to be refused on its own, or it could end up
        // as the start of a path.
        QTest::newRow("empty main folder")
            << QStringList{u"--main"_qs, QString()} << 2 << u"trackwright-cli: --main needs a folder"_qs;
        // Relies on the test machine having no music folder directly below "/".
        QTest::newRow("no music folder")
            << QStringList{u"--main"_qs, u"/"_qs} << 1
            << u"trackwright-cli: Error changing to \\music folder: /MUSIC: No such file or directory"_qs;
        QTest::newRow("SD card without music")
            << QStringList{u"--sd"_qs, u"/nonexistent"_qs} << 1
            << u"trackwright-cli: Cannot open the SD card's music folder /nonexistent/MUSIC: No such file or directory"_qs;
    }

    // Compares the start of stderr, so a row can leave out the parts of a message that do not
    // matter to it. A row with an empty start checks the status alone.
    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, stderrStart);
        // The data function could not name the player, since init() sets m_drive after the rows
        // are made.
        if (!arguments.contains(u"--main"_qs))
            arguments += QStringList{u"--main"_qs, m_drive};
        const Result result = cli(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.startsWith(stderrStart), qPrintable(result.err));
        // A wrong command line also points to --help, as the last line; a failed run does not.
        if (exitCode == 2)
            QVERIFY(result.err.endsWith(u"Try 'trackwright-cli --help' for more information.\n"_qs));
    }

    // Both programs answer --help and --version as GNU programs do, without a display for the window's.
    void versionAndHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("usage");
        QTest::newRow("command line")
            << QStringLiteral(TRACKWRIGHT_CLI) << u"trackwright-cli"_qs
            << u"Usage: trackwright-cli [--main DIR] [--sd DIR | --card] [--ext LIST] "
               u"[--delete-old[=all]]\n"_qs;
#ifdef TRACKWRIGHT_APP
        // The window's usage line repeats the path it was started by, so the expected text is
        // built from the same macro.
        QTest::newRow("window") << QStringLiteral(TRACKWRIGHT_APP) << u"trackwright"_qs
                                << u"Usage: "_qs + QStringLiteral(TRACKWRIGHT_APP) +
                                       u" [options] [PLAYER]\n"_qs;
#endif
    }

    // Starts each program without a display and in a folder of false libraries, and checks
    // --version, --help and a wrong option; the window's row goes on to Qt's own options.
    void versionAndHelp()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QFETCH(QString, usage);
        // Started from a folder that holds files named like the libraries it loads (a player's drive
        // might), a program loads the system's all the same.
        const QString folder = m_cases.path(u"libraries"_qs);
        // Text files under the libraries' real names: a loader that looked in the current folder
        // would pick one up and the program would not start.
        for (const char *library :
             {"libQt6Core.so.6", "libQt6DBus.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6"})
            TestTree::write(folder + u'/' + QLatin1String(library), "not a library");
        // Does not use cli(), as these runs need no volumes or settings but do need the display
        // taken away.
        const auto run = [&](const QStringList &arguments) {
            QProcess process;
            process.setWorkingDirectory(folder);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // With no display to connect to, the window's program can answer only if it does so
            // before it needs one. QT_QPA_PLATFORM goes too, as a setting such as "offscreen"
            // would hide a failure.
            environment.remove(u"DISPLAY"_qs);
            environment.remove(u"WAYLAND_DISPLAY"_qs);
            environment.remove(u"QT_QPA_PLATFORM"_qs);
            process.setProcessEnvironment(environment);
            process.start(program, arguments);
            process.waitForFinished(30000);
            return Result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
        };
        const Result version = run({u"--version"_qs});
        QCOMPARE(version.exitCode, 0);
        const QStringList lines = version.out.split(u'\n');
        // value() gives an empty string when there are too few lines, so short output fails the
        // comparison and does not stop the test with an assertion.
        QCOMPARE(lines.value(0), name + u' ' + QStringLiteral(TRACKWRIGHT_VERSION));
        QVERIFY(lines.value(1).startsWith(u"Copyright (C) 2026 The Trackwright developers"_qs));
        QVERIFY(lines.value(2).startsWith(u"License MIT"_qs));
        const Result help = run({u"--help"_qs});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith(usage), qPrintable(help.out));
        const Result wrong = run({u"--bogus"_qs});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY2(wrong.err.startsWith(name + u": Unknown option 'bogus'."_qs), qPrintable(wrong.err));
        // What follows concerns the options Qt takes out for windowed programs, which the command
        // line program does not have.
        if (name != u"trackwright")
            return;
        // Qt's own options are the window's too, and --help-all shows them, with no display as well.
        const Result withQt =
            run({u"-style"_qs, u"Fusion"_qs, u"-reverse"_qs, u"-qwindowtitle"_qs, u"X"_qs, u"--bogus"_qs});
        // "Fusion" and "X" are values of the options before them. If those options were not
        // understood, the complaint would name one of them and not "bogus".
        QCOMPARE(withQt.exitCode, 2);
        QVERIFY2(withQt.err.startsWith(u"trackwright: Unknown option 'bogus'."_qs), qPrintable(withQt.err));
        const Result all = run({u"--help-all"_qs});
        QCOMPARE(all.exitCode, 0);
        QVERIFY2(all.out.startsWith(usage) && all.out.contains(u"--platform"_qs) &&
                     all.out.contains(u"--qwindowtitle"_qs),
                 qPrintable(all.out));
    }

    // Both programs speak the user's language where there is a translation, and English under C.
    void language_data()
    {
        // The German rows expect the translation to be found by the program itself, without help
        // from the test.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("start"); // of the help text
        QTest::newRow("trackwright-cli, German")
            << QStringLiteral(TRACKWRIGHT_CLI) << u"de_DE.UTF-8"_qs << u"Aufruf: trackwright-cli"_qs;
        QTest::newRow("trackwright-cli, C")
            << QStringLiteral(TRACKWRIGHT_CLI) << u"C"_qs << u"Usage: trackwright-cli"_qs;
#ifdef TRACKWRIGHT_APP
        QTest::newRow("trackwright, German")
            << QStringLiteral(TRACKWRIGHT_APP) << u"de_DE.UTF-8"_qs << u"Aufruf: "_qs;
        QTest::newRow("trackwright, C") << QStringLiteral(TRACKWRIGHT_APP) << u"C"_qs << u"Usage: "_qs;
#endif
    }

    void language()
    {
        QFETCH(QString, program);
        QFETCH(QString, lang);
        QFETCH(QString, start);
        // Decides which texts are expected below, in the help and in the error message.
        const bool german = lang.startsWith(u"de");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These three come before LANG when the language of messages is chosen, so a value left
        // from the tester's own session would override the row's.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(u"LANG"_qs, lang);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {u"--help"_qs});
        QVERIFY(process.waitForFinished(30000));
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(help.startsWith(start), qPrintable(help));
        // Checked both ways: the German word must be there in German and must not be there under
        // C.
        QCOMPARE(help.contains(u"Wiedergabeliste"_qs), german);
        // A failure in the user's language too (the window takes one folder, the CLI none).
        const bool cli = program == QStringLiteral(TRACKWRIGHT_CLI);
        // The same QProcess is started again and keeps its environment. Each program gets one
        // argument more than it takes: the window a folder and then "extra", the CLI "extra" after
        // an option that needs none.
        process.start(program, cli ? QStringList{u"--list-players"_qs, u"extra"_qs}
                                   : QStringList{QDir(m_cases.root()).filePath(u"nowhere"_qs), u"extra"_qs});
        QVERIFY(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(
            err.contains(german ? u"unerwartetes Argument „extra“"_qs : u"unexpected argument 'extra'"_qs),
            qPrintable(err));
    }

    // The bash completions, run as bash runs them: a folder with a blank is one word, --opt=value
    // completes its value, and every long option of --help is offered.
    void completion_data()
    {
        // "words" is what was typed after the program's name, the last one being the word to
        // complete; "replies" is all that may be offered for it.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("replies");
        const QString cli = u"trackwright-cli.bash"_qs;
        QTest::newRow("a folder with a blank")
            << cli << QStringList{u"--main"_qs, u"SAN"_qs} << QStringList{u"SANSA E250"_qs};
        // Bash itself breaks a command line at "=", so the function gets three words and completes
        // the last.
        QTest::newRow("--opt=value, split at =")
            << cli << QStringList{u"--sd"_qs, u"="_qs, u"SAN"_qs} << QStringList{u"SANSA E250"_qs};
        // With the "=" kept in the word, the reply has to repeat "--main=", as it replaces the
        // whole word.
        QTest::newRow("--opt=value, one word")
            << cli << QStringList{u"--main=SAN"_qs} << QStringList{u"--main=SANSA E250"_qs};
        // Mix.txt lies in the same folder and must not be offered.
        QTest::newRow("playlists to import")
            << cli << QStringList{u"--import"_qs, u"Mi"_qs} << QStringList{u"Mix.m3u"_qs};
        QTest::newRow("an option") << cli << QStringList{u"--dr"_qs} << QStringList{u"--dry-run"_qs};
        QTest::newRow("the window's folder")
            << u"trackwright.bash"_qs << QStringList{u"SAN"_qs} << QStringList{u"SANSA E250"_qs};
    }
    // Loads the script into a new bash, sets the variables bash would set and prints the replies.
    // For the words "--main" and "SAN", COMP_WORDS is the program's name and those two, and
    // COMP_CWORD is 2, the index of "SAN".
    void completion()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, words);
        QFETCH(QStringList, replies);
        const QString bash = QStandardPaths::findExecutable(u"bash"_qs);
        // Nothing can be checked without bash, so the case counts as skipped and not as failed.
        if (bash.isEmpty())
            QSKIP("bash is not installed");
        const QString folder = m_cases.path(u"completion"_qs);
        TestTree::make(folder, {u"SANSA E250/"_qs, u"Mix.m3u"_qs, u"Mix.txt"_qs});
        // The script's name decides both the first word of the command line and the function to
        // call.
        const QString program =
            script.startsWith(u"trackwright-cli") ? u"trackwright-cli"_qs : u"trackwright"_qs;
        QProcess process;
        // Names are completed from the current folder, so bash has to start where the sample files
        // are.
        process.setWorkingDirectory(folder);
        // As bash-completion sets it up: extended patterns on.
        process.start(
            bash,
            QStringList{u"-c"_qs, uR"(shopt -s extglob; source "$1"; f=$2; shift 2
                                 COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); "$f"; printf '%s\n' "${COMPREPLY[@]}")"_qs,
                        u"bash"_qs, QStringLiteral(QT_TESTCASE_SOURCEDIR) + u"/../data/"_qs + script,
                        program == u"trackwright" ? u"_trackwright"_qs : u"_trackwright_cli"_qs, program} +
                words);
        QVERIFY(process.waitForFinished(30000));
        // Replies are printed one per line, so a name broken at its blank would show up as two,
        // "SANSA" and "E250".
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                 replies);
    }

    // Every long option of --help is among the completions of "--".
    void completionOffersEveryOption()
    {
        // Takes the options from the program's own help, so an option added there and forgotten in
        // the completion script fails here.
        const QString bash = QStandardPaths::findExecutable(u"bash"_qs);
        if (bash.isEmpty())
            QSKIP("bash is not installed");
        // Used twice: for bash completing a bare "--", then for the program's help.
        QProcess process;
        process.start(
            bash, {u"-c"_qs, uR"(source "$1"; COMP_WORDS=(trackwright-cli --); COMP_CWORD=1; _trackwright_cli
                                 printf '%s
' "${COMPREPLY[@]}")"_qs,
                   u"bash"_qs, QStringLiteral(QT_TESTCASE_SOURCEDIR) + u"/../data/trackwright-cli.bash"_qs});
        QVERIFY(process.waitForFinished(30000));
        // Read before the process is started again, as a new start discards the output of the last
        // one.
        const QStringList offered = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        process.start(QStringLiteral(TRACKWRIGHT_CLI), {u"--help"_qs});
        QVERIFY(process.waitForFinished(30000));
        // Picks out the long options: "--delete-old[=all]" gives "--delete-old". The look-behind
        // skips dashes inside a word or a longer row of dashes.
        QRegularExpressionMatchIterator it =
            QRegularExpression(u"(?<![\\w-])--[a-z][a-z0-9-]*"_qs)
                .globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
        while (it.hasNext()) {
            const QString option = it.next().captured();
            QVERIFY2(offered.contains(option), qPrintable(option));
        }
    }

    // Every option --help names is in the program's manual page, and the page names no other.
    void manualPagesMatchTheHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("page");
        QTest::newRow("trackwright-cli") << QStringLiteral(TRACKWRIGHT_CLI) << u"trackwright-cli.1.in"_qs;
#ifdef TRACKWRIGHT_APP
        QTest::newRow("trackwright") << QStringLiteral(TRACKWRIGHT_APP) << u"trackwright.1.in"_qs;
#endif
    }

    // Collects the options named in the help and in the manual page's source and compares the two
    // lists, so one missing on either side fails.
    void manualPagesMatchTheHelp()
    {
        QFETCH(QString, program);
        QFETCH(QString, page);
        QProcess process;
        process.start(program, {u"--help"_qs});
        QVERIFY(process.waitForFinished(30000));
        const QString help = QString::fromUtf8(process.readAllStandardOutput());
        // Manual page source writes a dash as "\-"; "\-\-main" has to become "--main" before the
        // pattern can find it.
        const QString manual =
            QString::fromUtf8(TestTree::read(QStringLiteral(QT_TESTCASE_SOURCEDIR) + u"/../data/"_qs + page))
                .replace(u"\\-"_qs, u"-"_qs);
        const auto options = [](const QString &text) {
            QStringList found;
            // Unlike the pattern for completions, this one also takes single dashes, so "-q"
            // counts.
            QRegularExpressionMatchIterator it =
                QRegularExpression(u"(?<![\\w-])--?[a-zA-Z][a-z0-9-]*"_qs).globalMatch(text);
            while (it.hasNext())
                found.append(it.next().captured());
            // An option may be named many times and anywhere; without repeats and in sorted order,
            // the two texts can be compared as lists.
            found.removeDuplicates();
            found.sort();
            return found;
        };
        // Qt's own options are named only by --help-all.
        QStringList manualOptions = options(manual);
        // The page may mention -platform, which the plain help leaves out. Where the page does not
        // name it, this changes nothing.
        manualOptions.removeAll(u"-platform"_qs);
        QCOMPARE(manualOptions, options(help));
    }

    // A run that cannot write its playlist reports the file by name, ends with status 1 and lists
    // no playlist as created.
    void playlistNotWritten()
    {
        // Without a "/" at the end, make() creates a file, so there is no folder for Album.pla to
        // go in.
        TestTree::make(m_drive, {u"playlists"_qs});
        const Result result = cli({u"--main"_qs, m_drive});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith(u"trackwright-cli: Error creating playlist file "_qs +
                                       pla(u"Album"_qs) + u": "_qs),
                 qPrintable(result.err));
        // The heading is the last thing printed: the playlist that failed is not listed below it.
        QVERIFY(result.out.endsWith(u"Playlists created:\n"_qs));
    }

    void questions_data()
    {
        // "oldKept" is about Old.pla, which matches no music folder; "albumReplaced" is about the
        // playlist the run would write anew.
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<bool>("oldKept");
        QTest::addColumn<bool>("albumReplaced");
        // The input is closed, see cli(), so both questions fall back to No.
        QTest::newRow("no terminal: No") << QStringList() << true << false;
        QTest::newRow("--overwrite") << QStringList{u"--overwrite"_qs} << true << true;
        // Deleting the old playlists takes Album.pla along, so the new one is written without a
        // second question.
        QTest::newRow("--delete-old") << QStringList{u"--delete-old"_qs} << false << true;
    }

    void questions()
    {
        QFETCH(QStringList, flags);
        QFETCH(bool, oldKept);
        QFETCH(bool, albumReplaced);
        // Each playlist holds its own path as its content, which is how the test tells an
        // untouched one from one the run wrote.
        TestTree::make(m_drive, {u"playlists/Album.pla"_qs, u"playlists/Old.pla"_qs});
        const Result result = cli(QStringList{u"--main"_qs, m_drive, u"-q"_qs} + flags);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.err.startsWith(u"Old Playlists are present.  Delete them? "_qs +
                                      (oldKept ? u"no\n"_qs : u"yes\n"_qs)));
        // Once the old playlists are deleted there is nothing left to over-write, so this question
        // is expected only where they were kept.
        if (oldKept)
            QVERIFY(result.err.contains(u"Playlist "_qs + pla(u"Album"_qs) +
                                        u" is present. Do you want to over-write it? "_qs +
                                        (albumReplaced ? u"yes"_qs : u"no"_qs)));
        QCOMPARE(QFileInfo::exists(pla(u"Old"_qs)), oldKept);
        QCOMPARE(TestTree::read(pla(u"Album"_qs)) == "playlists/Album.pla", !albumReplaced);
        QVERIFY(!result.out.contains(u"Tracks Included:"_qs));
    }

    // A file mostly not found names the first few entries and counts the rest.
    void importNamesAFewMissing()
    {
        // One entry that is found and 30 that are not: 20 are named one by one and the last line
        // counts the other 10.
        const QString list = m_cases.path(u"lists"_qs) + u"/Many.m3u"_qs;
        QByteArray bytes = "/home/me/Music/Album/Disk 9/b.mp3\n";
        for (int i = 0; i < 30; ++i)
            bytes += "/home/me/Music/Gone/" + QByteArray::number(i) + ".mp3\n";
        TestTree::write(list, bytes);
        const Result result = cli({u"--main"_qs, m_drive, u"--import"_qs, list});
        QCOMPARE(result.exitCode, 1);
        const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.filter(u": not found: "_qs).size(), 20);
        QCOMPARE(lines.last(), list + u": and 10 more entries not found or guessed"_qs);
    }

    // The user's own playlists (named in the record beside them) go or are replaced only with "=all".
    void ownPlaylists_data()
    {
        // "said" is the question about the user's own playlists together with its answer.
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("mineKept");
        QTest::addColumn<bool>("albumReplaced");
        // Album.pla is one of the user's own here, so it survives the deletion and is then not
        // over-written either.
        QTest::newRow("--delete-old")
            << QStringList{u"--delete-old"_qs} << u"Delete your own playlists too? no"_qs << true << false;
        QTest::newRow("--delete-old=all") << QStringList{u"--delete-old=all"_qs}
                                          << u"Delete your own playlists too? yes"_qs << false << true;
        QTest::newRow("--overwrite") << QStringList{u"--overwrite"_qs}
                                     << u"It is your own playlist, made or changed by hand. Do you want to "
                                        u"over-write it? no"_qs
                                     << true << false;
        // Over-writing deletes nothing: Mine.pla has no music folder, so no new playlist takes its
        // place and it stays.
        QTest::newRow("--overwrite=all") << QStringList{u"--overwrite=all"_qs}
                                         << u"It is your own playlist, made or changed by hand. Do you want "
                                            u"to over-write it? yes"_qs
                                         << true << true;
    }

    // A playlists folder this user may not write in says so, for a run and an import alike (it read as
    // another run holding the lock). Root is made an ordinary user by taking its right to pass over
    // permissions.
    void unwritablePlaylistsFolder()
    {
        // setpriv is started in place of the CLI and then starts it with fewer rights.
        const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_qs);
        if (setpriv.isEmpty())
            QSKIP("setpriv (util-linux) is not installed");
        QVERIFY(QDir().mkpath(m_drive + u"/playlists"_qs));
        // The folder may be read and entered but not written. Root passes over such permissions,
        // which is why its rights are cut down below.
        QVERIFY(QFile::setPermissions(m_drive + u"/playlists"_qs, QFile::ReadOwner | QFile::ExeOwner |
                                                                      QFile::ReadOther | QFile::ExeOther));
        const QString list = m_cases.path(u"lists"_qs) + u"/list.m3u"_qs;
        TestTree::write(list, "MUSIC/Album/Disk 9/b.mp3\n");
        // First a plain run, then an import: both must give the same reason.
        for (const QStringList &arguments : {QStringList{}, QStringList{u"--import"_qs, list}}) {
            // The two rights are taken from the bounding set, so the CLI cannot get them back when
            // it is started. LC_ALL=C keeps the system's "Permission denied" in English for the
            // comparison.
            const Result result = cli(QStringList{u"--bounding-set=-dac_override,-dac_read_search"_qs,
                                                  QStringLiteral(TRACKWRIGHT_CLI), u"--main"_qs, m_drive} +
                                          arguments,
                                      QString(), {{u"LC_ALL"_qs, u"C"_qs}}, setpriv);
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.err.contains(u"The playlists folder "_qs + m_drive +
                                         u"/playlists cannot be written: Permission denied"_qs),
                     qPrintable(result.err));
        }
    }

    // Puts three playlists in place, two of them recorded as the user's own, and checks which
    // remain and which were written anew under each flag.
    void ownPlaylists()
    {
        QFETCH(QStringList, flags);
        QFETCH(QString, said);
        QFETCH(bool, mineKept);
        QFETCH(bool, albumReplaced);
        TestTree::make(m_drive,
                       {u"playlists/Album.pla"_qs, u"playlists/Mine.pla"_qs, u"playlists/Old.pla"_qs});
        // The record names files one per line. Old.pla is not in it, so it counts as a playlist
        // that a run may delete once asked to.
        TestTree::write(m_drive + u"/playlists/.trackwright-own.txt"_qs, "Album.pla\nMine.pla\n");
        const Result result = cli(QStringList{u"--main"_qs, m_drive, u"-q"_qs} + flags);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.contains(said), qPrintable(result.err));
        // Old.pla goes with either form of --delete-old and stays with either form of --overwrite.
        QCOMPARE(QFileInfo::exists(pla(u"Old"_qs)), !flags.first().startsWith(u"--delete-old"));
        QCOMPARE(QFileInfo::exists(pla(u"Mine"_qs)), mineKept);
        QCOMPARE(TestTree::read(pla(u"Album"_qs)) == "playlists/Album.pla", !albumReplaced);
    }

    void flagValues_data()
    {
        // Status 2 means the command line was refused; the test puts --main in front of each row's
        // flags.
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("--delete-old=some") << QStringList{u"--delete-old=some"_qs} << 2;
        QTest::newRow("--overwrite=yes") << QStringList{u"--overwrite=yes"_qs} << 2;
        // A word after the flag is no value of it.
        QTest::newRow("--delete-old all") << QStringList{u"--delete-old"_qs, u"all"_qs} << 2;
        // The plain flag and its "=all" form do not contradict each other, so giving both is
        // allowed.
        QTest::newRow("both, given twice") << QStringList{u"--delete-old"_qs, u"--delete-old=all"_qs} << 0;
        // Options that would do nothing there are refused, not ignored.
        QTest::newRow("--tag-order with --import")
            << QStringList{u"--import"_qs, u"x.m3u"_qs, u"--tag-order"_qs} << 2;
        // x.m3u does not exist. Status 2, and not the 1 of a failed import, shows that the options
        // are judged before the file is opened.
        QTest::newRow("-q with --import") << QStringList{u"--import"_qs, u"x.m3u"_qs, u"-q"_qs} << 2;
        QTest::newRow("--list-players with --main") << QStringList{u"--list-players"_qs} << 2;
    }

    void flagValues()
    {
        QFETCH(QStringList, flags);
        QFETCH(int, exitCode);
        const Result result = cli(QStringList{u"--main"_qs, m_drive} + flags);
        QCOMPARE(result.exitCode, exitCode);
        // For these rows the message must also say which combination is pointless, not just refuse
        // it.
        if (flags.contains(u"--import"_qs) || flags.contains(u"--list-players"_qs))
            QVERIFY2(result.err.contains(u" does nothing with --"_qs), qPrintable(result.err));
    }

    // Extensions that can match no file are refused before anything is written, with a hint; those that
    // could match but did not are taken as given, and the user is told.
    void extensionsMatchingNothing_data()
    {
        // "told" is what stderr has to contain; empty means that no warning may appear.
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        const QString refused =
            u"trackwright-cli: no extension in '%1' can match a file. Give them without dots "
            u"or blanks, for example --ext mp3,wma."_qs;
        const QString warned =
            u"trackwright-cli: warning: no file matched the extensions %1, so every playlist "
            u"was written empty."_qs;
        // A list with one impossible extension is refused as a whole, though "mp3" in it would
        // have matched.
        QTest::newRow("with a dot")
            << u"mp3,.wma"_qs << 2
            << u"trackwright-cli: The extension '.wma' can match no file: write it without the dot, as WMA."_qs;
        QTest::newRow("with a space")
            << u"mp3, wma"_qs << 2
            << u"trackwright-cli: The extension ' wma' starts with a blank, which no "
               u"file extension on the player can: write it without, as WMA."_qs;
        // A lone comma separates two empty names, which leaves no extension at all.
        QTest::newRow("none given") << u","_qs << 2 << refused.arg(u","_qs);
        // "*" is taken as an extension of that name and not as a pattern. No file has it, so the
        // playlist is written empty with a warning.
        QTest::newRow("a wildcard") << u"*"_qs << 0 << warned.arg(u"*"_qs);
        QTest::newRow("plain") << u"mp3"_qs << 0 << QString();
    }

    void extensionsMatchingNothing()
    {
        QFETCH(QString, extensions);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        // Holds its own path as content. With --overwrite and --delete-old given, a run that got
        // as far as the playlists would not leave it like this.
        TestTree::make(m_drive, {u"playlists/Album.pla"_qs});
        const Result result = cli({u"--main"_qs, m_drive, u"-q"_qs, u"--overwrite"_qs, u"--delete-old"_qs,
                                   u"--ext"_qs, extensions});
        QCOMPARE(result.exitCode, exitCode);
        const QByteArray album = TestTree::read(pla(u"Album"_qs));
        // A refused run must not have touched the old file. Otherwise the decoded size tells the
        // tracks: three header lines, the tracks and an empty last piece give 6 for two tracks and
        // 4 for none.
        if (exitCode == 2)
            QCOMPARE(album, QByteArray("playlists/Album.pla"));
        else
            QCOMPARE(PlaFormat::decode(album).size(), told.isEmpty() ? 6 : 4);
        QVERIFY2(told.isEmpty() ? !result.err.contains(u"warning"_qs) : result.err.contains(told),
                 qPrintable(result.err));
    }

    // A second run on a player whose playlists another run is writing ends at once; a lock left by a
    // run that was killed does not stop the next one.
    void oneRunAtATime_data()
    {
        // Who left the lock file: a live process, a dead one, or one that ended before it wrote
        // anything into it.
        QTest::addColumn<QString>("holder");
        QTest::newRow("a run still going") << u"running"_qs;
        QTest::newRow("a killed run") << u"killed"_qs;
        QTest::newRow("a run cut as it made its lock") << u"empty"_qs;
    }

    // Puts a lock in place before the run and checks that only a live holder stops it.
    void oneRunAtATime()
    {
        QFETCH(QString, holder);
        const QString lockPath = m_drive + u"/playlists/.trackwright.lock"_qs;
        TestTree::make(m_drive, {u"playlists/"_qs});
        QLockFile lock(lockPath);
        if (holder == u"running") {
            // Held by this test's own process, which is alive for as long as the CLI runs.
            QVERIFY(lock.tryLock(0));
        } else if (holder == u"killed") {
            // Written as QLockFile does: process number, program name, host name. The number is
            // above the highest Linux gives out, so no such process exists; the host must be this
            // one, as a process on another machine could not be looked up.
            TestTree::write(lockPath,
                            "999999999\ntrackwright-cli\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        } else {
            // Names no holder, so the program cannot look up a process and has to see from the
            // empty file that nobody has the lock.
            TestTree::write(lockPath, QByteArray());
        }
        const Result result = cli({u"--main"_qs, m_drive, u"-q"_qs});
        const bool refused = holder == u"running";
        // Being refused is a failure with status 1; with a leftover lock the run goes through as
        // usual.
        QCOMPARE(result.exitCode, refused ? 1 : 0);
        QCOMPARE(QFileInfo::exists(pla(u"Album"_qs)), !refused);
        if (refused)
            QCOMPARE(result.err,
                     u"trackwright-cli: Another run is writing playlists in "_qs + m_drive +
                         u"/playlists. This one ends without writing; try again once it is done.\n"_qs);
        else
            QVERIFY(!QFileInfo::exists(lockPath));
    }

    void sdCardAndExtensions()
    {
        // The card is named by --sd here, so it needs no line in the list of volumes.
        const QString sd = m_drive + u"-sd"_qs;
        // The folder is "music" in small letters on purpose: it must be found all the same, and
        // the playlist says "MUSIC".
        TestTree::make(sd, {u"music/Card/x.ogg"_qs, u"music/Card/y.mp3"_qs});
        // Offers "ogg" through the settings file, which matters for the second run; the first
        // gives its own --ext.
        TestTree::write(m_config + u"/Trackwright.ini"_qs, "[Global]\nExt0=ogg\n");
        const QByteArray settings = TestTree::read(m_config + u"/Trackwright.ini"_qs);

        // With ogg and wav asked for, x.ogg is the one match; y.mp3 is left out, so --ext replaces
        // the usual extensions and does not add to them.
        Result result = cli({u"--main"_qs, m_drive, u"--sd"_qs, sd, u"--ext"_qs, u"ogg,wav"_qs});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(PlaFormat::decode(TestTree::read(pla(u"Card"_qs))).mid(3),
                 (QStringList{u"SDMMC, MUSIC\\Card\\x.ogg"_qs, QString()}));
        // The album in the memory has MP3 files alone, so its playlist is written without tracks:
        // three header lines and the empty last piece.
        QCOMPARE(PlaFormat::decode(TestTree::read(pla(u"Album"_qs))).size(), 4);

        // Without --ext: the settings file's extensions, with MP3 and WMA added.
        result = cli({u"--main"_qs, m_drive, u"--sd"_qs, sd, u"--overwrite"_qs, u"--delete-old"_qs});
        QCOMPARE(result.exitCode, 0);
        // Now x.ogg counts through the settings file and y.mp3 through the added MP3: 3 + 2 + 1
        // pieces.
        QCOMPARE(PlaFormat::decode(TestTree::read(pla(u"Card"_qs))).size(), 6);
        // Neither run may write to the settings, not even the extensions given with --ext.
        QCOMPARE(TestTree::read(m_config + u"/Trackwright.ini"_qs), settings);
    }
};

// Needs no display, as the programs under test run in processes of their own. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
