// SPDX-License-Identifier: MIT
#include "ExtensionFilter.h"

#include "Ascii.h"

#include <QCoreApplication>
#include <QRegularExpression>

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
    return !cell.isEmpty() && !cell.front().isSpace() && !cell.back().isSpace() &&
           std::none_of(cell.begin(), cell.end(),
                        [](QChar c) { return c == u'.' || c == u'\\' || c == u':'; });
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

QString ExtensionFilter::problem(const QString &cell)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("ExtensionFilter", text); };
    if (cell.isEmpty())
        return {};
    if (std::any_of(cell.begin(), cell.end(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return tr("The extension '%1' holds a control character, which no file name on the player can.")
            .arg(QString(cell).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")),
                                       QStringLiteral("?")));
    if (cell.front().isSpace())
        return tr("The extension '%1' starts with a blank, which no file extension on the player can: write "
                  "it "
                  "without, as %2.")
            .arg(cell, upperAscii(cell.trimmed()));
    if (cell.back().isSpace())
        return tr("The extension '%1' ends with a blank, which no file name on the player can.").arg(cell);
    qsizetype dots = 0;
    while (dots < cell.size() && cell[dots] == u'.')
        ++dots;
    const QString rest = cell.mid(dots);
    const bool restFits = !rest.isEmpty() && std::none_of(rest.begin(), rest.end(), [](QChar c) {
        return c == u'.' || c == u'\\' || c == u':';
    });
    if (dots > 0 && restFits)
        return tr("The extension '%1' can match no file: write it without the dot, as %2.")
            .arg(cell, upperAscii(rest));
    for (QChar c : cell) {
        if (c == u'.' || c == u'\\' || c == u':')
            return tr("The extension '%1' holds '%2', which no file extension on the player can: an "
                      "extension "
                      "is what follows the last dot of a name.")
                .arg(cell, QString(c));
    }
    return {};
}

QString ExtensionFilter::problem(const QStringList &cells)
{
    for (const QString &cell : cells) {
        const QString found = problem(cell);
        if (!found.isEmpty())
            return found;
    }
    return {};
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
