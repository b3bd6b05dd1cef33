// SPDX-License-Identifier: MIT
#include "TrackOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

void appendRun(QString &key, QStringView run)
{
    // Leading zeros carry no value, so "0000000001" still fits; more than ten significant digits never do.
    qsizetype first = 0;
    while (first < run.size() - 1 && run[first] == u'0')
        ++first;
    const QStringView digits = run.mid(first);
    qint64 value = 0;
    if (digits.size() <= 10)
        value = digits.toLongLong();
    if (digits.size() > 10 || value > 2147483647)
        value = 0;
    const QString text = QString::number(value);
    for (qsizetype i = text.size(); i < 4; ++i)
        key.append(u'0');
    key.append(text);
}

} // namespace

QString MakeSortKey(QStringView entry)
{
    QString key;
    key.reserve(entry.size() + 8);
    qsizetype runStart = -1;
    for (qsizetype i = 0; i < entry.size(); ++i) {
        const QChar c = entry[i];
        if (c >= u'0' && c <= u'9') {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        if (runStart >= 0) {
            appendRun(key, entry.mid(runStart, i - runStart));
            runStart = -1;
        }
        key.append(c);
    }
    if (runStart >= 0)
        appendRun(key, entry.mid(runStart));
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

    std::vector<qsizetype> order(decorated.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = collator.compare(decorated[size_t(a)], decorated[size_t(b)]);
        if (c != 0)
            return c < 0;
        return decorated[size_t(a)] < decorated[size_t(b)];
    });

    // Taking the entries back by position is the same as stripping "key~~", even when a name holds "~~".
    QStringList sorted;
    sorted.reserve(tracks.size());
    for (qsizetype i : order)
        sorted.append(tracks.at(i));
    tracks = std::move(sorted);
}
