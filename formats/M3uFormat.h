// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// M3U and M3U8: one path or URL a line; "#" lines (comments, #EXTINF) carry no track.
namespace M3uFormat {

enum class Text {
    Utf8,              // .m3u8
    Utf8OrWindows1252, // .m3u: UTF-8 when the bytes are valid UTF-8
};

// The entries in the file's order; false with the reason when there are too many.
bool decode(const QByteArray &bytes, Text text, QStringList *entries, QString *errorText);

} // namespace M3uFormat
