// SPDX-License-Identifier: MIT
#include "PlaylistDocument.h"

#include "DevicePlaylist.h"
#include "PlayerFolders.h"
#include "PlaylistBatch.h"
#include "PlaylistWriter.h"
#include "RockboxPlaylist.h"
#include "SafeRead.h"

#include <QFileInfo>

bool PlaylistDocument::open(const QString &path)
{
    m_path = path;
    m_lines.clear();
    m_tracks.clear();
    m_companionLines.clear();
    m_hasCompanion = false;
    if (!DevicePlaylist::readFile(path, &m_lines, nullptr))
        return false;
    // Each track is numbered as read, so that the companion can be put in the same new order on saving,
    // its lines kept exactly as they are.
    int track = 0;
    for (const QString &line : std::as_const(m_lines)) {
        TrackEntry::Drive drive;
        QStringView below;
        m_tracks.append(TrackEntry::split(line, &drive, &below) ? track++ : -1);
    }
    QByteArray bytes;
    if (!readRegularFile(RockboxPlaylist::companionPath(path), DevicePlaylist::maxFileBytes, &bytes, nullptr))
        return true;
    m_companionLines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    // One that does not match track for track is written anew from the playlist.
    if (m_companionLines.size() != track)
        m_companionLines.clear();
    m_hasCompanion = true;
    return true;
}

bool PlaylistDocument::isClosingLine(int row) const
{
    // The device's layout ends with the empty line, as it starts with the header.
    return row == m_lines.size() - 1 && row >= DevicePlaylist::headerLineCount && m_lines.at(row).isEmpty();
}

PlaylistDocument::Move PlaylistDocument::check(int from, int to) const
{
    // No line (-1) counts as a header line: a drop beside the lines is refused with its message.
    if (from < DevicePlaylist::headerLineCount)
        return Move::FromHeader;
    if (to < DevicePlaylist::headerLineCount)
        return Move::ToHeader;
    if (from >= m_lines.size() || to >= m_lines.size() || from == to || isClosingLine(from) ||
        isClosingLine(to))
        return Move::Nothing;
    return Move::Moves;
}

PlaylistDocument::Move PlaylistDocument::move(int from, int to)
{
    const Move result = check(from, to);
    if (result == Move::Moves) {
        m_lines.move(from, to);
        m_tracks.move(from, to);
    }
    return result;
}

QByteArray PlaylistDocument::companionBytes() const
{
    QByteArray bytes;
    if (!m_companionLines.isEmpty()) {
        for (int track : m_tracks) {
            if (track >= 0)
                bytes += m_companionLines.at(track).toUtf8() + '\n';
        }
        return bytes;
    }
    RockboxPlaylist::MusicFolders folders;
    const QString music = PlayerFolders::musicFolder(PlayerFolders::playerOfPlaylist(m_path), nullptr);
    if (!music.isEmpty())
        folders.main = QFileInfo(music).fileName();
    return RockboxPlaylist::encode(m_lines, folders);
}

bool PlaylistDocument::save(QString *failedPath, QString *errorText) const
{
    std::vector<PlayerFile> files;
    PlaylistWriter playlist(m_path);
    playlist.writeLines(m_lines);
    files.push_back(playlist);
    if (m_hasCompanion) {
        files.emplace_back(RockboxPlaylist::companionPath(m_path));
        files.back().setBytes(companionBytes());
    }
    // Both in one batch, under the player's run lock: a failure leaves both old files.
    return PlaylistBatch::save(files, failedPath, errorText);
}
