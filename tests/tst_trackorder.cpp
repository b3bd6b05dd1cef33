// SPDX-License-Identifier: MIT
#include "TrackOrder.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

// Checks MakeSortKey and SortTracks: first the key made for single entries, then the order of
// whole lists. Fixed lists are fed in through every permutation, and random ones are compared with
// a reference sort that asks QCollator about each pair. A further test leaves SortTracks aside and
// checks QCollator itself, for the rule about digits that the sort relies on. Each _data slot
// supplies the rows of the test whose name it carries. The default locale is shared by the whole
// process, so tests that need one set it before sorting, and cleanup() resets it.
class TestTrackOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each row, so a locale set for one row does not reach the next, nor a
    // test that sets none.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void sortKey_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        // A run of digits is padded to four places, so that plain text order puts 2 before 10:
        // 0002 against 0010.
        QTest::newRow("Disk 1") << u"Disk 1"_qs << u"Disk 0001"_qs;
        QTest::newRow("01") << u"01"_qs << u"0001"_qs;
        QTest::newRow("007") << u"007"_qs << u"0007"_qs;
        QTest::newRow("0") << u"0"_qs << u"0000"_qs;
        QTest::newRow("four zeros") << u"0000"_qs << u"0000"_qs;
        QTest::newRow("five digits keep their length") << u"12345"_qs << u"12345"_qs;
        // The run is read as the number 12 and written anew, so the key can be shorter than the
        // entry.
        QTest::newRow("five with leading zeros") << u"00012"_qs << u"0012"_qs;
        // A number above 2147483647 gives 0000, the same key as 0; the next two rows pin that
        // limit from both sides.
        QTest::newRow("eleven nines overflow") << u"99999999999"_qs << u"0000"_qs;
        QTest::newRow("largest 32-bit value") << u"2147483647"_qs << u"2147483647"_qs;
        QTest::newRow("one past it") << u"2147483648"_qs << u"0000"_qs;
        // Twelve characters, but the value is 1: overflow is a matter of value, not of the run's
        // length.
        QTest::newRow("leading zeros carry no value") << u"000000000001"_qs << u"0001"_qs;
        QTest::newRow("digits at the start") << u"3 Tracks"_qs << u"0003 Tracks"_qs;
        QTest::newRow("digits at the end") << u"track10"_qs << u"track0010"_qs;
        QTest::newRow("runs split by punctuation") << u"1-2.3_4"_qs << u"0001-0002.0003_0004"_qs;
        // Digits in folder names and in the extension are padded too, so mp3 becomes mp0003.
        QTest::newRow("whole entry") << u"HARP, MUSIC\\.\\Top\\Disk 2\\07 Song.mp3"_qs
                                     << u"HARP, MUSIC\\.\\Top\\Disk 0002\\0007 Song.mp0003"_qs;
        // An Arabic-Indic three and a fullwidth one are digits to Unicode, yet they pass through
        // unpadded.
        QTest::newRow("only ASCII digits count") << u"\u0663\uFF11"_qs << u"\u0663\uFF11"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void sortKey()
    {
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QCOMPARE(MakeSortKey(entry), key);
    }

    void order_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected");

        const QString p = u"HARP, MUSIC\\.\\Top\\"_qs;
        // Each list is written in the order it must end up in. "track 01" and "track 1" share the
        // key "track 0001", so the entries themselves decide, 0 before 1. Padding stops at four
        // places, so 12345 is compared with 2000 digit by digit and comes first, as 1 is below 2.
        const QList<std::pair<const char *, QStringList>> cases = {
            {"9 10 11", {p + u"track 9.mp3"_qs, p + u"track 10.mp3"_qs, p + u"track 11.mp3"_qs}},
            {"Disk 2 before Disk 10",
             {p + u"Disk 2\\01.mp3"_qs, p + u"Disk 2\\10.mp3"_qs, p + u"Disk 2\\11 z.mp3"_qs,
              p + u"Disk 10\\01.mp3"_qs, p + u"Disk 10\\02.mp3"_qs}},
            {"track 1 and track 01", {p + u"track 01.mp3"_qs, p + u"track 1.mp3"_qs, p + u"track 2.mp3"_qs}},
            {"case ignored", {p + u"Alpha.mp3"_qs, p + u"beta.mp3"_qs, p + u"Gamma.mp3"_qs}},
            {"five digits against four",
             {p + u"track 12345.mp3"_qs, p + u"track 2000.mp3"_qs, p + u"track 9000.mp3"_qs}},
            {"names holding ~~", {p + u"a~~9.mp3"_qs, p + u"a~~10.mp3"_qs, p + u"b~~2.mp3"_qs}},
            {"case-only twins by code units", {p + u"ABC.mp3"_qs, p + u"abc.mp3"_qs, p + u"abd.mp3"_qs}},
        };
        for (const char *locale : {"C", "en_US"}) {
            for (const auto &[name, expected] : cases)
                QTest::newRow(QByteArray(locale).append(", ").append(name).constData())
                    << QString::fromLatin1(locale) << expected;
        }
    }

    // Every starting order gives the same result, so the order does not depend on the sort.
    void order()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        // The call to SortTracks names no locale, so the row's locale has to be the default before
        // the sort runs.
        QLocale::setDefault(QLocale(locale));

        QStringList input = expected;
        // next_permutation stops when it wraps round to the smallest order, so only a start from
        // there visits them all: 120 orders for the list of five.
        std::sort(input.begin(), input.end());
        do {
            QStringList tracks = input;
            SortTracks(tracks);
            QCOMPARE(tracks, expected);
        } while (std::next_permutation(input.begin(), input.end()));
    }

    // Whatever shortcut the sort takes must order exactly as the locale's collator does, ties by code units.
    void sameOrderAsTheCollator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << u"C"_qs;
        QTest::newRow("en_US") << u"en_US"_qs;
        QTest::newRow("de_DE") << u"de_DE"_qs;
    }

    void sameOrderAsTheCollator()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // Mixes ASCII next to the letters and digits, letters with unusual case mappings, and
        // characters beyond U+FFFF. The surrogates of these lie below U+E000 as code units, though
        // their code points lie above it, so a tie-break by code points would differ here.
        const QString alphabet =
            u"aAbBzZ09 .,-_~@[`{/:\\\u00df\u00e9\u00c9\u00ff\u0130\u0131\u03a3\u03c3\u03c2\ufb00\ue000\uffe1\u212a\u0345\u1e9e"_qs +
            QString::fromUcs4(U"\U0001F600\U00010400\U00010428");
        // The first folder is listed twice, which makes both draws of a round give the same folder
        // in 8 of 36 cases.
        const QStringList folders = {u"HARP, MUSIC\\.\\Artist\\"_qs,
                                     u"HARP, MUSIC\\.\\Artist 1\\"_qs,
                                     u"HARP, MUSIC\\.\\Artist 10\\Disc 2\\"_qs,
                                     u"HARP, MUSIC\\.\\\u00c9t\u00e9\\"_qs,
                                     u"HARP, MUSIC\\.\\Artist\\"_qs,
                                     u""_qs};
        // A fixed seed gives the same entries on every run, so a failing round can be repeated.
        QRandomGenerator random(7);
        for (int round = 0; round < 300; ++round) {
            QStringList entries;
            // Two folders, often the same one, so that each pair of them meets in some rounds.
            const QString pair[2] = {folders.at(int(random.bounded(folders.size()))),
                                     folders.at(int(random.bounded(folders.size())))};
            const int count = 2 + int(random.bounded(12));
            for (int i = 0; i < count; ++i) {
                // Folders that share a start, end in digits or are missing: the sort may not cut entries
                // anywhere but at a folder boundary.
                QString entry = pair[random.bounded(2)];
                const int length = int(random.bounded(20));
                for (int j = 0; j < length; ++j) {
                    const qsizetype at = random.bounded(alphabet.size());
                    entry += alphabet.at(at);
                    // A high surrogate takes along the low one that follows it in the alphabet, so
                    // at + 1 stays in range.
                    if (alphabet.at(at).isHighSurrogate())
                        entry += alphabet.at(at + 1);
                }
                entries.append(entry);
            }
            QCollator collator{QLocale()};
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            // The reference text is the key, then the entry: "track 1" becomes "track 0001~~track
            // 1". Entries with equal keys are thus still told apart by their own text.
            const auto decorate = [](const QString &e) { return MakeSortKey(e) + u"~~"_qs + e; };
            QStringList expected = entries;
            std::sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
                const int c = collator.compare(decorate(a), decorate(b));
                // Without this tie-break, entries that differ only in case would compare equal,
                // and std::sort could leave them in either order.
                return c != 0 ? c < 0 : decorate(a) < decorate(b);
            });
            SortTracks(entries);
            QCOMPARE(entries, expected);
        }
    }

    // The sort decides texts that are equal up to two different ASCII digits by those digits, without
    // the collator. That must hold in every locale Qt knows: texts around the digits are drawn from
    // letters that some locales contract or reorder, marks that combine with a digit, other scripts.
    void digitsDecideInEveryLocale()
    {
        const QStringList pieces{u"HARP, MUSIC\\Top\\Disk "_qs,
                                 u"ch"_qs,
                                 u"ll"_qs,
                                 u"dzs"_qs,
                                 u"aa"_qs,
                                 u"\u00e6"_qs,
                                 u"\u0131"_qs,
                                 u"\u00df"_qs,
                                 u"\u0301"_qs,
                                 u"\u0308"_qs,
                                 u"\u6771\u4eac"_qs,
                                 u"\u0e40"_qs,
                                 u"\u0915\u094d"_qs,
                                 u"\u05d0"_qs,
                                 u"-"_qs,
                                 u"_"_qs,
                                 u" "_qs,
                                 u"."_qs,
                                 u"~~"_qs,
                                 u"7"_qs,
                                 u"Z"_qs,
                                 u"\u00c9t\u00e9"_qs,
                                 u"\u0663"_qs,
                                 u"\uff11"_qs};
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        // With only a few locales the loop below would pass while proving little.
        QVERIFY(locales.size() > 300);
        // ICU's order, not code units, whatever the process's own locale: the check means something.
        QVERIFY(QCollator(QLocale(u"en_US"_qs)).compare(u"a_b"_qs, u"a-b"_qs) < 0);
        QRandomGenerator random(23);
        const auto text = [&](int parts) {
            QString out;
            for (int i = 0; i < parts; ++i)
                out += pieces.at(int(random.bounded(pieces.size())));
            return out;
        };
        for (const QLocale &locale : locales) {
            QCollator collator{locale};
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            // Digits must count one by one. In numeric mode 17 would sort after 2, although its
            // first digit is the smaller one.
            collator.setNumericMode(false);
            collator.setIgnorePunctuation(false);
            for (int pair = 0; pair < 8; ++pair) {
                const char16_t first = char16_t(u'0' + random.bounded(10));
                // Adds 1 to 9 modulo 10, so the two digits always differ: from 7, a draw of 5
                // gives 13 and so the digit 3.
                const char16_t second = char16_t(u'0' + (first - u'0' + 1 + random.bounded(9)) % 10);
                const QString start = text(int(random.bounded(4)));
                // Both texts share the start, but what follows the digit is drawn separately, so
                // the digit has to outweigh any difference after it.
                const QString x = start + QChar(first) + text(int(random.bounded(4)));
                const QString y = start + QChar(second) + text(int(random.bounded(4)));
                const int c = collator.compare(x, y);
                // The test for zero is needed: with first above second, a result of 0 would make
                // both comparisons false and so pass as equal.
                QVERIFY2(c != 0 && (c < 0) == (first < second),
                         qPrintable(locale.name() + u": "_qs + x + u" against "_qs + y));
            }
        }
    }

    void shortListsUnchanged()
    {
        QStringList none;
        SortTracks(none);
        QVERIFY(none.isEmpty());
        // The entry must come back as it was, not as its key "b 0010".
        QStringList one{u"b 10"_qs};
        SortTracks(one);
        QCOMPARE(one, QStringList{u"b 10"_qs});
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestTrackOrder)
#include "tst_trackorder.moc"
