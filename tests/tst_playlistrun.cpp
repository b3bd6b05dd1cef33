// SPDX-License-Identifier: MIT
#include "OwnPlaylists.h"
#include "PlaFormat.h"
#include "PlayerFolders.h"
#include "PlaylistBatch.h"
#include "PlaylistRun.h"
#include "QueuedHost.h"
#include "RunReport.h"
#include "ScriptedHost.h"
#include "SmallDisk.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

const QStringList defaultCells = [] {
    QStringList cells(19);
    cells[0] = u"MP3"_qs;
    cells[1] = u"WMA"_qs;
    return cells;
}();

// The commit's device steps, recorded; one of them can be made to fail.
class RecordingSteps : public PlaylistBatch::Steps
{
public:
    QStringList log;
    QString failAt; // "flush 1", "flush 2", "rename 2", ...
    QString playlistsFolder;
    int flushes = 0;
    int renames = 0;

    // The playlists and temporary files of a folder; the run's lock file is left out.
    static QString filesIn(const QString &folder)
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(u".trackwright.lock"_qs);
        return files.join(u' ');
    }

    // "flush 1:3": the first flush fails at its third file.
    bool flush(PlaylistsFolder &folder, const QStringList &files, QString *errorText,
               QString *failedFile) override
    {
        const QString step = u"flush "_qs + QString::number(++flushes);
        log.append(step + u": "_qs + filesIn(folder.path()));
        if (failAt.startsWith(step + u':')) {
            *failedFile = files.value(failAt.section(u':', 1).toInt() - 1);
            *errorText = u"Input/output error"_qs;
            return false;
        }
        if (step == failAt) {
            *errorText = u"Input/output error"_qs;
            return false;
        }
        return PlaylistBatch::Steps::flush(folder, files, errorText, failedFile);
    }
    bool rename(PlaylistsFolder &folder, const QString &from, const QString &to, QString *errorText) override
    {
        const QString step = u"rename "_qs + QString::number(++renames);
        log.append(step);
        if (step == failAt) {
            *errorText = u"Input/output error"_qs;
            return false;
        }
        return PlaylistBatch::Steps::rename(folder, from, to, errorText);
    }
};

struct FileStamp
{
    quint64 inode = 0;
    QDateTime modified;
    bool operator==(const FileStamp &other) const
    {
        return inode == other.inode && modified == other.modified;
    }
};

FileStamp stampOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_ino), QFileInfo(path).lastModified()};
}

} // namespace

class TestPlaylistRun : public QObject
{
    Q_OBJECT

    CaseFolders m_cases;
    QString m_drive;

    PlaylistRun::Result runOn(ScriptedHost &host, const QString &sdDrive = QString(),
                              const QStringList &cells = defaultCells)
    {
        PlaylistRun run(host);
        return run.run(m_drive, sdDrive, cells);
    }
    QString pla(const QString &name) const { return m_drive + u"/playlists/"_qs + name + u".pla"_qs; }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_cases.isValid());
        m_cases.next();
        m_drive = m_cases.path(u"drive"_qs);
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
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);

        const QString playlist = pla(u"Top Folder"_qs);
        QCOMPARE(host.log, (QStringList{u"busy on"_qs, u"playlists: "_qs, u"finished: "_qs + playlist,
                                        u"playlists: "_qs + playlist, u"busy off"_qs}));
        QCOMPARE(TestTree::playlistLines(playlist), TestTree::playlistFor({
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
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        QVERIFY(host.tracks.contains(u".\\root.mp3"_qs));
        QCOMPARE(TestTree::playlistLines(pla(u"Empty"_qs)), TestTree::playlistFor({}));
        QCOMPARE(TestTree::playlistLines(pla(u"Full"_qs)),
                 TestTree::playlistFor({u"HARP, MUSIC\\Full\\a.mp3"_qs}));
        QCOMPARE(host.playlists.size(), 2);
    }

    void emptyMusicFolderAsksNothing()
    {
        TestTree::make(m_drive, {u"MUSIC/"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        QCOMPARE(host.log,
                 (QStringList{u"busy on"_qs, u"playlists: "_qs, u"playlists: "_qs, u"busy off"_qs}));
        QVERIFY(host.tracks.isEmpty());
        QVERIFY(QFileInfo(m_drive + u"/playlists"_qs).isDir());
    }

    // Without a music folder to enter the run ends at once, saying why, and makes nothing.
    void musicFolderCannotBeEntered_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << u"musik/a.mp3"_qs << u"No such file or directory"_qs;
        QTest::newRow("a file") << u"MUSIC"_qs << u"Not a directory"_qs;
    }

    void musicFolderCannotBeEntered()
    {
        QFETCH(QString, made);
        QFETCH(QString, reason);
        TestTree::make(m_drive, {made});
        ScriptedHost host;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::NoMusicFolder);
        QCOMPARE(host.log,
                 QStringList{u"message: Error changing to \\music folder: "_qs + m_drive + u"/MUSIC: "_qs + reason});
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
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);

        QCOMPARE(host.log.first(), u"confirm: Old Playlists are present.  Delete them?"_qs);
        const QString overwrite =
            u"confirm: Playlist "_qs + top + u" is present. Do you want to over-write it?"_qs;
        QCOMPARE(host.log.contains(overwrite), oldKept);
        QCOMPARE(QFileInfo::exists(m_drive + u"/Playlists/Old.PLA"_qs), oldKept);
        QVERIFY(QFileInfo::exists(m_drive + u"/Playlists/notes.txt"_qs));
        if (topReplaced)
            QCOMPARE(TestTree::playlistLines(top), TestTree::playlistFor({u"HARP, MUSIC\\Top\\a.mp3"_qs}));
        else
            QCOMPARE(TestTree::read(top), oldTop);
        // A folder without a playlist gets one whatever was answered for the others.
        QCOMPARE(TestTree::playlistLines(m_drive + u"/Playlists/Zed.pla"_qs),
                 TestTree::playlistFor({u"HARP, MUSIC\\Zed\\z.mp3"_qs}));
        QCOMPARE(host.playlists.size(), oldKept ? 3 : 2);
        QVERIFY(host.tracks.contains(u"Top\\a.mp3"_qs));
    }

    // Playlists the user made or changed by hand are named apart in "Delete them?", stay on a plain Yes,
    // and are never replaced by an answer meant for the run's own.
    void usersOwnPlaylists_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("oldKept");   // the run's own old playlist
        QTest::addColumn<bool>("mineKept");  // the user's, of no top folder
        QTest::addColumn<bool>("rockAsked"); // the user's Rock.pla, asked about as the user's
        QTest::addColumn<bool>("rockReplaced");
        // The record after the run: rewritten only when the run replaced or deleted one of the user's,
        // and then without the names of files not there.
        QTest::addColumn<QStringList>("recorded");
        QTest::newRow("Yes keeps the user's, No to Rock")
            << QStringList{u"yes"_qs, u"no"_qs} << false << true << true << false
            << QStringList{u"Gone.pla"_qs, u"Mine.pla"_qs, u"Rock.pla"_qs};
        QTest::newRow("Yes keeps the user's, Yes to Rock")
            << QStringList{u"yes"_qs, u"yes"_qs} << false << true << true << true
            << QStringList{u"Mine.pla"_qs};
        QTest::newRow("Yes and the box: all go")
            << QStringList{u"yes, all"_qs} << false << false << false << true << QStringList();
        QTest::newRow("No keeps all, Rock asked")
            << QStringList{u"no"_qs, u"no"_qs} << true << true << true << false
            << QStringList{u"Gone.pla"_qs, u"Mine.pla"_qs, u"Rock.pla"_qs};
        QTest::newRow("Yes to all is no answer for Rock")
            << QStringList{u"no"_qs, u"yes to all"_qs} << true << true << true << false
            << QStringList{u"Gone.pla"_qs, u"Mine.pla"_qs, u"Rock.pla"_qs};
    }

    void usersOwnPlaylists()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, oldKept);
        QFETCH(bool, mineKept);
        QFETCH(bool, rockAsked);
        QFETCH(bool, rockReplaced);
        QFETCH(QStringList, recorded);
        TestTree::make(m_drive, {u"music/Rock/a.mp3"_qs, u"music/Blues/b.mp3"_qs, u"playlists/Old.pla"_qs,
                                 u"playlists/Blues.pla"_qs});
        const QByteArray handMade = PlaFormat::encode({u"HARP, MUSIC\\Blues\\b.mp3"_qs});
        TestTree::write(pla(u"Mine"_qs), handMade);
        TestTree::write(pla(u"Rock"_qs), handMade);
        const QString record = m_drive + u"/playlists/"_qs + OwnPlaylists::recordName;
        TestTree::write(record, OwnPlaylists::encode({u"Mine.pla"_qs, u"Rock.pla"_qs, u"Gone.pla"_qs}));

        ScriptedHost host;
        host.answers = answers;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);

        QCOMPARE(host.log.first(), u"confirm: Old Playlists are present.  Delete them?"_qs);
        host.ownFiles.sort();
        host.deletionFiles.sort();
        QCOMPARE(host.ownFiles, (QStringList{pla(u"Mine"_qs), pla(u"Rock"_qs)}));
        QCOMPARE(host.deletionFiles, (QStringList{pla(u"Blues"_qs), pla(u"Old"_qs)}));
        QCOMPARE(host.log.contains(u"confirm: "_qs + RunReport::overwriteOwnQuestion(pla(u"Rock"_qs))),
                 rockAsked);
        QCOMPARE(QFileInfo::exists(pla(u"Old"_qs)), oldKept);
        QCOMPARE(QFileInfo::exists(pla(u"Mine"_qs)), mineKept);
        if (mineKept)
            QCOMPARE(TestTree::read(pla(u"Mine"_qs)), handMade);
        if (rockReplaced)
            QCOMPARE(TestTree::playlistLines(pla(u"Rock"_qs)),
                     TestTree::playlistFor({u"HARP, MUSIC\\Rock\\a.mp3"_qs}));
        else
            QCOMPARE(TestTree::read(pla(u"Rock"_qs)), handMade);
        QStringList names = OwnPlaylists::decode(TestTree::read(record));
        names.sort();
        QCOMPARE(names, recorded);
    }

    // Where a rename may be cut off half-way (FAT, FUSE), the user's playlist being replaced has a copy
    // of its old bytes while the rename is done, and none once the new one is in place; a copy found
    // later puts a missing or empty playlist back and goes, and leaves a whole one as it is.
    void keptCopyOfTheUsersPlaylist()
    {
        const QString folderPath = m_drive + u"/playlists"_qs;
        TestTree::write(folderPath + u"/Mine.pla"_qs, "old bytes");
        PlaylistsFolder folder = PlaylistsFolder::at(folderPath, nullptr);
        folder.setReplacesAtomically(false);
        class Steps : public PlaylistBatch::Steps
        {
        public:
            QString folder;
            QStringList copies; // what each copy held when its rename came
            bool rename(PlaylistsFolder &in, const QString &from, const QString &to, QString *error) override
            {
                for (const QString &name :
                     QDir(folder).entryList({u".twold*"_qs}, QDir::Files | QDir::Hidden))
                    copies.append(QString::fromUtf8(TestTree::read(folder + u'/' + name)));
                return PlaylistBatch::Steps::rename(in, from, to, error);
            }
        } steps;
        steps.folder = folderPath;
        {
            PlaylistBatch batch(folder, &steps);
            PlayerFile mine(folderPath + u"/Mine.pla"_qs);
            mine.inspect(folder);
            mine.setBytes("new bytes");
            PlayerFile other(folderPath + u"/Other.pla"_qs);
            other.inspect(folder);
            other.setBytes("other");
            QVERIFY(batch.add(mine, nullptr) && batch.add(other, nullptr));
            batch.guard(u"Mine.pla"_qs);
            QString failed;
            QVERIFY(batch.commit(&failed, nullptr));
        }
        // Two renames, each with the one copy there: the user's playlist's, not the new one's.
        QCOMPARE(steps.copies, (QStringList{u"Mine.pla\nold bytes"_qs, u"Mine.pla\nold bytes"_qs}));
        QCOMPARE(TestTree::read(folderPath + u"/Mine.pla"_qs), QByteArray("new bytes"));
        QCOMPARE(QDir(folderPath).entryList({u".tw*"_qs}, QDir::Files | QDir::Hidden), QStringList());

        // As a cut-off commit leaves them: one playlist gone, one emptied, one whole.
        TestTree::write(folderPath + u"/.twold000001"_qs, "Gone.pla\ngone's old bytes");
        TestTree::write(folderPath + u"/.twold000002"_qs, "Empty.pla\nempty's old bytes");
        TestTree::write(folderPath + u"/Empty.pla"_qs, "");
        TestTree::write(folderPath + u"/.twold000003"_qs, "Mine.pla\nold bytes");
        FolderListing::Listing listing;
        QVERIFY(folder.list(&listing, nullptr));
        QStringList restored = PlaylistBatch::restoreKeptCopies(folder, listing);
        restored.sort();
        QCOMPARE(restored, (QStringList{u"Empty.pla"_qs, u"Gone.pla"_qs}));
        QCOMPARE(TestTree::read(folderPath + u"/Gone.pla"_qs), QByteArray("gone's old bytes"));
        QCOMPARE(TestTree::read(folderPath + u"/Empty.pla"_qs), QByteArray("empty's old bytes"));
        QCOMPARE(TestTree::read(folderPath + u"/Mine.pla"_qs), QByteArray("new bytes"));
        QCOMPARE(QDir(folderPath).entryList({u".tw*"_qs}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Every name a folder can hold comes back from the record as it went in, one per line.
    void ownRecordReadsBack()
    {
        const QStringList names{u"Plain.pla"_qs, u"back\\slash \\x41.pla"_qs, u"two\nlines\r.pla"_qs,
                                u"caf"_qs + QChar(char16_t(0xdce9)) + u".pla"_qs, u"Grüße.pla"_qs};
        const QByteArray bytes = OwnPlaylists::encode(names);
        QCOMPARE(bytes.count('\n'), names.size() + 1); // and the heading
        QCOMPARE(OwnPlaylists::decode(bytes), names);
        // Edited by hand: lines may end in CR LF; a lone backslash and an escape cut short stand for
        // themselves.
        QCOMPARE(OwnPlaylists::decode("# note\r\nA\\.pla\r\nB\\x4\n\n"),
                 (QStringList{u"A\\.pla"_qs, u"B\\x4"_qs}));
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
        QCOMPARE(runOn(host, sd).status, PlaylistRun::Status::Completed);

        QVERIFY(host.log.contains(u"confirm: Playlist "_qs + pla(u"Same"_qs) +
                                  u" is present. Do you want to over-write it?"_qs));
        QCOMPARE(TestTree::playlistLines(pla(u"Same"_qs)),
                 TestTree::playlistFor({answer == u"yes" ? u"SDMMC, MUSIC\\Same\\card.mp3"_qs
                                                         : u"HARP, MUSIC\\Same\\main.mp3"_qs}));
        QCOMPARE(TestTree::playlistLines(pla(u"Card Only"_qs)),
                 TestTree::playlistFor(
                     {u"SDMMC, MUSIC\\Card Only\\c 9.mp3"_qs, u"SDMMC, MUSIC\\Card Only\\c 10.mp3"_qs}));
        QCOMPARE(host.tracks.first(), u"Same\\main.mp3"_qs);
        QCOMPARE(host.tracks.size(), 4);
        QVERIFY(!QFileInfo::exists(sd + u"/playlists"_qs));
    }

    void sdMusicFolderMissing()
    {
        TestTree::make(m_drive, {u"music/Top/a.mp3"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host, m_drive + u"-nothing"_qs).status, PlaylistRun::Status::SdFolderFailed);
        QCOMPARE(host.log, (QStringList{u"busy on"_qs, u"playlists: "_qs, u"finished: "_qs + pla(u"Top"_qs),
                                        u"error: Cannot open the SD card's music folder "_qs + m_drive +
                                            u"-nothing/MUSIC: No such file or directory"_qs,
                                        u"busy off"_qs}));
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same case") << u"MP3"_qs << u"a.MP3"_qs << true;
        QTest::newRow("cell in lower case") << u"mp3"_qs << u"a.MP3"_qs << true;
        QTest::newRow("file in mixed case") << u"Ogg"_qs << u"a.oGG"_qs << true;
        QTest::newRow("last dot counts") << u"mp3"_qs << u"a.mp3.txt"_qs << false;
        QTest::newRow("no extension") << u"mp3"_qs << u"mp3"_qs << false;
        QTest::newRow("empty cell, name ending in a dot") << QString() << u"notes."_qs << false;
        QTest::newRow("non-ASCII letters are not folded") << u"\u00e9"_qs << u"a.\u00c9"_qs << false;
        QTest::newRow("hidden file") << u"mp3"_qs << u".hidden.mp3"_qs << true;
        QTest::newRow("macOS companion") << u"mp3"_qs << u"._a.mp3"_qs << false;
        QTest::newRow("one letter") << u"a"_qs << u"x.A"_qs << true;
        QTest::newRow("cell shorter than the extension") << u"mp"_qs << u"a.mp3"_qs << false;
        QTest::newRow("cell longer than the extension") << u"mp3"_qs << u"a.mp"_qs << false;
        QTest::newRow("one letter differs") << u"mp3"_qs << u"a.mp4"_qs << false;
        QTest::newRow("more than three letters") << u"flac"_qs << u"a.Flac"_qs << true;
        QTest::newRow("more than three letters, one differs") << u"flac"_qs << u"a.flak"_qs << false;
    }

    void extensions()
    {
        QFETCH(QString, cell);
        QFETCH(QString, file);
        QFETCH(bool, taken);
        TestTree::make(m_drive, {u"music/Top/"_qs + file});
        QStringList cells(19);
        // A cell that can match, so that the run goes on whatever the cell under test is.
        cells[0] = u"zzz"_qs;
        cells[5] = cell;
        ScriptedHost host;
        QCOMPARE(runOn(host, QString(), cells).status, PlaylistRun::Status::Completed);
        QCOMPARE(host.tracks, taken ? QStringList{u"Top\\"_qs + file} : QStringList());
        QCOMPARE(TestTree::playlistLines(pla(u"Top"_qs)).size(), taken ? 5 : 4);
    }

    // A cell that can match no file would leave its tracks out without a word, and a list in which no
    // cell can match would replace every playlist by an empty one: the run is refused, naming the cell
    // with advice, before it asks or writes anything, even when another cell could match.
    void extensionsThatCanMatchNothing_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("said");
        QTest::newRow("all empty")
            << QStringList(19)
            << u"None of the file extensions can match a file, so no playlist was written. "
               u"Write each extension without its dot or blanks, for example mp3 and wma."_qs;
        QTest::newRow("a dot")
            << QStringList{u"wma"_qs, u".mp3"_qs}
            << u"The extension '.mp3' can match no file: write it without the dot, as MP3."_qs;
        QTest::newRow("a blank first")
            << QStringList{u" mp3"_qs, QString()}
            << u"The extension ' mp3' starts with a blank, which no file extension on "
               u"the player can: write it without, as MP3."_qs;
        QTest::newRow("a blank last")
            << QStringList{u"mp3"_qs, u"MP3 "_qs}
            << u"The extension 'MP3 ' ends with a blank, which no file name on the player can."_qs;
        QTest::newRow("a dot inside")
            << QStringList{u"m.p3"_qs}
            << u"The extension 'm.p3' holds '.', which no file extension on the player "
               u"can: an extension is what follows the last dot of a name."_qs;
        QTest::newRow("a separator")
            << QStringList{u"a\\b"_qs}
            << u"The extension 'a\\b' holds '\\', which no file extension on the player "
               u"can: an extension is what follows the last dot of a name."_qs;
        QTest::newRow("a drive colon")
            << QStringList{u"c:d"_qs}
            << u"The extension 'c:d' holds ':', which no file extension on the player "
               u"can: an extension is what follows the last dot of a name."_qs;
        QTest::newRow("a control character")
            << QStringList{u"mp\t3"_qs}
            << u"The extension 'mp?3' holds a control character, which no file name on the player can."_qs;
    }

    void extensionsThatCanMatchNothing()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, said);
        TestTree::make(m_drive, {u"music/Top/a.mp3"_qs, u"playlists/Top.pla"_qs, u"playlists/Old.pla"_qs});
        ScriptedHost host;
        host.answers = {u"yes"_qs, u"yes"_qs};
        QCOMPARE(runOn(host, QString(), cells).status, PlaylistRun::Status::NoExtensions);
        QCOMPARE(host.log, QStringList{u"message: "_qs + said});
        QCOMPARE(TestTree::read(pla(u"Top"_qs)), QByteArray("playlists/Top.pla"));
        QCOMPARE(TestTree::read(pla(u"Old"_qs)), QByteArray("playlists/Old.pla"));
    }

    // A playlist that cannot be created ends the pass and the application, but the run still lists.
    void playlistCannotBeCreated()
    {
        TestTree::make(m_drive, {u"music/A/a.mp3"_qs, u"music/B/b.mp3"_qs, u"playlists"_qs});
        ScriptedHost host;
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::PlaylistFailed);
        QCOMPARE(host.log.size(), 5);
        QVERIFY2(host.log[2].startsWith(u"message: Error creating playlist file "_qs + m_drive +
                                        u"/playlists/"_qs),
                 qPrintable(host.log[2]));
        QVERIFY2(host.log[2].endsWith(u".pla: Not a directory"_qs), qPrintable(host.log[2]));
        QCOMPARE(host.log[3], u"playlists: "_qs);
        QCOMPARE(host.log[4], u"busy off"_qs);
        QCOMPARE(TestTree::read(m_drive + u"/playlists"_qs), QByteArray("playlists"));
    }

    // Rockbox companions are written with their playlists, in the same batch, and follow them: deleted
    // with the old playlists, replaced when a playlist is over-written, kept when it is not. A playlist's
    // companion follows it also when the run was not asked for companions.
    void rockboxCompanions_data()
    {
        QTest::addColumn<bool>("asked");          // companions asked for (--m3u8)
        QTest::addColumn<QStringList>("answers"); // to "Delete them?", then "over-write?"
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("album"); // what becomes of Album.m3u8: "new", "old"
        QTest::addColumn<bool>("goneKept"); // whether Gone.m3u8 is still there
        for (bool asked : {true, false}) {
            const QString how = asked ? QString() : u", not asked for"_qs;
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QLatin1String(name) + how)) << asked;
            };
            row("old ones deleted") << QStringList{u"yes"_qs} << QString() << u"new"_qs << false;
            row("over-written") << QStringList{u"no"_qs, u"yes"_qs} << QString() << u"new"_qs << true;
            row("not over-written") << QStringList{u"no"_qs, u"no"_qs} << QString() << u"old"_qs << true;
            row("the commit fails") << QStringList{u"yes"_qs} << u"flush 1"_qs << u"old"_qs << true;
        }
    }

    void rockboxCompanions()
    {
        QFETCH(bool, asked);
        QFETCH(QStringList, answers);
        QFETCH(QString, failAt);
        QFETCH(QString, album);
        QFETCH(bool, goneKept);
        TestTree::make(m_drive, {u"Music/Album/Disk 10/b.mp3"_qs, u"Music/Album/Disk 9/a.mp3"_qs,
                                 u"playlists/Album.pla"_qs, u"playlists/Album.m3u8"_qs,
                                 u"playlists/Gone.pla"_qs, u"playlists/Gone.m3u8"_qs});
        const QByteArray oldPla = TestTree::read(pla(u"Album"_qs));
        const QString m3u8 = m_drive + u"/playlists/Album.m3u8"_qs;
        RecordingSteps steps;
        steps.failAt = failAt;
        ScriptedHost host;
        host.answers = answers;
        PlaylistRun run(host);
        run.setCommitSteps(&steps);
        run.setRockboxPlaylists(asked);
        run.run(m_drive, QString(), defaultCells);
        const QByteArray expected = "/Music/Album/Disk 9/a.mp3\n/Music/Album/Disk 10/b.mp3\n";
        QCOMPARE(TestTree::read(m3u8), album == u"new" ? expected : QByteArray("playlists/Album.m3u8"));
        QCOMPARE(TestTree::read(pla(u"Album"_qs)) == oldPla, album == u"old");
        QCOMPARE(QFileInfo::exists(m_drive + u"/playlists/Gone.m3u8"_qs), goneKept);
        // The list names the playlists only.
        QVERIFY(host.playlists.filter(u".m3u8"_qs).isEmpty());
    }

    // A track whose Rockbox path is longer than Rockbox takes (259 bytes and the closing NUL) is named;
    // one of exactly 259 bytes is not. Bytes are counted, not characters.
    void rockboxPathTooLong()
    {
        const QString longPath =
            QString(100, u'\u00e9') + u'/' + QString(30, u'\u00e9') + u".mp3"_qs; // 265 bytes
        const QString fits = u"/MUSIC/Fit/"_qs + QString(244, u'f') + u".mp3"_qs;
        TestTree::make(m_drive, {u"MUSIC/Long/"_qs + longPath, fits.mid(1)});
        ScriptedHost host;
        PlaylistRun run(host);
        run.setRockboxPlaylists(true);
        QCOMPARE(fits.toUtf8().size(), 259);
        QCOMPARE(run.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::Completed);
        QCOMPARE(host.log.filter(u"notice: "_qs),
                 QStringList{u"notice: Rockbox will not find /MUSIC/Long/"_qs + longPath +
                             u": its path is longer than the 259 bytes Rockbox takes"_qs});
    }

    // On a case-sensitive disk holding both spellings the exact name is used, and the other is named.
    void bothSpellingsOfAFolder_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("leftOut");
        QTest::addColumn<QString>("used");
        QTest::newRow("music and MUSIC")
            << QStringList{u"music/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs} << u"MUSIC"_qs << u"music"_qs;
        QTest::newRow("playlists and PLAYLISTS")
            << QStringList{u"music/A/a.mp3"_qs, u"PLAYLISTS/Old.pla"_qs, u"playlists/"_qs} << u"PLAYLISTS"_qs
            << u"playlists"_qs;
    }
    void bothSpellingsOfAFolder()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, leftOut);
        QFETCH(QString, used);
        TestTree::make(m_drive, tree);
        ScriptedHost host;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        QCOMPARE(host.log.filter(u"notice: "_qs),
                 QStringList{u"notice: "_qs + m_drive + u'/' + leftOut + u" is left out: "_qs + m_drive +
                             u'/' + used + u", whose name differs only in case, is used"_qs});
        QCOMPARE(host.playlists, QStringList{pla(u"A"_qs)});
    }

    // The SD pass's tracks are under Rockbox's name for the card, with the card's music folder as it is.
    void rockboxCompanionOfAnSdPlaylist()
    {
        const QString sd = m_drive + u"-card"_qs;
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs});
        TestTree::make(sd, {u"music/Card/c.mp3"_qs});
        ScriptedHost host;
        PlaylistRun run(host);
        run.setRockboxPlaylists(true);
        QCOMPARE(run.run(m_drive, sd, defaultCells).status, PlaylistRun::Status::Completed);
        QCOMPARE(TestTree::read(m_drive + u"/playlists/Card.m3u8"_qs),
                 QByteArray("/<microSD1>/music/Card/c.mp3\n"));
        QCOMPARE(TestTree::read(m_drive + u"/playlists/Album.m3u8"_qs), QByteArray("/MUSIC/Album/a.mp3\n"));
    }

    // However many playlists, a run flushes twice: once for the new files, once for their names.
    void twoFlushesPerRun()
    {
        QStringList tree;
        for (int i = 0; i < 40; ++i)
            tree.append(u"music/Album "_qs + QString::number(i) + u"/track.mp3"_qs);
        TestTree::make(m_drive, tree + QStringList{u"playlists/Album 3.pla"_qs});
        RecordingSteps steps;
        ScriptedHost host;
        host.answers = {u"no"_qs, u"yes"_qs};
        PlaylistRun run(host);
        run.setCommitSteps(&steps);
        QCOMPARE(run.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::Completed);
        QCOMPARE(steps.flushes, 2);
        QCOMPARE(steps.renames, 40);
        // Only temporary files wait for the first flush; the playlists listed are the real ones.
        QVERIFY2(steps.log.first().startsWith(u"flush 1: .tw"_qs), qPrintable(steps.log.first()));
        QCOMPARE(steps.log.last(), u"flush 2: "_qs + RecordingSteps::filesIn(m_drive + u"/playlists"_qs));
        QVERIFY(!steps.log.last().contains(u".tw"_qs));
        QCOMPARE(host.playlists.size(), 40);
        QCOMPARE(TestTree::playlistLines(pla(u"Album 3"_qs)),
                 TestTree::playlistFor({u"HARP, MUSIC\\Album 3\\track.mp3"_qs}));
    }

    // A playlist whose bytes would not change is not written again: same inode, same time, no flush.
    void unchangedPlaylistsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("answer"); // to "Delete them?"
        QTest::newRow("over-write each") << u"no"_qs;
        QTest::newRow("delete old ones") << u"yes"_qs;
    }

    void unchangedPlaylistsAreLeftAlone()
    {
        QFETCH(QString, answer);
        TestTree::make(m_drive, {u"music/A/a.mp3"_qs, u"music/B/b.mp3"_qs, u"music/C/c.mp3"_qs});
        {
            ScriptedHost first;
            QCOMPARE(runOn(first).status, PlaylistRun::Status::Completed);
        }
        const QStringList names{u"A"_qs, u"B"_qs, u"C"_qs};
        QHash<QString, FileStamp> before;
        for (const QString &name : names)
            before.insert(name, stampOf(pla(name)));
        QTest::qWait(20); // so that a rewrite would show in the modification time

        // Nothing changed: nothing written, nothing flushed, the outcome as if all were written.
        RecordingSteps steps;
        ScriptedHost again;
        again.answers = {answer, u"yes"_qs, u"yes"_qs, u"yes"_qs};
        PlaylistRun run(again);
        run.setCommitSteps(&steps);
        QCOMPARE(run.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::Completed);
        QCOMPARE(steps.log, QStringList());
        QCOMPARE(again.log.count(u"finished: "_qs + pla(u"B"_qs)), 1);
        for (const QString &name : names)
            QVERIFY2(stampOf(pla(name)) == before.value(name), qPrintable(name));

        // One album gains a track: exactly its playlist changes.
        TestTree::make(m_drive, {u"music/B/b2.mp3"_qs});
        RecordingSteps oneChanged;
        ScriptedHost third;
        third.answers = {answer, u"yes"_qs, u"yes"_qs, u"yes"_qs};
        PlaylistRun run3(third);
        run3.setCommitSteps(&oneChanged);
        QCOMPARE(run3.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::Completed);
        QCOMPARE(oneChanged.renames, 1);
        QCOMPARE(oneChanged.flushes, 2);
        QVERIFY(stampOf(pla(u"A"_qs)) == before.value(u"A"_qs));
        QVERIFY(stampOf(pla(u"C"_qs)) == before.value(u"C"_qs));
        QCOMPARE(TestTree::playlistLines(pla(u"B"_qs)),
                 TestTree::playlistFor({u"HARP, MUSIC\\B\\b.mp3"_qs, u"HARP, MUSIC\\B\\b2.mp3"_qs}));
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"A.pla"_qs, u"B.pla"_qs, u"C.pla"_qs}));
    }

    // Old playlists chosen for deletion stay until the new ones are in place; those written again stay.
    void oldPlaylistsGoAfterTheNewOnesAreIn()
    {
        TestTree::make(m_drive, {u"music/Kept/k.mp3"_qs, u"playlists/Kept.pla"_qs, u"playlists/Gone.pla"_qs});
        class Steps : public RecordingSteps
        {
        public:
            QString gone;
            bool rename(PlaylistsFolder &folder, const QString &from, const QString &to,
                        QString *errorText) override
            {
                log.append(QFileInfo::exists(gone) ? u"gone is there"_qs : u"gone is missing"_qs);
                return RecordingSteps::rename(folder, from, to, errorText);
            }
        } steps;
        steps.gone = pla(u"Gone"_qs);
        ScriptedHost host;
        host.answers = {u"yes"_qs};
        PlaylistRun run(host);
        run.setCommitSteps(&steps);
        QCOMPARE(run.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::Completed);
        // Deleting all means no over-write question for a playlist that was there.
        QCOMPARE(host.log.count(), 6);
        QCOMPARE(steps.log.mid(1, 2), (QStringList{u"gone is there"_qs, u"rename 1"_qs}));
        QVERIFY(!QFileInfo::exists(pla(u"Gone"_qs)));
        QCOMPARE(TestTree::playlistLines(pla(u"Kept"_qs)),
                 TestTree::playlistFor({u"HARP, MUSIC\\Kept\\k.mp3"_qs}));
        QCOMPARE(host.playlists, QStringList{pla(u"Kept"_qs)});
    }

    // A step of the commit fails: the message names the playlist and gives the system's reason, every
    // playlist not yet renamed keeps its old bytes, nothing is deleted, no temporary file stays, the list
    // holds only what is there, and the application is to end.
    void commitStepFails_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<int>("renamed"); // playlists that reach their new bytes
        QTest::addColumn<QString>("named");
        // The whole file system's flush is no one file's: the folder is named.
        QTest::newRow("first flush") << u"flush 1"_qs << 0 << u"the folder"_qs;
        // Flushed file by file (through FUSE): the playlist whose file failed.
        QTest::newRow("first flush, at the third file") << u"flush 1:3"_qs << 0 << u"C"_qs;
        QTest::newRow("first rename") << u"rename 1"_qs << 0 << u"A"_qs;
        QTest::newRow("third rename") << u"rename 3"_qs << 2 << u"C"_qs;
        // The renames are done by then: the folder is what could not be made durable.
        QTest::newRow("last flush") << u"flush 2"_qs << 4 << u"the folder"_qs;
        // For real: while the run walks, a folder takes the first playlist's place.
        QTest::newRow("a folder in the first one's place") << QString() << 0 << u"A"_qs;
    }

    void commitStepFails()
    {
        QFETCH(QString, failAt);
        QFETCH(int, renamed);
        QFETCH(QString, named);
        // The first track taken is of the first playlist: its place is taken then.
        class Host : public ScriptedHost
        {
        public:
            QString folder; // the playlists folder
            bool block = false;
            void trackTaken(QStringView line) override
            {
                if (block && tracks.isEmpty()) {
                    const QString blocker = folder + u'/' + line.toString().section(u'\\', 0, 0) + u".pla"_qs;
                    QFile::remove(blocker);
                    TestTree::make(blocker, {u"inside"_qs});
                }
                ScriptedHost::trackTaken(line);
            }
        } host;
        host.folder = m_drive + u"/playlists"_qs;
        host.block = failAt.isEmpty();
        const QStringList names{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
        for (const QString &name : names)
            TestTree::make(m_drive,
                           {u"music/"_qs + name + u"/new.mp3"_qs, u"playlists/"_qs + name + u".pla"_qs});
        TestTree::make(m_drive, {u"playlists/Old.pla"_qs});

        RecordingSteps steps;
        steps.failAt = failAt;
        host.answers = {u"yes"_qs};
        PlaylistRun run(host);
        run.setCommitSteps(&steps);
        // The order of the music folder is the file system's; the renames follow it.
        QStringList order;
        const PlaylistRun::Result result = run.run(m_drive, QString(), defaultCells);
        QCOMPARE(result.status, PlaylistRun::Status::PlaylistFailed);
        for (const QString &line : host.log) {
            if (line.startsWith(u"finished: "_qs))
                order.append(QFileInfo(line.mid(10)).completeBaseName());
        }
        QCOMPARE(order.size(), 4);
        const QString failed =
            named == u"the folder" ? m_drive + u"/playlists"_qs : pla(named == u"C" ? order[2] : order[0]);
        const QString message = u"message: Error writing playlist file "_qs + failed + u": "_qs +
                                (failAt.isEmpty() ? qt_error_string(EISDIR) : u"Input/output error"_qs);
        QVERIFY2(host.log.contains(message), qPrintable(host.log.join(u'\n')));
        for (int i = 0; i < 4; ++i) {
            const QByteArray bytes = TestTree::read(pla(order[i]));
            if (host.block && i == 0)
                QVERIFY(QFileInfo(pla(order[i])).isDir());
            else if (i < renamed)
                QCOMPARE(TestTree::playlistLines(pla(order[i])),
                         TestTree::playlistFor({u"HARP, MUSIC\\"_qs + order[i] + u"\\new.mp3"_qs}));
            else
                QCOMPARE(bytes, (u"playlists/"_qs + order[i] + u".pla"_qs).toUtf8());
        }
        // The result names the playlists that kept their old files, as the disk shows them.
        QStringList notWritten;
        for (int i = renamed; i < 4; ++i)
            notWritten.append(pla(order[i]));
        QCOMPARE(result.notWritten, notWritten);
        QCOMPARE(result.summary->notWritten, int(notWritten.size()));
        // Deleting waits for a whole commit; the list shows what is really there.
        QCOMPARE(QFileInfo::exists(pla(u"Old"_qs)), failAt != u"flush 2");
        QCOMPARE(result.deletionsKept, failAt != u"flush 2" ? QStringList{pla(u"Old"_qs)} : QStringList());
        QCOMPARE(host.playlists.size(), QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files).size());
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList({u".tw*"_qs}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // What no playlist holds is said: a track directly in the music folder is taken (and listed) but is
    // in no playlist, and a top folder without tracks gets a playlist without any.
    void summaryNamesWhatNoPlaylistHolds()
    {
        TestTree::make(m_drive, {u"music/loose.mp3"_qs, u"music/Empty/cover.jpg"_qs, u"music/A/a.mp3"_qs});
        ScriptedHost host;
        const PlaylistRun::Result result = runOn(host);
        QCOMPARE(result.status, PlaylistRun::Status::Completed);
        QCOMPARE(result.summary->tracks, 2);
        QCOMPARE(result.summary->loose, 1);
        QCOMPARE(result.summary->empty, 1);
        QVERIFY(host.tracks.contains(u".\\loose.mp3"_qs));
        QCOMPARE(TestTree::playlistLines(pla(u"Empty"_qs)), TestTree::playlistFor({}));
        const QString said = RunReport::summary(*result.summary);
        QVERIFY2(
            said.endsWith(u"; in no playlist, being directly in the music folder: 1; playlists holding no "
                          u"track: 1"_qs),
            qPrintable(said));
    }

    // What a run did, counted once at its end, and where it is while it walks.
    void summaryAndProgress()
    {
        TestTree::make(m_drive, {u"music/A/a.mp3"_qs, u"music/B/b.mp3"_qs, u"music/C/c.mp3"_qs});
        ScriptedHost first;
        PlaylistRun::Result result = runOn(first);
        QCOMPARE(result.status, PlaylistRun::Status::Completed);
        QCOMPARE(result.summary->written, 3);
        // One report per top-level folder, numbered in the order the walk meets them.
        QStringList folders;
        QStringList numbers;
        for (const QString &line : std::as_const(first.progressed)) {
            folders.append(line.section(u' ', 0, 0));
            numbers.append(line.section(u' ', 1));
        }
        folders.sort();
        QCOMPARE(folders, (QStringList{u"music/A"_qs, u"music/B"_qs, u"music/C"_qs}));
        QCOMPARE(numbers, (QStringList{u"1/3"_qs, u"2/3"_qs, u"3/3"_qs}));

        TestTree::make(m_drive, {u"music/B/b2.mp3"_qs, u"playlists/Gone.pla"_qs});
        ScriptedHost second;
        // No to deleting, and to over-writing each playlist.
        second.answers = {u"no"_qs};
        result = runOn(second);
        QCOMPARE(result.status, PlaylistRun::Status::Completed);
        QCOMPARE(result.summary->written, 0);
        QCOMPARE(result.summary->kept, 4);
        QCOMPARE(result.summary->tracks, 4);

        ScriptedHost third;
        third.answers = {u"yes"_qs};
        result = runOn(third);
        QCOMPARE(result.status, PlaylistRun::Status::Completed);
        QCOMPARE(result.summary->written, 1);   // B has a new track
        QCOMPARE(result.summary->unchanged, 2); // A and C
        QCOMPARE(result.summary->deleted, 1);   // Gone
        QCOMPARE(result.summary->kept, 0);
        QCOMPARE(result.summary->notRead, 0);
    }

    // A run cut off leaves temporary files; the next one removes them and never lists them.
    void leftoversOfACutRunAreRemoved()
    {
        TestTree::make(m_drive, {u"music/A/a.mp3"_qs, u"playlists/.tw000000.tmp"_qs,
                                 u"playlists/.tw000417.tmp"_qs, u"playlists/.twnotmine.tmp"_qs});
        ScriptedHost host;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u".twnotmine.tmp"_qs, u"A.pla"_qs}));
        QCOMPARE(host.playlists, QStringList{pla(u"A"_qs)});
    }

    // One answer for all the over-write questions of a run; a playlist written earlier in the same run
    // (a card's folder meeting the player's) is asked about all the same. "Delete them?" is told every
    // file it would delete.
    void answersForAll_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("card");
        QTest::addColumn<bool>("replaced");  // A, B and C
        QTest::addColumn<int>("questions");  // over-write questions asked
        QTest::addColumn<QString>("bEntry"); // what B.pla holds
        QTest::newRow("yes to all") << QStringList{u"no"_qs, u"yes to all"_qs} << false << true << 1
                                    << u"HARP, MUSIC\\B\\b.mp3"_qs;
        QTest::newRow("no to all") << QStringList{u"no"_qs, u"no to all"_qs} << false << false << 1
                                   << QString();
        QTest::newRow("yes to all, then the card's B")
            << QStringList{u"no"_qs, u"yes to all"_qs, u"yes"_qs} << true << true << 2
            << u"SDMMC, MUSIC\\B\\card.mp3"_qs;
    }
    void answersForAll()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, card);
        QFETCH(bool, replaced);
        QFETCH(int, questions);
        QFETCH(QString, bEntry);
        TestTree::make(m_drive,
                       {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"MUSIC/C/c.mp3"_qs, u"playlists/A.pla"_qs,
                        u"playlists/A.m3u8"_qs, u"playlists/B.pla"_qs, u"playlists/C.pla"_qs});
        const QString sd = m_drive + u"-card"_qs;
        TestTree::make(sd, {u"MUSIC/B/card.mp3"_qs});
        ScriptedHost host;
        host.answers = answers;
        QCOMPARE(runOn(host, card ? sd : QString()).status, PlaylistRun::Status::Completed);
        QStringList files = host.deletionFiles;
        files.sort();
        const QString playlists = m_drive + u"/playlists/"_qs;
        QCOMPARE(files, (QStringList{playlists + u"A.m3u8"_qs, playlists + u"A.pla"_qs,
                                     playlists + u"B.pla"_qs, playlists + u"C.pla"_qs}));
        QCOMPARE(host.log.filter(u" is present. Do you want to over-write it?"_qs).size(), questions);
        for (const char *name : {"A", "C"})
            QCOMPARE(TestTree::read(pla(QLatin1String(name))) == "playlists/" + QByteArray(name) + ".pla",
                     !replaced);
        if (bEntry.isEmpty())
            QCOMPARE(TestTree::read(pla(u"B"_qs)), QByteArray("playlists/B.pla"));
        else
            QCOMPARE(TestTree::playlistLines(pla(u"B"_qs)), TestTree::playlistFor({bEntry}));
    }

    // A run on a thread of its own (the window's) tells its host, through QueuedHost, what a run on the
    // host's thread tells it, in the same order and on the host's thread, whose events go on meanwhile.
    // A stop, or a cancel when the user leaves, ends it with nothing written.
    void runOnAThreadOfItsOwn_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("to its end") << u"end"_qs;
        QTest::newRow("stopped") << u"stop"_qs;
        QTest::newRow("cancelled") << u"cancel"_qs;
    }
    void runOnAThreadOfItsOwn()
    {
        QFETCH(QString, end);
        const QString twin = m_drive + u"-twin"_qs;
        for (const QString &drive : {m_drive, twin})
            TestTree::make(drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"MUSIC/B/C/c.mp3"_qs,
                                   u"playlists/A.pla"_qs, u"playlists/Old.pla"_qs});
        const QStringList answers{u"yes"_qs, u"no"_qs};
        ScriptedHost direct;
        direct.answers = answers;
        PlaylistRun(direct).run(twin, QString(), defaultCells);

        ScriptedHost host;
        host.answers = answers;
        QueuedHost queued(host);
        if (end == u"stop")
            queued.requestStop();
        else if (end == u"cancel")
            queued.cancel();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(5);
        std::optional<PlaylistRun::Result> result;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            PlaylistRun run(queued);
            // Slowed while it takes its lock: the host's thread is to go on meanwhile.
            run.setLockSeam([] { QThread::msleep(200); });
            const PlaylistRun::Result outcome = run.run(m_drive, QString(), defaultCells);
            queued.post([&result, outcome] { result = outcome; });
        }));
        thread->start();
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
        QVERIFY(thread->wait(5000));
        QCOMPARE(host.strayCalls, 0);
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        if (end == u"end") {
            QCOMPARE(result->status, PlaylistRun::Status::Completed);
            QCOMPARE(host.log.join(u'\n').replace(m_drive, u"<drive>"_qs),
                     direct.log.join(u'\n').replace(twin, u"<drive>"_qs));
            QCOMPARE(host.tracks, direct.tracks);
            QCOMPARE(TestTree::read(pla(u"B"_qs)), TestTree::read(twin + u"/playlists/B.pla"_qs));
            return;
        }
        QCOMPARE(result->status, PlaylistRun::Status::Stopped);
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"A.pla"_qs, u"Old.pla"_qs}));
        // A cancelled run put no question: nobody was left to answer it.
        if (end == u"cancel")
            QVERIFY(host.log.filter(u"confirm: "_qs).isEmpty());
    }

    // A run stopped at any folder, on the player or on the card, commits nothing: every old playlist
    // stays as it was (also those the user said to delete), no temporary file or lock is left, and the
    // same run object then runs again to its end.
    void stoppedRunWritesNothing_data()
    {
        QTest::addColumn<int>("stopAfter"); // folders asked about before the stop
        QTest::newRow("before the first folder") << 0;
        QTest::newRow("in a top folder") << 2;
        QTest::newRow("on the card") << 6;
    }
    void stoppedRunWritesNothing()
    {
        QFETCH(int, stopAfter);
        const QString card = m_drive + u"-card"_qs;
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/A/Sub/s.mp3"_qs, u"MUSIC/B/b.mp3"_qs,
                                 u"playlists/A.pla"_qs, u"playlists/Gone.pla"_qs});
        TestTree::make(card, {u"MUSIC/C/c.mp3"_qs, u"MUSIC/D/d.mp3"_qs});
        const QString playlists = m_drive + u"/playlists"_qs;
        const QStringList before = QDir(playlists).entryList(QDir::Files | QDir::Hidden);
        ScriptedHost host;
        host.answers = {u"yes"_qs};
        host.stopAfter = stopAfter;
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, card, defaultCells).status, PlaylistRun::Status::Stopped);
        QCOMPARE(QDir(playlists).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(TestTree::read(pla(u"A"_qs)), QByteArray("playlists/A.pla"));
        QVERIFY(!host.committed);
        // The list names what is there, not what was made and not written.
        QStringList listed = host.playlists;
        listed.sort();
        QCOMPARE(listed, (QStringList{pla(u"A"_qs), pla(u"Gone"_qs)}));
        QCOMPARE(host.log.last(), u"busy off"_qs);

        host.stopAfter = -1;
        host.answers = {u"yes"_qs};
        QCOMPARE(run.run(m_drive, card, defaultCells).status, PlaylistRun::Status::Completed);
        QCOMPARE(QDir(playlists).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{u"A.pla"_qs, u"B.pla"_qs, u"C.pla"_qs, u"D.pla"_qs}));
    }

    // A player mounted read-only stops a run at once, before its lock, with nothing written; a dry run
    // still says what a run would do.
    void readOnlyPlayer()
    {
        SmallDisk disk(m_drive, u"1m"_qs);
        if (!disk.mounted())
            QSKIP("this machine refuses to mount a small file system");
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"playlists/Old.pla"_qs});
        QCOMPARE(QProcess::execute(u"mount"_qs, {u"-o"_qs, u"remount,ro"_qs, m_drive}), 0);
        ScriptedHost host;
        host.answers = {u"yes"_qs};
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::LockFailed);
        QCOMPARE(host.log, QStringList{u"message: "_qs + m_drive +
                                       u" is mounted read-only: no playlist can be written"_qs});
        ScriptedHost dry;
        dry.answers = {u"yes"_qs};
        PlaylistRun dryRun(dry);
        dryRun.setDryRun(true);
        const PlaylistRun::Result dryResult = dryRun.run(m_drive, QString(), defaultCells);
        QCOMPARE(dryResult.status, PlaylistRun::Status::Completed);
        QCOMPARE(dryResult.changes.size(), 2);
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Old.pla"_qs});
    }

    // The player unmounted lazily (umount -l) while the run goes: its open folders still lead to the
    // player's file system, and the list names what the run wrote there.
    void playerUnmountedDuringTheRun()
    {
        SmallDisk disk(m_drive, u"1m"_qs);
        if (!disk.mounted())
            QSKIP("this machine refuses to mount a small file system");
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"playlists/"_qs});
        class Unmounting : public ScriptedHost
        {
        public:
            QString drive;
            void playlistFinished(const QString &path) override
            {
                ScriptedHost::playlistFinished(path);
                if (!std::exchange(unmounted, true))
                    QProcess::execute(u"umount"_qs, {u"-l"_qs, drive});
            }
            bool unmounted = false;
        } host;
        host.drive = m_drive;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        QVERIFY(!QFileInfo::exists(pla(u"A"_qs)));
        QStringList listed = host.playlists;
        listed.sort();
        QCOMPARE(listed, (QStringList{pla(u"A"_qs), pla(u"B"_qs)}));
    }

    // The card's folder meets one of the player's, and its playlist does not fit on the full volume:
    // the playlist keeps its old file, not the player's half of it.
    void fullDiskOnTheCardsPass()
    {
        TestTree::make(m_drive, {u"music/Rock/player.mp3"_qs, u"music/Pop/pop.mp3"_qs});
        const QString card = m_drive + u"-card"_qs;
        QStringList big;
        for (int i = 0; i < 3000; ++i)
            big.append(u"MUSIC/Rock/a long name for the card's track number "_qs + QString::number(i) +
                       u".mp3"_qs);
        TestTree::make(card, big);
        const QString playlists = m_drive + u"/playlists"_qs;
        SmallDisk disk(playlists, u"64k"_qs);
        if (!disk.mounted())
            QSKIP("this machine refuses to mount a small file system");
        TestTree::write(playlists + u"/Rock.pla"_qs, "old Rock.pla");
        ScriptedHost host;
        // Not deleting the old ones; over-writing Rock, then the player's Rock with the card's.
        host.answers = {u"no"_qs, u"yes"_qs, u"yes"_qs, u"yes"_qs};
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, card, defaultCells).status, PlaylistRun::Status::PlaylistFailed);
        QVERIFY2(host.log.filter(u"No space left on device"_qs).size() == 1,
                 qPrintable(host.log.join(u'\n')));
        QCOMPARE(TestTree::read(playlists + u"/Rock.pla"_qs), QByteArray("old Rock.pla"));
        QCOMPARE(TestTree::playlistLines(playlists + u"/Pop.pla"_qs),
                 TestTree::playlistFor({u"HARP, MUSIC\\Pop\\pop.mp3"_qs}));
    }

    // The playlists folder on a tiny file system that fills up while the run writes.
    // After a playlist that failed, the result tells by name what the disk shows: each top folder's
    // playlist was written, failed with its message, or is among those not written; the old playlist
    // due to go is kept, and said so.
    void reportAfterAFailure()
    {
        QStringList tracks;
        for (int i = 0; i < 3000; ++i)
            tracks.append(u"music/Big/a long name for track number "_qs + QString::number(i) + u".mp3"_qs);
        const QStringList tops{u"Big"_qs, u"S1"_qs, u"S2"_qs, u"S3"_qs, u"S4"_qs, u"S5"_qs};
        for (const QString &top : tops.mid(1))
            tracks.append(u"music/"_qs + top + u"/a.mp3"_qs);
        TestTree::make(m_drive, tracks);
        const QString playlists = m_drive + u"/playlists"_qs;
        SmallDisk disk(playlists, u"64k"_qs);
        if (!disk.mounted())
            QSKIP("this machine refuses to mount a small file system");
        TestTree::write(playlists + u"/Old.pla"_qs, "old");

        ScriptedHost host;
        host.answers = {u"yes"_qs};
        PlaylistRun run(host);
        const PlaylistRun::Result result = run.run(m_drive, QString(), defaultCells);
        QCOMPARE(result.status, PlaylistRun::Status::PlaylistFailed);
        QVERIFY(result.summary);
        QCOMPARE(result.summary->notWritten, int(result.notWritten.size()));
        QStringList written;
        QStringList failed;
        for (const QString &top : tops) {
            const QString path = pla(top);
            if (QFileInfo::exists(path))
                written.append(top);
            else if (!result.notWritten.contains(path))
                failed.append(top);
        }
        QCOMPARE(failed, QStringList{u"Big"_qs});
        QVERIFY2(host.log.filter(u"message: Error writing playlist file "_qs + pla(u"Big"_qs)).size() == 1,
                 qPrintable(host.log.join(u'\n')));
        QCOMPARE(written.size() + result.notWritten.size() + 1, tops.size());
        QCOMPARE(result.summary->written, int(written.size()));
        QCOMPARE(result.deletionsKept, QStringList{playlists + u"/Old.pla"_qs});
        QCOMPARE(TestTree::read(playlists + u"/Old.pla"_qs), QByteArray("old"));
    }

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
             TestTree::playlistFor(QStringList(300, u"HARP, MUSIC\\Big\\an older track.mp3"_qs)))
            PlaFormat::WritePlaylistLine(old, line);
        TestTree::write(playlists + u"/Big.pla"_qs, old);

        ScriptedHost host;
        host.answers = {u"no"_qs, u"yes"_qs, u"yes"_qs};
        PlaylistRun run(host);
        QCOMPARE(run.run(m_drive, QString(), defaultCells).status, PlaylistRun::Status::PlaylistFailed);
        QCOMPARE(TestTree::read(playlists + u"/Big.pla"_qs), old);
        const QString failure = u"message: Error writing playlist file "_qs + playlists + u"/Big.pla: "_qs;
        const auto found = std::find_if(host.log.begin(), host.log.end(),
                                        [&](const QString &line) { return line.startsWith(failure); });
        QVERIFY2(found != host.log.end(), qPrintable(host.log.join(u'\n')));
        QVERIFY2(found->endsWith(u"No space left on device"_qs), qPrintable(*found));
        QVERIFY(!host.log.contains(u"finished: "_qs + playlists + u"/Big.pla"_qs));
        for (const QString &listed : host.playlists) {
            const QStringList lines = TestTree::playlistLines(listed);
            QVERIFY(lines.size() >= 4);
            QCOMPARE(lines.last(), QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestPlaylistRun)
#include "tst_playlistrun.moc"
