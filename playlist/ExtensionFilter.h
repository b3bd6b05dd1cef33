// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The extension list's cells as the run matches them: a file is taken when "." + a cell equals its
// extension (from the last "." of its name) ignoring ASCII case. Cells are taken as they stand.
class ExtensionFilter
{
public:
    explicit ExtensionFilter(const QStringList &cells = {});

    bool matches(QStringView fileName) const;
    // Whether any cell can ever match a file: one that is empty, holds a dot or a folder separator, or
    // begins with a blank cannot.
    bool canMatchAnything() const { return !m_extensions.isEmpty(); }

    // Why a filled cell can match no file on the player, with advice, for the user; empty when it can,
    // and for an empty cell (an unused one). A leading or trailing blank, a dot, "\", ":" or a control
    // character: an extension starts after the name's last dot, and FAT keeps no blank at a name's end.
    static QString problem(const QString &cell);
    // The first problem among `cells`.
    static QString problem(const QStringList &cells);

private:
    QStringList m_extensions; // "." + cell, upper-cased; only cells that can match
    // Those of four units or fewer (".MP3"), each packed into one number: a run matches every file's
    // name, and one comparison per cell is cheaper than comparing unit by unit. The leading "." keeps
    // extensions of different lengths apart.
    std::vector<quint64> m_short;
};
