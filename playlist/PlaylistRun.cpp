// SPDX-License-Identifier: MIT
#include "PlaylistRun.h"

#include "Ascii.h"
#include "DevicePlaylist.h"
#include "Drives.h"
#include "RunHost.h"
#include "SafeWrite.h"
#include "TrackOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// The text from the last "." to the end, where that "." comes after every "\" and ":".
QStringView extensionOf(QStringView name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == u'.')
            return name.mid(i);
        if (c == u'\\' || c == u':')
            break;
    }
    return {};
}

// The player's FAT allows no control characters in names, and the playlist format cannot hold CR, LF or
// SUB (which ends the text) inside a line: such a name is nothing the player could play.
bool unplayableName(QStringView name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace

PlaylistRun::PlaylistRun(RunHost &host) : m_host(host) {}

PlaylistRun::~PlaylistRun() = default;

PlaylistRun::Status PlaylistRun::run(const QString &mainDrive, const QString &sdDrive,
                                     const QStringList &extensions)
{
    m_playlistFailed = false;
    MainDir = mainDrive;
    const QString mainDir = MainDir;

    QString error;
    const QString music = Drives::musicFolder(mainDrive, &error);
    if (music.isEmpty()) {
        m_host.message(QStringLiteral("Error changing to \\music folder: ") + error);
        m_host.requestQuit();
        return Status::NoMusicFolder;
    }

    m_extensions.clear();
    for (const QString &cell : extensions) {
        // An empty cell would match names that end in a dot, which are not audio files.
        if (!cell.isEmpty())
            m_extensions.append(u'.' + upperAscii(cell));
    }
    m_playlistsFolder = Drives::playlistsFolder(mainDrive);

    MainDrivePass = true;
    PreparePlaylistFolder();
    m_host.setBusy(true);
    m_host.setPlaylists({});

    const auto pass = [this](const QString &musicFolder) {
        ScanDepth = 0;
        const FolderListing::NativePath root = FolderListing::fromQString(musicFolder);
        m_branch.assign(1, FolderListing::canonical(root));
        ScanFolder(QStringLiteral("."), root);
        m_branch.clear();
    };
    pass(music);

    if (!sdDrive.isEmpty()) {
        MainDrivePass = false;
        const QString sdMusic = Drives::musicFolder(sdDrive, &error);
        if (sdMusic.isEmpty()) {
            m_host.showError(error);
            m_host.setBusy(false);
            return Status::SdFolderFailed;
        }
        pass(sdMusic);
    }

    ListPlaylists(mainDir);
    m_host.setBusy(false);
    return Status::Completed;
}

void PlaylistRun::PreparePlaylistFolder()
{
    QDir().mkpath(m_playlistsFolder);
    const QStringList old = Drives::playlistFiles(MainDir);
    if (old.isEmpty())
        return;
    if (!m_host.confirm(RunHost::Question::DeleteOldPlaylists,
                        QStringLiteral("Old Playlists are present.  Delete them?")))
        return;
    for (const QString &path : old)
        QFile::remove(path);
}

void PlaylistRun::ListPlaylists(const QString &dir)
{
    m_host.setPlaylists(Drives::playlistFiles(dir));
}

void PlaylistRun::ScanFolder(const QString &scanPath, const FolderListing::NativePath &folder)
{
    ++ScanDepth;
    FolderListing::Listing listing;
    if (!FolderListing::list(folder, &listing, nullptr) || listing.entries.empty())
        return;

    for (const FolderListing::Entry &entry : listing.entries) {
        if (unplayableName(entry.name))
            continue;
        if (entry.isFolder) {
            // A link back to a folder being scanned on this branch would recurse forever.
            const FolderListing::NativePath canonical =
                entry.isLink ? FolderListing::canonical(entry.path)
                             : FolderListing::childPath(m_branch.back(), FolderListing::nativeName(entry));
            if (std::find(m_branch.begin(), m_branch.end(), canonical) != m_branch.end())
                continue;

            const QString name = entry.name.toString();
            QString playlistPath;
            if (ScanDepth == 1) {
                playlistPath =
                    QDir::toNativeSeparators(m_playlistsFolder + u'/' + name + QStringLiteral(".pla"));
                if (QFileInfo(playlistPath).isFile()) {
                    CreatePlaylist = m_host.confirm(RunHost::Question::OverwritePlaylist,
                                                    QStringLiteral("Playlist ") + playlistPath +
                                                        QStringLiteral(" is present. ") +
                                                        QStringLiteral("Do you want to over-write it?"));
                } else {
                    CreatePlaylist = true;
                }
                if (CreatePlaylist && !beginPlaylist(playlistPath))
                    return;
            }

            m_branch.push_back(canonical);
            ScanFolder(scanPath + u'\\' + name, entry.path);
            m_branch.pop_back();
            --ScanDepth;

            if (ScanDepth == 1 && CreatePlaylist && !finishPlaylist(playlistPath))
                return;
            continue;
        }

        // "._" files are macOS metadata companions of the real ones.
        if (entry.name.startsWith(u"._") || !matchesExtension(entry.name))
            continue;
        const QString &prefix = MainDrivePass ? m_mainPrefix : m_sdPrefix;
        QString track(prefix.size() + scanPath.size() + 1 + entry.name.size(), Qt::Uninitialized);
        QChar *out = std::copy(prefix.cbegin(), prefix.cend(), track.data());
        out = std::copy(scanPath.cbegin(), scanPath.cend(), out);
        *out++ = u'\\';
        std::copy(entry.name.cbegin(), entry.name.cend(), out);
        // The display line is the entry without its prefix and the leading ".\" of the scan path.
        const qsizetype shown = prefix.size() + (scanPath.size() > 1 ? 2 : 0);
        m_host.trackTaken(QStringView(track).mid(shown));
        TrackList.append(std::move(track));
    }
}

bool PlaylistRun::matchesExtension(QStringView fileName) const
{
    const QStringView extension = extensionOf(fileName);
    if (extension.isEmpty())
        return false;
    // The cells are upper-cased already; the name's extension is compared ASCII letter by letter.
    const auto upper = [](QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; };
    return std::any_of(m_extensions.begin(), m_extensions.end(), [&](const QString &cell) {
        return cell.size() == extension.size() && std::equal(extension.begin(), extension.end(), cell.begin(),
                                                             [&](QChar a, QChar b) { return upper(a) == b; });
    });
}

bool PlaylistRun::beginPlaylist(const QString &playlistPath)
{
    // The old playlist is replaced only when the new one is complete, so it is not deleted first.
    PlaylistHandle = std::make_unique<QSaveFile>(playlistPath);
    if (!PlaylistHandle->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failPlaylist(QStringLiteral("Error creating playlist file ") + playlistPath + QStringLiteral(": ") +
                     PlaylistHandle->errorString());
        return false;
    }
    TrackList.clear();
    // The header goes out with the tracks in one write.
    m_playlistBytes.clear();
    DevicePlaylist::appendLine(m_playlistBytes, DevicePlaylist::headerLine1);
    DevicePlaylist::appendLine(m_playlistBytes, DevicePlaylist::headerLine2);
    DevicePlaylist::appendLine(m_playlistBytes, {});
    return true;
}

bool PlaylistRun::finishPlaylist(const QString &playlistPath)
{
    SortTracks(TrackList);
    // One write for the whole list: a write per line costs a system call each over USB.
    DevicePlaylist::appendLines(m_playlistBytes, TrackList);
    DevicePlaylist::appendLine(m_playlistBytes, {});

    QString reason;
    bool written = writeFully(*PlaylistHandle, m_playlistBytes, &reason);
    if (written && !PlaylistHandle->commit()) {
        written = false;
        reason = PlaylistHandle->errorString();
    }
    if (!written) {
        failPlaylist(QStringLiteral("Error writing playlist file ") + playlistPath + QStringLiteral(": ") +
                     reason);
        return false;
    }
    PlaylistHandle.reset();
    m_host.playlistFinished(playlistPath);
    return true;
}

void PlaylistRun::failPlaylist(const QString &text)
{
    if (PlaylistHandle) {
        PlaylistHandle->cancelWriting();
        PlaylistHandle.reset();
    }
    m_playlistFailed = true;
    m_host.message(text);
    m_host.requestQuit();
}
