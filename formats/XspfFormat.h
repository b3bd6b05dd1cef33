// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// XSPF: XML whose <track> elements give their places in <location> URIs.
namespace XspfFormat {

// The bytes with each "&" that starts no reference written "&amp;".
QByteArray withBareAmpersands(const QByteArray &bytes);

// The first location of each track, in the file's order, percent-encoded as the URIs they are. False
// with the reason for XML that is not well-formed, one with a document type declaration (none is
// read, so no entity is expanded), or too many entries.
// A location longer than Limits::entryLength goes to `leftOut`, where given.
bool decode(const QByteArray &bytes, QStringList *entries, QString *errorText,
            PlaylistFormat::LeftOuts *leftOut = nullptr);

} // namespace XspfFormat
