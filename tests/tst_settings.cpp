// SPDX-License-Identifier: MIT
#include "ProfileFile.h"
#include "Settings.h"
#include "SmallDisk.h"
#include "TestTree.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected bytes fails for a missing file too.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so earlier bytes at the path are gone. The file is closed as the function
// returns, before the code under test opens it. QVERIFY leaves only this helper: the calling test
// is marked as failed but runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Most tests put raw bytes at m_path, read them through Settings or ProfileFile, save, and compare
// either the values read back or the bytes of the file. QTest calls init() before every test
// function and every data row, so no row sees a file that another one left.
class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    // Raised before it is used, so the first run works on 1.ini. Names in m_dir that a test builds
    // itself must not clash with these numbers.
    int m_case = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before defaultPath(): from here on QStandardPaths answers with Qt's test
        // locations, not with the folders of the user running the tests.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(Settings::defaultPath().endsWith(u"/Trackwright.ini"));
    }
    void init() { m_path = m_dir.filePath(QString::number(++m_case) + u".ini"_qs); }

    void noFileGivesDefaults()
    {
        // init() only makes up the name, so nothing exists at m_path here and the values are those
        // of a missing file.
        const Settings settings = Settings::load(m_path);
        QCOMPARE(settings.sdDrive, -1);
        QCOMPARE(settings.useSdDrive, false);
        // Nineteen null strings. QCOMPARE counts null and empty strings as equal but compares the
        // lengths of the lists, so a load has to give exactly 19 cells.
        QStringList expected(19);
        expected[0] = u"MP3"_qs;
        expected[1] = u"WMA"_qs;
        QCOMPARE(settings.extensions, expected);
    }

    // Loading adds MP3 and WMA to the first free cells unless the list already has them. The rows
    // fix what counts as having one, what counts as free, and how far the search goes.
    void extensionDefaults_data()
    {
        QTest::addColumn<QStringList>("given"); // Ext0 onwards; the rest empty
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("lower case counts") << QStringList{u"mp3"_qs} << QStringList{u"mp3"_qs, u"WMA"_qs};
        // " mp3" with its blank is another value than MP3, so MP3 is added in cell 2, the first
        // free one, while "wma" stands for WMA.
        QTest::newRow("a leading blank does not")
            << QStringList{u" mp3"_qs, u"wma"_qs} << QStringList{u" mp3"_qs, u"wma"_qs, u"MP3"_qs};
        // Cells 1 and 2 hold nothing but white space: they count as free and are overwritten, not
        // skipped.
        QTest::newRow("blank cells are filled")
            << QStringList{u"OGG"_qs, u"  "_qs, u"\t"_qs} << QStringList{u"OGG"_qs, u"MP3"_qs, u"WMA"_qs};
        // Only cells 0 to 17 are searched. An MP3 in cell 18 goes unnoticed, so MP3 and WMA are
        // added in cells 0 and 1, and cell 18 keeps its own.
        QStringList onlyLast(19);
        onlyLast[18] = u"MP3"_qs;
        QStringList addedAgain = onlyLast;
        addedAgain[0] = u"MP3"_qs;
        addedAgain[1] = u"WMA"_qs;
        QTest::newRow("the nineteenth is not seen") << onlyLast << addedAgain;
        // X0 to X17 take all the cells that defaults may go into. Cell 18 is free but stays empty,
        // and neither default is added.
        QStringList full;
        for (int i = 0; i < 18; ++i)
            full.append(u"X"_qs + QString::number(i));
        QTest::newRow("a full first eighteen gets nothing") << full << full;
    }

    void extensionDefaults()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, expected);
        // Rows give only the leading cells; both lists are padded to 19 here, as the comparison
        // covers the whole list.
        QStringList cells(19);
        for (qsizetype i = 0; i < given.size(); ++i)
            cells[i] = given[i];
        QStringList want(19);
        for (qsizetype i = 0; i < expected.size(); ++i)
            want[i] = expected[i];

        Settings settings;
        settings.extensions = cells;
        QVERIFY(settings.save(m_path));
        QCOMPARE(Settings::load(m_path).extensions, want);
    }

    // One text is read as both a number and a switch: text that is no int gives the defaults -1
    // and false, and any other number than 0 switches on.
    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sdDrive");
        QTest::addColumn<bool>("useSd");
        QTest::newRow("decimal") << u"3"_qs << 3 << true;
        QTest::newRow("zero") << u"0"_qs << 0 << false;
        // -1 is also the default of sdDrive, so only useSd being true shows that the text was
        // really parsed.
        QTest::newRow("negative") << u"-1"_qs << -1 << true;
        QTest::newRow("hexadecimal") << u"0x1F"_qs << 31 << true;
        QTest::newRow("upper-case X") << u"0X10"_qs << 16 << true;
        // A prefix without digits is no number, not 0: a 0 would show as sdDrive 0.
        QTest::newRow("0x alone") << u"0x"_qs << -1 << false;
        QTest::newRow("trailing letters") << u"12abc"_qs << -1 << false;
        QTest::newRow("empty") << QString() << -1 << false;
        QTest::newRow("blanks around") << u"  7  "_qs << 7 << true;
        // Above the largest int, 2147483647: the default is taken, with no wrapping round and no
        // clamping to the limit.
        QTest::newRow("too large") << u"99999999999"_qs << -1 << false;
        QTest::newRow("3000 characters") << QString(3000, u'1') << -1 << false;
    }

    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, sdDrive);
        QFETCH(bool, useSd);
        writeAll(m_path, "[Global]\nSDDrive=" + text.toUtf8() + "\nUseSDDrive=" + text.toUtf8() + "\n");
        const Settings settings = Settings::load(m_path);
        QCOMPARE(settings.sdDrive, sdDrive);
        QCOMPARE(settings.useSdDrive, useSd);
    }

    // Values that an INI reader would trim, unquote or take for syntax. Reading strips one pair of
    // quotes, as handMadeFileIsKept() shows, so saving has to protect blanks at the ends and
    // quotes that belong to the value.
    void valuesSurviveSaveAndLoad_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("leading blank") << u" mp3"_qs;
        QTest::newRow("trailing blanks") << u"ogg  "_qs;
        QTest::newRow("comma") << u"a,b"_qs;
        QTest::newRow("semicolon") << u"a;b"_qs;
        QTest::newRow("starts with a semicolon") << u";x"_qs;
        QTest::newRow("equals") << u"a=b"_qs;
        QTest::newRow("double quotes around") << u"\"q\""_qs;
        QTest::newRow("single quotes around") << u"'q'"_qs;
        QTest::newRow("one quote") << u"\"q"_qs;
        QTest::newRow("backslash path") << u"C:\\Music\\x"_qs;
        QTest::newRow("non-ASCII") << u"caf\u00e9 \u65e5\u672c"_qs;
        QTest::newRow("brackets") << u"[Global]"_qs;
        QTest::newRow("empty") << QString();
    }

    void valuesSurviveSaveAndLoad()
    {
        QFETCH(QString, value);
        Settings settings;
        settings.sdDrive = 4;
        settings.useSdDrive = true;
        settings.rockboxPlaylists = true;
        // A cell in the middle and the last one, which the filling of defaults does not reach. MP3
        // and WMA have cells 0 and 1, so cell 2 stays empty in the row with the empty value.
        settings.extensions[2] = value;
        settings.extensions[18] = value;
        QVERIFY(settings.save(m_path));
        const Settings loaded = Settings::load(m_path);
        QCOMPARE(loaded.sdDrive, 4);
        QCOMPARE(loaded.useSdDrive, true);
        QCOMPARE(loaded.rockboxPlaylists, true);
        QCOMPARE(loaded.extensions[2], value);
        QCOMPARE(loaded.extensions[18], value);
        QCOMPARE(loaded.extensions[0], u"MP3"_qs);
    }

    // The quality of tracks converted as they are sent: 0 to 9, anything else the default 2.
    void sendQuality()
    {
        // Numbers out of range are not clamped: 12 gives 2, not 9, and -1 gives 2, not 0.
        for (const auto &[text, quality] : {std::pair{"0", 0}, std::pair{"9", 9}, std::pair{"12", 2},
                                            std::pair{"-1", 2}, std::pair{"best", 2}}) {
            TestTree::write(m_path, QByteArray("[Global]\r\nSendQuality=") + text + "\r\n");
            QCOMPARE(Settings::load(m_path).sendQuality, quality);
        }
        // The loop's last file is still in place, so the save has to replace the line
        // SendQuality=best by a valid one.
        Settings settings = Settings::load(m_path);
        settings.sendQuality = 5;
        QVERIFY(settings.save(m_path));
        QCOMPARE(Settings::load(m_path).sendQuality, 5);
    }

    // Saving over a file edited by hand: comments, foreign sections, unknown keys, the order of
    // lines and the spelling of keys stay. Only the lines of known keys may change, and missing
    // keys are added.
    void handMadeFileIsKept()
    {
        // The SDDrive=9 in [Other] must not be picked up; the 2 comes from [global], whose name
        // and keys are matched without regard to case.
        const QByteArray original = "; written by hand\r\n"
                                    "[Other]\r\n"
                                    "SDDrive=9\r\n"
                                    "\r\n"
                                    "[global]\r\n"
                                    "; the card reader\r\n"
                                    "sddrive = 2\r\n"
                                    "USESDDRIVE=1\r\n"
                                    "ext0=\" ogg \"\r\n"
                                    "Ext1='flac'\r\n"
                                    "Unknown=keep me\r\n"
                                    "\r\n"
                                    "[Last]\r\n"
                                    "x=y\r\n";
        writeAll(m_path, original);
        Settings settings = Settings::load(m_path);
        QCOMPARE(settings.sdDrive, 2);
        QCOMPARE(settings.useSdDrive, true);
        QCOMPARE(settings.extensions[0], u" ogg "_qs);
        QCOMPARE(settings.extensions[1], u"flac"_qs);
        QCOMPARE(settings.extensions[2], u"MP3"_qs);
        QCOMPARE(settings.extensions[3], u"WMA"_qs);

        settings.sdDrive = 5;
        QVERIFY(settings.save(m_path));
        // The expected bytes are derived from the original. A changed line keeps its key's
        // spelling but loses the blanks around "=". Ext1 loses its quotes though its value is the
        // same, while ext0 keeps them, as its value begins and ends with a blank.
        QByteArray expected = original;
        expected.replace("sddrive = 2", "sddrive=5");
        expected.replace("Ext1='flac'", "Ext1=flac");
        // Missing keys go after the last line of [global] that is not blank, before the empty line
        // and [Last], with the file's CR LF. MP3 and WMA, filled in by the load, are now written
        // out as Ext2 and Ext3.
        QByteArray added;
        for (int i = 2; i < 19; ++i)
            added += "Ext" + QByteArray::number(i) + "=" + (i == 2 ? "MP3" : i == 3 ? "WMA" : "") + "\r\n";
        added += "SDDriveName=\r\nRockboxPlaylists=0\r\nTagOrder=0\r\nSendQuality=2\r\n";
        expected.replace("Unknown=keep me\r\n", "Unknown=keep me\r\n" + added);
        QCOMPARE(readAll(m_path), expected);
    }

    void encodings()
    {
        writeAll(m_path, "\xEF\xBB\xBF[Global]\nExt3=caf\xC3\xA9\n");
        QCOMPARE(Settings::load(m_path).extensions[3], u"caf\u00e9"_qs);
        // Loaded and saved with no change: the byte-order mark must still be there, once, and the
        // line feeds must not become CR LF.
        Settings::load(m_path).save(m_path);
        QVERIFY(readAll(m_path).startsWith("\xEF\xBB\xBF[Global]\n"));

        // E9 followed by a line feed is no valid UTF-8, so the byte is read as the one character
        // it is in Latin-1.
        writeAll(m_path, "[Global]\nExt3=caf\xE9\n");
        QCOMPARE(Settings::load(m_path).extensions[3], u"caf\u00e9"_qs);
    }

    // A file is written back in the encoding it came in: UTF-16 after its byte-order mark stays UTF-16,
    // and bytes of the user's own that are no UTF-8 stay as they were.
    void encodingsKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("encoding"); // the whole file's: utf-16le, utf-16be; else bytes
        QTest::addColumn<QByteArray>("kept");  // bytes the saved file still holds
        const QString text = u"[Mine]\r\nnote=caf\u00e9 \u00bd\r\n[Global]\r\nExt3=FLAC\r\n"_qs;
        QStringEncoder little(QStringEncoder::Utf16LE);
        QStringEncoder big(QStringEncoder::Utf16BE);
        // QStringEncoder writes no byte-order mark by default, so the rows put FF FE or FE FF in
        // front themselves.
        QTest::newRow("UTF-16 little-endian")
            << QByteArray("\xFF\xFE") + QByteArray(little(text)) << u"utf-16le"_qs << QByteArray();
        QTest::newRow("UTF-16 big-endian")
            << QByteArray("\xFE\xFF") + QByteArray(big(text)) << u"utf-16be"_qs << QByteArray();
        // Everything before [Global] is outside what a save changes, so the saved file has to
        // begin with exactly these bytes; decoding and encoding them again could alter 98 or E9.
        QTest::newRow("a byte that is no UTF-8")
            << QByteArray("[Mine]\nnote=\x98 and \xE9\n[Global]\nExt3=FLAC\n") << QString()
            << QByteArray("[Mine]\nnote=\x98 and \xE9\n");
        QTest::newRow("UTF-8 with a mark")
            << QByteArray("\xEF\xBB\xBF[Mine]\nnote=caf\xC3\xA9\n[Global]\nExt3=FLAC\n") << QString()
            << QByteArray("\xEF\xBB\xBF[Mine]\nnote=caf\xC3\xA9\n");
    }
    void encodingsKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, encoding);
        QFETCH(QByteArray, kept);
        writeAll(m_path, file);
        Settings settings = Settings::load(m_path);
        QCOMPARE(settings.extensions[3], u"FLAC"_qs);
        settings.sdDrive = 2;
        QVERIFY(settings.save(m_path));
        const QByteArray saved = readAll(m_path);
        if (encoding.isEmpty()) {
            QVERIFY2(saved.startsWith(kept), saved.constData());
        } else {
            QVERIFY(saved.startsWith(file.left(2)));
            // The two bytes of the mark are checked above and skipped here. The rest is decoded in
            // the row's own byte order, so a file saved in the other order gives different text.
            QStringDecoder decoder(encoding == u"utf-16le" ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
            const QString read = decoder(saved.mid(2));
            QVERIFY2(read.startsWith(u"[Mine]\r\nnote=caf\u00e9 \u00bd\r\n[Global]\r\nExt3=FLAC\r\n"_qs),
                     qPrintable(read));
            // This line was not in the file before. Added as single bytes to a UTF-16 file, it
            // would not decode to this text.
            QVERIFY(read.contains(u"\r\nSDDrive=2\r\n"_qs));
        }
        const Settings again = Settings::load(m_path);
        QCOMPARE(again.extensions[3], u"FLAC"_qs);
        QCOMPARE(again.sdDrive, 2);
    }

    // A saved value reads back as saved, and the others as they were: in a Latin-1 file whose only bytes
    // that are no UTF-8 stood in the line saved over, and in one with a second byte-order mark, which the
    // decoder drops.
    void savedFileReadsBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The FF makes this file invalid as UTF-8, and it goes when Ext3 is replaced. What remains
        // is valid UTF-8, where C3 A9 is one character instead of the two it is in Latin-1, so
        // Ext4 could change its value without having been touched.
        QTest::newRow("Latin-1 only in the line saved over")
            << QByteArray("[Global]\nExt4=caf\xC3\xA9\nExt3=\xFF\n");
        // Also has text after a section's bracket, a second [Global] and no line feed at the end,
        // all of which bear on where the new line goes.
        QTest::newRow("two byte-order marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF; c\n[global]'x'\n[Other]\nExt4=y\n[Global]\nExt4=z");
    }
    void savedFileReadsBack()
    {
        QFETCH(QByteArray, file);
        writeAll(m_path, file);
        ProfileFile profile(m_path);
        QVERIFY(profile.load());
        // Read before the change. The test asks only that Ext4 stays what it was, not for one
        // particular value.
        const QString other = profile.value(u"Global"_qs, u"Ext4"_qs);
        // The first character is EF in Latin-1 and C3 AF in UTF-8, so writing in one encoding and
        // reading back in the other shows up.
        profile.setValue(u"Global"_qs, u"Ext3"_qs, u"\u00efmp3"_qs);
        QVERIFY(profile.save());
        ProfileFile reread(m_path);
        QVERIFY(reread.load());
        QCOMPARE(reread.value(u"Global"_qs, u"Ext3"_qs), u"\u00efmp3"_qs);
        QCOMPARE(reread.value(u"Global"_qs, u"Ext4"_qs), other);
    }

    // The first of two equal keys wins, blanks around a value are dropped, names match in any
    // case, a line behind ";" does not count, and a second section of the same name is not
    // searched. A missing key gives a null string, which isNull() tells from an empty one.
    void profileRules()
    {
        writeAll(m_path,
                 "k=before any section\n[S]\n;k=commented\nk = first \nk=second\n[S]\nj=later copy\n");
        ProfileFile profile(m_path);
        QVERIFY(profile.load());
        QCOMPARE(profile.value(u"s"_qs, u"K"_qs), u"first"_qs);
        QVERIFY(profile.value(u"S"_qs, u"j"_qs).isNull());
        QVERIFY(profile.value(u"T"_qs, u"k"_qs).isNull());
        // The same object loads again, so the second load has to replace what the first one held.
        // Of the 3000 characters, 2047 are returned.
        writeAll(m_path, "[S]\nlong=" + QByteArray(3000, 'a') + "\n");
        QVERIFY(profile.load());
        QCOMPARE(profile.value(u"S"_qs, u"long"_qs).size(), 2047);
    }

    void fullDiskKeepsTheOldFile()
    {
        const QString folder = m_dir.filePath(u"full"_qs + QString::number(m_case));
        SmallDisk disk(folder, u"64k"_qs);
        if (!disk.mounted())
            QSKIP("this machine refuses to mount a small file system");
        const QString path = folder + u"/Trackwright.ini"_qs;
        // Written before the disk is filled, as the old file needs room too. The save that follows
        // has to fail without having truncated it.
        writeAll(path, "[Global]\nSDDrive=1\n");
        disk.fill(0);
        Settings settings;
        settings.extensions[5] = QString(3000, u'x');
        QVERIFY(!settings.save(path));
        QCOMPARE(readAll(path), QByteArray("[Global]\nSDDrive=1\n"));
    }

    // A settings file that is no plain file of a sensible size is read as the defaults, at once, with the
    // reason, and is never saved over: what it holds may be the user's. A link to a plain file (settings
    // kept with other dotfiles) is read and written through.
    void strangeSettingsFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // why it cannot be read; empty: it can
        QTest::newRow("FIFO") << u"fifo"_qs << u"Not a regular file"_qs;
        QTest::newRow("link to /dev/zero") << u"zero"_qs << u"Not a regular file"_qs;
        QTest::newRow("20 MB of line feeds") << u"lines"_qs << u"File too large"_qs;
        QTest::newRow("a folder") << u"folder"_qs << u"Is a directory"_qs;
        QTest::newRow("link to another file") << u"link"_qs << QString();
    }

    void strangeSettingsFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString other = m_path + u".other"_qs;
        // In the "link" row this is the file the link leads to; in the other rows it is a
        // bystander that must keep its bytes.
        writeAll(other, "[Global]\nSDDrive=4\n");
        if (kind == u"lines")
            writeAll(m_path, QByteArray(20 * 1000 * 1000, '\n'));
        else
            QVERIFY(TestTree::makeStrange(m_path, kind == u"link" ? other : kind));
        const QFileInfo before(m_path);
        QString unreadable;
        // Must return without waiting: opening a FIFO for reading normally blocks until there is a
        // writer, and /dev/zero has no end.
        Settings settings = Settings::load(m_path, &unreadable);
        QCOMPARE(unreadable, reason);
        // Through a link to a plain file, the file is read as usual.
        QCOMPARE(settings.sdDrive, kind == u"link" ? 4 : -1);
        QCOMPARE(settings.extensions.mid(0, 2), (QStringList{u"MP3"_qs, u"WMA"_qs}));
        settings.sdDrive = 2;
        // Saving works in just those rows where reading did, so a file that was refused on load is
        // not replaced by defaults.
        QCOMPARE(settings.save(m_path), reason.isEmpty());
        const QFileInfo after(m_path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.isDir(), kind == u"folder");
        // For the link, both paths give the same bytes, so the save reached the target. Elsewhere
        // the bystander is unchanged.
        QCOMPARE(readAll(other), kind == u"link" ? readAll(m_path) : QByteArray("[Global]\nSDDrive=4\n"));
        if (kind == u"link")
            QCOMPARE(Settings::load(m_path).sdDrive, 2);
    }

    // A link whose file is not there yet (a dotfile manager's, before the first save) is written
    // through, as a link to a file is: the link stays, and the file is made where it leads.
    void danglingLinkIsWrittenThrough()
    {
        const QString target = m_path + u".kept-elsewhere"_qs;
        QVERIFY(QFile::link(target, m_path));
        QString unreadable;
        // A link that leads nowhere counts as a file not made yet: defaults, and no reason given.
        Settings settings = Settings::load(m_path, &unreadable);
        QVERIFY(unreadable.isEmpty());
        settings.sdDrive = 3;
        QVERIFY(settings.save(m_path));
        QVERIFY(QFileInfo(m_path).isSymLink());
        QCOMPARE(QFileInfo(m_path).symLinkTarget(), target);
        // Loaded by the target's own path, which shows that the file was made there and not in
        // place of the link.
        QCOMPARE(Settings::load(target).sdDrive, 3);
    }

    // A flush that fails (a bad sector, a device pulled) keeps the old file: the save is made to meet one
    // for real, in a process of its own run under strace.
    void failedFlushKeepsTheOldFile()
    {
        // The test runs itself: with this variable set it is the child under strace and does the
        // actual save. Without this branch the child would start strace once more, and so on.
        if (qEnvironmentVariableIsSet("TW_SETTINGS_UNDER_FAILING_FLUSH")) {
            const QString path = qEnvironmentVariable("TW_SETTINGS_UNDER_FAILING_FLUSH");
            Settings settings;
            settings.sdDrive = 3;
            QVERIFY(!settings.save(path));
            QCOMPARE(readAll(path), QByteArray("[Global]\nSDDrive=1\n; mine\n"));
            // Hidden files are listed too, so a temporary file left by the failed save would be
            // found.
            QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList{u"Trackwright.ini"_qs});
            return;
        }
        const QString strace = QStandardPaths::findExecutable(u"strace"_qs);
        if (strace.isEmpty())
            QSKIP("strace is not installed");
        // A folder of its own, as the child expects the settings file to be the only file in it.
        const QString folder = m_dir.filePath(u"flushed"_qs);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/Trackwright.ini"_qs;
        writeAll(path, "[Global]\nSDDrive=1\n; mine\n");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TW_SETTINGS_UNDER_FAILING_FLUSH"_qs, path);
        // LeakSanitizer cannot run under strace, which traces the process.
        environment.insert(u"ASAN_OPTIONS"_qs, environment.value(u"ASAN_OPTIONS"_qs) + u":detect_leaks=0"_qs);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // strace makes every fsync and fdatasync of the child fail with EIO. The function's name
        // as the last argument keeps the child to this one test.
        child.start(strace, {u"-f"_qs, u"-o"_qs, u"/dev/null"_qs, u"-e"_qs, u"trace=fsync,fdatasync"_qs,
                             u"-e"_qs, u"inject=fsync,fdatasync:error=EIO"_qs,
                             QCoreApplication::applicationFilePath(), u"failedFlushKeepsTheOldFile"_qs});
        QVERIFY(child.waitForFinished(60000));
        // A QTest program's exit code is its number of failed tests, so 0 means the child's checks
        // passed. Its merged output is shown otherwise.
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
        QCOMPARE(readAll(path), QByteArray("[Global]\nSDDrive=1\n; mine\n"));
    }

    void failedSaveKeepsTheOldFile()
    {
        writeAll(m_path, "[Global]\nSDDrive=1\n");
        Settings settings;
        settings.sdDrive = 3;
        // A folder where the file should be: it cannot be replaced.
        const QString folder = m_dir.filePath(u"folder.ini"_qs);
        // The folder inside makes it non-empty, so it cannot simply be removed to make way for the
        // file.
        QVERIFY(QDir().mkpath(folder + u"/inside"_qs));
        QVERIFY(!settings.save(folder));
        QVERIFY(QFileInfo(folder + u"/inside"_qs).isDir());
        // A parent that is a regular file.
        QVERIFY(!settings.save(m_path + u"/Trackwright.ini"_qs));
        QCOMPARE(readAll(m_path), QByteArray("[Global]\nSDDrive=1\n"));
    }
};

// Sets up a QCoreApplication without a GUI, so the tests need no display; applicationFilePath()
// above relies on that object.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
