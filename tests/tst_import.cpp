// SPDX-License-Identifier: MIT
// Playlists of music managers made the player's own: the readers, finding each entry's track, and the
// files written.
#include "ExtensionFilter.h"
#include "MusicWalk.h"
#include "OwnPlaylists.h"
#include "PlaFormat.h"
#include "PlayerFolders.h"
#include "PlaylistFormat.h"
#include "PlaylistImport.h"
#include "PlaylistRun.h"
#include "PlaylistsFolder.h"
#include "ScriptedHost.h"
#include "TestTree.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

// The player's bytes for these lines, spelt out: UTF-16 little-endian units, CR LF after each.
QByteArray utf16Lines(const QStringList &lines)
{
    // Low byte first, then high byte: "H" (U+0048) gives 48 00 and "’" (U+2019) gives 19 20.
    // Characters outside the first 65,536 are already two units in a QString, so each half goes
    // out as a unit of its own. No BOM is put in front.
    QByteArray bytes;
    for (const QString &line : lines) {
        for (QChar c : line + u"\r\n"_qs) {
            bytes.append(char(c.unicode() & 0xff));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    return bytes;
}

// The whole .pla expected for these entries, in their order. Comparing against these bytes checks
// encoding, line ends and order at once, where comparing decoded lines would hide a wrong line
// end.
QByteArray playlistBytes(const QStringList &entries)
{
    return utf16Lines(TestTree::playlistFor(entries));
}

} // namespace

// Most tests write a foreign list into m_lists, run PlaylistImport with a ScriptedHost that
// supplies the answers, then compare the results and the bytes under the player's playlists
// folder. The rows of a *_data() function feed the test of the same name, and a row must stream
// its values in the order in which the columns were added.
class TestImport : public QObject
{
    Q_OBJECT

    CaseFolders m_cases{u"/dev/shm"_qs};
    // The three roots are set by init(), so a test may add files under them but must not keep a
    // path from one row to the next.
    QString m_player;
    QString m_card;
    QString m_lists; // where the music manager's files are

    // Writes the list and imports it with both drives given. If the run does not complete, or
    // gives any number of results but one, a default Result comes back and the caller's own
    // comparisons have to catch it. Use it only where Completed is expected; tests of other
    // statuses call run() themselves.
    PlaylistImport::Result importOne(const QString &name, const QByteArray &bytes, ScriptedHost &host,
                                     bool rockbox = false)
    {
        const QString file = m_lists + u'/' + name;
        TestTree::write(file, bytes);
        PlaylistImport import(host);
        import.setRockboxPlaylists(rockbox);
        // The third argument is a list of files; with one file in it, exactly one result is
        // expected.
        if (import.run(m_player, m_card, {file}) != PlaylistImport::Status::Completed ||
            import.results().size() != 1)
            return {};
        return import.results().first();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so every row
    // starts with the same tracks and has no playlists folder until something makes one.
    void init()
    {
        // Comes before the path() calls, so that the three folders below belong to the new case.
        m_cases.next();
        m_player = m_cases.path(u"player"_qs);
        m_card = m_cases.path(u"card"_qs);
        m_lists = m_cases.path(u"lists"_qs);
        // The names are chosen to collide: "02 Song.mp3" is in two Album folders, "01 Hunter" is
        // there as .flac and as .mp3 under different artists, and "Rock%26Roll.mp3" has a literal
        // percent sign. "05 Intro.mp3" and "Don’t.mp3" occur once each, so that they can be found
        // by name alone. Another file of one of these names can turn a found entry into an
        // ambiguous one.
        TestTree::make(m_player,
                       {u"MUSIC/Artist/Album/01 Intro.mp3"_qs, u"MUSIC/Artist/Album/02 Song.mp3"_qs,
                        u"MUSIC/Other/Album/02 Song.mp3"_qs, u"MUSIC/Flac/Only.mp3"_qs,
                        u"MUSIC/Café/Thé.mp3"_qs, u"MUSIC/Quotes/Don’t.mp3"_qs,
                        u"MUSIC/Various Artists/Mixed/05 Intro.mp3"_qs, u"MUSIC/Other/01 Hunter.flac"_qs,
                        u"MUSIC/Björk/Homogenic/01 Hunter.mp3"_qs, u"MUSIC/Odd/Rock%26Roll.mp3"_qs});
        // The folder is "Music" here, but a .pla entry spells it MUSIC ("SDMMC,
        // MUSIC\Live\Track.mp3"), while the Rockbox companion keeps the spelling on the disk.
        TestTree::make(m_card, {u"Music/Live/Track.mp3"_qs});
        // QFile makes no parent folders, and hostileFiles() and exactPathsAndOwnCompanions() open
        // or copy files here directly.
        QVERIFY(QDir().mkpath(m_lists));
    }

    // Each format and each kind of entry, with the exact bytes written and what is reported missing.
    void entriesFound_data()
    {
        // The name's extension chooses the reader. The base name has to stay "Mix", because
        // entriesFound() looks for Mix.pla.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("missing");
        // Entries taken from a file with another extension than the list gives, such as Only.flac
        // found as Only.mp3. They count as found too.
        QTest::addColumn<int>("foundAs");
        QTest::addColumn<int>("guessed"); // taken by the name alone: the path's folders are not the file's
        const QString intro = u"HARP, MUSIC\\Artist\\Album\\01 Intro.mp3"_qs;
        const QString song = u"HARP, MUSIC\\Artist\\Album\\02 Song.mp3"_qs;
        // The BOM must not become part of the first line, and neither "#" line may count as an
        // entry: total is checked as found plus missing, here 1 + 0. In the literal, "#" also ends
        // the last hex escape, which would swallow a hex digit standing there.
        QTest::newRow("m3u: BOM, #EXTINF, CR LF, absolute")
            << u"Mix.m3u"_qs
            << QByteArray(
                   "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:10,Intro\r\n/home/me/Music/Artist/Album/01 Intro.mp3\r\n")
            << QStringList{intro} << 0 << 0 << 0;
        // "%20" is decoded because this is a URL, and the comparison ignores case. The entry
        // written takes the spelling of the file found, not that of the list.
        QTest::newRow("file URL, percent-encoded, other case")
            << u"Mix.m3u8"_qs << QByteArray("file:///home/me/music/ARTIST/album/02%20song.MP3\n")
            << QStringList{song} << 0 << 0 << 0;
        // Backslashes separate folders here too. Without that the whole line would be one file
        // name, and "Other" could not decide between the two "02 Song.mp3" files.
        QTest::newRow("Windows path")
            << u"Mix.m3u"_qs << QByteArray("C:\\Users\\me\\Music\\Other\\Album\\02 Song.mp3\r\n")
            << QStringList{u"HARP, MUSIC\\Other\\Album\\02 Song.mp3"_qs} << 0 << 0 << 0;
        // The "." between Artist and Album must not break the matching ending, and the unknown
        // folder "x" in front of it does no harm.
        QTest::newRow("relative, with ..")
            << u"Mix.m3u"_qs << QByteArray("../x/Artist/./Album/01 Intro.mp3\n") << QStringList{intro} << 0
            << 0 << 0;
        // Both lines fit both files by "Album/02 Song.mp3". One folder more decides:
        // "Other/Album/02 Song.mp3" is three parts long in one file and only two in the other.
        QTest::newRow("the longest ending wins")
            << u"Mix.m3u"_qs << QByteArray("/h/Other/Album/02 Song.mp3\n/h/Artist/Album/02 Song.mp3\n")
            << QStringList{u"HARP, MUSIC\\Other\\Album\\02 Song.mp3"_qs, song} << 0 << 0 << 0;
        // The first line fits two files by two parts each, so neither is taken and it counts as
        // missing. The second names no folder of the track, but only one file has that name, so it
        // is found and counted as a guess.
        QTest::newRow("ambiguous, left out")
            << u"Mix.m3u"_qs << QByteArray("/h/Album/02 Song.mp3\n/h/01 Intro.mp3\n") << QStringList{intro}
            << 1 << 0 << 1;
        // The bytes are not valid UTF-8, so the reader has to fall back. E9 is "é" in Latin-1 as
        // well, but 92 is "’" only in Windows-1252, which is why the second line is there. That
        // line is also the one guess, since "h" is not the folder Quotes.
        QTest::newRow("Windows-1252 .m3u")
            << u"Mix.m3u"_qs << QByteArray("/h/Caf\xe9/Th\xe9.mp3\n/h/Don\x92t.mp3\n")
            << QStringList{u"HARP, MUSIC\\Café\\Thé.mp3"_qs, u"HARP, MUSIC\\Quotes\\Don’t.mp3"_qs} << 0 << 0
            << 1;
        // The 39 units are 9 for "#EXTM3U" with CR LF and 30 for the path with CR LF; the closing
        // null is left out. The length has to be changed along with the text. The units are copied
        // as the machine stores them, which agrees with the FF FE in front only on a little-endian
        // machine.
        QTest::newRow("UTF-16 .m3u, with its BOM")
            << u"Mix.m3u"_qs
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char *>(u"#EXTM3U\r\n/h/Artist/Album/01 Intro.mp3\r\n"),
                              2 * 39)
            << QStringList{intro} << 0 << 0 << 0;
        // "e" followed by U+0301 is two code points where the player's file name has the single
        // "é", so the names can only match once both are in one normal form.
        QTest::newRow("decomposed UTF-8 (macOS)")
            << u"Mix.m3u8"_qs << u"/Users/me/Music/Cafe\u0301/The\u0301.mp3\n"_qs.toUtf8()
            << QStringList{u"HARP, MUSIC\\Café\\Thé.mp3"_qs} << 0 << 0 << 0;
        // The file's name alone, in folders the path does not name: taken, and said to be a guess.
        QTest::newRow("the name alone is a guess")
            << u"Mix.m3u"_qs << QByteArray("C:\\Music\\Some Other Band\\Live at Leeds\\05 Intro.mp3\r\n")
            << QStringList{u"HARP, MUSIC\\Various Artists\\Mixed\\05 Intro.mp3"_qs} << 0 << 0 << 1;
        // A track converted in its own folder wins over one of the same name elsewhere.
        QTest::newRow("its folders before its extension")
            << u"Mix.m3u8"_qs << u"/home/me/Music/Björk/Homogenic/01 Hunter.flac\n"_qs.toUtf8()
            << QStringList{u"HARP, MUSIC\\Björk\\Homogenic\\01 Hunter.mp3"_qs} << 0 << 1 << 0;
        // The folder Flac matches, so this is found under another extension but is no guess; the
        // two counts are independent of each other.
        QTest::newRow("another extension") << u"Mix.m3u"_qs << QByteArray("/lib/Flac/Only.flac\n")
                                           << QStringList{u"HARP, MUSIC\\Flac\\Only.mp3"_qs} << 0 << 1 << 0;
        // The second line differs from the first only in case and names the same track. Duplicates
        // are kept, so the track is written twice and found is 2.
        QTest::newRow("the card's track")
            << u"Mix.m3u"_qs << QByteArray("/m/Live/Track.mp3\n/m/Live/track.mp3\n")
            << QStringList{u"SDMMC, MUSIC\\Live\\Track.mp3"_qs, u"SDMMC, MUSIC\\Live\\Track.mp3"_qs} << 0 << 0
            << 0;
        // A stream's address is an entry that cannot be found, not a line to skip: both it and the
        // absent track are counted, so total is 3 with 1 found.
        QTest::newRow("http and missing") << u"Mix.m3u"_qs
                                          << QByteArray("http://radio/x.mp3\n/h/Artist/Album/03 Gone.mp3\n/h/"
                                                        "Artist/Album/01 Intro.mp3\n")
                                          << QStringList{intro} << 2 << 0 << 0;
        // File2 stands first in the text, yet the entries come out as 1, 2. The Title,
        // NumberOfEntries and Version keys add nothing to the total.
        QTest::newRow("pls in the order of N")
            << u"Mix.pls"_qs
            << QByteArray("[playlist]\r\nFile2=/a/Artist/Album/02 Song.mp3\r\nTitle2=Song\r\n"
                          "File1=/a/Artist/Album/01 Intro.mp3\r\nNumberOfEntries=2\r\nVersion=2\r\n")
            << QStringList{intro, song} << 0 << 0 << 0;
        // The twenty nines exceed the largest unsigned 64-bit number, 18446744073709551615. The
        // entry's track is on the player, but with no usable index it is reported missing instead
        // of being dropped silently or given a wrapped place.
        QTest::newRow("pls: an index past 64 bits, named")
            << u"Mix.pls"_qs
            << QByteArray("[playlist]\nFile99999999999999999999=/a/Artist/Album/02 Song.mp3\n"
                          "File1=/a/Artist/Album/01 Intro.mp3\nNumberOfEntries=2\n")
            << QStringList{intro} << 1 << 0 << 0;
        // Kept whole, a 14 MB line cost 120 MB; it names no file on any system.
        QTest::newRow("an entry longer than any path")
            << u"Mix.m3u"_qs << "/" + QByteArray(40000, 'a') + ".mp3\n/h/Artist/Album/01 Intro.mp3\n"
            << QStringList{intro} << 1 << 0 << 0;
        // The long text goes on past an entity reference, so it need not reach the reader in one
        // piece. However it is cut, it must count as one missing entry, and the track after it
        // must still be read.
        QTest::newRow("xspf: a location longer than any path")
            << u"Mix.xspf"_qs
            << "<?xml version=\"1.0\"?><playlist version=\"1\"><trackList><track><location>/" +
                   QByteArray(40000, 'a') +
                   "&amp;.mp3</location></track><track><location>/h/Artist/Album/01 Intro.mp3</location>"
                   "</track></trackList></playlist>"
            << QStringList{intro} << 1 << 0 << 0;
        // The second track has two locations and only the first is taken, so "/elsewhere/01
        // Intro.mp3" adds neither an entry nor a missing one. Total is 3: two found, and the https
        // address missing.
        QTest::newRow("xspf: URL, relative, http")
            << u"Mix.xspf"_qs
            << QByteArray(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><title>t</title><trackList>"
                   "<track><location>file:///home/me/Music/Caf%C3%A9/Th%C3%A9.mp3</location>"
                   "<title>x</title></track>"
                   "<track><location>Artist/Album/02%20Song.mp3</location>"
                   "<location>/elsewhere/01 Intro.mp3</location></track>"
                   "<track><location>https://x/y.ogg</location></track>"
                   "</trackList></playlist>")
            << QStringList{u"HARP, MUSIC\\Café\\Thé.mp3"_qs, song} << 1 << 0 << 0;
    }
    void entriesFoundInXspf_data()
    {
        // The location and the title go into the XML as they stand, so a row can hold markup,
        // CDATA or text that is not well-formed.
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("title");
        // An empty entry means that the track must be read but not found.
        QTest::addColumn<QString>("entry");
        // As Strawberry, Clementine and totem-pl-parser write them: plain paths, and a bare "&".
        QTest::newRow("a plain path keeps its %")
            << QByteArray("/home/me/Music/Odd/Rock%26Roll.mp3") << QByteArray("x")
            << u"HARP, MUSIC\\Odd\\Rock%26Roll.mp3"_qs;
        // A lone "&" and the undeclared "&c;" are errors to a strict XML reader, while "&#38;" and
        // "&amp;" are valid and must survive whatever is done about the other two.
        QTest::newRow("a bare & in the title")
            << QByteArray("/home/me/Music/Artist/Album/01 Intro.mp3")
            << QByteArray("Rock & Roll &c; &#38; &amp;") << u"HARP, MUSIC\\Artist\\Album\\01 Intro.mp3"_qs;
        // Inside CDATA an "&" is plain text. Escaping it there would change the name to
        // "Rock&amp;Roll.mp3".
        QTest::newRow("& in CDATA stays") << QByteArray("<![CDATA[/home/me/Music/Odd/Rock&Roll.mp3]]>")
                                          << QByteArray("<![CDATA[a & b]]>") << QString();
    }
    void entriesFoundInXspf()
    {
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, title);
        QFETCH(QString, entry);
        // The title comes twice before the location, once for the list and once for the track, so
        // a reader that gives up at a bad "&" never reaches the path.
        const QByteArray bytes = "<?xml version=\"1.0\"?><playlist version=\"1\"><title>" + title +
                                 "</title><trackList><track><title>" + title + "</title><location>" +
                                 location + "</location></track></trackList></playlist>";
        ScriptedHost host;
        const PlaylistImport::Result result = importOne(u"Mix.xspf"_qs, bytes, host);
        if (entry.isEmpty()) {
            // Read as the file says: "Rock&Roll.mp3", which is not there.
            QCOMPARE(result.outcome, PlaylistImport::Result::Outcome::NothingFound);
            // Shows that the location was read as one entry: the outcome speaks of a track not on
            // the player, not of an unreadable list.
            QCOMPARE(result.total, 1);
            return;
        }
        QCOMPARE(result.outcome, PlaylistImport::Result::Outcome::Imported);
        QCOMPARE(TestTree::read(m_player + u"/playlists/Mix.pla"_qs), playlistBytes({entry}));
    }

    void entriesFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QFETCH(int, missing);
        QFETCH(int, foundAs);
        QFETCH(int, guessed);
        ScriptedHost host;
        const PlaylistImport::Result result = importOne(file, bytes, host);
        QCOMPARE(result.outcome, PlaylistImport::Result::Outcome::Imported);
        // The base name of the list, with its extension replaced by .pla, is the name of the
        // playlist written.
        QCOMPARE(TestTree::read(m_player + u"/playlists/Mix.pla"_qs), playlistBytes(entries));
        QCOMPARE(result.found, entries.size());
        QCOMPARE(result.missing.size(), missing);
        QCOMPARE(result.foundAs.size(), foundAs);
        QCOMPARE(result.guessed.size(), guessed);
        // Every entry is either found or missing. Those in foundAs and guessed are among the found
        // ones, so adding them here would count them twice; in the row "ambiguous, left out" found
        // is 1, guessed is 1, missing is 1 and total is 2.
        QCOMPARE(result.total, result.found + result.missing.size());
        // Nothing but the playlist, and the record that it is the user's, is left in the playlists folder.
        QCOMPARE(QDir(m_player + u"/playlists"_qs).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{u".trackwright-own.txt"_qs, u"Mix.pla"_qs}));
    }

    // Asked to stop (a signal), at a file or before the commit, an import writes nothing; what a cut
    // import or run left is removed by the next.
    void stopWritesNothing_data()
    {
        QTest::addColumn<int>("stopAfter"); // stopRequested() says yes from this call on
        QTest::newRow("before the first file") << 0;
        // Two lists are imported, so the first two calls, numbered 0 and 1, are let through. By
        // the third there may be work done that must not show.
        QTest::newRow("before the commit") << 2;
    }
    void stopWritesNothing()
    {
        QFETCH(int, stopAfter);
        // Stands for the temporary file of an earlier run that was cut off. It also means that the
        // playlists folder is there before the import starts.
        TestTree::make(m_player, {u"playlists/.tw000007.tmp"_qs});
        for (const char *name : {"A.m3u", "B.m3u"})
            TestTree::write(m_lists + u'/' + QLatin1String(name), "/h/Artist/Album/01 Intro.mp3\n");
        ScriptedHost host;
        host.stopAfter = stopAfter;
        PlaylistImport import(host);
        QCOMPARE(import.run(m_player, QString(), {m_lists + u"/A.m3u"_qs, m_lists + u"/B.m3u"_qs}),
                 PlaylistImport::Status::Stopped);
        // Without QDir::Hidden the listing passes over names that begin with a dot, so this says
        // that no playlist was written and nothing about temporary files.
        QCOMPARE(QDir(m_player + u"/playlists"_qs).entryList(QDir::Files), QStringList());
        // A fresh host, as the first one would go on answering that a stop was requested.
        ScriptedHost again;
        PlaylistImport next(again);
        QCOMPARE(next.run(m_player, QString(), {m_lists + u"/A.m3u"_qs}), PlaylistImport::Status::Completed);
        // Here QDir::Hidden is needed: without it a left-over ".tw" file would not be listed and
        // the check would pass regardless.
        QCOMPARE(QDir(m_player + u"/playlists"_qs).entryList({u".tw*"_qs}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // An import kept on No leaves the user's playlist of that name the user's; a new name is recorded.
    void keptOwnPlaylistStaysOwn()
    {
        // Other bytes than an import could write, so that the comparison further down shows
        // whether the file was touched.
        TestTree::write(m_player + u"/playlists/Mine.pla"_qs, "mine");
        // The record holds one playlist name a line; both its name and this form have to agree
        // with what OwnPlaylists::decode() reads.
        TestTree::write(m_player + u"/playlists/.trackwright-own.txt"_qs, "Mine.pla\n");
        for (const char *name : {"Mine.m3u", "New.m3u"})
            TestTree::write(m_lists + u'/' + QLatin1String(name), "/h/Artist/Album/01 Intro.mp3\n");
        ScriptedHost host;
        // One answer is enough for two lists, because only Mine.pla is there to be asked about.
        host.answers = {u"no"_qs};
        PlaylistImport import(host);
        QCOMPARE(import.run(m_player, QString(), {m_lists + u"/Mine.m3u"_qs, m_lists + u"/New.m3u"_qs}),
                 PlaylistImport::Status::Completed);
        // Results come in the order of the files given, so the first is that of Mine.m3u. Its "no"
        // does not end the batch: New.m3u is still imported.
        QCOMPARE(import.results().first().outcome, PlaylistImport::Result::Outcome::Kept);
        QCOMPARE(TestTree::read(m_player + u"/playlists/Mine.pla"_qs), QByteArray("mine"));
        QStringList names =
            OwnPlaylists::decode(TestTree::read(m_player + u"/playlists/.trackwright-own.txt"_qs));
        // Sorted because the order of names in the record is not what is tested. The comparison
        // still fails if a name is lost, added or entered twice.
        names.sort();
        QCOMPARE(names, (QStringList{u"Mine.pla"_qs, u"New.pla"_qs}));
    }

    // A companion asked for and not written is a failure of the file's, with the reason.
    void companionNotWrittenIsAFailure()
    {
        // A folder with something in it stands where the companion would go, so no file can be put
        // in its place.
        TestTree::make(m_player, {u"playlists/Mix.m3u8/inside"_qs});
        TestTree::write(m_lists + u"/Mix.m3u"_qs, "/h/Artist/Album/01 Intro.mp3\n");
        ScriptedHost host;
        PlaylistImport import(host);
        import.setRockboxPlaylists(true);
        QCOMPARE(import.run(m_player, QString(), {m_lists + u"/Mix.m3u"_qs}),
                 PlaylistImport::Status::Completed);
        const PlaylistImport::Result result = import.results().first();
        // The playlist itself was written, so the outcome stays Imported. The failure goes into
        // missing as a sentence of its own, although the only track was found; a caller that looks
        // at the outcome alone would not notice it.
        QCOMPARE(result.outcome, PlaylistImport::Result::Outcome::Imported);
        QCOMPARE(result.missing.size(), 1);
        QVERIFY2(result.missing.first().startsWith(u"The Rockbox playlist "_qs + m_player +
                                                   u"/playlists/Mix.m3u8 was not written: "_qs),
                 qPrintable(result.missing.first()));
        // Follows from the line in missing: all the tracks being found is not enough for
        // allFound().
        QVERIFY(!import.allFound());
        QVERIFY(QFileInfo::exists(m_player + u"/playlists/Mix.pla"_qs));
    }

    // An entry of a megabyte, longer than any path, is left out quoted by its start and its end, its
    // control characters shown as "?".
    void longEntryIsQuotedShort()
    {
        // 1 << 20 is 1,048,576 letters, and the control character follows them, close enough to
        // the end to be in the part that is quoted.
        TestTree::write(m_lists + u"/Long.m3u"_qs, "/h/" + QByteArray(1 << 20, 'x') + "\x01.mp3\n");
        ScriptedHost host;
        PlaylistImport import(host);
        QCOMPARE(import.run(m_player, QString(), {m_lists + u"/Long.m3u"_qs}),
                 PlaylistImport::Status::Completed);
        const QStringList missing = import.results().first().missing;
        QCOMPARE(missing.size(), 1);
        // The bound covers the whole message, with its reason and not only the quoted path. On
        // failure just the first 100 characters are printed.
        QVERIFY2(missing.first().size() < 1100, qPrintable(missing.first().left(100)));
        QVERIFY2(missing.first().contains(u"x?.mp3 (longer than any path"_qs),
                 qPrintable(missing.first().right(100)));
        // The ellipsis joins the two quoted pieces, so a reader can tell that something was left
        // out between them.
        QVERIFY(missing.first().contains(u"/h/xxx"_qs) && missing.first().contains(u'\u2026'));
    }

    // A path that names a drive's file exactly is that file, though the other drive has one of the same
    // path; and a playlist's own Rockbox companion imports back to the very playlist.
    void exactPathsAndOwnCompanions()
    {
        // The player's Track.mp3 now has the same path as the card's, apart from case. Other.mp3
        // is on the player only, so the playlist of Live made further down holds more than the one
        // doubled name.
        TestTree::make(m_player, {u"MUSIC/Live/Track.mp3"_qs, u"MUSIC/Live/Other.mp3"_qs});
        const QString card = u"SDMMC, MUSIC\\Live\\Track.mp3"_qs;
        const QString player = u"HARP, MUSIC\\Live\\Track.mp3"_qs;
        // Four ways to name one exact file: by Rockbox's name for the card, from the player's
        // root, and by the full path under each drive's folder. The last case names neither drive,
        // fits both files by "Live/Track.mp3", and must be left undecided.
        const struct
        {
            QByteArray line;
            QString entry; // empty: ambiguous
        } cases[] = {
            {"/<microSD1>/Music/Live/Track.mp3", card},
            {"/MUSIC/Live/Track.mp3", player},
            {(m_card + u"/Music/Live/Track.mp3"_qs).toUtf8(), card},
            {(m_player + u"/MUSIC/Live/Track.mp3"_qs).toUtf8(), player},
            {"/elsewhere/Live/Track.mp3", QString()},
        };
        for (const auto &one : cases) {
            TestTree::write(m_lists + u"/One.m3u8"_qs, one.line + '\n');
            // init() does not run between these cases. A One.pla left by the case before would
            // bring up the question about over-writing, and could pass for this case's result. On
            // the first pass there is nothing to remove.
            QFile::remove(m_player + u"/playlists/One.pla"_qs);
            ScriptedHost host;
            PlaylistImport import(host);
            QCOMPARE(import.run(m_player, m_card, {m_lists + u"/One.m3u8"_qs}),
                     PlaylistImport::Status::Completed);
            const PlaylistImport::Result result = import.results().first();
            if (one.entry.isEmpty()) {
                // value(0) gives an empty string when nothing is missing, so the check fails with
                // the line in question instead of reading past the end of the list.
                QVERIFY2(result.missing.value(0).startsWith(u"ambiguous: "_qs), one.line.constData());
                continue;
            }
            QCOMPARE(result.found, 1);
            QVERIFY2(TestTree::read(m_player + u"/playlists/One.pla"_qs) == playlistBytes({one.entry}),
                     one.line.constData());
        }

        // A run's playlist of both drives, and its companion imported under another name.
        ScriptedHost host;
        // The run makes a playlist for each folder below the music folder, and Live is on both
        // drives, so Live.pla and its companion mix player and card entries.
        PlaylistRun run(host);
        run.setRockboxPlaylists(true);
        QCOMPARE(run.run(m_player, m_card, {u"mp3"_qs}).status, PlaylistRun::Status::Completed);
        // The new name makes the import write Back.pla beside Live.pla, so that the two can be
        // compared and no question is asked.
        QFile::copy(m_player + u"/playlists/Live.m3u8"_qs, m_lists + u"/Back.m3u8"_qs);
        PlaylistImport import(host);
        QCOMPARE(import.run(m_player, m_card, {m_lists + u"/Back.m3u8"_qs}),
                 PlaylistImport::Status::Completed);
        QVERIFY(import.allFound());
        // Byte for byte, so the drive and the place of every entry must survive the way through
        // the companion and back.
        QCOMPARE(TestTree::read(m_player + u"/playlists/Back.pla"_qs),
                 TestTree::read(m_player + u"/playlists/Live.pla"_qs));
    }

    // Equally good files are all named, and none is taken; a guess is taken but counts as not all found.
    void tiesAndGuessesAreSaid()
    {
        // Four files that fit "/h/x/t.mp3" equally, by the two parts "x/t.mp3", so no further rule
        // can choose between them.
        for (const char *top : {"W", "X", "Y", "Z"})
            TestTree::make(m_player, {u"MUSIC/"_qs + QLatin1String(top) + u"/x/t.mp3"_qs});
        TestTree::write(m_lists + u"/Tie.m3u"_qs, "/h/x/t.mp3\n/h/Artist/Album/01 Intro.mp3\n");
        TestTree::write(m_lists + u"/Guess.m3u"_qs,
                        "/h/Elsewhere/02 Song.mp3\n/h/Artist/Album/01 Intro.mp3\n");
        ScriptedHost host;
        PlaylistImport import(host);
        QCOMPARE(import.run(m_player, QString(), {m_lists + u"/Tie.m3u"_qs}),
                 PlaylistImport::Status::Completed);
        // A copy, not a reference: the same import object is run again below, and results() then
        // speaks of the new run only.
        const PlaylistImport::Result tie = import.results().first();
        QCOMPARE(tie.found, 1);
        QCOMPARE(tie.missing.size(), 1);
        // The message must name every candidate by its full path, so that the user can see which
        // files are meant.
        for (const char *top : {"W", "X", "Y", "Z"})
            QVERIFY2(
                tie.missing.first().contains(m_player + u"/MUSIC/"_qs + QLatin1String(top) + u"/x/t.mp3"_qs),
                qPrintable(tie.missing.first()));
        QVERIFY(!import.allFound());

        QCOMPARE(import.run(m_player, QString(), {m_lists + u"/Guess.m3u"_qs}),
                 PlaylistImport::Status::Completed);
        const PlaylistImport::Result guess = import.results().first();
        // Two files of that name, in no folder the entry names: equally poor, so ambiguous, not guessed.
        QCOMPARE(guess.found, 1);
        // Being found by name alone makes a guess only when one file has that name. With two it is
        // missing, which is why found is 1 and not 2.
        QCOMPARE(guess.guessed.size(), 0);
        QCOMPARE(guess.missing.size(), 1);

        TestTree::write(m_lists + u"/One.m3u"_qs, "/h/Nowhere/05 Intro.mp3\n");
        QCOMPARE(import.run(m_player, QString(), {m_lists + u"/One.m3u"_qs}),
                 PlaylistImport::Status::Completed);
        const PlaylistImport::Result one = import.results().first();
        QCOMPARE(one.found, 1);
        QCOMPARE(one.guessed.size(), 1);
        // All tracks were found, 1 of 1, and still this is false, because a guessed track may be
        // the wrong one.
        QVERIFY(!import.allFound());
        QVERIFY2(PlaylistImport::describe(one).endsWith(
                     u"(1 of 1 tracks, 1 of them guessed by the name alone)"_qs),
                 qPrintable(PlaylistImport::describe(one)));
    }

    // A playlist of that name there is replaced only on Yes; its companion follows it, and one is made
    // when asked for.
    void playlistPresent_data()
    {
        // The scripted replies to the question about over-writing. An empty list counts as No, as
        // the first row's result shows.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("rockbox");
        QTest::addColumn<bool>("companionThere");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("companionWritten");
        QTest::newRow("No keeps it") << QStringList{} << false << true << false << false;
        // Companions are not asked for here. The old one is rewritten because it is there; left
        // alone, it would list other tracks than the new playlist beside it.
        QTest::newRow("Yes replaces it and its companion")
            << QStringList{u"yes"_qs} << false << true << true << true;
        QTest::newRow("Yes, no companion") << QStringList{u"yes"_qs} << false << false << true << false;
        // The other way to get a companion: none is there, but the setting asks for one.
        QTest::newRow("Yes, companions asked for") << QStringList{u"yes"_qs} << true << false << true << true;
    }
    void playlistPresent()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, rockbox);
        QFETCH(bool, companionThere);
        QFETCH(bool, replaced);
        QFETCH(bool, companionWritten);
        const QString pla = m_player + u"/playlists/Mix.pla"_qs;
        const QString m3u8 = m_player + u"/playlists/Mix.m3u8"_qs;
        TestTree::write(pla, "old");
        if (companionThere)
            TestTree::write(m3u8, "old companion\n");
        ScriptedHost host;
        host.answers = answers;
        const PlaylistImport::Result result =
            importOne(u"Mix.m3u"_qs, "/x/Album/01 Intro.mp3\n/x/Live/Track.mp3\n", host, rockbox);
        // Exactly one question, also when a companion is present: the answer for the .pla decides
        // for both files.
        QCOMPARE(host.log.filter(u"confirm: "_qs),
                 QStringList{u"confirm: Playlist "_qs + QDir::toNativeSeparators(pla) +
                             u" is present. Do you want to over-write it?"_qs});
        QCOMPARE(result.outcome, replaced ? PlaylistImport::Result::Outcome::Imported
                                          : PlaylistImport::Result::Outcome::Kept);
        QCOMPARE(TestTree::read(pla), replaced
                                          ? playlistBytes({u"HARP, MUSIC\\Artist\\Album\\01 Intro.mp3"_qs,
                                                           u"SDMMC, MUSIC\\Live\\Track.mp3"_qs})
                                          : QByteArray("old"));
        // The player's tracks are named from its root and the card's under "/<microSD1>/". "Music"
        // keeps its spelling on the disk, where the .pla entry for the same file has MUSIC.
        const QByteArray companion = "/MUSIC/Artist/Album/01 Intro.mp3\n/<microSD1>/Music/Live/Track.mp3\n";
        // It exists afterwards if it was there before or was written now. In the row "No keeps it"
        // it is there but not written, so the branch below expects its old text.
        QCOMPARE(QFile::exists(m3u8), companionThere || companionWritten);
        if (companionWritten)
            QCOMPARE(TestTree::read(m3u8), companion);
        else if (companionThere)
            QCOMPARE(TestTree::read(m3u8), QByteArray("old companion\n"));
    }

    // What is no playlist, or one too big for its purpose, is refused without a hang, and nothing is
    // written or made on the player.
    void hostileFiles_data()
    {
        // The list's full file name. Both halves matter: the extension chooses the reader, and the
        // base name has to be one that the player can hold.
        QTest::addColumn<QString>("name");
        // Only "bytes" uses the next column; hostileFiles() builds the other three itself and
        // ignores it.
        QTest::addColumn<QString>("kind"); // "bytes", "huge", "fifo", "entries"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("said"); // the reason's start; empty: any
        QTest::newRow("external entity")
            << u"Mix.xspf"_qs << u"bytes"_qs
            << QByteArray(
                   "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                   "<playlist><trackList><track><location>&e;</location></track></trackList></playlist>")
            << QString();
        // Entity b would come to 8 times 10, or 80 characters, so the refusal expected here does
        // not depend on a large expansion being reached first.
        QTest::newRow("entities that grow")
            << u"Mix.xspf"_qs << u"bytes"_qs
            << QByteArray(
                   "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                   "<playlist><trackList><track><location>&b;</location></track></trackList></playlist>")
            << QString();
        // The length is given because the literal holds null bytes: without it the array would end
        // after 8 of its 11 bytes.
        QTest::newRow("binary junk as XSPF")
            << u"Mix.xspf"_qs << u"bytes"_qs << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << QString();
        QTest::newRow("over 16 MiB") << u"Mix.m3u"_qs << u"huge"_qs << QByteArray() << QString();
        // Opening a FIFO for reading normally waits until someone writes to it, so a reader that
        // opens the path blindly would hang here.
        QTest::newRow("a FIFO") << u"Mix.m3u"_qs << u"fifo"_qs << QByteArray() << QString();
        QTest::newRow("100,001 entries") << u"Mix.m3u"_qs << u"entries"_qs << QByteArray() << QString();
        // The entry itself would be found by its name, so the extension alone causes the refusal.
        QTest::newRow("not a playlist's extension")
            << u"Mix.txt"_qs << u"bytes"_qs << QByteArray("/x/01 Intro.mp3\n") << QString();
        // A colon is a valid character in a Linux file name, so the list can exist, but a:b.pla
        // cannot be made on the player.
        QTest::newRow("a name FAT refuses")
            << u"a:b.m3u"_qs << u"bytes"_qs << QByteArray("/x/01 Intro.mp3\n") << QString();
        // Bounded work: Qt's reader would take seconds and gigabytes over these.
        QTest::newRow("80,000 attributes")
            << u"Mix.xspf"_qs << u"bytes"_qs
            << QByteArray("<playlist><trackList><track a0=\"\"") + QByteArray(" a=\"\"").repeated(80000) +
                   QByteArray("><location>/x/01 Intro.mp3</location></track></trackList></playlist>")
            << u"an element of it holds more than 256 attributes"_qs;
        // These are 3,000,000 bytes, below the limit of 16 MiB, so the depth and not the size must
        // be what stops it.
        QTest::newRow("nested a million deep")
            << u"Mix.xspf"_qs << u"bytes"_qs << QByteArray("<p>").repeated(1000000)
            << u"its elements are nested more than 64 deep"_qs;
        // Said as what it is, not as thousands of entries not found.
        QTest::newRow("empty") << u"Mix.m3u"_qs << u"bytes"_qs << QByteArray() << u"it is empty"_qs;
        // The middle line holds a space, so "empty" means that no line has anything but white
        // space, not that the file has no bytes.
        QTest::newRow("blank lines only")
            << u"Mix.pls"_qs << u"bytes"_qs << QByteArray("\r\n \n") << u"it is empty"_qs;
        // Again with its length, 16, because of the null bytes. As M3U nearly any text is a valid
        // list, so binary data has to be noticed for itself.
        QTest::newRow("binary as M3U")
            << u"Mix.m3u"_qs << u"bytes"_qs << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
            << u"it holds binary data"_qs;
        // Windows keeps "aux" for a device whatever extension follows, so aux.pla is refused
        // although the list's own name is no trouble on Linux.
        QTest::newRow("a device's name")
            << u"aux.m3u"_qs << u"bytes"_qs << QByteArray("/x/01 Intro.mp3\n") << QString();
    }
    void hostileFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, said);
        const QString file = m_lists + u'/' + name;
        if (kind == u"huge") {
            QFile huge(file);
            // One byte past the limit, the smallest file that must be refused. resize() sets the
            // length without the test having to write the data.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(Limits::foreignPlaylistBytes + 1));
        } else if (kind == u"fifo") {
            QVERIFY(TestTree::makeStrange(file, u"fifo"_qs));
        } else if (kind == u"entries") {
            // One entry past the limit, each of which would be found, so only the count can be the
            // cause.
            TestTree::write(file,
                            QByteArray("/x/Album/01 Intro.mp3\n").repeated(Limits::playlistEntries + 1));
        } else {
            TestTree::write(file, bytes);
        }
        ScriptedHost host;
        PlaylistImport import(host);
        // The status speaks of the batch and the outcome of one file: a refused list does not keep
        // the run from completing.
        QCOMPARE(import.run(m_player, QString(), {file}), PlaylistImport::Status::Completed);
        QCOMPARE(import.results().size(), 1);
        QCOMPARE(import.results().first().outcome, PlaylistImport::Result::Outcome::Refused);
        QVERIFY(!import.results().first().reason.isEmpty());
        QVERIFY2(import.results().first().reason.startsWith(said),
                 qPrintable(import.results().first().reason));
        QVERIFY(!import.allFound());
        // init() makes no such folder, so if it is there now the import made it before it had
        // decided to refuse the file.
        QVERIFY(!QFileInfo::exists(m_player + u"/playlists"_qs));
    }

    // Several files in one batch: each written or reported, and a file with no track found writes
    // nothing.
    void severalFiles()
    {
        // A.m3u is found by its folder Album, B.pls has no track on the player, and C.xspf has one
        // on the card. The failure is in the middle, so the last list shows that the batch goes on
        // after it.
        TestTree::write(m_lists + u"/A.m3u"_qs, "/x/Album/01 Intro.mp3\n");
        TestTree::write(m_lists + u"/B.pls"_qs, "[playlist]\nFile1=/x/Nothing.mp3\n");
        TestTree::write(m_lists + u"/C.xspf"_qs,
                        "<playlist><trackList><track><location>/x/Live/Track.mp3</location></track>"
                        "</trackList></playlist>");
        ScriptedHost host;
        PlaylistImport import(host);
        QCOMPARE(import.run(m_player, m_card,
                            {m_lists + u"/A.m3u"_qs, m_lists + u"/B.pls"_qs, m_lists + u"/C.xspf"_qs}),
                 PlaylistImport::Status::Completed);
        QStringList described;
        for (const PlaylistImport::Result &result : import.results())
            described.append(PlaylistImport::describe(result));
        const QString playlists = QDir::toNativeSeparators(m_player + u"/playlists/"_qs);
        // Whole sentences in the order of the files given, with paths in the system's own form. A
        // change to the wording in describe() has to be made here too.
        QCOMPARE(described, QStringList({u"Imported "_qs + playlists + u"A.pla (1 of 1 tracks)"_qs,
                                         QDir::toNativeSeparators(m_lists + u"/B.pls"_qs) +
                                             u" was not imported: none of its 1 tracks is on the player"_qs,
                                         u"Imported "_qs + playlists + u"C.pla (1 of 1 tracks)"_qs}));
        QVERIFY(!import.allFound());
        QVERIFY(!QFileInfo::exists(m_player + u"/playlists/B.pla"_qs));
        QCOMPARE(TestTree::read(m_player + u"/playlists/C.pla"_qs),
                 playlistBytes({u"SDMMC, MUSIC\\Live\\Track.mp3"_qs}));
    }

    // The run, the import and the Add Tracks tree take the same files: a "._" file is a macOS companion,
    // a folder of such a name is a folder.
    void oneWalkRule()
    {
        // The same "._" prefix on a folder and on a file: a.mp3 must be kept although its folder
        // has the prefix, and ._b.mp3 must go although its extension fits.
        TestTree::make(m_player,
                       {u"MUSIC/Top/._Sub/a.mp3"_qs, u"MUSIC/Top/._b.mp3"_qs, u"MUSIC/Top/c.mp3"_qs});
        ScriptedHost host;
        PlaylistRun run(host);
        QCOMPARE(run.run(m_player, QString(), {u"mp3"_qs}).status, PlaylistRun::Status::Completed);
        // Read back from the file and kept as the yardstick for the tree's walk below, so that the
        // two are compared with each other and not only with the expected lines.
        const QStringList written = TestTree::playlistLines(m_player + u"/playlists/Top.pla"_qs);
        QCOMPARE(written, TestTree::playlistFor(
                              {u"HARP, MUSIC\\Top\\._Sub\\a.mp3"_qs, u"HARP, MUSIC\\Top\\c.mp3"_qs}));

        MusicWalk walk;
        QVERIFY(walk.open(m_player, TrackEntry::Drive::Player, nullptr));
        QStringList folders;
        QStringList files;
        // Lists one level only: a.mp3 is not among the files, as it is inside ._Sub.
        QVERIFY(walk.list({u"Top"_qs}, &folders, &files, nullptr));
        QCOMPARE(folders, QStringList{u"._Sub"_qs});
        QCOMPARE(files, QStringList{u"c.mp3"_qs});
        QStringList picked = walk.tracks({u"Top"_qs}, ExtensionFilter({u"mp3"_qs}), false);
        // Changed in place, hence the reference that is not const. The walk's entries are brought
        // into the form the file has, since otherwise equal tracks could differ as text.
        for (QString &entry : picked)
            entry = PlaFormat::writtenLine(entry);
        QCOMPARE(TestTree::playlistFor(picked), written);

        // Both files are on the disk at exactly these paths below the music folder. The second is
        // still missing, so the import searches what the walk yields and does not simply test
        // whether a path exists.
        const PlaylistImport::Result result =
            importOne(u"Mix.m3u"_qs, "/home/u/Music/Top/._Sub/a.mp3\n/home/u/Music/Top/._b.mp3\n", host);
        QCOMPARE(result.found, 1);
        QCOMPARE(result.missing.size(), 1);
        QVERIFY(result.missing.first().endsWith(u"._b.mp3"_qs));
    }

    // A player whose playlists another writer holds: the import says so in the run's own words.
    void busyPlayerInTheRunsWords()
    {
        TestTree::make(m_player, {u"playlists/"_qs});
        PlaylistsFolder other = PlaylistsFolder::ofDrive(m_player, nullptr);
        // The lock must be held before the run and the import start. Nothing below releases it, so
        // both meet the same busy player.
        QCOMPARE(other.lock(nullptr), PlaylistsFolder::LockResult::Locked);
        ScriptedHost runHost;
        PlaylistRun run(runHost);
        QCOMPARE(run.run(m_player, QString(), {u"mp3"_qs}).status, PlaylistRun::Status::PlayerBusy);
        // With just one line in the log, its first entry further down can only be the busy
        // message.
        QCOMPARE(runHost.log.size(), 1);
        ScriptedHost host;
        const QString file = m_lists + u"/Mix.m3u"_qs;
        TestTree::write(file, "/x/Artist/Album/01 Intro.mp3\n");
        PlaylistImport import(host);
        QCOMPARE(import.run(m_player, QString(), {file}), PlaylistImport::Status::PlayerBusy);
        // The run tells its host, which logs the text behind "message: ", while the import puts
        // the bare text into the file's result. The prefix is added to make the two comparable.
        QCOMPARE(u"message: "_qs + import.results().value(0).reason, runHost.log.first());
        // The import must not also tell its host, or a caller that shows the results would say the
        // same thing twice.
        QVERIFY(host.log.filter(u"message: "_qs).isEmpty());
    }

    // Names a playlist on the player's FAT cannot have.
    void playlistNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"Road Trip 2026"_qs << true;
        QTest::newRow("non-Latin") << u"Дорога ☂"_qs << true;
        QTest::newRow("dots inside") << u"a.b.c"_qs << true;
        // The reserved names end at COM9, so a check for the prefix "COM" and a digit alone would
        // refuse too much.
        QTest::newRow("COM10 is no device") << u"COM10"_qs << true;
        QTest::newRow("empty") << u""_qs << false;
        QTest::newRow("blanks only") << u"   "_qs << false;
        // The characters FAT does not allow, with the tab standing for control characters. Each
        // goes between two letters, so that the rule about trailing characters cannot be the
        // cause.
        for (const char *c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|", "\t"})
            QTest::addRow("holds %s", c) << (u"a"_qs + QString::fromLatin1(c) + u"b"_qs) << false;
        QTest::newRow("trailing dot") << u"name."_qs << false;
        QTest::newRow("trailing blank") << u"name "_qs << false;
        QTest::newRow("CON") << u"con"_qs << false;
        // A device's name stays reserved with an extension after it, so the part before the dot
        // has to be checked and not only the whole name.
        QTest::newRow("LPT9 with an extension") << u"LPT9.txt"_qs << false;
        // Its companion, ".m3u8", is one unit longer than ".pla": it too must fit in FAT's 255.
        QTest::newRow("250 units") << QString(250, u'x') << true;
        // With ".pla" this would be 255 units and fit, but with ".m3u8" it is 256. The name is
        // refused whether or not a companion is wanted.
        QTest::newRow("251 units") << QString(251, u'x') << false;
    }
    void playlistNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // An empty text means that there is no problem. The wording of a refusal is not checked,
        // only that there is one.
        QCOMPARE(PlayerFolders::playlistNameProblem(name).isEmpty(), valid);
    }
};

// Needs no display, as the macro sets up a QCoreApplication. The .moc file below is included
// because a class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
