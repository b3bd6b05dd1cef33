// SPDX-License-Identifier: MIT
#include "PlaylistDocument.h"

#include "PlaFormat.h"
#include "PlayerFile.h"
#include "PlayerFolders.h"
#include "PlaylistBatch.h"
#include "PlaylistCommit.h"
#include "PlaylistsFolder.h"
#include "RockboxFormat.h"
#include "TrackEntry.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void PlaylistDocument::clear(const QString &path)
{
    m_path = path;
    m_lines.clear();
    m_tracks.clear();
    m_companionLines.clear();
    m_hasCompanion = false;
    m_playlistBytes = QByteArray();
    m_companionBytes = QByteArray();
    m_isNew = false;
}

void PlaylistDocument::create(const QString &path)
{
    clear(path);
    m_isNew = true;
    m_lines = PlaFormat::header() + QStringList{QString()};
    m_tracks = QList<int>(m_lines.size(), -1);
    const QFileInfo file(QDir::fromNativeSeparators(path));
    const PlaylistsFolder folder = PlaylistsFolder::at(file.path(), nullptr);
    if (!folder.isOpen())
        return;
    QByteArray bytes;
    if (folder.inspect(file.fileName()).isFile &&
        folder.read(file.fileName(), Limits::playerPlaylistBytes, &bytes, nullptr))
        m_playlistBytes = bytes.isNull() ? QByteArray("") : bytes;
    // A companion there would name the old tracks: it is written anew from the new playlist.
    const QString companion = RockboxFormat::companionPath(file.fileName());
    if (folder.inspect(companion).isFile) {
        m_hasCompanion = true;
        if (folder.read(companion, Limits::playerPlaylistBytes, &bytes, nullptr))
            m_companionBytes = bytes.isNull() ? QByteArray("") : bytes;
    }
}

void PlaylistDocument::setCompanionWanted(bool on)
{
    if (on)
        m_hasCompanion = true;
}

bool PlaylistDocument::open(const QString &path)
{
    clear(path);
    const QFileInfo file(QDir::fromNativeSeparators(path));
    const PlaylistsFolder folder = PlaylistsFolder::at(file.path(), nullptr);
    bool complete = true;
    if (!folder.read(file.fileName(), Limits::playerPlaylistBytes, &m_playlistBytes, nullptr))
        return false;
    if (m_playlistBytes.isNull())
        m_playlistBytes = QByteArray("");
    m_lines = PlaFormat::decode(m_playlistBytes, PlaFormat::maxLines, &complete);
    if (!complete) {
        m_lines.clear();
        return false;
    }
    // Each track is numbered as read, so that the companion can be put in the same new order on saving,
    // its lines kept exactly as they are.
    int track = 0;
    for (const QString &line : std::as_const(m_lines)) {
        TrackEntry::Drive drive;
        QStringView below;
        m_tracks.append(TrackEntry::split(line, &drive, &below) ? track++ : -1);
    }
    const QString companion = RockboxFormat::companionPath(file.fileName());
    const PlaylistsFolder::FileState there = folder.inspect(companion);
    // Nothing there, or a folder in its place: the playlist has no companion.
    if (there.inode == 0 && !there.isFile)
        return true;
    m_hasCompanion = true;
    // A link, or anything else that is not a plain file there, is replaced by a companion made from the
    // playlist: what it leads to is not the player's.
    QByteArray bytes;
    if (!there.isFile || !folder.read(companion, Limits::playerPlaylistBytes, &bytes, nullptr))
        return true;
    m_companionBytes = bytes.isNull() ? QByteArray("") : bytes;
    m_companionLines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    // One that does not match track for track is written anew from the playlist.
    if (m_companionLines.size() != track)
        m_companionLines.clear();
    return true;
}

bool PlaylistDocument::unchangedIn(const PlaylistsFolder &folder) const
{
    const QString name = QFileInfo(QDir::fromNativeSeparators(m_path)).fileName();
    QByteArray now;
    if (m_playlistBytes.isNull()) {
        // A new playlist: still nothing at its name.
        const PlaylistsFolder::FileState there = folder.inspect(name);
        if (there.isFile || there.inode != 0)
            return false;
    } else if (!folder.read(name, Limits::playerPlaylistBytes, &now, nullptr) || now != m_playlistBytes) {
        return false;
    }
    const QString companion = RockboxFormat::companionPath(name);
    const PlaylistsFolder::FileState there = folder.inspect(companion);
    if (m_companionBytes.isNull())
        return !there.isFile;
    return there.isFile && folder.read(companion, Limits::playerPlaylistBytes, &now, nullptr) &&
           now == m_companionBytes;
}

bool PlaylistDocument::isClosingLine(int row) const
{
    // The device's layout ends with the empty line, as it starts with the header.
    return row == m_lines.size() - 1 && row >= PlaFormat::headerLineCount && m_lines.at(row).isEmpty();
}

PlaylistDocument::Move PlaylistDocument::check(int from, int to) const
{
    // No line (-1) counts as a header line: a drop beside the lines is refused with its message.
    if (from < PlaFormat::headerLineCount)
        return Move::FromHeader;
    if (to < PlaFormat::headerLineCount)
        return Move::ToHeader;
    if (from >= m_lines.size() || to >= m_lines.size() || from == to || isClosingLine(from) ||
        isClosingLine(to))
        return Move::Nothing;
    return Move::Moves;
}

PlaylistDocument::Removal PlaylistDocument::checkRemoval(const QList<int> &rows) const
{
    if (rows.isEmpty())
        return Removal::Nothing;
    for (int row : rows) {
        if (row < PlaFormat::headerLineCount || row >= m_lines.size() || isClosingLine(row))
            return Removal::Header;
    }
    return Removal::Removes;
}

PlaylistDocument::Removal PlaylistDocument::remove(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (const Removal removal = checkRemoval(rows); removal != Removal::Removes)
        return removal;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        m_lines.removeAt(*row);
        m_tracks.removeAt(*row);
    }
    return Removal::Removes;
}

int PlaylistDocument::insertionRow(int selected) const
{
    if (selected >= PlaFormat::headerLineCount && selected < m_lines.size() && !isClosingLine(selected))
        return selected + 1;
    const int end = int(m_lines.size());
    return end > 0 && isClosingLine(end - 1) ? end - 1 : end;
}

void PlaylistDocument::insert(int row, const QStringList &entries)
{
    row = std::clamp(row, 0, int(m_lines.size()));
    const RockboxFormat::MusicFolders folders = musicFolders();
    for (const QString &entry : entries) {
        // The companion's lines as read stay as they are; an added track gets the line a run writes.
        if (!m_companionLines.isEmpty())
            m_companionLines.append(QString::fromUtf8(RockboxFormat::encode({entry}, folders)).chopped(1));
        m_tracks.insert(row, m_companionLines.isEmpty() ? 0 : int(m_companionLines.size()) - 1);
        m_lines.insert(row++, PlaFormat::writtenLine(entry));
    }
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
    return RockboxFormat::encode(m_lines, musicFolders());
}

RockboxFormat::MusicFolders PlaylistDocument::musicFolders() const
{
    RockboxFormat::MusicFolders folders;
    const QString music = PlayerFolders::musicFolder(PlayerFolders::playerOfPlaylist(m_path), nullptr);
    if (!music.isEmpty())
        folders.main = QFileInfo(music).fileName();
    return folders;
}

PlaylistDocument::Saved PlaylistDocument::save(QString *failedPath, QString *errorText, bool evenIfChanged)
{
    // A new playlist on a player that has none yet: its playlists folder is made first.
    if (m_isNew && !PlaylistsFolder::ofDrive(PlayerFolders::playerOfPlaylist(m_path), errorText).isOpen()) {
        if (failedPath)
            *failedPath = m_path;
        return Saved::Failed;
    }
    std::vector<PlayerFile> files;
    PlayerFile playlist(m_path);
    playlist.setBytes(PlaFormat::encodeLines(m_lines));
    files.push_back(playlist);
    if (m_hasCompanion) {
        files.emplace_back(RockboxFormat::companionPath(m_path));
        files.back().setBytes(companionBytes());
    }
    bool changed = false;
    const auto check = [&](const PlaylistsFolder &folder) {
        changed = !evenIfChanged && !unchangedIn(folder);
        return !changed;
    };
    // Both in one batch, under the player's run lock: a failure leaves both old files. A playlist made
    // or changed here is the user's work, which a run is to keep; one saved as it was stays whose it was.
    const bool own = m_isNew || files.front().bytes() != m_playlistBytes;
    if (!PlaylistCommit::save(files, failedPath, errorText, check, own))
        return changed ? Saved::Changed : Saved::Failed;
    // What is there now is what the next save compares with.
    m_playlistBytes = files.front().bytes();
    m_isNew = false;
    if (m_hasCompanion)
        m_companionBytes = files.back().bytes();
    return Saved::Yes;
}
