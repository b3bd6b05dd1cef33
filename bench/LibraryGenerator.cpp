// SPDX-License-Identifier: MIT
#include "LibraryGenerator.h"

#include <QDir>
#include <QFile>

#include <random>

namespace {

const QStringList words{u"Blue"_qs,    u"Night"_qs, u"River"_qs,  u"Song"_qs,   u"Live"_qs, u"Suite"_qs,
                        u"Morning"_qs, u"Dance"_qs, u"Echoes"_qs, u"Silver"_qs, u"Road"_qs, u"Garden"_qs};
const QStringList wideWords{u"Caf\u00e9"_qs, u"\u6771\u4eac"_qs, u"Dvo\u0159\u00e1k"_qs,
                            u"\u041c\u043e\u0441\u043a\u0432\u0430"_qs};

QString phrase(std::mt19937 &random, double wideShare)
{
    std::uniform_real_distribution<double> share(0, 1);
    QString text = words[random() % words.size()] + u' ' + words[random() % words.size()];
    if (share(random) < wideShare)
        text += u' ' + wideWords[random() % wideWords.size()];
    return text;
}

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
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
        const QString &leaf = leaves[i % leaves.size()];
        const int number = i / int(leaves.size()) + 1;
        const QString name = QString::number(number) + u' ' + phrase(random, shape.wideShare) +
                             (random() % 4 == 0 ? u".wma"_qs : u".mp3"_qs);
        if (!touch(leaf + u'/' + name))
            return false;
        ++counted.tracks;
        if (share(random) < shape.nonAudioShare) {
            if (!touch(leaf + u"/cover "_qs + QString::number(number) + u".jpg"_qs))
                return false;
            ++counted.otherFiles;
        }
    }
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
