// SPDX-License-Identifier: MIT
#include "TrackOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Writes the run's value with at least four digits; a value beyond 2147483647 becomes "0000".
QChar *convertRun(QChar *out, const QChar *run, qsizetype length)
{
    // Leading zeros carry no value, so "0000000001" still fits; more than ten significant digits never do.
    qsizetype first = 0;
    while (first < length - 1 && run[first] == u'0')
        ++first;
    const qsizetype digits = length - first;
    quint64 value = 0;
    for (qsizetype i = first; i < length && digits <= 10; ++i)
        value = value * 10 + (run[i].unicode() - u'0');
    if (digits > 10 || value > 2147483647) {
        for (int i = 0; i < 4; ++i)
            *out++ = u'0';
        return out;
    }
    for (qsizetype i = digits; i < 4; ++i)
        *out++ = u'0';
    for (qsizetype i = first; i < length; ++i)
        *out++ = run[i];
    return out;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Each code point case-folded on its own, in UTF-16 again: what QString::compare compares ignoring case.
std::u16string foldedUnits(QStringView text)
{
    std::u16string result;
    result.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            result.push_back(char16_t(c >= u'A' && c <= u'Z' ? c + 32 : c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            result.push_back(QChar::highSurrogate(c));
            result.push_back(QChar::lowSurrogate(c));
        } else {
            result.push_back(char16_t(c));
        }
    }
    return result;
}

} // namespace

QString MakeSortKey(QStringView entry)
{
    // A one-digit run grows to four characters: the key is at most four times the entry.
    QString key(entry.size() * 4, Qt::Uninitialized);
    QChar *out = key.data();
    const QChar *in = entry.data();
    const qsizetype size = entry.size();
    for (qsizetype i = 0; i < size;) {
        if (!isDigit(in[i])) {
            *out++ = in[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < size && isDigit(in[i]))
            ++i;
        out = convertRun(out, in + start, i - start);
    }
    key.truncate(out - key.constData());
    return key;
}

void SortTracks(QStringList &tracks)
{
    if (tracks.size() < 2)
        return;

    // A fresh collator with every setting made explicitly: Qt 6.4 loses settings on a copied one.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);

    std::vector<QString> decorated;
    decorated.reserve(size_t(tracks.size()));
    for (const QString &entry : std::as_const(tracks))
        decorated.push_back(MakeSortKey(entry) + u"~~"_qs + entry);

    // Entries of one playlist share a long prefix ("HARP, MUSIC\.\Artist\"), which every comparison
    // would walk again. Equal text before a backslash cannot change the order, so compare what follows it.
    qsizetype common = decorated.front().size();
    for (const QString &d : decorated) {
        qsizetype i = 0;
        const qsizetype limit = std::min(common, d.size());
        const QChar *a = d.constData();
        const QChar *b = decorated.front().constData();
        while (i < limit && a[i] == b[i])
            ++i;
        common = i;
    }
    const qsizetype skip = QStringView(decorated.front()).left(common).lastIndexOf(u'\\') + 1;
    std::vector<QStringView> tails;
    tails.reserve(decorated.size());
    for (const QString &d : decorated)
        tails.push_back(QStringView(d).mid(skip));

    std::vector<qsizetype> order(decorated.size());
    std::iota(order.begin(), order.end(), 0);
    if (QLocale().language() == QLocale::C) {
        // Without a locale Qt's collator compares case-folded text. Folding each entry once instead
        // of at every comparison gives the same order for a fraction of the cost.
        std::vector<std::u16string> folded;
        folded.reserve(tails.size());
        for (QStringView tail : tails)
            folded.push_back(foldedUnits(tail));
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int c = folded[size_t(a)].compare(folded[size_t(b)]);
            if (c != 0)
                return c < 0;
            return tails[size_t(a)] < tails[size_t(b)];
        });
    } else {
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const QStringView x = tails[size_t(a)];
            const QStringView y = tails[size_t(b)];
            const int c = collator.compare(x, y);
            if (c != 0)
                return c < 0;
            return x < y;
        });
    }

    // Taking the entries back by position is the same as stripping "key~~", even when a name holds "~~".
    QStringList sorted;
    sorted.reserve(tracks.size());
    for (qsizetype i : order)
        sorted.append(tracks.at(i));
    tracks = std::move(sorted);
}
