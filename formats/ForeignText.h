// SPDX-License-Identifier: MIT
#pragma once

#include "Limits.h"
#include "PlaylistFormat.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// What the readers of music managers' playlists share.
namespace ForeignText {

// UTF-16 after its byte-order mark (Windows programs write one so); else UTF-8 when the bytes are
// valid UTF-8 (or `utf8` says they are meant to be), else Windows-1252; a leading byte-order mark
// skipped.
QString decoded(QByteArrayView bytes, bool utf8);

// True, with the reason, for bytes that are no text playlist: a file with nothing in it, or binary
// data (a NUL byte in text that is not UTF-16).
bool isNoText(QByteArrayView bytes, QString *errorText);

// Adds `text` to `leftOut` (where given) for `why`, cut to a length a message can quote.
void leaveOut(PlaylistFormat::LeftOuts *leftOut, QStringView text, PlaylistFormat::LeftOut::Why why);

// True, with the reason, when `entries` holds more than Limits::playlistEntries.
bool tooMany(const QStringList &entries, QString *errorText);

// Calls `take` with each line ended by LF, CR LF or CR, blanks at its ends taken off, until it returns
// false.
template <typename Take> void forEachLine(const QString &text, Take take)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        if (!take(QStringView(text).mid(start, end - start).trimmed()))
            return;
        start = end + 1;
    }
}

} // namespace ForeignText
