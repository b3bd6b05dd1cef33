// SPDX-License-Identifier: MIT
#include "LibraryGenerator.h"

#include <QDir>
#include <QFile>

#include <random>

namespace {

// Builds a made-up music library on disk from a seeded random generator and, separately, lists of
// playlist entries in memory. generateLibrary grows the folder tree level by level, creates the
// leaf folders, then deals the tracks out among them, with touch writing each file. One
// std::mt19937 is passed by reference into phrase throughout a run, so a name depends on the draws
// before it. Adding, dropping or moving a draw changes the names that follow.
const QStringList words{u"Blue"_qs,    u"Night"_qs, u"River"_qs,  u"Song"_qs,   u"Live"_qs, u"Suite"_qs,
                        u"Morning"_qs, u"Dance"_qs, u"Echoes"_qs, u"Silver"_qs, u"Road"_qs, u"Garden"_qs};
const QStringList wideWords{u"Caf\u00e9"_qs, u"\u6771\u4eac"_qs, u"Dvo\u0159\u00e1k"_qs,
                            u"\u041c\u043e\u0441\u043a\u0432\u0430"_qs};

QString phrase(std::mt19937 &random, double wideShare)
{
    std::uniform_real_distribution<double> share(0, 1);
    QString text = words[random() % words.size()] + u' ' + words[random() % words.size()];
    // The draw lies in [0, 1), so a wideShare of 0 never adds the third word and 1 always does.
    if (share(random) < wideShare)
        text += u' ' + wideWords[random() % wideWords.size()];
    return text;
}

bool touch(const QString &path, const QByteArray &bytes = {})
{
    QFile file(path);
    // Opening for writing empties an existing file. With the default empty bytes the write returns
    // 0, which equals the size, so an empty file counts as success.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An ID3v2.3 tag as taggers write it (text frames in ISO-8859-1, then padding), and a little audio.
QByteArray taggedTrack(const QString &title, int track, int tracks, int disc)
{
    QByteArray frames;
    const auto frame = [&](const char *id, const QByteArray &text) {
        const QByteArray payload = '\0' + text;
        const quint32 size = quint32(payload.size());
        // A frame's size is plain big-endian and counts the leading encoding byte: the album's 23
        // characters give 24, written 0, 0, 0, 24. Two flag bytes follow.
        const char header[] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size), 0, 0};
        frames += QByteArray(id, 4) + QByteArray(header, 6) + payload;
    };
    frame("TIT2", title.toLatin1());
    frame("TPE1", "The Philharmonic Orchestra");
    frame("TALB", "The Complete Recordings");
    frame("TRCK", QByteArray::number(track) + '/' + QByteArray::number(tracks));
    frame("TPOS", QByteArray::number(disc) + "/2");
    // The padding must join before the size is taken, since the tag's size covers it but not the
    // 10-byte header.
    frames += QByteArray(1024, '\0');
    const quint32 size = quint32(frames.size());
    // Unlike a frame's size, the tag's holds 7 bits per byte, keeping each top bit clear: 1200
    // becomes 0, 0, 9, 48, as 9 * 128 + 48.
    const char header[] = {'I',
                           'D',
                           '3',
                           3,
                           0,
                           0,
                           char((size >> 21) & 0x7f),
                           char((size >> 14) & 0x7f),
                           char((size >> 7) & 0x7f),
                           char(size & 0x7f)};
    return QByteArray(header, 10) + frames + QByteArray(2048, '\xff');
}

} // namespace

bool generateLibrary(const QString &root, const LibraryShape &shape, LibraryStats *stats)
{
    std::mt19937 random(shape.seed);
    LibraryStats counted;
    const QString music = root + u"/MUSIC"_qs;

    // The leaf folders of every top-level folder share the tracks out evenly.
    QStringList leaves;
    for (int top = 0; top < shape.topFolders; ++top) {
        QStringList level{music + u'/' + QString::number(top + 1) + u' ' + phrase(random, shape.wideShare)};
        // Each pass replaces the level by its sub-folders, giving 500 * 2 * 2 = 2000 leaves by
        // default. A depth of 1 skips the loop, and the top-level folders are the leaves.
        for (int d = 1; d < shape.depth; ++d) {
            QStringList next;
            for (const QString &folder : level) {
                for (int i = 0; i < shape.foldersPerLevel; ++i)
                    next.append(folder + (d == shape.depth - 1 ? u"/Disk "_qs : u"/"_qs) +
                                QString::number(i + 1) +
                                (d == shape.depth - 1 ? QString() : u' ' + phrase(random, shape.wideShare)));
            }
            level = next;
        }
        leaves += level;
    }
    for (const QString &leaf : leaves) {
        if (!QDir().mkpath(leaf))
            return false;
    }
    counted.folders = leaves.size();

    std::uniform_real_distribution<double> share(0, 1);
    for (int i = 0; i < shape.tracks; ++i) {
        // Round robin: with 2000 leaves, i = 2003 goes to leaves[3] as number 2. A number occurs
        // once per leaf, so track names there cannot collide.
        const QString &leaf = leaves[i % leaves.size()];
        const int number = i / int(leaves.size()) + 1;
        // As it always was: the same names for the same seed, tagged or not.
        const QString name = QString::number(number) + u' ' + phrase(random, shape.wideShare) +
                             (random() % 4 == 0 ? u".wma"_qs : u".mp3"_qs);
        const bool mp3 = name.endsWith(u".mp3"_qs);
        // Rounded up to the count of the fullest leaf: 5 tracks over 2 leaves give 3.
        const int perLeaf = (shape.tracks + int(leaves.size()) - 1) / int(leaves.size());
        if (!touch(leaf + u'/' + name, shape.tagged && mp3 ? taggedTrack(name.chopped(4), number, perLeaf,
                                                                         leaf.endsWith(u'2') ? 2 : 1)
                                                           : QByteArray()))
            return false;
        ++counted.tracks;
        if (share(random) < shape.nonAudioShare) {
            if (!touch(leaf + u"/cover "_qs + QString::number(number) + u".jpg"_qs))
                return false;
            ++counted.otherFiles;
        }
    }
    // A failure returns earlier, leaving stats untouched and the files made so far on disk.
    if (stats)
        *stats = counted;
    return true;
}

QStringList syntheticEntries(int count, unsigned seed)
{
    std::mt19937 random(seed);
    QStringList entries;
    entries.reserve(count);
    const QString prefix = u"HARP, MUSIC\\.\\The Complete Recordings of the Philharmonic Orchestra\\"_qs;
    for (int i = 0; i < count; ++i) {
        entries.append(prefix + u"Disk "_qs + QString::number(random() % 40 + 1) + u'\\' +
                       QString::number(random() % 30 + 1) + u' ' + phrase(random, 0.1) + u".mp3"_qs);
    }
    return entries;
}
