// SPDX-License-Identifier: MIT
#include "TrackOrder.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A run of digits is written with at least this many, so that its text orders as its value.
constexpr int minimumDigits = 4;
static_assert(minimumDigits == 4, "convertRun writes the short runs' four units one by one");
// A unit of an entry becomes at most this many of its key: a lone digit grows to minimumDigits.
constexpr size_t keyUnitsPerUnit = minimumDigits;
// What comes between an entry's key and the entry in the text that is compared.
constexpr char16_t keySeparator = u'~';
constexpr size_t separatorUnits = 2; // "~~"
// Case folding makes at most three units of one ("ß" gives "ss", "ﬃ" gives "ffi").
constexpr size_t foldedUnitsPerUnit = 3;
// A unit's share of a folded decorated entry: its key's (folded, or a digit's run) and its folding.
constexpr size_t decoratedUnitsPerUnit = std::max(keyUnitsPerUnit + 1, 2 * foldedUnitsPerUnit);
// The largest value a run keeps; one beyond it is written as minimumDigits zeros.
constexpr quint64 largestRun = 2147483647;

// Writes the run's value (one digit or more) with at least minimumDigits digits; a value beyond
// largestRun becomes "0000".
char16_t *convertRun(char16_t *out, const char16_t *run, qsizetype length)
{
    // Most runs are a track or disc number: with four digits or fewer, dropping the leading zeros and
    // padding to four again is padding the run as it stands.
    if (length <= minimumDigits) {
        out[0] = length >= 4 ? run[length - 4] : u'0';
        out[1] = length >= 3 ? run[length - 3] : u'0';
        out[2] = length >= 2 ? run[length - 2] : u'0';
        out[3] = run[length - 1];
        return out + minimumDigits;
    }
    // Leading zeros carry no value, so "0000000001" still fits; more than ten significant digits never do.
    qsizetype first = 0;
    while (first < length - 1 && run[first] == u'0')
        ++first;
    const qsizetype digits = length - first;
    // Nine digits or fewer always fit; only longer values need to be worked out.
    if (digits > 9) {
        quint64 value = 0;
        for (qsizetype i = first; i < length && digits <= 10; ++i)
            value = value * 10 + (run[i] - u'0');
        if (digits > 10 || value > largestRun) {
            for (int i = 0; i < minimumDigits; ++i)
                *out++ = u'0';
            return out;
        }
    }
    for (qsizetype i = digits; i < minimumDigits; ++i)
        *out++ = u'0';
    for (qsizetype i = first; i < length; ++i)
        *out++ = run[i];
    return out;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Writes one code point case-folded on its own, as QString::compare does ignoring case.
char16_t *foldCodePoint(char16_t *out, const char16_t *&in, const char16_t *end)
{
    char32_t c = *in++;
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

// The sort key of [in, end); at most 4 units per unit.
char16_t *writeKey(char16_t *out, const char16_t *in, const char16_t *end)
{
    while (in < end) {
        if (!isDigit(*in)) {
            *out++ = *in++;
            continue;
        }
        const char16_t *digits = in;
        while (in < end && isDigit(*in))
            ++in;
        out = convertRun(out, digits, in - digits);
    }
    return out;
}

#if defined(__SSE2__)
// Folds the eight units at `in` as ASCII ("A"-"Z" to "a"-"z") into `out`, which has room for eight;
// returns how many of them, from the first, are ASCII and no digit, the ones this got right.
inline int foldAscii8(char16_t *out, const char16_t *in)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i ascii =
        _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    // ASCII units compare right as signed ones, and no other counts here.
    const auto within = [&](char16_t low, char16_t high) {
        return _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16(short(low - 1))),
                             _mm_cmplt_epi16(units, _mm_set1_epi16(short(high + 1))));
    };
    const __m128i plain = _mm_andnot_si128(within(u'0', u'9'), ascii);
    const __m128i folded = _mm_add_epi16(units, _mm_and_si128(within(u'A', u'Z'), _mm_set1_epi16(32)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), folded);
    const unsigned taken = ~unsigned(_mm_movemask_epi8(plain)) & 0xFFFF;
    return taken ? int(qCountTrailingZeroBits(taken)) / 2 : 8;
}
#endif

// The case-folded sort key of [in, end) in one pass; at most 4 units per unit. Folding never makes or
// touches an ASCII digit, so this is the key of the folded text as well as the folded key.
char16_t *writeFoldedKey(char16_t *out, const char16_t *in, const char16_t *end)
{
    while (in < end) {
#if defined(__SSE2__)
        // Names are mostly ASCII letters: eight at a time up to the next digit or other unit. Eight units
        // of room are there: the key has room for four per unit still to come.
        if (end - in >= 8) {
            const int plain = foldAscii8(out, in);
            in += plain;
            out += plain;
            if (plain == 8)
                continue;
        }
        if (in == end)
            break;
#endif
        const char16_t c = *in;
        if (c >= 0x80) {
            out = foldCodePoint(out, in, end);
        } else if (isDigit(c)) {
            const char16_t *digits = in;
            while (in < end && isDigit(*in))
                ++in;
            out = convertRun(out, digits, in - digits);
        } else {
            *out++ = char16_t(char16_t(c - u'A') < 26 ? c + 32 : c);
            ++in;
        }
    }
    return out;
}

// How many units two texts share from their start, up to `length`. Entries of one folder share long
// runs, so equal stretches are skipped four units at a time.
size_t sharedLength(const char16_t *a, const char16_t *b, size_t length)
{
    size_t i = 0;
    while (i + 4 <= length) {
        quint64 x;
        quint64 y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y)
            break;
        i += 4;
    }
    while (i < length && a[i] == b[i])
        ++i;
    return i;
}

QString decorate(const QString &entry)
{
    return MakeSortKey(entry) + QString(qsizetype(separatorUnits), keySeparator) + entry;
}

// The length of the entries' shared start up to and including its last "\", the first `known` units
// being shared already. No digit run or surrogate pair crosses a "\", so every entry's key and folding
// are the shared part's followed by its tail's.
qsizetype sharedFolder(const QStringList &tracks, qsizetype known)
{
    const QString &first = tracks.front();
    const auto units = [](const QString &text) {
        return reinterpret_cast<const char16_t *>(text.constData());
    };
    const size_t from = size_t(known);
    size_t common = size_t(first.size());
    for (const QString &entry : tracks)
        common = from + sharedLength(units(first) + from, units(entry) + from,
                                     std::min(common, size_t(entry.size())) - from);
    return QStringView(first).left(qsizetype(common)).lastIndexOf(u'\\') + 1;
}

// The whole decorated entry, folded.
std::u16string foldedDecoration(const QString &entry)
{
    std::u16string text(size_t(entry.size()) * decoratedUnitsPerUnit + separatorUnits, u'\0');
    const char16_t *begin = reinterpret_cast<const char16_t *>(entry.constData());
    const char16_t *end = begin + entry.size();
    char16_t *p = std::fill_n(writeFoldedKey(text.data(), begin, end), separatorUnits, keySeparator);
    while (begin < end)
        p = foldCodePoint(p, begin, end);
    text.resize(size_t(p - text.data()));
    return text;
}

// One text per entry, made from the entry's tail after the shared folder, all in one buffer: a string
// each would cost an allocation per entry. `write(out, begin, end)` writes at most `perUnit` units per
// unit of the tail, plus `extra`.
class EntryTexts
{
public:
    template <typename Write>
    EntryTexts(const QStringList &tracks, qsizetype shared, size_t perUnit, size_t extra, Write write)
        : m_offsets(size_t(tracks.size()) + 1)
    {
        size_t capacity = 0;
        for (const QString &entry : tracks)
            capacity += size_t(entry.size() - shared) * perUnit + extra;
        m_buffer.reset(new char16_t[capacity]);
        char16_t *p = m_buffer.get();
        for (qsizetype n = 0; n < tracks.size(); ++n) {
            m_offsets[size_t(n)] = size_t(p - m_buffer.get());
            const char16_t *begin = reinterpret_cast<const char16_t *>(tracks.at(n).constData()) + shared;
            p = write(p, begin, begin + (tracks.at(n).size() - shared));
        }
        m_offsets.back() = size_t(p - m_buffer.get());
    }

    char16_t *begin() { return m_buffer.get(); }
    char16_t *end() { return m_buffer.get() + m_offsets.back(); }
    const char16_t *data(qsizetype n) const { return m_buffer.get() + m_offsets[size_t(n)]; }
    size_t size(qsizetype n) const { return m_offsets[size_t(n) + 1] - m_offsets[size_t(n)]; }
    QStringView view(qsizetype n) const { return QStringView(data(n), qsizetype(size(n))); }

private:
    std::unique_ptr<char16_t[]> m_buffer;
    std::vector<size_t> m_offsets;
};

// Under the C locale Qt's collator compares case-folded text unit by unit. Folding each entry's key once,
// instead of the decorated entries at every comparison, gives the same order for a fraction of the cost.
void sortFolded(const QStringList &tracks, qsizetype shared, std::vector<qsizetype> &order)
{
    // The folded decorated entry is key(shared) key(tail) "~~" shared tail. The leading key(shared) is
    // the same for every entry, so only key(tail) is kept: it decides unless one entry's is the other's
    // start, which only names that differ in case or leading zeros, or "a.mp3" against "a.mp3 2.mp3",
    // come to. Those are compared whole.
    // Entries of one folder come one after another and share its path: its key is taken from the entry
    // before rather than made again. A key's part up to a "\\" is that part's key, as above.
    struct Folder
    {
        const char16_t *text = nullptr;
        size_t units = 0;
        const char16_t *key = nullptr;
        size_t keyUnits = 0;
    } previous;
    EntryTexts keys(tracks, shared, keyUnitsPerUnit, 0,
                    [&previous](char16_t *out, const char16_t *begin, const char16_t *end) {
                        char16_t *const key = out;
                        const char16_t *in = begin;
                        if (previous.units > 0 && size_t(end - begin) >= previous.units &&
                            std::memcmp(begin, previous.text, previous.units * sizeof(char16_t)) == 0) {
                            out = std::copy_n(previous.key, previous.keyUnits, out);
                            in += previous.units;
                        }
                        const char16_t *name = end;
                        while (name > in && name[-1] != u'\\')
                            --name;
                        out = writeFoldedKey(out, in, name);
                        previous = {begin, size_t(name - begin), key, size_t(out - key)};
                        return writeFoldedKey(out, name, end);
                    });
    // Units stored most significant byte first compare in the order of their bytes, so that a key
    // comparison is one memcmp, the fastest comparison the C library has.
    for (char16_t &unit : keys)
        unit = qToBigEndian(unit);

    // A merge sort: the entries of a folder come mostly in order already, and it compares half as often
    // there. Entries that compare equal are copies of one another, so the result is the same.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const char16_t *x = keys.data(a);
        const char16_t *y = keys.data(b);
        const size_t xSize = keys.size(a);
        const size_t ySize = keys.size(b);
        const size_t length = std::min(xSize, ySize);
        if (const int c = std::memcmp(x, y, length * sizeof(char16_t)))
            return c < 0;
        if (xSize != ySize) {
            // The shorter key goes on with "~~".
            const char16_t next = qFromBigEndian(xSize < ySize ? y[length] : x[length]);
            if (next != keySeparator)
                return xSize < ySize ? keySeparator < next : next < keySeparator;
            const std::u16string left = foldedDecoration(tracks.at(a));
            const std::u16string right = foldedDecoration(tracks.at(b));
            if (left != right)
                return left < right;
        } else {
            // Equal keys go on with "~~" and the shared folder, so the folded tails decide; Qt compares
            // ignoring case exactly so. Copies of one entry, the likeliest here, are told first.
            if (tracks.at(a) == tracks.at(b))
                return false;
            const int c = QStringView(tracks.at(a))
                              .mid(shared)
                              .compare(QStringView(tracks.at(b)).mid(shared), Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
        }
        return decorate(tracks.at(a)) < decorate(tracks.at(b));
    });
}

// Any other locale: its collator on the decorated entries.
void sortCollated(const QStringList &tracks, qsizetype shared, std::vector<qsizetype> &order)
{
    // A fresh collator with every setting made explicitly: Qt 6.4 loses settings on a copied one.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);

    // As in the folded sort, the shared folder's key is left out of every decorated entry: equal text
    // before a backslash cannot change the order.
    const char16_t *sharedPart = reinterpret_cast<const char16_t *>(tracks.front().constData());
    // Each: the tail's key, the separator, the shared folder and the tail.
    const EntryTexts texts(tracks, shared, keyUnitsPerUnit + 1, separatorUnits + size_t(shared),
                           [&](char16_t *p, const char16_t *begin, const char16_t *end) {
                               p = std::fill_n(writeKey(p, begin, end), separatorUnits, keySeparator);
                               p = std::copy(sharedPart, sharedPart + shared, p);
                               return std::copy(begin, end, p);
                           });

    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        QStringView x = texts.view(a);
        QStringView y = texts.view(b);
        // Entries of one sub-folder share its path too: the collator is given what follows it.
        const qsizetype same =
            qsizetype(sharedLength(x.utf16(), y.utf16(), size_t(std::min(x.size(), y.size()))));
        // Texts that are equal up to two different ASCII digits are ordered by those digits in every
        // locale's collation (a check over all of Qt's locales agrees), and the numbers in the keys
        // differ there more often than anything else: no need to ask the collator.
        if (same < x.size() && same < y.size() && isDigit(x[same].unicode()) && isDigit(y[same].unicode()))
            return x[same] < y[same];
        const qsizetype from = x.left(same).lastIndexOf(u'\\') + 1;
        x = x.mid(from);
        y = y.mid(from);
        const int c = collator.compare(x, y);
        if (c != 0)
            return c < 0;
        return x < y;
    });
}

// Puts the entries in `order` (their positions). They are moved, not copied, and the list keeps its room
// for the next playlist's entries.
void takeInOrder(QStringList &tracks, const std::vector<qsizetype> &order)
{
    std::vector<QString> sorted;
    sorted.reserve(order.size());
    for (qsizetype i : order)
        sorted.push_back(std::move(tracks[i]));
    std::move(sorted.begin(), sorted.end(), tracks.begin());
}

} // namespace

QString MakeSortKey(QStringView entry)
{
    QString key(entry.size() * qsizetype(keyUnitsPerUnit), Qt::Uninitialized);
    char16_t *begin = reinterpret_cast<char16_t *>(key.data());
    const char16_t *in = reinterpret_cast<const char16_t *>(entry.data());
    key.truncate(writeKey(begin, in, in + entry.size()) - begin);
    return key;
}

namespace {

// `shared`: sharedFolder() of the tracks, which are at least two.
std::vector<qsizetype> sortedOrder(const QStringList &tracks, qsizetype shared)
{
    std::vector<qsizetype> order(size_t(tracks.size()));
    std::iota(order.begin(), order.end(), 0);
    if (QLocale().language() == QLocale::C)
        sortFolded(tracks, shared, order);
    else
        sortCollated(tracks, shared, order);
    return order;
}

} // namespace

std::vector<qsizetype> SortedOrder(const QStringList &tracks, qsizetype sharedStart)
{
    if (tracks.size() < 2)
        return std::vector<qsizetype>(size_t(tracks.size()), 0);
    return sortedOrder(tracks, sharedFolder(tracks, sharedStart));
}

namespace {

// Each track's folder's place: the folder every entry lies in (the first `shared` units, which need
// not hold a track itself), its own tracks first, then its sub-folders one after another in the order
// of their names, each with everything below it.
std::vector<int> folderPlaces(const QStringList &tracks, qsizetype shared)
{
    QHash<QStringView, QStringList> children; // the names of each folder's sub-folders, as met
    QHash<QStringView, int> places;
    std::vector<QStringView> folderOf(size_t(tracks.size()));
    for (qsizetype n = 0; n < tracks.size(); ++n) {
        const QStringView entry(tracks.at(n));
        QStringView folder = entry.left(entry.lastIndexOf(u'\\') + 1);
        folderOf[size_t(n)] = folder;
        // Every folder up to one already known, each made its parent's child.
        while (!places.contains(folder)) {
            places.insert(folder, 0);
            const qsizetype parentEnd = folder.size() > 1 ? folder.chopped(1).lastIndexOf(u'\\') + 1 : 0;
            if (parentEnd <= 0)
                break;
            const QStringView parent = folder.left(parentEnd);
            children[parent].append(folder.mid(parentEnd).chopped(1).toString());
            folder = parent;
        }
    }
    int place = 0;
    std::vector<QStringView> pending{QStringView(tracks.front()).left(shared)};
    while (!pending.empty()) {
        const QStringView folder = pending.back();
        pending.pop_back();
        places[folder] = place++;
        QStringList names = children.value(folder);
        SortTracks(names);
        // Taken from the back: the first sub-folder is placed next.
        for (auto name = names.crbegin(); name != names.crend(); ++name) {
            const QString path = folder.toString() + *name + u'\\';
            const auto found = places.constFind(QStringView(path));
            if (found != places.cend())
                pending.push_back(found.key());
        }
    }
    std::vector<int> placeOf(size_t(tracks.size()));
    for (size_t n = 0; n < placeOf.size(); ++n)
        placeOf[n] = places.value(folderOf[n]);
    return placeOf;
}

} // namespace

void SortTracksByTags(QStringList &tracks, std::vector<TrackNumbers> &numbers, qsizetype sharedStart)
{
    if (tracks.size() < 2)
        return;
    // By name first: within one folder that is the order of the file names, which decides last.
    const qsizetype shared = sharedFolder(tracks, sharedStart);
    std::vector<qsizetype> order = sortedOrder(tracks, shared);
    const std::vector<int> placeOf = folderPlaces(tracks, shared);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (placeOf[size_t(a)] != placeOf[size_t(b)])
            return placeOf[size_t(a)] < placeOf[size_t(b)];
        const TrackNumbers &x = numbers[size_t(a)];
        const TrackNumbers &y = numbers[size_t(b)];
        // Tracks with a number first; then by disc and number.
        if ((x.track > 0) != (y.track > 0))
            return x.track > 0;
        if (x.disc != y.disc)
            return x.disc < y.disc;
        return x.track < y.track;
    });
    takeInOrder(tracks, order);
    std::vector<TrackNumbers> sortedNumbers;
    sortedNumbers.reserve(order.size());
    for (qsizetype i : order)
        sortedNumbers.push_back(numbers[size_t(i)]);
    numbers = std::move(sortedNumbers);
}

void SortTracks(QStringList &tracks, qsizetype sharedStart)
{
    if (tracks.size() < 2)
        return;
    // Taking the entries back by position is the same as stripping "key~~", even when a name holds "~~".
    takeInOrder(tracks, SortedOrder(tracks, sharedStart));
}
