// SPDX-License-Identifier: MIT
#include "PlsFormat.h"

#include "ForeignText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace PlsFormat {

// Gathers each path with its N while walking the lines, then sorts the pairs and moves the paths
// out, so `entries` stays empty when the bytes are no text.
bool decode(const QByteArray &bytes, QStringList *entries, QString *errorText,
            PlaylistFormat::LeftOuts *leftOut)
{
    entries->clear();
    if (ForeignText::isNoText(bytes, errorText))
        return false;
    std::vector<std::pair<qint64, QString>> files;
    ForeignText::forEachLine(ForeignText::decoded(bytes, false), [&](QStringView line) {
        const qsizetype equals = line.indexOf(u'=');
        // With "File" taking four characters, an "=" at 5 or later leaves room for an index;
        // "File=x" has it at 4 and is passed over.
        if (equals < 5 || !line.startsWith(u"file", Qt::CaseInsensitive))
            return true;
        bool number = false;
        const QStringView index = line.mid(4, equals - 4).trimmed();
        // Fails alike for words and for numbers past 64 bits; the digit test below reports
        // "File99999999999999999999=" but drops "Filename=" silently.
        const qint64 n = index.toLongLong(&number);
        const QStringView path = line.mid(equals + 1).trimmed();
        if (number && path.size() > Limits::entryLength)
            ForeignText::leaveOut(leftOut, path, PlaylistFormat::LeftOut::Why::TooLong);
        else if (number)
            files.emplace_back(n, path.toString());
        else if (!index.isEmpty() &&
                 std::all_of(index.begin(), index.end(), [](QChar c) { return c.isDigit() || c == u'-'; }))
            ForeignText::leaveOut(leftOut, line, PlaylistFormat::LeftOut::Why::NumberOutOfRange);
        // Turns false only at one entry past the limit, so tooMany() still sees the excess.
        return qsizetype(files.size()) <= Limits::playlistEntries;
    });
    std::stable_sort(files.begin(), files.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &file : files)
        entries->append(std::move(file.second));
    return !ForeignText::tooMany(*entries, errorText);
}

} // namespace PlsFormat
