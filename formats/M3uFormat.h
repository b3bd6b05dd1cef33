// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistFormat.h"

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
// A line longer than Limits::entryLength goes to `leftOut`, where given.
bool decode(const QByteArray &bytes, Text text, QStringList *entries, QString *errorText,
            PlaylistFormat::LeftOuts *leftOut = nullptr);

} // namespace M3uFormat
