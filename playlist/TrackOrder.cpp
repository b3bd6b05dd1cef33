// SPDX-License-Identifier: MIT
#include "TrackOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Writes the run's value with at least four digits; a value beyond 2147483647 becomes "0000".
char16_t *convertRun(char16_t *out, const char16_t *run, qsizetype length)
{
    // Leading zeros carry no value, so "0000000001" still fits; more than ten significant digits never do.
    qsizetype first = 0;
    while (first < length - 1 && run[first] == u'0')
        ++first;
    const qsizetype digits = length - first;
    quint64 value = 0;
    for (qsizetype i = first; i < length && digits <= 10; ++i)
        value = value * 10 + (run[i] - u'0');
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

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Copies one unit.
struct Copy
{
    char16_t *operator()(char16_t *out, const char16_t *&in, const char16_t *) const
    {
        *out++ = *in++;
        return out;
    }
};

// Writes one code point case-folded on its own, as QString::compare does ignoring case.
struct Fold
{
    char16_t *operator()(char16_t *out, const char16_t *&in, const char16_t *end) const
    {
        char32_t c = *in++;
        if (c < 0x80) {
            *out++ = char16_t(c - u'A' < 26u ? c + 32 : c);
            return out;
        }
        if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in))
            c = QChar::surrogateToUcs4(char16_t(c), *in++);
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = char16_t(c);
        }
        return out;
    }
};

// The sort key of [in, end), each character outside a digit run passed through `put`. Folding never
// touches ASCII digits, so the key of the folded text is the folded key. At most 4 units per unit.
template <typename Put> char16_t *writeKey(char16_t *out, const char16_t *in, const char16_t *end, Put put)
{
    while (in < end) {
        if (!isDigit(*in)) {
            out = put(out, in, end);
            continue;
        }
        const char16_t *start = in;
        while (in < end && isDigit(*in))
            ++in;
        out = convertRun(out, start, in - start);
    }
    return out;
}

// Compares two texts unit by unit from `from` on. Entries of one folder share long runs, so equal
// stretches are skipped four units at a time.
int compareUnits(const std::u16string &a, const std::u16string &b, size_t from)
{
    const size_t length = std::min(a.size(), b.size());
    size_t i = from;
    while (i + 4 <= length) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y)
            break;
        i += 4;
    }
    for (; i < length; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

QString decorate(const QString &entry)
{
    return MakeSortKey(entry) + u"~~"_qs + entry;
}

// Under the C locale Qt's collator compares case-folded text unit by unit. Folding each decorated entry
// once, instead of at every comparison, gives the same order for a fraction of the cost.
void sortFolded(const QStringList &tracks, std::vector<qsizetype> &order)
{
    std::vector<std::u16string> folded(size_t(tracks.size()));
    std::vector<char16_t> scratch;
    for (qsizetype n = 0; n < tracks.size(); ++n) {
        const QString &entry = tracks.at(n);
        if (scratch.size() < size_t(entry.size()) * 5 + 2)
            scratch.resize(size_t(entry.size()) * 5 + 2);
        const char16_t *begin = reinterpret_cast<const char16_t *>(entry.constData());
        const char16_t *end = begin + entry.size();
        char16_t *p = writeKey(scratch.data(), begin, end, Fold());
        *p++ = u'~';
        *p++ = u'~';
        for (const char16_t *in = begin; in < end;)
            p = Fold()(p, in, end);
        folded[size_t(n)].assign(scratch.data(), size_t(p - scratch.data()));
    }
    // Entries of one playlist share a long prefix, which every comparison would walk again.
    size_t common = folded.front().size();
    for (const std::u16string &text : folded)
        common = size_t(std::mismatch(text.begin(), text.begin() + qsizetype(std::min(common, text.size())),
                                      folded.front().begin())
                            .first -
                        text.begin());
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = compareUnits(folded[size_t(a)], folded[size_t(b)], common);
        if (c != 0)
            return c < 0;
        return decorate(tracks.at(a)) < decorate(tracks.at(b));
    });
}

// Any other locale: its collator on the decorated entries.
void sortCollated(const QStringList &tracks, std::vector<qsizetype> &order)
{
    // A fresh collator with every setting made explicitly: Qt 6.4 loses settings on a copied one.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);

    std::vector<QString> decorated;
    decorated.reserve(size_t(tracks.size()));
    for (const QString &entry : tracks)
        decorated.push_back(decorate(entry));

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

    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const QStringView x = tails[size_t(a)];
        const QStringView y = tails[size_t(b)];
        const int c = collator.compare(x, y);
        if (c != 0)
            return c < 0;
        return x < y;
    });
}

} // namespace

QString MakeSortKey(QStringView entry)
{
    QString key(entry.size() * 4, Qt::Uninitialized);
    char16_t *begin = reinterpret_cast<char16_t *>(key.data());
    const char16_t *in = reinterpret_cast<const char16_t *>(entry.data());
    key.truncate(writeKey(begin, in, in + entry.size(), Copy()) - begin);
    return key;
}

void SortTracks(QStringList &tracks)
{
    if (tracks.size() < 2)
        return;
    std::vector<qsizetype> order(size_t(tracks.size()));
    std::iota(order.begin(), order.end(), 0);
    if (QLocale().language() == QLocale::C)
        sortFolded(tracks, order);
    else
        sortCollated(tracks, order);

    // Taking the entries back by position is the same as stripping "key~~", even when a name holds "~~".
    QStringList sorted;
    sorted.reserve(tracks.size());
    for (qsizetype i : order)
        sorted.append(tracks.at(i));
    tracks = std::move(sorted);
}
