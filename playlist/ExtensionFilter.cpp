// SPDX-License-Identifier: MIT
#include "ExtensionFilter.h"

#include "Ascii.h"

#include <algorithm>

namespace {

// The text from the last "." to the end, where that "." comes after every "\" and ":".
QStringView extensionOf(QStringView name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == u'.')
            return name.mid(i);
        if (c == u'\\' || c == u':')
            break;
    }
    return {};
}

// An extension starts after the name's last dot, so a cell holding a dot, "\" or ":" never equals
// one; an empty cell would match only names that end in a dot, which are not audio files; and no
// extension begins with a blank that FAT keeps.
bool canMatch(const QString &cell)
{
    return !cell.isEmpty() && !cell.front().isSpace() && std::none_of(cell.begin(), cell.end(), [](QChar c) {
        return c == u'.' || c == u'\\' || c == u':';
    });
}

QChar upper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

// The units of an extension of at most four, upper-cased as ASCII, in one number.
quint64 packed(QStringView extension)
{
    quint64 value = 0;
    for (QChar c : extension)
        value = value << 16 | upper(c).unicode();
    return value;
}

} // namespace

ExtensionFilter::ExtensionFilter(const QStringList &cells)
{
    for (const QString &cell : cells) {
        if (!canMatch(cell))
            continue;
        m_extensions.append(u'.' + upperAscii(cell));
        if (m_extensions.back().size() <= 4)
            m_short.push_back(packed(m_extensions.back()));
    }
}

bool ExtensionFilter::matches(QStringView fileName) const
{
    const QStringView extension = extensionOf(fileName);
    if (extension.isEmpty())
        return false;
    if (extension.size() <= 4)
        return std::find(m_short.begin(), m_short.end(), packed(extension)) != m_short.end();
    // The cells are upper-cased already; the name's extension is compared ASCII letter by letter.
    return std::any_of(m_extensions.begin(), m_extensions.end(), [&](const QString &cell) {
        return cell.size() == extension.size() && std::equal(extension.begin(), extension.end(), cell.begin(),
                                                             [&](QChar a, QChar b) { return upper(a) == b; });
    });
}
