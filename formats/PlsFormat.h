// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// PLS: an INI-like file whose "FileN=" keys give the tracks, in the order of N.
namespace PlsFormat {

// The entries by N, those of one N in the file's order; false with the reason when there are too many.
// A "FileN=" line whose N is no number that can be ordered (past 64 bits), or whose path is longer than
// Limits::entryLength, goes to `leftOut`, where given.
bool decode(const QByteArray &bytes, QStringList *entries, QString *errorText,
            PlaylistFormat::LeftOuts *leftOut = nullptr);

} // namespace PlsFormat
