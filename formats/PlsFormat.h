// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// PLS: an INI-like file whose "FileN=" keys give the tracks, in the order of N.
namespace PlsFormat {

// The entries by N, those of one N in the file's order; false with the reason when there are too many.
// A "FileN=" line whose N is no number that can be ordered (past 64 bits) goes to `leftOut`, where given.
bool decode(const QByteArray &bytes, QStringList *entries, QString *errorText,
            QStringList *leftOut = nullptr);

} // namespace PlsFormat
