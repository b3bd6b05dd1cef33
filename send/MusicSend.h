// SPDX-License-Identifier: MIT
#pragma once

#include "ExtensionFilter.h"
#include "FolderListing.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class AudioConverter;
#include <vector>

// Folders of music (an album, or an artist with albums below) sent to a drive's music folder: each
// source folder SRC to MUSIC/<SRC's own name>/, its tree below kept, every name made one the player's
// file system takes (SendNames). A track the player plays (its extension in the list) is copied byte for
// byte under a temporary name, flushed and renamed into place, so that no track is ever half there; a
// track sent before from the same source, unchanged since, is not sent again, and a changed one replaces
// its copy. Nothing on the drive is deleted or over-written that this did not send. What was sent is
// recorded on the drive (`.trackwright-sent.txt` beside MUSIC), so that it travels with the player.
class MusicSend
{
    Q_DECLARE_TR_FUNCTIONS(MusicSend)

public:
    enum class Action {
        Copy,      // new on the drive
        Replace,   // its copy from an earlier send, the source changed since
        Unchanged, // sent before, the source unchanged: nothing to do
    };
    struct Track
    {
        QString source;        // its path on this computer, as shown
        QByteArray sourcePath; // its path's own bytes
        QString target;        // below the drive's folder, "/" between names: "MUSIC/Album/01 a.mp3"
        qint64 size = 0;
        qint64 modified = 0;
        Action action = Action::Copy;
        bool convert = false; // made an MP3 of
        qint64 estimate = 0;  // a converted track's room at most
    };
    struct Plan
    {
        std::vector<Track> tracks;
        QStringList leftOut;           // files that are no track the player plays, by path
        QStringList notRead;           // what could not be read, with the reason ("path: reason")
        QStringList tooLongForRockbox; // targets whose path Rockbox cannot take
        qint64 bytesNeeded = 0;        // what the tracks to copy take
        int copies = 0;                // tracks to copy byte for byte (new or replacing their copy)
        int conversions = 0;           // tracks to convert
        qint64 bytesFree = -1;         // on the drive; -1 where it cannot be told
    };
    struct Result
    {
        int copied = 0;
        QStringList failed; // tracks not sent, with the reason
        bool stopped = false;
        bool full = false; // the drive filled up: the rest was not sent
    };

    // `drive`: the player's (or card's) folder; the music goes to its music folder, MUSIC where it has
    // none yet.
    MusicSend(const QString &drive, const QStringList &extensions);

    // What sending `sources` would do; reads, writes nothing.
    Plan plan(const QStringList &sources);
    // Sends what `plan` says (a plan made by this object, just before). `progress` hears of each track
    // before it is sent, with the bytes done so far; `stop` is asked between tracks and between pieces
    // of one.
    Result send(const Plan &plan, const std::function<void(const Track &, qint64 bytesDone)> &progress,
                const std::function<bool()> &stop);

    // The record's file, beside the music folder.
    static QString recordPath(const QString &drive);
    // The drive is the player's card (Rockbox names its files "/<microSD1>/...").
    void setCard(bool card) { m_card = card; }
    // Rockbox keeps a path in MAX_PATH (260) bytes with its closing NUL: a longer one is not found.
    static constexpr qsizetype rockboxMaxPath = 259;
    // LAME's VBR quality for converted tracks, 0 (best) to 9; 2 unless set.
    void setQuality(int quality) { m_quality = quality; }
    // The largest bit rate (kbit/s) of a VBR quality, for a converted track's room.
    static int upperBitRate(int quality);

private:
    struct Sent
    {
        qint64 size = 0;
        qint64 modified = 0;
        QString target;
    };
    void loadRecord();
    // The folder open as `folder`, at `folderPath`, shown as `shown`, sent to `target`.
    void walk(const FolderListing::Folder &folder, const QByteArray &folderPath, const QString &shown,
              const QString &target, Plan *plan, QHash<FolderListing::FolderId, bool> *visited, int depth);
    QSet<QString> takenIn(const QString &target);
    bool converts(QStringView name) const;
    AudioConverter *converter();

    QString m_drive;
    QString m_music;
    ExtensionFilter m_extensions;
    QHash<QByteArray, Sent> m_sent;        // by the source's path
    QHash<QString, QSet<QString>> m_taken; // by target folder: the keys of the names there
    int m_quality = 2;
    bool m_card = false;
    AudioConverter *m_converter = nullptr; // loaded at the first track to convert
    bool m_converterTried = false;
    FolderListing::FolderId m_driveId; // the drive's own folder, met in a source
};
