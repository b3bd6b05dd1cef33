// SPDX-License-Identifier: MIT
#include "PlainWalk.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 walk(std::string &path)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return 0;
    qint64 files = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' && (!entry->d_name[1] || (entry->d_name[1] == '.' && !entry->d_name[2])))
            continue;
        if (entry->d_type == DT_DIR) {
            const size_t length = path.size();
            path += '/';
            path += entry->d_name;
            files += walk(path);
            path.resize(length);
        } else {
            ++files;
        }
    }
    ::closedir(dir);
    return files;
}

bool isTrack(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    return dot && (::strcasecmp(dot, ".mp3") == 0 || ::strcasecmp(dot, ".wma") == 0);
}

void collect(std::string &path, const std::string &entry, std::vector<std::string> &tracks)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return;
    while (const dirent *d = ::readdir(dir)) {
        if (d->d_name[0] == '.' && (!d->d_name[1] || (d->d_name[1] == '.' && !d->d_name[2])))
            continue;
        if (d->d_type == DT_DIR) {
            const size_t length = path.size();
            path += '/';
            path += d->d_name;
            collect(path, entry + '\\' + d->d_name, tracks);
            path.resize(length);
        } else if (isTrack(d->d_name)) {
            tracks.push_back(entry + '\\' + d->d_name);
        }
    }
    ::closedir(dir);
}

// UTF-8 to 16-bit little-endian units, CR LF after each line.
void putLine(std::string &out, const std::string &line)
{
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        unsigned int unit = c;
        size_t length = 1;
        if (c >= 0xE0 && i + 2 < line.size()) {
            unit = ((c & 0x0F) << 12) | ((line[i + 1] & 0x3F) << 6) | (line[i + 2] & 0x3F);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < line.size()) {
            unit = ((c & 0x1F) << 6) | (line[i + 1] & 0x3F);
            length = 2;
        }
        out += char(unit & 0xFF);
        out += char(unit >> 8);
        i += length;
    }
    out.append("\r\0\n\0", 4);
}

} // namespace

qint64 floorRun(const QByteArray &music, const QByteArray &playlists, bool companions)
{
    ::mkdir(playlists.constData(), 0755);
    DIR *dir = ::opendir(music.constData());
    if (!dir)
        return 0;
    qint64 taken = 0;
    std::string out;
    while (const dirent *d = ::readdir(dir)) {
        if (d->d_type != DT_DIR || d->d_name[0] == '.')
            continue;
        std::string path = music.toStdString() + '/' + d->d_name;
        std::vector<std::string> tracks;
        collect(path, std::string("HARP, MUSIC\\") + d->d_name, tracks);
        std::sort(tracks.begin(), tracks.end());
        out.clear();
        putLine(out, "PLP PLAYLIST");
        putLine(out, "VERSION 1.20");
        putLine(out, "");
        for (const std::string &track : tracks)
            putLine(out, track);
        putLine(out, "");
        const std::string base = playlists.toStdString() + '/' + d->d_name;
        const auto put = [&](const std::string &file, const std::string &bytes) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                if (::write(fd, bytes.data(), bytes.size()) < 0)
                    taken = -1;
                ::close(fd);
            }
        };
        put(base + ".pla", out);
        if (companions) {
            // Rockbox's lines: the same paths from the root, "/" between folders, UTF-8.
            out.clear();
            for (const std::string &track : tracks) {
                out += "/MUSIC/";
                for (size_t i = std::strlen("HARP, MUSIC\\"); i < track.size(); ++i)
                    out += track[i] == '\\' ? '/' : track[i];
                out += '\n';
            }
            put(base + ".m3u8", out);
        }
        taken += qint64(tracks.size());
    }
    ::closedir(dir);
    return taken;
}

qint64 plainWalk(const QByteArray &folder)
{
    std::string path(folder.constData());
    return walk(path);
}

namespace {

// Every name below the folder `fd` (which it closes), appended to `names`; the files counted.
qint64 rawWalk(int fd, std::string &names)
{
    qint64 files = 0;
    alignas(8) char buffer[32 << 10];
    std::vector<std::string> folders;
    for (;;) {
        const long got = ::getdents64(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            const auto *d = reinterpret_cast<const struct dirent64 *>(buffer + at);
            at += d->d_reclen;
            if (d->d_name[0] == '.' && (!d->d_name[1] || (d->d_name[1] == '.' && !d->d_name[2])))
                continue;
            if (d->d_type == DT_DIR) {
                folders.emplace_back(d->d_name);
            } else {
                names.append(d->d_name).append(1, '\n');
                ++files;
            }
        }
    }
    for (const std::string &folder : folders) {
        const int child = ::openat(fd, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (child >= 0)
            files += rawWalk(child, names);
    }
    ::close(fd);
    return files;
}

} // namespace

qint64 systemCallFloor(const QByteArray &music, const QByteArray &playlists)
{
    ::mkdir(playlists.constData(), 0755);
    const int root = ::open(music.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return 0;
    // The top-level folders first, as a run lists the music folder before entering any.
    std::vector<std::string> tops;
    alignas(8) char buffer[32 << 10];
    for (;;) {
        const long got = ::getdents64(root, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            const auto *d = reinterpret_cast<const struct dirent64 *>(buffer + at);
            at += d->d_reclen;
            if (d->d_type == DT_DIR && d->d_name[0] != '.')
                tops.emplace_back(d->d_name);
        }
    }
    const int out = ::open(playlists.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    qint64 files = 0;
    std::string names;
    for (const std::string &top : tops) {
        const int fd = ::openat(root, top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        names.clear();
        files += rawWalk(fd, names);
        const int file = ::openat(out, (top + ".pla").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file >= 0) {
            if (::write(file, names.data(), names.size()) < 0)
                files = -1;
            ::close(file);
        }
    }
    ::close(out);
    ::close(root);
    return files;
}
