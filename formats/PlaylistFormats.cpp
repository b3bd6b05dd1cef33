// SPDX-License-Identifier: MIT
#include "PlaylistFormat.h"

#include "Limits.h"
#include "M3uFormat.h"
#include "PlaFormat.h"
#include "PlsFormat.h"
#include "RockboxFormat.h"
#include "SafeRead.h"
#include "XspfFormat.h"

#include <QCoreApplication>

namespace {

// Puts the playlist formats behind the one PlaylistFormat interface and finds the right one for a
// file to import. Each class is a thin adapter that names its format and passes the bytes to that
// format's own functions. One constant object of each class exists, and the functions of
// PlaylistFormats hand out references or pointers to them. readImported() runs the whole import:
// extension to format, format to size limit, file to bytes, bytes to entries.
QString tr(const char *text)
{
    return QCoreApplication::translate("PlaylistFormats", text);
}

// The entries it reads are the file's lines as they stand, the header and closing line among them.
// That is why the limit here is PlaFormat::maxLines, which has room for those besides the tracks.
class PlayerPlaylist : public PlaylistFormat
{
public:
    QString name() const override { return QStringLiteral("Sansa"); }
    QStringList extensions() const override { return {QStringLiteral("pla")}; }
    qint64 maxBytes() const override { return Limits::playerPlaylistBytes; }
    // The last parameter stays unnamed because this reader reports no left-out entries.
    bool read(const QByteArray &bytes, QStringList *entries, QString *errorText,
              PlaylistFormat::LeftOuts *) const override
    {
        bool complete = false;
        *entries = PlaFormat::decode(bytes, PlaFormat::maxLines, &complete);
        if (complete)
            return true;
        // decode() returns the lines up to the limit when there are more; they are dropped so that
        // a failure never passes on part of a playlist.
        entries->clear();
        if (errorText)
            *errorText = QStringLiteral("More than %1 lines").arg(PlaFormat::maxLines);
        return false;
    }
    QByteArray write(const TrackEntry::Playlist &playlist, const TrackEntry::MusicFolders &) const override
    {
        return PlaFormat::encode(playlist);
    }
};

// Only read: write() is not overridden, so it returns empty bytes. Pls and Xspf do the same.
class M3u : public PlaylistFormat
{
public:
    QString name() const override { return QStringLiteral("M3U"); }
    QStringList extensions() const override { return {QStringLiteral("m3u")}; }
    qint64 maxBytes() const override { return Limits::foreignPlaylistBytes; }
    bool read(const QByteArray &bytes, QStringList *entries, QString *errorText,
              PlaylistFormat::LeftOuts *leftOut) const override
    {
        return M3uFormat::decode(bytes, M3uFormat::Text::Utf8OrWindows1252, entries, errorText, leftOut);
    }
};

// Rockbox's companions are M3U8 files: the one reader takes both.
class M3u8 : public PlaylistFormat
{
public:
    QString name() const override { return QStringLiteral("M3U8"); }
    QStringList extensions() const override { return {QStringLiteral("m3u8")}; }
    qint64 maxBytes() const override { return Limits::foreignPlaylistBytes; }
    bool read(const QByteArray &bytes, QStringList *entries, QString *errorText,
              PlaylistFormat::LeftOuts *leftOut) const override
    {
        // Text::Utf8 rules out the Windows-1252 fallback that the M3U reader has.
        return M3uFormat::decode(bytes, M3uFormat::Text::Utf8, entries, errorText, leftOut);
    }
    // Needs the music folders as well, unlike the player's format, which ignores them.
    QByteArray write(const TrackEntry::Playlist &playlist,
                     const TrackEntry::MusicFolders &folders) const override
    {
        return RockboxFormat::encode(playlist, folders);
    }
};

class Pls : public PlaylistFormat
{
public:
    QString name() const override { return QStringLiteral("PLS"); }
    QStringList extensions() const override { return {QStringLiteral("pls")}; }
    qint64 maxBytes() const override { return Limits::foreignPlaylistBytes; }
    bool read(const QByteArray &bytes, QStringList *entries, QString *errorText,
              PlaylistFormat::LeftOuts *leftOut) const override
    {
        return PlsFormat::decode(bytes, entries, errorText, leftOut);
    }
};

class Xspf : public PlaylistFormat
{
public:
    QString name() const override { return QStringLiteral("XSPF"); }
    QStringList extensions() const override { return {QStringLiteral("xspf")}; }
    qint64 maxBytes() const override { return Limits::foreignPlaylistBytes; }
    bool read(const QByteArray &bytes, QStringList *entries, QString *errorText,
              PlaylistFormat::LeftOuts *leftOut) const override
    {
        return XspfFormat::decode(bytes, entries, errorText, leftOut);
    }
    // Tells callers to percent-decode a path before using it: "a%20b.mp3" names the file "a
    // b.mp3".
    bool entriesAreUris() const override { return true; }
};

// These live until the program ends and hold no data of their own, so callers may keep pointers to
// them but must not delete them.
const PlayerPlaylist playerFormat;
const M3u m3uFormat;
const M3u8 m3u8Format;
const Pls plsFormat;
const Xspf xspfFormat;

} // namespace

namespace PlaylistFormats {

const PlaylistFormat &player()
{
    return playerFormat;
}

// The same object that imported() lists for .m3u8, so a change to M3u8 affects both the companions
// and the import.
const PlaylistFormat &rockbox()
{
    return m3u8Format;
}

// The player's format is not in the list, so a .pla gets null from importedFormatOf(). The order
// here is also the order of the patterns in the file dialog. A format added here is found by its
// extension and offered in the dialog with no other change in these functions.
const QList<const PlaylistFormat *> &imported()
{
    static const QList<const PlaylistFormat *> formats{&m3uFormat, &m3u8Format, &plsFormat, &xspfFormat};
    return formats;
}

const PlaylistFormat *importedFormatOf(QStringView fileName)
{
    // A whole path works too, as only the text after its last dot is compared; a name without a
    // dot has no format.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return nullptr;
    const QStringView extension = fileName.mid(dot + 1);
    for (const PlaylistFormat *format : imported()) {
        for (const QString &known : format->extensions()) {
            if (extension.compare(known, Qt::CaseInsensitive) == 0)
                return format;
        }
    }
    return nullptr;
}

QString importFilter()
{
    QStringList patterns;
    for (const PlaylistFormat *format : imported()) {
        for (const QString &extension : format->extensions())
            patterns.append(QStringLiteral("*.") + extension);
    }
    // Qt's file dialogs take ";;" as the border between two filters, so it is kept out of the
    // translated texts.
    return tr("Playlists (%1)").arg(patterns.join(u' ')) + QStringLiteral(";;") + tr("All files (*)");
}

bool readImported(const QString &path, QStringList *entries, QString *errorText,
                  PlaylistFormat::LeftOuts *leftOut)
{
    entries->clear();
    // The format has to be known before the file is read, since it sets the size limit.
    const PlaylistFormat *format = importedFormatOf(path);
    if (!format) {
        if (errorText)
            *errorText = tr("it is no M3U, M3U8, PLS or XSPF playlist");
        return false;
    }
    QByteArray bytes;
    // Collected here and copied only where the caller gave an `errorText`.
    QString reason;
    if (!readRegularFile(path, format->maxBytes(), &bytes, &reason)) {
        if (errorText)
            *errorText = reason;
        return false;
    }
    // `entries` was cleared above, but `leftOut` is passed on as it came, with whatever it already
    // holds.
    return format->read(bytes, entries, errorText, leftOut);
}

} // namespace PlaylistFormats
