// SPDX-License-Identifier: MIT
#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

// Names on the player for music sent to it: names FAT32, exFAT and Windows all take, whatever the source's
// file system allowed.
namespace SendNames {

// `name` (a file's when `isFile`, else a folder's) made legal: \ / : * ? " < > | and control characters
// become "_"; trailing dots and blanks go; a device name of Windows (CON, NUL, COM1, ...) gets a "_"; cut to
// 255 UTF-16 units, a file keeping its extension; "_" for nothing left.
QString legal(QStringView name, bool isFile);
// The key under which two names are one on the player, which folds case.
QString key(QStringView name);
// `name` told apart from the names whose keys are `taken` with " (2)", " (3)", ... before a file's
// extension.
QString unique(const QString &name, bool isFile, const QSet<QString> &taken);
// A name whose bytes are no UTF-8, read as Windows-1252 (what such names mostly were).
QString fromBytes(QByteArrayView bytes);

} // namespace SendNames
