// SPDX-License-Identifier: MIT
#include "PlaFormat.h"
#include "PlayerFile.h"
#include "PlaylistCommit.h"
#include "PlaylistFormat.h"
#include "RockboxFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Written low byte first, as UTF-16LE has it: "61000d000a00" is the letter a, CR and LF, six
// bytes. fromHex skips characters that are not hex digits, so a typing slip shortens the bytes
// without an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// Checks the playlist formats against bytes and lines spelled out by hand, then against each
// other. Qt Test calls a slot ending in _data first and then its partner once per row, where
// QFETCH finds a column by name and type, so both slots must change together. Encoding and
// decoding are tested separately before a round trip through a real file. The slots that touch the
// disk do so in a temporary folder of their own and share no state.
class TestFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // An empty line is still its CR LF, four bytes.
        QTest::newRow("empty") << QString() << hex("0d000a00");
        // The length is given because the literal is full of zero bytes, and a plain conversion
        // from text would stop at the first one. Twelve characters with CR and LF are 14 units, so
        // 28 bytes; a changed literal needs a new count.
        QTest::newRow("header") << u"PLP PLAYLIST"_qs
                                << QByteArray("P\0L\0P\0 \0P\0L\0A\0Y\0L\0I\0S\0T\0\r\0\n\0", 28);
        // The first "\.\" shrinks to a single backslash and the later one stays: 17 characters are
        // left, and with CR LF that makes 38 bytes.
        QTest::newRow("first \\.\\ only")
            << u"HARP, MUSIC\\.\\A\\.\\b"_qs
            << QByteArray("H\0A\0R\0P\0,\0 \0M\0U\0S\0I\0C\0\\\0A\0\\\0.\0\\\0b\0\r\0\n\0", 38);
        QTest::newRow("line breaks removed") << u"a\nb\rc"_qs << hex("610062006300") + hex("0d000a00");
        // Long lines are looked through eight units at a time: what spans two of those, or comes after.
        QTest::newRow("\\.\\ across eight units")
            << u"abcdefg\\.\\ijklmnop"_qs
            << QByteArray("a\0b\0c\0d\0e\0f\0g\0\\\0i\0j\0k\0l\0m\0n\0o\0p\0\r\0\n\0", 36);
        // The CR is at index 10, in the second group of eight units, so a search that looked at
        // the first group alone would leave it in the line.
        QTest::newRow("a break past eight units")
            << u"abcdefghij\rklmnopq"_qs
            << QByteArray("a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0l\0m\0n\0o\0p\0q\0\r\0\n\0", 38);
        // Eleven units are one group of eight and three left over; the CR is the very last of
        // these.
        QTest::newRow("a break among the last units")
            << u"abcdefghij\r"_qs << QByteArray("a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0\r\0\n\0", 24);
        // The sequence starts at index 9, after the one full group, so the code for the remaining
        // units has to find it.
        QTest::newRow("\\.\\ among the last units")
            << u"abcdefghi\\.\\x"_qs << QByteArray("a\0b\0c\0d\0e\0f\0g\0h\0i\0\\\0x\0\r\0\n\0", 26);
        // Fixes the order of the two steps: the LF goes first, which turns the text into "x\.\y",
        // and then that becomes "x\y". The other way round, the "\.\" would survive.
        QTest::newRow("\\.\\ formed once a break is gone") << u"x\\\n.\\y"_qs << hex("78005c0079000d000a00");
        QTest::newRow("codes 128 to 255 as they are")
            << u"\u0080\u00e9\u00ff"_qs << hex("8000e900ff000d000a00");
        QTest::newRow("beyond Latin-1 keeps UTF-16") << u"\u20ac\u0416"_qs << hex("ac2016040d000a00");
        // U+1F600 is the pair D83D DE00, and each half is written low byte first: 3d d8 00 de.
        QTest::newRow("beyond the BMP as a surrogate pair") << u"\U0001F600"_qs << hex("3dd800de0d000a00");
    }

    void encodeLine()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QByteArray line;
        PlaFormat::WritePlaylistLine(line, text);
        QCOMPARE(line.toHex(' '), bytes.toHex(' '));
        // The same line in a whole playlist, after the header and before the closing line: nothing
        // carries over from one line to the next.
        const QByteArray header = PlaFormat::encodeLines(PlaFormat::header());
        // encode puts the header and an empty closing line around the entries, so even the "empty"
        // row ends in two line ends.
        QCOMPARE(PlaFormat::encode({text}).toHex(' '), (header + bytes + hex("0d000a00")).toHex(' '));
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("one line") << hex("61000d000a00") << QStringList{u"a"_qs};
        QTest::newRow("no end after the last line")
            << hex("61000d000a006200") << QStringList{u"a"_qs, u"b"_qs};
        // A CR with nothing after it ends the line just as CR LF does, and no empty line follows
        // it.
        QTest::newRow("ends in a bare CR") << hex("61000d00") << QStringList{u"a"_qs};
        // CR LF counts as one end. Were it taken as two, an empty line would show up after "c".
        QTest::newRow("lone CR and LF end lines")
            << hex("61000d0062000a0063000d000a00") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
        // Two ends make two empty lines, not three: what follows the last end is a line only if it
        // holds text.
        QTest::newRow("empty lines") << hex("0d000a000d000a00") << QStringList{QString(), QString()};
        QTest::newRow("byte-order mark skipped") << hex("fffe61000d000a00") << QStringList{u"a"_qs};
        // The "b" before the 1A is kept although no line end follows it; "c" after it is lost.
        QTest::newRow("1A ends the text")
            << hex("61000d000a0062001a0063000d000a00") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("zero units dropped") << hex("6100000062000d000a00") << QStringList{u"ab"_qs};
        QTest::newRow("beyond Latin-1") << hex("ac2016040d000a00") << QStringList{u"\u20ac\u0416"_qs};
        // Nothing tells the decoder that this is not UTF-16; it has to see that from the bytes.
        // The byte E9 becomes the character U+00E9.
        QTest::newRow("8-bit text") << QByteArray("PLP PLAYLIST\r\nVERSION 1.20\r\n\r\ncaf\xe9\r\n")
                                    << QStringList{u"PLP PLAYLIST"_qs, u"VERSION 1.20"_qs, QString(),
                                                   u"caf\u00e9"_qs};
        // The letter c is written as \x63 because a hex escape takes in as many hex digits as
        // follow: "\x1ac" would be one escape, not 1A and a c.
        QTest::newRow("8-bit text stops at 1A")
            << QByteArray("a\nb\x1a\x63") << QStringList{u"a"_qs, u"b"_qs};
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(PlaFormat::decode(bytes), lines);
    }

    // What the run writes reads back as its lines, and writing them again gives the same bytes.
    void roundTrip()
    {
        // The header and the empty closing line are part of the list here, since the line writer
        // adds neither.
        const QStringList lines{u"PLP PLAYLIST"_qs,
                                u"VERSION 1.20"_qs,
                                QString(),
                                u"HARP, MUSIC\\Top\\caf\u00e9 \u20ac \u65e5\u672c \U0001F600.mp3"_qs,
                                u"SDMMC, MUSIC\\Top\\Disk 1\\02.mp3"_qs,
                                QString()};
        QByteArray bytes;
        for (const QString &line : lines)
            PlaFormat::WritePlaylistLine(bytes, line);
        const QStringList read = PlaFormat::decode(bytes);
        QCOMPARE(read, lines);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"Top.pla"_qs);
        QString error;
        PlayerFile writer(path);
        // encodeLines, not encode: the lines read back already hold the header and the closing
        // line, and encode would add them a second time.
        writer.setBytes(PlaFormat::encodeLines(read));
        // The list takes a copy of the writer, so its bytes have to be set before this call.
        QVERIFY2(PlaylistCommit::save({writer}, nullptr, &error), qPrintable(error));
        QStringList again;
        QVERIFY(PlaFormat::readFile(path, &again, &error));
        QCOMPARE(again, lines);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes in the file came from the decoded lines, those in memory from the original
        // ones, so equality shows that decoding lost nothing.
        QCOMPARE(file.readAll(), bytes);
    }

    // A track entry of the device's playlist as Rockbox finds the file.
    void rockboxPaths_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("music"); // the music folder's name on that drive
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("internal") << u"HARP, MUSIC\\Top\\Disk 1\\a.mp3"_qs << u"MUSIC"_qs
                                  << QByteArray("/MUSIC/Top/Disk 1/a.mp3\n");
        QTest::newRow("as the run builds it")
            << u"HARP, MUSIC\\.\\Top\\a.mp3"_qs << u"MUSIC"_qs << QByteArray("/MUSIC/Top/a.mp3\n");
        // The folder's name is taken from the drive, not from the entry: "MUSIC" in the playlist
        // comes out as "Music", which matters where names are case-sensitive.
        QTest::newRow("music folder named Music")
            << u"HARP, MUSIC\\Top\\a.mp3"_qs << u"Music"_qs << QByteArray("/Music/Top/a.mp3\n");
        QTest::newRow("SD card") << u"SDMMC, MUSIC\\Card\\b.wma"_qs << u"music"_qs
                                 << QByteArray("/<microSD1>/music/Card/b.wma\n");
        QTest::newRow("beyond Latin-1, and a character outside the BMP")
            << u"HARP, MUSIC\\\u6771\u4eac\\Caf\u00e9 \U0001F600.mp3"_qs << u"MUSIC"_qs
            << QByteArray("/MUSIC/\xe6\x9d\xb1\xe4\xba\xac/Caf\xc3\xa9 \xf0\x9f\x98\x80.mp3\n");
        QTest::newRow("a short DOS name") << u"HARP, MUSIC\\TOPFOL~1\\TRACK~~1.MP3"_qs << u"MUSIC"_qs
                                          << QByteArray("/MUSIC/TOPFOL~1/TRACK~~1.MP3\n");
        QTest::newRow("SD card as the run builds it") << u"SDMMC, MUSIC\\.\\Card\\b.wma"_qs << u"music"_qs
                                                      << QByteArray("/<microSD1>/music/Card/b.wma\n");
        // Long paths go eight and sixteen units at a time where those are ASCII, one by one elsewhere.
        QTest::newRow("ASCII around an accent, in a long path")
            << u"HARP, MUSIC\\Sub Folder\\Caf\u00e9 del Mar\\Disk 2\\x.mp3"_qs << u"MUSIC"_qs
            << QByteArray("/MUSIC/Sub Folder/Caf\xc3\xa9 del Mar/Disk 2/x.mp3\n");
        QTest::newRow("an accent among the last eight units")
            << u"HARP, MUSIC\\Top Folder Name\\Caf\u00e9.mp3"_qs << u"MUSIC"_qs
            << QByteArray("/MUSIC/Top Folder Name/Caf\xc3\xa9.mp3\n");
        QTest::newRow("a header line") << u"PLP PLAYLIST"_qs << u"MUSIC"_qs << QByteArray();
        // The comma after SDMMC is missing, so this is no track entry and yields no line at all.
        QTest::newRow("almost a card's entry")
            << u"SDMMC MUSIC\\Card\\b.wma"_qs << u"music"_qs << QByteArray();
        QTest::newRow("the closing line") << QString() << u"MUSIC"_qs << QByteArray();
    }

    void rockboxPaths()
    {
        QFETCH(QString, entry);
        QFETCH(QString, music);
        QFETCH(QByteArray, line);
        RockboxFormat::MusicFolders folders;
        // Both drives get the same name, so a row needs one column for it; the entry's own
        // beginning decides which drive is used.
        folders.main = music;
        folders.sd = music;
        QCOMPARE(RockboxFormat::encode({entry}, folders), line);
        QCOMPARE(RockboxFormat::companionPath(u"/p/playlists/Top.pla"_qs), u"/p/playlists/Top.m3u8"_qs);
    }

    // A run's tracks, whose folder start is given rather than looked for, are written as the same
    // entries would be one by one.
    void runTracks_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("topPath");
        QTest::addColumn<QStringList>("tails");
        QTest::newRow("plain") << false << u".\\Top"_qs << QStringList{u"a.mp3"_qs, u"Disk 2\\b.mp3"_qs};
        QTest::newRow("card, beyond ASCII")
            << true << u".\\Caf\u00e9 \u65e5\u672c"_qs
            << QStringList{u"\U0001F600 long name past sixteen units.mp3"_qs, u"\u20ac.mp3"_qs};
        // Names on Linux may hold a backslash: only the folder start's "\.\" is the scan path's.
        QTest::newRow("\\.\\ inside a name") << false << u".\\Top"_qs << QStringList{u"x\\.\\y.mp3"_qs};
        QTest::newRow("line breaks in folder and name")
            << false << u".\\To\np"_qs << QStringList{u"a\r\n.mp3"_qs, u"Sub\n\\b.mp3"_qs};
        QTest::newRow("no tracks") << true << u".\\Empty"_qs << QStringList{};
    }

    void runTracks()
    {
        QFETCH(bool, card);
        QFETCH(QString, topPath);
        QFETCH(QStringList, tails);
        const TrackEntry::Drive drive = card ? TrackEntry::Drive::Card : TrackEntry::Drive::Player;
        const QString start = TrackEntry::folderStart(drive, topPath);
        QStringList entries;
        for (const QString &tail : tails)
            entries.append(start + tail);
        // The playlist carries the start next to the full entries, so each entry must really begin
        // with it, as the loop above ensures.
        const TrackEntry::Playlist playlist{drive, topPath, start, entries};
        QCOMPARE(PlaFormat::encode(playlist).toHex(' '), PlaFormat::encode(entries).toHex(' '));
        RockboxFormat::MusicFolders folders;
        // The main folder keeps its default. Both sides of the comparison get the same folders, so
        // the rows on the player still compare like with like.
        folders.sd = u"Music"_qs;
        QCOMPARE(RockboxFormat::encode(playlist, folders), RockboxFormat::encode(entries, folders));
    }

    // A file's format by its extension, whatever its case; the player's own playlists are no import.
    void formatByName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format"); // empty: none
        QTest::newRow("m3u") << u"/a/Mix.m3u"_qs << u"M3U"_qs;
        QTest::newRow("M3U8 in capitals") << u"Mix.M3U8"_qs << u"M3U8"_qs;
        QTest::newRow("pls") << u"Mix.Pls"_qs << u"PLS"_qs;
        QTest::newRow("xspf") << u"a.b/Mix.xspf"_qs << u"XSPF"_qs;
        QTest::newRow("the player's own") << u"Mix.pla"_qs << QString();
        QTest::newRow("no extension") << u"m3u"_qs << QString();
        // The last dot of the path belongs to the folder, so an extension cut from the whole path
        // would be wrong here.
        QTest::newRow("a dot in the folder only") << u"a.m3u/Mix"_qs << QString();
    }
    void formatByName()
    {
        QFETCH(QString, file);
        QFETCH(QString, format);
        // Null means that no import format fits; the comparison below turns it into the empty name
        // the table uses.
        const PlaylistFormat *found = PlaylistFormats::importedFormatOf(file);
        QCOMPARE(found ? found->name() : QString(), format);
    }

    // Every format takes as many entries as a playlist may hold, and refuses one more: a playlist's own
    // companion, or a music manager's copy of it, reads back whole.
    void entryLimit_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("extra");
        // These names choose a branch in entryLimit and are not all extensions: "companion" is
        // written by RockboxFormat and read back as M3U8.
        for (const char *format : {"pla", "companion", "m3u", "pls", "xspf"}) {
            QTest::addRow("%s at the limit", format) << QString::fromLatin1(format) << 0;
            QTest::addRow("%s beyond it", format) << QString::fromLatin1(format) << 1;
        }
    }
    void entryLimit()
    {
        QFETCH(QString, format);
        QFETCH(int, extra);
        const qsizetype count = Limits::playlistEntries + extra;
        QStringList entries;
        entries.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            entries.append(u"HARP, MUSIC\\A\\"_qs + QString::number(i) + u".mp3"_qs);
        if (format == u"pla") {
            bool complete = false;
            const QStringList lines =
                PlaFormat::decode(PlaFormat::encode(entries), PlaFormat::maxLines, &complete);
            // One entry too many shows in this flag, as decode has no error text to give.
            QCOMPARE(complete, extra == 0);
            // The sum is the entries, the header lines and one closing line, so the line limit has
            // to leave room for all three.
            if (complete)
                QCOMPARE(lines.size(), count + PlaFormat::headerLineCount + 1);
            return;
        }
        QByteArray bytes;
        // This stays the reader for "companion"; the branches below replace it for the other
        // formats.
        const PlaylistFormat *kind = PlaylistFormats::importedFormatOf(u"x.m3u8");
        if (format == u"companion") {
            bytes = RockboxFormat::encode(entries, {});
        } else if (format == u"m3u") {
            kind = PlaylistFormats::importedFormatOf(u"x.m3u");
            for (qsizetype i = 0; i < count; ++i)
                bytes += "/music/A/" + QByteArray::number(i) + ".mp3\n";
        } else if (format == u"pls") {
            kind = PlaylistFormats::importedFormatOf(u"x.pls");
            bytes = "[playlist]\n";
            // The keys count from 1 and the file names from 0, so the first line is
            // File1=/music/A/0.mp3.
            for (qsizetype i = 0; i < count; ++i)
                bytes += "File" + QByteArray::number(i + 1) + "=/music/A/" + QByteArray::number(i) + ".mp3\n";
            bytes += "NumberOfEntries=" + QByteArray::number(count) + "\nVersion=2\n";
        } else {
            kind = PlaylistFormats::importedFormatOf(u"x.xspf");
            bytes =
                "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>";
            for (qsizetype i = 0; i < count; ++i)
                bytes +=
                    "<track><location>file:///music/A/" + QByteArray::number(i) + ".mp3</location></track>";
            bytes += "</trackList></playlist>";
        }
        // A playlist with the full number of entries must also fit the size limit for imports, or
        // the entry limit could never be reached.
        QVERIFY(bytes.size() <= Limits::foreignPlaylistBytes);
        QStringList read;
        QString reason;
        // One row expects success and the other refusal, and a refusal has to come with a reason.
        QCOMPARE(kind->read(bytes, &read, &reason), extra == 0);
        if (extra == 0)
            QCOMPARE(read.size(), count);
        else
            QVERIFY(!reason.isEmpty());
    }

    void fileErrors()
    {
        QTemporaryDir dir;
        // An ordinary file stands where a folder is needed. Saving below it fails even for root,
        // which a folder without write permission would not guarantee.
        const QString notFolder = dir.filePath(u"plain"_qs);
        QFile plain(notFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("old");
        plain.close();

        // The list starts with a line in it, to show that a failed read empties it and does not
        // leave old lines behind.
        QStringList lines{u"x"_qs};
        QString error;
        QVERIFY(!PlaFormat::readFile(dir.filePath(u"missing.pla"_qs), &lines, &error));
        QVERIFY(lines.isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(!PlaFormat::readFile(QString(), &lines, &error));

        // Without this, the message of the failed read would satisfy the check after the failed
        // save.
        error.clear();
        PlayerFile writer(notFolder + u"/Top.pla"_qs);
        writer.setBytes(PlaFormat::encode({u"a"_qs}));
        QVERIFY(!PlaylistCommit::save({writer}, nullptr, &error));
        QVERIFY(!error.isEmpty());
        // The failed save must not have replaced or emptied the file that stood in the folder's
        // place.
        QVERIFY(plain.open(QIODevice::ReadOnly));
        QCOMPARE(plain.readAll(), QByteArray("old"));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc include
// after it is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
