// SPDX-License-Identifier: MIT
// The order by tags: files with ID3v2.3 and 2.4 tags, ID3v1 only, "3/12", junk and none, made here byte
// by byte; folders and sub-folders mixed; the cache that spares a re-run opening any track; and files
// that are no tracks (a FIFO, a link) named as tracks.
#include "PlaylistRun.h"
#include "ScriptedHost.h"
#include "TagCache.h"
#include "TagReader.h"

#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray syncsafe(quint32 value)
{
    const char bytes[] = {char((value >> 21) & 0x7f), char((value >> 14) & 0x7f), char((value >> 7) & 0x7f),
                          char(value & 0x7f)};
    return QByteArray(bytes, 4);
}

// An ID3v2 tag of `version` around frames as they stand, with padding, then `audio` bytes of silence.
QByteArray tagAround(int version, QByteArray body, int audio = 1000)
{
    body += QByteArray(64, '\0'); // padding, as taggers leave
    const char header[] = {'I', 'D', '3', char(version), 0, 0};
    return QByteArray(header, 6) + syncsafe(quint32(body.size())) + body + QByteArray(audio, '\0');
}

// An ID3v2 tag of version 3 or 4 with text frames ("TRCK" -> "3/12"), then `audio` bytes of silence.
QByteArray id3v2(int version, const QList<std::pair<QByteArray, QByteArray>> &frames, int audio = 1000)
{
    QByteArray body;
    for (const auto &[id, text] : frames) {
        const QByteArray payload = '\0' + text; // ISO-8859-1
        const quint32 size = quint32(payload.size());
        body += id;
        const char plain[] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
        body += version == 4 ? syncsafe(size) : QByteArray(plain, 4);
        body += QByteArray(2, '\0') + payload;
    }
    return tagAround(version, body, audio);
}

// 128 bytes at the end of the file: ID3v1.1 with a track number.
QByteArray id3v1(int track)
{
    QByteArray tag = "TAG" + QByteArray(125, '\0');
    tag[125] = '\0';
    tag[126] = char(track);
    tag[127] = char(255);
    return tag;
}

// An APEv2 tag of text items, with its header and footer, as at the end of a file.
QByteArray apeTag(const QList<std::pair<QByteArray, QByteArray>> &items)
{
    QByteArray body;
    for (const auto &[key, value] : items) {
        body += QByteArray(8, '\0') + key + '\0' + value;
        qToLittleEndian<quint32>(quint32(value.size()),
                                 body.data() + body.size() - value.size() - key.size() - 9);
    }
    const auto frame = [&](bool header) {
        QByteArray part = "APETAGEX" + QByteArray(24, '\0');
        qToLittleEndian<quint32>(2000, part.data() + 8);
        qToLittleEndian<quint32>(quint32(body.size() + 32), part.data() + 12);
        qToLittleEndian<quint32>(quint32(items.size()), part.data() + 16);
        qToLittleEndian<quint32>(header ? 0xa0000000 : 0x80000000, part.data() + 20);
        return part;
    };
    return frame(true) + body + frame(false);
}

// An ASF attribute: its name, its type (0 text, 3 DWORD, 4 QWORD, 5 WORD) and its value's bytes.
struct AsfAttribute
{
    QString name;
    int type;
    QByteArray value;
};

QByteArray asfText(const QString &text)
{
    const QString ended = text + QChar(0);
    return QByteArray(reinterpret_cast<const char *>(ended.utf16()), 2 * ended.size());
}

QByteArray littleEndian(quint64 value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char(value >> (8 * i));
    return out;
}

QByteArray asfObject(const char (&id)[17], const QByteArray &body)
{
    return QByteArray(id, 16) + littleEndian(quint64(24 + body.size()), 8) + body;
}

constexpr char extendedContentId[17] = "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50";
constexpr char headerExtensionId[17] = "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65";
constexpr char metadataLibraryId[17] = "\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54";
constexpr char otherId[17] = "\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";

// The Extended Content Description object of `attributes`.
QByteArray asfExtendedContent(const QList<AsfAttribute> &attributes)
{
    QByteArray body = littleEndian(quint64(attributes.size()), 2);
    for (const AsfAttribute &attribute : attributes) {
        const QByteArray name = asfText(attribute.name);
        body += littleEndian(quint64(name.size()), 2) + name + littleEndian(quint64(attribute.type), 2) +
                littleEndian(quint64(attribute.value.size()), 2) + attribute.value;
    }
    return asfObject(extendedContentId, body);
}

// A Header Extension holding a Metadata Library object of `attributes`.
QByteArray asfMetadataLibrary(const QList<AsfAttribute> &attributes)
{
    QByteArray library = littleEndian(quint64(attributes.size()), 2);
    for (const AsfAttribute &attribute : attributes) {
        const QByteArray name = asfText(attribute.name);
        library += littleEndian(0, 4) + littleEndian(quint64(name.size()), 2) +
                   littleEndian(quint64(attribute.type), 2) +
                   littleEndian(quint64(attribute.value.size()), 4) + name + attribute.value;
    }
    const QByteArray inner = asfObject(metadataLibraryId, library);
    return asfObject(headerExtensionId,
                     QByteArray(18, '\0') + littleEndian(quint64(inner.size()), 4) + inner);
}

// A WMA's header of `objects`, then a little of what would be its audio.
QByteArray asfFile(const QList<QByteArray> &objects)
{
    QByteArray body;
    for (const QByteArray &object : objects)
        body += object;
    return QByteArray("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) +
           littleEndian(quint64(30 + body.size()), 8) + littleEndian(quint64(objects.size()), 4) +
           "\x01\x02" + body + QByteArray(500, '\0');
}

// A FLAC of metadata blocks (type, body), its stream information first, then a little audio.
QByteArray flacFile(const QList<std::pair<int, QByteArray>> &blocks)
{
    QList<std::pair<int, QByteArray>> all{{0, QByteArray(34, '\x11')}};
    all += blocks;
    QByteArray out = "fLaC";
    for (qsizetype i = 0; i < all.size(); ++i) {
        const quint32 size = quint32(all[i].second.size());
        out += char((i + 1 == all.size() ? 0x80 : 0) | all[i].first);
        out += char(size >> 16);
        out += char(size >> 8);
        out += char(size);
        out += all[i].second;
    }
    return out + QByteArray(500, '\xff');
}

QByteArray vorbisComments(const QList<QByteArray> &comments)
{
    QByteArray body = littleEndian(6, 4) + "vendor" + littleEndian(quint64(comments.size()), 4);
    for (const QByteArray &comment : comments)
        body += littleEndian(quint64(comment.size()), 4) + comment;
    return body;
}

} // namespace

class TestTagOrder : public QObject
{
    Q_OBJECT

    CaseFolders m_cases;
    QString m_drive;

    QString write(const QString &path, const QByteArray &bytes)
    {
        TestTree::write(m_drive + u"/MUSIC/"_qs + path, bytes);
        return path;
    }
    PlaylistRun::Result runOn(ScriptedHost &host, bool tagOrder = true)
    {
        PlaylistRun run(host);
        run.setTagOrder(tagOrder);
        return run.run(m_drive, QString(), {u"mp3"_qs, u"wma"_qs, u"flac"_qs});
    }
    QStringList entries(const QString &playlist) const
    {
        return TestTree::playlistLines(m_drive + u"/playlists/"_qs + playlist + u".pla"_qs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cases.path(u"cache"_qs)));
    }
    void init()
    {
        m_cases.next();
        m_drive = m_cases.path(u"drive"_qs);
        QDir().mkpath(m_drive);
    }

    // What each kind of tag gives.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("disc");
        QTest::addColumn<int>("track");
        QTest::newRow("ID3v2.3 TRCK and TPOS") << id3v2(3, {{"TRCK", "7"}, {"TPOS", "2"}}) << 2 << 7;
        QTest::newRow("ID3v2.4 \"3/12\" and \"1/2\"")
            << id3v2(4, {{"TRCK", "3/12"}, {"TPOS", "1/2"}}) << 1 << 3;
        QTest::newRow("ID3v1 only") << QByteArray(5000, '\0') + id3v1(9) << 1 << 9;
        QTest::newRow("ID3v2 without a number, ID3v1 with one")
            << id3v2(3, {{"TIT2", "Intro"}}, 70000) + id3v1(4) << 1 << 4;
        QTest::newRow("a tag larger than the first read")
            << id3v2(3, {{"TRCK", "5"}, {"TXXX", QByteArray(100000, 'x')}}) << 1 << 5;
        QTest::newRow("a picture-sized frame before the numbers")
            << id3v2(4, {{"TXXX", QByteArray(100000, 'x')}, {"TRCK", "6"}, {"TPOS", "3"}}) << 3 << 6;
        QTest::newRow("two TRCK frames") << id3v2(3, {{"TRCK", "4"}, {"TRCK", "9"}}) << 1 << 4;
        QByteArray unsynchronised = id3v2(4, {{"TIT2", "x"}, {"TRCK", "8"}});
        unsynchronised[5] = char(0x80);
        QTest::newRow("2.4 unsynchronised as a whole") << unsynchronised << 1 << 8;
        // 2.3 counts a frame's size before unsynchronisation: each 0xFF 0x00 in the file is one byte.
        QTest::newRow("2.3 unsynchronised as a whole") << []() {
            QByteArray tag = tagAround(3, "TIT2" + QByteArray("\0\0\0\x03\0\0\0\xff\0\xe0", 10) + "TRCK" +
                                              QByteArray("\0\0\0\x02\0\0\0", 7) + "9");
            tag[5] = char(0x80);
            return tag;
        }() << 1 << 9;
        // The same past the first read and across the walk's windows: what is read beyond a skip stays.
        QTest::newRow("2.3 unsynchronised, larger than the reads") << []() {
            QByteArray unsynchronisedBody;
            for (int i = 0; i < 70000; ++i)
                unsynchronisedBody += QByteArray("\xff\0", 2);
            QByteArray tag =
                tagAround(3, "TXXX" + QByteArray("\0\x01\x11\x71\0\0\0", 7) + unsynchronisedBody + "TRCK" +
                                 QByteArray("\0\0\0\x02\0\0\0", 7) + "9");
            tag[5] = char(0x80);
            return tag;
        }() << 1 << 9;
        // A data length of a 2.4 frame, then its text; where it claims more than the frame holds, only
        // the frame's own bytes count (TagLib read on into the next frame's ID, "12AB").
        QTest::newRow("a data length")
            << tagAround(4, "TRCK" + syncsafe(6) + QByteArray("\0\x01", 2) + syncsafe(2) + '\0' + "5") << 1
            << 5;
        QTest::newRow("a data length beyond its frame")
            << tagAround(4, "TRCK" + syncsafe(5) + QByteArray("\0\x01", 2) + syncsafe(3) + '\0' + "12AB" +
                                syncsafe(2) + QByteArray("\0x", 2))
            << 1 << 0;
        QTest::newRow("a 2.4 size written plain")
            << tagAround(4, "TXXX" + syncsafe(128) + QByteArray("\0\0", 2) + '\0' + QByteArray(127, 'x') +
                                QByteArray(128, '\0') + "TRCK" + syncsafe(2) + QByteArray(2, '\0') + '\0' +
                                "7")
            << 1 << 7;
        // What mutagen reads there, where TagLib found nothing.
        QTest::newRow("an empty frame before TRCK")
            << tagAround(3, "TIT2" + QByteArray(6, '\0') + "TRCK" + QByteArray("\0\0\0\x03\0\0\0", 7) + "15")
            << 1 << 15;
        QTest::newRow("a 2.3 extended header") << []() {
            QByteArray tag = tagAround(3, QByteArray("\0\0\0\x06\0\0\0\0\0\0", 10) + "TRCK" +
                                              QByteArray("\0\0\0\x02\0\0\0", 7) + "4");
            tag[5] = char(0x40);
            return tag;
        }() << 1 << 4;
        QTest::newRow("a 2.4 extended header") << []() {
            QByteArray tag = tagAround(4, syncsafe(6) + QByteArray("\x01\0", 2) + "TPOS" + syncsafe(2) +
                                              QByteArray(2, '\0') + '\0' + "2" + "TRCK" + syncsafe(2) +
                                              QByteArray(2, '\0') + '\0' + "4");
            tag[5] = char(0x40);
            return tag;
        }() << 2 << 4;
        QTest::newRow("2.2 TRK and TPA")
            << tagAround(2, "TT2" + QByteArray("\0\0\x03\0", 4) + "ab" + "TRK" + QByteArray("\0\0\x05\0", 4) +
                                "11/3" + "TPA" + QByteArray("\0\0\x02\0", 4) + "2")
            << 2 << 11;
        QTest::newRow("UTF-16 with its byte-order mark")
            << tagAround(3, "TRCK" + QByteArray("\0\0\0\x07\0\0\x01\xff\xfe"
                                                "1\0"
                                                "3\0",
                                                13))
            << 1 << 13;
        QTest::newRow("UTF-16 big-endian") << tagAround(4, "TRCK" + syncsafe(5) +
                                                               QByteArray("\0\0\x02\0"
                                                                          "2\0"
                                                                          "1",
                                                                          8))
                                           << 1 << 21;
        QTest::newRow("a compressed TRCK")
            << tagAround(3, "TRCK" + QByteArray("\0\0\0\x08\0\x80", 6) + QByteArray(8, 'z')) << 1 << 0;
        // A tag of many tiny frames is walked to its numbers, however far.
        QTest::newRow("200,000 frames before TRCK")
            << id3v2(4, QList<std::pair<QByteArray, QByteArray>>(200000, {"TXXX", ""}) +
                            QList<std::pair<QByteArray, QByteArray>>{{"TRCK", "3"}})
            << 1 << 3;
        // Past what any number's reading could need: the picture after the numbers is not read.
        QTest::newRow("a tag over 16 MiB")
            << id3v2(3, {{"TRCK", "5"}, {"APIC", QByteArray(17 << 20, 'p')}}) << 1 << 5;
        // At the end of the file, the same whether the file is smaller than the first read or not.
        const QByteArray ape = apeTag(
            {{"Title", "x"}, {"Cover Art (Front)", QByteArray(70000, 'c')}, {"Track", "6/9"}, {"Disc", "2"}});
        QTest::newRow("APEv2, small") << QByteArray(500, '\0') + apeTag({{"Track", "6"}}) << 1 << 6;
        QTest::newRow("APEv2 with a cover, large") << QByteArray(100000, '\0') + ape << 2 << 6;
        QTest::newRow("APEv2 before ID3v1") << QByteArray(500, '\0') + ape + id3v1(3) << 2 << 6;
        QTest::newRow("APEv2 after ID3v2 without a number")
            << id3v2(3, {{"TIT2", "Intro"}}) + apeTag({{"TRACK", "8"}}) << 1 << 8;
        QTest::newRow("ID3v2's number before APEv2's")
            << id3v2(3, {{"TRCK", "1"}}) + apeTag({{"Track", "8"}}) << 1 << 1;
        QTest::newRow("junk in TRCK") << id3v2(3, {{"TRCK", "side A"}}) << 1 << 0;
        // Past the cap a number is none, and never wraps to a small one.
        QTest::newRow("past the cap") << id3v2(3, {{"TRCK", "4294967297"}}) << 1 << 0;
        QTest::newRow("no tag") << QByteArray(3000, 'x') << 1 << 0;
        QTest::newRow("a header that lies about its size")
            << QByteArray("ID3\x03\0\0\x7f\x7f\x7f\x7f", 10) + QByteArray(100, '\0') << 1 << 0;
    }

    void numbers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, disc);
        QFETCH(int, track);
        const QString path = m_drive + u"/t.mp3"_qs;
        TestTree::write(path, bytes);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        const TrackNumbers numbers = TagReader::readAndClose(fd, bytes.size(), TagReader::Format::Mpeg);
        QCOMPARE(numbers.disc, disc);
        QCOMPARE(numbers.track, track);
    }

    // A WMA's and a FLAC's numbers: the attributes and comments as writers write them, wherever they lie.
    void otherFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("disc");
        QTest::addColumn<int>("track");
        const auto text = [](const char16_t *value) { return asfText(QString::fromUtf16(value)); };
        QTest::newRow("WMA: text, as ffmpeg writes it")
            << u"t.wma"_qs
            << asfFile({asfExtendedContent(
                   {{u"WM/TrackNumber"_qs, 0, text(u"3/12")}, {u"WM/PartOfSet"_qs, 0, text(u"2/3")}})})
            << 2 << 3;
        QTest::newRow("WMA: a DWORD, a QWORD, a WORD")
            << u"t.wma"_qs
            << asfFile({asfExtendedContent({{u"WM/TrackNumber"_qs, 3, littleEndian(7, 4)},
                                            {u"WM/PartOfSet"_qs, 5, littleEndian(2, 2)}})})
            << 2 << 7;
        QTest::newRow("WMA: a QWORD")
            << u"t.wma"_qs << asfFile({asfExtendedContent({{u"WM/TrackNumber"_qs, 4, littleEndian(9, 8)}})})
            << 1 << 9;
        // WM/Track counts from 0; TagLib found no number here.
        QTest::newRow("WMA: WM/Track alone")
            << u"t.wma"_qs << asfFile({asfExtendedContent({{u"WM/Track"_qs, 3, littleEndian(0, 4)}})}) << 1
            << 1;
        QTest::newRow("WMA: WM/Track's text alone")
            << u"t.wma"_qs << asfFile({asfExtendedContent({{u"WM/Track"_qs, 0, text(u"4")}})}) << 1 << 5;
        QTest::newRow("WMA: WM/Track without a number")
            << u"t.wma"_qs << asfFile({asfExtendedContent({{u"WM/Track"_qs, 0, text(u"side A")}})}) << 1 << 0;
        QTest::newRow("WMA: past the cap")
            << u"t.wma"_qs
            << asfFile({asfExtendedContent({{u"WM/TrackNumber"_qs, 4, littleEndian(4294967297, 8)}})}) << 1
            << 0;
        QTest::newRow("WMA: in the Metadata Library, after another object")
            << u"t.wma"_qs
            << asfFile({asfObject(otherId, QByteArray(300000, 'x')),
                        asfMetadataLibrary({{u"WM/Picture"_qs, 1, QByteArray(70000, 'p')},
                                            {u"WM/TrackNumber"_qs, 0, text(u"5")}})})
            << 1 << 5;
        QTest::newRow("WMA: the first of two")
            << u"t.wma"_qs
            << asfFile({asfExtendedContent({{u"WM/TrackNumber"_qs, 0, text(u"6")}}),
                        asfMetadataLibrary({{u"WM/TrackNumber"_qs, 0, text(u"8")}})})
            << 1 << 6;
        QTest::newRow("WMA: 200,000 attributes before")
            << u"t.wma"_qs
            << asfFile({asfExtendedContent(QList<AsfAttribute>(60000, {u"X"_qs, 0, text(u"x")})),
                        asfExtendedContent(QList<AsfAttribute>(60000, {u"X"_qs, 0, text(u"x")})),
                        asfExtendedContent(QList<AsfAttribute>(60000, {u"X"_qs, 0, text(u"x")}) +
                                           QList<AsfAttribute>{{u"WM/TrackNumber"_qs, 0, text(u"3")}})})
            << 1 << 3;
        QTest::newRow("WMA: a header that lies about its size")
            << u"t.wma"_qs
            << asfFile({asfExtendedContent({{u"WM/TrackNumber"_qs, 0, text(u"3")}})})
                   .replace(16, 8, littleEndian(1 << 30, 8))
            << 1 << 3;
        QTest::newRow("FLAC: comments in any case")
            << u"t.flac"_qs
            << flacFile({{4, vorbisComments({"title=x", "tracknumber=3/12", "DiscNumber=2"})}}) << 2 << 3;
        QTest::newRow("FLAC: TRACKNUM alone")
            << u"t.flac"_qs << flacFile({{4, vorbisComments({"TRACKNUM=6"})}}) << 1 << 6;
        QTest::newRow("FLAC: TRACKNUMBER before TRACKNUM")
            << u"t.flac"_qs << flacFile({{4, vorbisComments({"TRACKNUM=6", "TRACKNUMBER=2"})}}) << 1 << 2;
        // Past the first 256 KiB, which was all TagLib was given.
        QTest::newRow("FLAC: a picture before the comments")
            << u"t.flac"_qs
            << flacFile({{6, QByteArray(300000, 'p')}, {4, vorbisComments({"TRACKNUMBER=4"})}}) << 1 << 4;
        QTest::newRow("FLAC: after an ID3v2 tag")
            << u"t.flac"_qs
            << tagAround(3, "TIT2" + QByteArray("\0\0\0\x02\0\0\0x", 8), 0) +
                   flacFile({{4, vorbisComments({"TRACKNUMBER=7"})}})
            << 1 << 7;
        QTest::newRow("FLAC: a block that runs past the end")
            << u"t.flac"_qs << flacFile({{4, vorbisComments({"TRACKNUMBER=7"})}}).chopped(520) << 1 << 0;
    }
    void otherFormats()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, disc);
        QFETCH(int, track);
        const QString path = m_drive + u'/' + name;
        TestTree::write(path, bytes);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        const TrackNumbers numbers = TagReader::readAndClose(fd, bytes.size(), TagReader::formatOf(name));
        QCOMPARE(numbers.disc, disc);
        QCOMPARE(numbers.track, track);
    }

    // Numbered tracks first by disc and number, then the others by name; a folder's own tracks before
    // its sub-folders, which come in the order of their names. The entries are the same as without.
    void order()
    {
        write(u"Album/Intro.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        write(u"Album/Outro.mp3"_qs, id3v2(4, {{"TRCK", "2/2"}, {"TPOS", "2/2"}}));
        write(u"Album/Middle.mp3"_qs, id3v2(3, {{"TRCK", "12"}}));
        write(u"Album/bonus.mp3"_qs, QByteArray(100, 'x'));
        write(u"Album/Another.mp3"_qs, QByteArray(100, 'x'));
        write(u"Album/Disk 10/a.mp3"_qs, id3v2(3, {{"TRCK", "2"}}));
        write(u"Album/Disk 10/b.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        write(u"Album/Disk 2/z.mp3"_qs, QByteArray(5000, '\0') + id3v1(1));
        write(u"Album/Disk 2/Deep/y.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        write(u"Album/Disk 2/x.mp3"_qs, id3v2(3, {{"TRCK", "3"}}));
        ScriptedHost host;
        const PlaylistRun::Result result = runOn(host);
        QCOMPARE(result.status, PlaylistRun::Status::Completed);
        const QString a = u"HARP, MUSIC\\Album\\"_qs;
        QCOMPARE(entries(u"Album"_qs),
                 TestTree::playlistFor(QStringList{
                     a + u"Intro.mp3"_qs, a + u"Middle.mp3"_qs, a + u"Outro.mp3"_qs, a + u"Another.mp3"_qs,
                     a + u"bonus.mp3"_qs, a + u"Disk 2\\z.mp3"_qs, a + u"Disk 2\\x.mp3"_qs,
                     a + u"Disk 2\\Deep\\y.mp3"_qs, a + u"Disk 10\\b.mp3"_qs, a + u"Disk 10\\a.mp3"_qs}));
        QCOMPARE(result.summary->unnumbered, 2);
        QVERIFY(host.progressed.size() == 1);

        // Off: the order by names, byte for byte as before.
        const QByteArray tagged = TestTree::read(m_drive + u"/playlists/Album.pla"_qs);
        ScriptedHost plain;
        plain.answers = {u"yes"_qs};
        const PlaylistRun::Result byNames = runOn(plain, false);
        QCOMPARE(byNames.status, PlaylistRun::Status::Completed);
        QCOMPARE(entries(u"Album"_qs),
                 TestTree::playlistFor(QStringList{a + u"Another.mp3"_qs, a + u"bonus.mp3"_qs,
                                                   a + u"Disk 2\\Deep\\y.mp3"_qs, a + u"Disk 2\\x.mp3"_qs,
                                                   a + u"Disk 2\\z.mp3"_qs, a + u"Disk 10\\a.mp3"_qs,
                                                   a + u"Disk 10\\b.mp3"_qs, a + u"Intro.mp3"_qs,
                                                   a + u"Middle.mp3"_qs, a + u"Outro.mp3"_qs}));
        QCOMPARE(byNames.summary->unnumbered, -1);
        QVERIFY(tagged != TestTree::read(m_drive + u"/playlists/Album.pla"_qs));
    }

    // A top folder with no tracks of its own: its sub-folders still come one after the other.
    void foldersOnly()
    {
        write(u"Artist/CD 1/a.mp3"_qs, id3v2(3, {{"TRCK", "2"}}));
        write(u"Artist/CD 1/b.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        write(u"Artist/CD 2/c.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        write(u"Artist/CD 2/d.mp3"_qs, id3v2(3, {{"TRCK", "3"}}));
        ScriptedHost host;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        const QString a = u"HARP, MUSIC\\Artist\\"_qs;
        QCOMPARE(entries(u"Artist"_qs),
                 TestTree::playlistFor(QStringList{a + u"CD 1\\b.mp3"_qs, a + u"CD 1\\a.mp3"_qs,
                                                   a + u"CD 2\\c.mp3"_qs, a + u"CD 2\\d.mp3"_qs}));
    }

    // A re-run reads no unchanged track: what it knows comes from the cache. A changed track is read
    // again, one whose tag editor put its size and modification time back included; a damaged cache is
    // ignored whole and rebuilt; a dry run writes none.
    void cache()
    {
        write(u"Album/a.mp3"_qs, id3v2(3, {{"TRCK", "2"}}));
        write(u"Album/b.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        const QString file = TagCache::fileFor(m_drive);
        const QString a = u"HARP, MUSIC\\Album\\"_qs;
        const QStringList ba{a + u"b.mp3"_qs, a + u"a.mp3"_qs};
        const QStringList ab{a + u"a.mp3"_qs, a + u"b.mp3"_qs};
        const auto rerun = [&](bool dryRun = false) {
            ScriptedHost again;
            again.answers = {u"yes"_qs};
            PlaylistRun run(again);
            run.setTagOrder(true);
            run.setDryRun(dryRun);
            return run.run(m_drive, QString(), {u"mp3"_qs});
        };
        QCOMPARE(rerun(true).status, PlaylistRun::Status::Completed);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(rerun().status, PlaylistRun::Status::Completed);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QVERIFY(!QFileInfo::exists(m_drive + u"/.cache"_qs));
        QCOMPARE(entries(u"Album"_qs), TestTree::playlistFor(ba));

        // Nothing changed: nothing read, so nothing new to keep, and the file is not written again.
        const auto inode = [&] {
            struct stat status;
            return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
        };
        const auto cacheBefore = inode();
        QCOMPARE(rerun().status, PlaylistRun::Status::Completed);
        QCOMPARE(inode(), cacheBefore);

        // The tags swapped with the files' sizes and modification times put back: read again all the same.
        const auto rewriteKeepingStamp = [&](const QString &name, const QByteArray &bytes) {
            const QString path = m_drive + u"/MUSIC/Album/"_qs + name;
            struct stat before;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
            TestTree::write(path, bytes);
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        };
        rewriteKeepingStamp(u"a.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        rewriteKeepingStamp(u"b.mp3"_qs, id3v2(3, {{"TRCK", "2"}}));
        QCOMPARE(rerun().status, PlaylistRun::Status::Completed);
        QCOMPARE(entries(u"Album"_qs), TestTree::playlistFor(ab));

        // A cache whose lines claim b before a with the tracks' own stamps: used when whole, ignored
        // whole with any damage.
        const auto line = [&](const QString &name, int track) {
            struct stat status;
            const QByteArray path = QFile::encodeName(m_drive + u"/MUSIC/Album/"_qs + name);
            if (::stat(path.constData(), &status) != 0)
                return QByteArray();
            const auto ns = [](const struct timespec &time) {
                return QByteArray::number(qint64(time.tv_sec) * 1000000000 + time.tv_nsec);
            };
            return ".\\Album\\" + name.toUtf8() + '\t' + QByteArray::number(qint64(status.st_size)) + '\t' +
                   ns(status.st_mtim) + '\t' + ns(status.st_ctim) + "\t1\t" + QByteArray::number(track) +
                   '\n';
        };
        const QByteArray claims = line(u"b.mp3"_qs, 1) + line(u"a.mp3"_qs, 2);
        const QByteArray current = "trackwright tags 3\n";
        struct Case
        {
            const char *name;
            QByteArray bytes;
            bool used;
        };
        const Case cases[] = {
            {"whole", current + claims, true},
            {"a line cut short", current + claims + ".\\Album\\c.mp3\t1\n", false},
            {"no line end at the end", current + claims.chopped(1), false},
            {"the version before", "trackwright tags 2\n" + claims, false},
            {"a number past the cap", current + claims + ".\\Album\\c.mp3\t1\t2\t3\t1\t100000000\n", false},
            {"no text", QByteArray(300, '\xff'), false},
        };
        for (const Case &damage : cases) {
            TestTree::write(file, damage.bytes);
            QCOMPARE(rerun().status, PlaylistRun::Status::Completed);
            QVERIFY2(entries(u"Album"_qs) == TestTree::playlistFor(damage.used ? ba : ab), damage.name);
            // Rebuilt from the tags where it was damaged.
            TagCache reread;
            QVERIFY2(reread.decode(TestTree::read(file)), damage.name);
        }
    }

    // A cache file far larger than the drive's tracks could need is not read.
    void cacheTooLarge()
    {
        const QString path = m_cases.path(u"large.tags"_qs);
        TestTree::write(path, "trackwright tags 3\n.\\A\\a.mp3\t1\t2\t3\t1\t4\n" + QByteArray(60, 'x') +
                                  "\t1\t2\t3\t1\t4\n");
        TagCache cache;
        cache.load(path, 100);
        QVERIFY(!cache.holds(".\\A\\a.mp3"));
        cache.load(path, 1000);
        QVERIFY(cache.holds(".\\A\\a.mp3"));
        TrackNumbers numbers;
        QVERIFY(cache.find(".\\A\\a.mp3", {1, 2, 3}, &numbers));
        QCOMPARE(numbers.track, 4);
        QVERIFY(!cache.find(".\\A\\a.mp3", {1, 2, 4}, &numbers));
    }

    // A link in the cache's place is replaced by the cache, never followed: what it leads to stays.
    void cacheNeverWrittenThroughALink()
    {
        write(u"Album/a.mp3"_qs, id3v2(3, {{"TRCK", "2"}}));
        const QString file = TagCache::fileFor(m_drive);
        const QString elsewhere = m_drive + u"/precious.txt"_qs;
        TestTree::write(elsewhere, "not a cache");
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(QFile::link(elsewhere, file));
        ScriptedHost host;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        QCOMPARE(TestTree::read(elsewhere), QByteArray("not a cache"));
        QVERIFY(!QFileInfo(file).isSymLink());
        TagCache reread;
        QVERIFY(reread.decode(TestTree::read(file)));
    }

    // A FIFO named as a track does not hold the run, and a link off the player is not read.
    void notTracks()
    {
        write(u"Album/b.mp3"_qs, id3v2(3, {{"TRCK", "1"}}));
        QCOMPARE(::mkfifo(QFile::encodeName(m_drive + u"/MUSIC/Album/a.mp3"_qs).constData(), 0644), 0);
        const QString outside = m_cases.path(u"outside.mp3"_qs);
        TestTree::write(outside, id3v2(3, {{"TRCK", "1"}}));
        QVERIFY(QFile::link(outside, m_drive + u"/MUSIC/Album/c.mp3"_qs));
        ScriptedHost host;
        QCOMPARE(runOn(host).status, PlaylistRun::Status::Completed);
        QCOMPARE(entries(u"Album"_qs), TestTree::playlistFor({u"HARP, MUSIC\\Album\\b.mp3"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestTagOrder)
#include "tst_tagorder.moc"
