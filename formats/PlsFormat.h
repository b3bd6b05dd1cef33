// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// PLS: an INI-like file whose "FileN=" keys give the tracks, in the order of N.
namespace PlsFormat {

// The entries by N, those of one N in the file's order; false with the reason when there are too many.
bool decode(const QByteArray &bytes, QStringList *entries, QString *errorText);

} // namespace PlsFormat
