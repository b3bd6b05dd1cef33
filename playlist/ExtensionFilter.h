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

private:
    QStringList m_extensions; // "." + cell, upper-cased; only cells that can match
    // Those of four units or fewer (".MP3"), each packed into one number: a run matches every file's
    // name, and one comparison per cell is cheaper than comparing unit by unit. The leading "." keeps
    // extensions of different lengths apart.
    std::vector<quint64> m_short;
};
