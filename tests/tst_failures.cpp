// SPDX-License-Identifier: MIT
// Runs that fail part-way (a bad sector, a full disk, a folder gone, odd things where the run's own
// files go): every old playlist stays whole, nothing off the player is touched, and the failure is told.
#include "PlaFormat.h"
#include "PlaylistRun.h"
#include "ScriptedHost.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList cells{u"MP3"_qs};

// What a folder holds: each name with its bytes; folders and links are left out.
using FolderState = QMap<QString, QByteArray>;

FolderState stateOf(const QString &folder)
{
    FolderState state;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        state.insert(entry.fileName(), entry.isSymLink() ? "link" : TestTree::read(entry.filePath()));
    return state;
}

struct Traced
{
    QString syscall;
    int number = 0; // which call of that system call in the run, from 1
};

} // namespace

class TestFailures : public QObject
{
    Q_OBJECT

    // A memory file system where there is one: the player's own volume, apart from the test's folder.
    CaseFolders m_cases{u"/dev/shm"_qs};
    QTemporaryDir m_elsewhere; // another folder, for links that lead off the player
    QString m_drive;

    QString playlists() const { return m_drive + u"/playlists"_qs; }

    // Old playlists, with a companion, one of a folder that is gone, and a Rockbox playlist of the user's.
    void makePlayer(const QString &drive)
    {
        TestTree::make(drive, {u"MUSIC/A/a1.mp3"_qs, u"MUSIC/A/Disk 1/a2.mp3"_qs, u"MUSIC/A/Disk 2/a3.mp3"_qs,
                               u"MUSIC/B/b1.mp3"_qs, u"MUSIC/C/Sub/c1.mp3"_qs, u"MUSIC/root.mp3"_qs});
        for (const char *name : {"A.pla", "A.m3u8", "B.pla", "Gone.pla", "Gone.m3u8", "Mine.m3u8"})
            TestTree::write(drive + u"/playlists/"_qs + QLatin1String(name), QByteArray("old ") + name);
    }

    QString newDrive()
    {
        m_cases.next();
        m_drive = m_cases.path(u"player"_qs);
        return m_drive;
    }

    static QStringList runFlags(const QString &drive)
    {
        return {QStringLiteral(TRACKWRIGHT_CLI),
                u"--main"_qs,
                drive,
                u"--delete-old"_qs,
                u"--overwrite"_qs,
                u"--m3u8"_qs,
                u"-q"_qs,
                u"--ext"_qs,
                u"mp3"_qs};
    }

    // Runs `program` and its arguments; the exit code, or -1 when it did not end in time.
    int execute(const QStringList &command, QString *errors = nullptr, int milliseconds = 60000)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_qs, QDir(m_cases.root()).filePath(u"config"_qs));
        // LeakSanitizer cannot run under strace, which traces the process.
        if (command.first() == strace())
            environment.insert(u"ASAN_OPTIONS"_qs,
                               environment.value(u"ASAN_OPTIONS"_qs) + u":detect_leaks=0"_qs);
        process.setProcessEnvironment(environment);
        process.start(command.first(), command.mid(1));
        process.closeWriteChannel();
        if (!process.waitForFinished(milliseconds)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    static QString strace() { return QStandardPaths::findExecutable(u"strace"_qs); }
    // strace, making the listings of the folder `path` fail: `when` as strace counts them ("3+": from the
    // third on), every one when empty.
    static QStringList failingListings(const QString &path, const QString &when = QString())
    {
        const QString inject =
            u"inject=getdents64:error=EIO"_qs + (when.isEmpty() ? QString() : u":when="_qs + when);
        return {strace(), u"-f"_qs, u"-o"_qs, u"/dev/null"_qs, u"-P"_qs, path, u"-e"_qs, u"trace=getdents64"_qs,
                u"-e"_qs, inject};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_cases.isValid()); }

    // Every system call of a run that touches the player, made to fail in turn (getdents64 from that
    // call on, the others once): afterwards every playlist holds its old bytes or its complete new ones,
    // none is missing, no companion is left without its playlist, no temporary file stays, and the run
    // says it failed whenever a playlist was not brought up to date.
    void everyFailingCallKeepsThePlaylistsWhole_data()
    {
        QTest::addColumn<QString>("syscall");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("error");
        if (strace().isEmpty()) {
            QTest::newRow("no strace") << QString() << QString() << QString();
            return;
        }
        const QString drive = newDrive();
        makePlayer(drive);
        const QString log = QDir(m_cases.root()).filePath(u"trace"_qs);
        const QString traced = u"getdents64,openat,write,renameat,renameat2,unlinkat,syncfs"_qs;
        QString errors;
        if (execute(QStringList{strace(), u"-y"_qs, u"-o"_qs, log, u"-e"_qs, u"trace="_qs + traced} +
                        runFlags(drive),
                    &errors) != 0) {
            QTest::newRow("the run without faults") << u"failed"_qs << errors << QString();
            return;
        }
        // Only the calls on the player's files count: a failing write to the terminal is no test.
        const QRegularExpression onPlayer(u"^(\\w+)\\((?:\\d+<([^>]*)>|AT_FDCWD, \"([^\"]*)\")"_qs);
        QHash<QString, int> counts;
        const QStringList lines = QString::fromUtf8(TestTree::read(log)).split(u'\n');
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = onPlayer.match(line);
            if (!match.hasMatch())
                continue;
            const QString syscall = match.captured(1);
            const int number = ++counts[syscall];
            const QString path = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
            if (!path.startsWith(drive))
                continue;
            const QString call = syscall + u" #"_qs + QString::number(number);
            const QString from = QString::number(number);
            if (syscall == u"getdents64")
                QTest::newRow(qPrintable(call + u" on"_qs)) << syscall << from + u'+' << u"EIO"_qs;
            else
                QTest::newRow(qPrintable(call)) << syscall << from << u"EIO"_qs;
            if (syscall == u"write")
                QTest::newRow(qPrintable(call + u" full"_qs)) << syscall << from << u"ENOSPC"_qs;
        }
    }

    void everyFailingCallKeepsThePlaylistsWhole()
    {
        QFETCH(QString, syscall);
        QFETCH(QString, when);
        QFETCH(QString, error);
        if (syscall.isEmpty())
            QSKIP("strace is not installed");
        if (syscall == u"failed")
            QFAIL(qPrintable(u"the run under strace failed: "_qs + when));
        const QString reference = newDrive();
        makePlayer(reference);
        const FolderState old = stateOf(playlists());
        QCOMPARE(execute(runFlags(reference)), 0);
        const FolderState done = stateOf(playlists());

        const QString drive = newDrive();
        makePlayer(drive);
        QString errors;
        const int exitCode = execute(
            QStringList{strace(), u"-o"_qs, u"/dev/null"_qs, u"-e"_qs, u"trace="_qs + syscall, u"-e"_qs,
                        u"inject="_qs + syscall + u":error="_qs + error + u":when="_qs + when} +
                runFlags(drive),
            &errors);
        QVERIFY2(exitCode >= 0, "the run did not end");
        const FolderState after = stateOf(playlists());

        QStringList names = old.keys() + done.keys() + after.keys();
        names.removeDuplicates();
        bool upToDate = true;
        for (const QString &name : std::as_const(names)) {
            // A temporary file or the lock that could not be removed: the next run removes or takes it.
            if ((name.endsWith(u".tmp") || name == u".trackwright.lock") && syscall == u"unlinkat")
                continue;
            const bool isOld =
                after.value(name) == old.value(name) && after.contains(name) == old.contains(name);
            const bool isNew =
                after.value(name) == done.value(name) && after.contains(name) == done.contains(name);
            QVERIFY2(isOld || isNew, qPrintable(name + u" is neither old nor new; "_qs + errors));
            upToDate = upToDate && isNew;
            if (name.endsWith(u".m3u8") && name != u"Mine.m3u8" && after.contains(name))
                QVERIFY2(after.contains(name.chopped(5) + u".pla"_qs),
                         qPrintable(name + u" lost its playlist"_qs));
        }
        QCOMPARE(after.value(u"Mine.m3u8"_qs), QByteArray("old Mine.m3u8"));
        // The drive's root itself cannot be read: its reason is told, not a missing folder.
        if (syscall == u"getdents64" && when == u"1+")
            QVERIFY2(errors.contains(u": Input/output error"_qs) && errors.contains(u"Error changing to \\music folder: "_qs),
                     qPrintable(errors));
        if (!upToDate) {
            QVERIFY2(exitCode != 0, qPrintable(errors));
            QVERIFY(errors.contains(u"trackwright-cli: "_qs));
        }
    }

    // SIGINT or SIGTERM during a run stops it at the next folder: nothing is committed, no temporary
    // file or lock stays, and the exit status is the shell's for that signal.
    void signalStopsTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }

    void signalStopsTheRun()
    {
        QFETCH(int, signal);
        if (strace().isEmpty())
            QSKIP("strace is not installed");
        const QString drive = newDrive();
        makePlayer(drive);
        QStringList tree;
        for (int i = 0; i < 30; ++i)
            tree.append(u"MUSIC/Folder "_qs + QString::number(i) + u"/t.mp3"_qs);
        TestTree::make(drive, tree);
        const FolderState before = stateOf(playlists());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ASAN_OPTIONS"_qs, environment.value(u"ASAN_OPTIONS"_qs) + u":detect_leaks=0"_qs);
        process.setProcessEnvironment(environment);
        // Each folder read takes a tenth of a second, as on a slow player.
        process.start(strace(),
                      QStringList{u"-f"_qs, u"-o"_qs, u"/dev/null"_qs, u"-e"_qs, u"trace=getdents64"_qs,
                                  u"-e"_qs, u"inject=getdents64:delay_enter=100000"_qs} +
                          runFlags(drive));
        QVERIFY(process.waitForStarted());
        const QString lock = playlists() + u"/.trackwright.lock"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 20000);
        const QString pid = QString::number(process.processId());
        const QByteArray children = TestTree::read(u"/proc/"_qs + pid + u"/task/"_qs + pid + u"/children"_qs);
        const int cli = children.trimmed().split(' ').first().toInt();
        QVERIFY(cli > 0);
        QCOMPARE(::kill(cli, signal), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 128 + signal);
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(errors.contains(u"Stopped: nothing was written."_qs), qPrintable(errors));
        QCOMPARE(stateOf(playlists()), before);
    }

    // A card's folder that meets one of the player's, read only in part (a bad sector in a folder below
    // it): the playlist of that name stays exactly as it was, whatever either pass would have written.
    void cardFolderReadInPartKeepsItsPlaylist_data()
    {
        QTest::addColumn<bool>("old");
        QTest::newRow("old playlist there") << true;
        QTest::newRow("no playlist yet") << false;
    }

    void cardFolderReadInPartKeepsItsPlaylist()
    {
        QFETCH(bool, old);
        if (strace().isEmpty())
            QSKIP("strace is not installed");
        const QString drive = newDrive();
        TestTree::make(drive, {u"MUSIC/Rock/player.mp3"_qs, u"MUSIC/Pop/pop.mp3"_qs});
        const QString card = drive + u"-card"_qs;
        TestTree::make(card, {u"MUSIC/Rock/card.mp3"_qs, u"MUSIC/Rock/Sub/bad.mp3"_qs});
        if (old)
            TestTree::write(playlists() + u"/Rock.pla"_qs, "old Rock.pla");
        const FolderState before = stateOf(playlists());
        QString errors;
        const int exitCode = execute(failingListings(card + u"/MUSIC/Rock/Sub"_qs) + runFlags(drive) +
                                         QStringList{u"--sd"_qs, card},
                                     &errors);
        QCOMPARE(exitCode, 1);
        QVERIFY2(errors.contains(card + u"/MUSIC/Rock/Sub"_qs), qPrintable(errors));
        const FolderState after = stateOf(playlists());
        QCOMPARE(after.value(u"Rock.pla"_qs), before.value(u"Rock.pla"_qs));
        QCOMPARE(after.contains(u"Rock.pla"_qs), old);
        QVERIFY(!after.contains(u"Rock.m3u8"_qs));
        QCOMPARE(PlaFormat::decode(after.value(u"Pop.pla"_qs)).mid(3),
                 (QStringList{u"HARP, MUSIC\\Pop\\pop.mp3"_qs, QString()}));
    }

    // The playlists folder that cannot be listed: its old playlists are unknown, so none is offered for
    // deletion or deleted; the run writes its own and says that the folder was not read (exit 1).
    void playlistsFolderNotListed()
    {
        if (strace().isEmpty())
            QSKIP("strace is not installed");
        const QString drive = newDrive();
        TestTree::make(drive, {u"MUSIC/Rock/a.mp3"_qs});
        TestTree::write(playlists() + u"/Old.pla"_qs, "old Old.pla");
        QString errors;
        const int exitCode = execute(failingListings(playlists()) + runFlags(drive), &errors);
        QCOMPARE(exitCode, 1);
        QVERIFY2(errors.contains(u"cannot read folder "_qs + playlists() + u": Input/output error"_qs),
                 qPrintable(errors));
        QVERIFY2(!errors.contains(u"Delete"_qs), qPrintable(errors));
        const FolderState after = stateOf(playlists());
        QCOMPARE(after.value(u"Old.pla"_qs), QByteArray("old Old.pla"));
        QCOMPARE(PlaFormat::decode(after.value(u"Rock.pla"_qs)).mid(3),
                 (QStringList{u"HARP, MUSIC\\Rock\\a.mp3"_qs, QString()}));
    }

    // The drive's folder that cannot be listed when the run looks for its playlists folder: the run
    // cannot know under which spelling it is, so it makes no second one beside it and writes nothing.
    void driveNotListedForThePlaylistsFolder()
    {
        if (strace().isEmpty())
            QSKIP("strace is not installed");
        const QString drive = newDrive();
        TestTree::make(drive, {u"MUSIC/Rock/a.mp3"_qs});
        TestTree::write(drive + u"/PLAYLISTS/Old.pla"_qs, "old Old.pla");
        QString errors;
        // The first listing of the drive finds MUSIC (one read of its entries, one of the end); every
        // later one fails.
        const int exitCode = execute(failingListings(drive, u"3+"_qs) + runFlags(drive), &errors);
        QCOMPARE(exitCode, 1);
        QVERIFY2(errors.contains(u": Input/output error"_qs), qPrintable(errors));
        QCOMPARE(QDir(drive).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{u"MUSIC"_qs, u"PLAYLISTS"_qs}));
        QCOMPARE(QDir(drive + u"/PLAYLISTS"_qs).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Old.pla"_qs});
    }

    // The lock's name taken by something that is no lock: it is cleared away at once and the run goes
    // on; what cannot be cleared stops the run with the reason, and nothing is written.
    void oddThingsInTheLocksPlace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("runs");
        QTest::newRow("FIFO") << u"fifo"_qs << true;
        QTest::newRow("empty folder") << u"folder"_qs << true;
        QTest::newRow("dangling link") << u"dangling"_qs << true;
        QTest::newRow("link to /dev/zero") << u"zero"_qs << true;
        QTest::newRow("link to a folder") << u"folder link"_qs << true;
        QTest::newRow("read-only file") << u"read-only"_qs << true;
        QTest::newRow("folder with a file in it") << u"full folder"_qs << false;
    }

    void oddThingsInTheLocksPlace()
    {
        QFETCH(QString, kind);
        QFETCH(bool, runs);
        const QString drive = newDrive();
        TestTree::make(drive, {u"MUSIC/A/a.mp3"_qs, u"playlists/"_qs});
        const QByteArray lock = QFile::encodeName(playlists() + u"/.trackwright.lock"_qs);
        if (kind == u"full folder")
            TestTree::make(QFile::decodeName(lock), {u"something"_qs});
        else if (kind == u"read-only") {
            TestTree::write(QFile::decodeName(lock), "123\n");
            QCOMPARE(::chmod(lock.constData(), 0), 0);
        } else {
            QVERIFY(TestTree::makeStrange(QFile::decodeName(lock),
                                          kind == u"folder link" ? m_elsewhere.path() : kind));
        }
        QString errors;
        QCOMPARE(execute({QStringLiteral(TRACKWRIGHT_CLI), u"--main"_qs, drive, u"-q"_qs}, &errors, 10000),
                 runs ? 0 : 1);
        QCOMPARE(QFileInfo::exists(playlists() + u"/A.pla"_qs), runs);
        if (runs) {
            QVERIFY(!QFileInfo::exists(QFile::decodeName(lock)) &&
                    !QFileInfo(QFile::decodeName(lock)).isSymLink());
        } else {
            QCOMPARE(errors, u"trackwright-cli: Cannot lock "_qs + QFile::decodeName(lock) +
                                 u": Directory not empty. Nothing was written.\n"_qs);
        }
        QVERIFY(QDir(m_elsewhere.path()).isEmpty());
    }

    // Two runs where the first is slow between opening its lock and taking it: the second either runs
    // before the first, whole, or is turned away; they never write at the same time, and the first is
    // never told another run holds a lock that nobody holds.
    void runsNeverInterleave_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("while the first opens its lock") << u"locking"_qs;
        QTest::newRow("while the first asks a question") << u"asking"_qs;
    }

    void runsNeverInterleave()
    {
        QFETCH(QString, when);
        const QString drive = newDrive();
        TestTree::make(drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"playlists/Old.pla"_qs});
        PlaylistRun::Status second = PlaylistRun::Status::Completed;
        ScriptedHost secondHost;
        const auto runSecond = [&] {
            PlaylistRun run(secondHost);
            second = run.run(drive, QString(), cells).status;
        };
        class FirstHost : public ScriptedHost
        {
        public:
            std::function<void()> whileAsking;
            bool confirm(Question kind, const QString &question) override
            {
                if (whileAsking)
                    std::exchange(whileAsking, nullptr)();
                return ScriptedHost::confirm(kind, question);
            }
        } firstHost;
        PlaylistRun first(firstHost);
        if (when == u"locking")
            first.setLockSeam([&, done = false]() mutable {
                if (!std::exchange(done, true))
                    runSecond();
            });
        else
            firstHost.whileAsking = runSecond;
        QCOMPARE(first.run(drive, QString(), cells).status, PlaylistRun::Status::Completed);
        QCOMPARE(second,
                 when == u"locking" ? PlaylistRun::Status::Completed : PlaylistRun::Status::PlayerBusy);
        QVERIFY(firstHost.log.filter(u"Another run"_qs).isEmpty());
        QCOMPARE(secondHost.log.filter(u"Another run"_qs).size(), when == u"locking" ? 0 : 1);
        QCOMPARE(QDir(playlists()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"A.pla"_qs, u"B.pla"_qs, u"Old.pla"_qs}));
    }

    // The playlists folder swapped for a link to another folder while the run walks: the run goes on in
    // the folder it opened, and nothing is written or deleted where the link leads.
    void playlistsFolderSwappedDuringTheRun()
    {
        const QString drive = newDrive();
        TestTree::make(drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"playlists/Old.pla"_qs});
        TestTree::write(m_elsewhere.filePath(u"Old.pla"_qs), "not the player's");
        class Host : public ScriptedHost
        {
        public:
            QString folder;
            QString target;
            void trackTaken(QStringView line) override
            {
                ScriptedHost::trackTaken(line);
                if (QFileInfo(folder).isSymLink())
                    return;
                QDir().rename(folder, folder + u"-moved"_qs);
                QFile::link(target, folder);
            }
        } host;
        host.folder = playlists();
        host.target = m_elsewhere.path();
        host.answers = {u"yes"_qs};
        PlaylistRun run(host);
        QCOMPARE(run.run(drive, QString(), cells).status, PlaylistRun::Status::Completed);
        QCOMPARE(QDir(m_elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Old.pla"_qs});
        QCOMPARE(TestTree::read(m_elsewhere.filePath(u"Old.pla"_qs)), QByteArray("not the player's"));
        QCOMPARE(QDir(playlists() + u"-moved"_qs).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"A.pla"_qs, u"B.pla"_qs}));
        QFile::remove(m_elsewhere.filePath(u"Old.pla"_qs));
    }

    // A music or playlists folder that is a link leading off the player (to /, or to a folder elsewhere
    // on the same volume) is refused with its name; a link that stays on the player is used.
    void linksOffThePlayer_data()
    {
        QTest::addColumn<QString>("link");    // the drive's entry that is a link
        QTest::addColumn<QString>("target");  // "/", "elsewhere" or "inside"
        QTest::addColumn<QString>("message"); // the start of what the run says, "" for none
        QTest::newRow("MUSIC to /") << u"MUSIC"_qs << u"/"_qs
                                    << u"Error changing to \\music folder: The music folder "_qs;
        QTest::newRow("MUSIC elsewhere")
            << u"MUSIC"_qs << u"elsewhere"_qs << u"Error changing to \\music folder: The music folder "_qs;
        QTest::newRow("MUSIC on the player") << u"MUSIC"_qs << u"inside"_qs << QString();
        QTest::newRow("playlists elsewhere")
            << u"playlists"_qs << u"elsewhere"_qs << u"Error creating playlist file "_qs;
        QTest::newRow("playlists on the player") << u"playlists"_qs << u"inside"_qs << QString();
    }

    void linksOffThePlayer()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, message);
        const QString drive = newDrive();
        TestTree::make(drive, {u"Real/A/a.mp3"_qs});
        // The folder elsewhere lies on the player's volume, beside its folder.
        const QString elsewhere = drive + u"-elsewhere"_qs;
        TestTree::make(elsewhere, {u"A/a.mp3"_qs, u"Old.pla"_qs});
        if (link == u"playlists")
            TestTree::make(drive, {u"MUSIC/A/a.mp3"_qs});
        const QString to = target == u"/" ? target : target == u"elsewhere" ? elsewhere : drive + u"/Real"_qs;
        QVERIFY(QFile::link(to, drive + u'/' + link));
        ScriptedHost host;
        host.answers = {u"yes"_qs, u"yes"_qs};
        PlaylistRun run(host);
        const PlaylistRun::Status status = run.run(drive, QString(), cells).status;
        if (message.isEmpty()) {
            QVERIFY2(status == PlaylistRun::Status::Completed && host.log.filter(u"message"_qs).isEmpty(),
                     qPrintable(host.log.join(u'\n')));
            QVERIFY(
                QFileInfo::exists(drive + u'/' + link + (link == u"MUSIC" ? u"/A/a.mp3"_qs : u"/A.pla"_qs)));
        } else {
            const QStringList said = host.log.filter(u"message: "_qs + message);
            QVERIFY2(said.size() == 1, qPrintable(host.log.join(u'\n')));
            QVERIFY2(said[0].contains(drive + u'/' + link +
                                      u" is a link to a folder that is not on the player"_qs),
                     qPrintable(said[0]));
            QVERIFY(host.log.filter(u"confirm"_qs).isEmpty());
        }
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{u"Old.pla"_qs});
    }

    // A Rockbox playlist with no playlist beside it is the user's: replaced only after the over-write
    // question, and never deleted as an old playlist.
    void usersOwnRockboxPlaylist_data()
    {
        QTest::addColumn<QStringList>("answers"); // to deleting old playlists, then to over-writing
        QTest::addColumn<bool>("replaced");
        QTest::newRow("kept") << QStringList{u"yes"_qs, u"no"_qs} << false;
        QTest::newRow("replaced") << QStringList{u"yes"_qs, u"yes"_qs} << true;
    }

    void usersOwnRockboxPlaylist()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, replaced);
        const QString drive = newDrive();
        TestTree::make(drive, {u"MUSIC/Mix/a.mp3"_qs, u"playlists/Old.pla"_qs, u"playlists/Mine.m3u8"_qs});
        TestTree::write(playlists() + u"/Mix.m3u8"_qs, "/MUSIC/Elsewhere/mine.mp3\n");
        ScriptedHost host;
        host.answers = answers;
        PlaylistRun run(host);
        run.setRockboxPlaylists(true);
        QCOMPARE(run.run(drive, QString(), cells).status, PlaylistRun::Status::Completed);
        QVERIFY(host.log.contains(u"confirm: Playlist "_qs + playlists() +
                                  u"/Mix.m3u8 is present. Do you want to over-write it?"_qs));
        QCOMPARE(TestTree::read(playlists() + u"/Mix.m3u8"_qs),
                 replaced ? QByteArray("/MUSIC/Mix/a.mp3\n") : QByteArray("/MUSIC/Elsewhere/mine.mp3\n"));
        QCOMPARE(TestTree::read(playlists() + u"/Mine.m3u8"_qs), QByteArray("playlists/Mine.m3u8"));
        QVERIFY(!QFileInfo::exists(playlists() + u"/Old.pla"_qs));
        // The playlist itself is made either way.
        QCOMPARE(PlaFormat::decode(TestTree::read(playlists() + u"/Mix.pla"_qs)).mid(3),
                 (QStringList{u"HARP, MUSIC\\Mix\\a.mp3"_qs, QString()}));
    }

    // A top-level folder whose name fits a playlist but not its companion (one byte longer) gets its
    // playlist without the companion, which is named; the run goes on. On a player with no playlists yet
    // too, where the run has nothing to look at before writing.
    void companionNameTooLong_data()
    {
        QTest::addColumn<QStringList>("old");
        QTest::newRow("old playlist there") << QStringList{u"Old.pla"_qs};
        QTest::newRow("no playlists yet") << QStringList();
    }

    void companionNameTooLong()
    {
        QFETCH(QStringList, old);
        const QString drive = newDrive();
        const QString name(251, u'n');
        QStringList tree{u"MUSIC/"_qs + name + u"/a.mp3"_qs, u"MUSIC/Short/b.mp3"_qs};
        for (const QString &playlist : old)
            tree.append(u"playlists/"_qs + playlist);
        TestTree::make(drive, tree);
        QDir().mkpath(playlists());
        ScriptedHost host;
        host.answers = {u"yes"_qs};
        PlaylistRun run(host);
        run.setRockboxPlaylists(true);
        QCOMPARE(run.run(drive, QString(), cells).status, PlaylistRun::Status::Completed);
        QVERIFY2(host.log.contains(u"notice: The Rockbox playlist "_qs + playlists() + u'/' + name +
                                   u".m3u8 was not written: File name too long"_qs),
                 qPrintable(host.log.join(u'\n')));
        QVERIFY(host.log.filter(u"message: "_qs).isEmpty());
        QCOMPARE(QDir(playlists()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{u"Short.m3u8"_qs, u"Short.pla"_qs, name + u".pla"_qs}));
        QCOMPARE(PlaFormat::decode(TestTree::read(playlists() + u'/' + name + u".pla"_qs)).mid(3),
                 (QStringList{u"HARP, MUSIC\\"_qs + name + u"\\a.mp3"_qs, QString()}));
    }

    // The full playlists folder with old playlists to delete: the run stops at the first playlist it
    // cannot write, and every old playlist, companions too, is still there afterwards.
    void fullFolderDeletesNothing()
    {
        const QString drive = newDrive();
        QStringList tree;
        for (int folder = 0; folder < 15; ++folder)
            for (int track = 0; track < 40; ++track)
                tree.append(u"MUSIC/Album "_qs + QString::number(folder) +
                            u"/a rather long name for track "_qs + QString::number(track) + u".mp3"_qs);
        TestTree::make(drive, tree);
        QDir().mkpath(playlists());
        if (::geteuid() != 0 ||
            QProcess::execute(u"mount"_qs, {u"-t"_qs, u"tmpfs"_qs, u"-o"_qs, u"size=80k"_qs, u"tmpfs"_qs,
                                            playlists()}) != 0)
            QSKIP("this machine refuses to mount a small file system");
        for (int folder = 0; folder < 15; folder += 2) {
            const QString name = u"Album "_qs + QString::number(folder);
            TestTree::write(playlists() + u'/' + name + u".pla"_qs, "old");
            TestTree::write(playlists() + u'/' + name + u".m3u8"_qs, "old");
        }
        TestTree::write(playlists() + u"/Gone.pla"_qs, "old");
        // Each file takes a page of the memory file system: room is left for a few more.
        const FolderState old = stateOf(playlists());
        QCOMPARE(old.size(), 17);
        QVERIFY(std::all_of(old.begin(), old.end(), [](const QByteArray &bytes) { return bytes == "old"; }));
        QString errors;
        const int exitCode = execute(runFlags(drive), &errors);
        const FolderState after = stateOf(playlists());
        QProcess::execute(u"umount"_qs, {playlists()});
        QCOMPARE(exitCode, 1);
        QVERIFY2(errors.contains(u": No space left on device"_qs), qPrintable(errors));
        QVERIFY2(errors.contains(u"trackwright-cli: Error writing playlist file "_qs + playlists() +
                                 u"/Album "_qs),
                 qPrintable(errors));
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            QVERIFY2(after.contains(it.key()), qPrintable(it.key() + u" was deleted"_qs));
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            QVERIFY(!it.key().endsWith(u".tmp"));
            if (it.value() != old.value(it.key()) && it.key().endsWith(u".pla"))
                QCOMPARE(PlaFormat::decode(it.value()).size(), 40 + 4);
        }
    }

    // The command line's reader goes away after the first line (`| head -1`): the run finishes all the
    // same and its status is the run's.
    void outputClosedEarly()
    {
        const QString drive = newDrive();
        QStringList tree;
        for (int track = 0; track < 5000; ++track)
            tree.append(u"MUSIC/Big/track number "_qs + QString::number(track) + u".mp3"_qs);
        TestTree::make(drive, tree);
        const QStringList run{QStringLiteral(TRACKWRIGHT_CLI), u"--main"_qs, drive, u"--ext"_qs, u"mp3"_qs};
        QCOMPARE(execute(QStringList{u"bash"_qs, u"-c"_qs,
                                     u"set -o pipefail; \"$@\" | head -n 1 >/dev/null"_qs, u"bash"_qs} +
                         run),
                 0);
        QCOMPARE(PlaFormat::decode(TestTree::read(playlists() + u"/Big.pla"_qs)).size(), 5000 + 4);
    }
};

QTEST_GUILESS_MAIN(TestFailures)
#include "tst_failures.moc"
