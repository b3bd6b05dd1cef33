// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Writes all of `bytes`. A write that stops short (a disk filling up) is followed by another, which then
// fails with the system's reason; that reason goes to `errorText`, since a short write leaves none.
bool writeFully(QIODevice &device, const QByteArray &bytes, QString *errorText);

// Replaces the file at `path` by `bytes` only once all of them are written and flushed; on any failure,
// a failed flush included, the old file stays as it was and `errorText` holds the system's reason. With
// Links::Follow, a link to a regular file (a settings file kept elsewhere) has that file replaced; a
// link to anything else is replaced itself. With Links::Replace, a link there is always replaced
// itself: for a file of the program's own, which no link is to lead elsewhere.
enum class Links { Follow, Replace };
bool replaceFile(const QString &path, const QByteArray &bytes, QString *errorText,
                 Links links = Links::Follow);
