// SPDX-License-Identifier: MIT
#include "M3uFormat.h"

#include "ForeignText.h"

namespace M3uFormat {

// Turns the bytes of an M3U into its entries: they are checked to be text, decoded, and then gone
// through line by line, skipping blank and "#" lines.
bool decode(const QByteArray &bytes, Text text, QStringList *entries, QString *errorText,
            PlaylistFormat::LeftOuts *leftOut)
{
    entries->clear();
    if (ForeignText::isNoText(bytes, errorText))
        return false;
    ForeignText::forEachLine(ForeignText::decoded(bytes, text == Text::Utf8), [&](QStringView line) {
        if (line.size() > Limits::entryLength)
            ForeignText::leaveOut(leftOut, line, PlaylistFormat::LeftOut::Why::TooLong);
        else if (!line.isEmpty() && !line.startsWith(u'#'))
            entries->append(line.toString());
        // Stops at the first entry past the limit, which tooMany() then reports.
        return entries->size() <= Limits::playlistEntries;
    });
    return !ForeignText::tooMany(*entries, errorText);
}

} // namespace M3uFormat
