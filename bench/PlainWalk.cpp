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

// One playlist line with its sort keys. A number stays 0 when no tag supplies it, so such tracks
// sort ahead of numbered ones.
struct Track
{
    std::string line;
    int disc = 0;
    int track = 0;
};

// Counts depth first, with one string serving the whole recursion: each level appends a name,
// descends and cuts the string back. A folder that cannot be opened counts as 0 and the walk goes
// on.
qint64 walk(std::string &path)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return 0;
    qint64 files = 0;
    while (const dirent *entry = ::readdir(dir)) {
        // Skips exactly "." and "..", which would otherwise make the recursion re-enter this
        // folder or climb out of it. Other dot names, such as ".a", are counted.
        if (entry->d_name[0] == '.' && (!entry->d_name[1] || (entry->d_name[1] == '.' && !entry->d_name[2])))
            continue;
        // A symbolic link is listed with its own type, so it counts as one file and is never
        // followed, even when it points to a folder.
        if (entry->d_type == DT_DIR) {
            // With "/m" the length is 2: the path grows to "/m/A" for the call and is back at "/m"
            // for the next entry.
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
    // The last dot decides, so "a.b.MP3" is taken and a name without a dot is not.
    const char *dot = std::strrchr(name, '.');
    return dot && (::strcasecmp(dot, ".mp3") == 0 || ::strcasecmp(dot, ".wma") == 0);
}

// The leading number of an ID3v2 text frame's body (its encoding byte, then ISO-8859-1 digits).
int frameNumber(const unsigned char *body, size_t size)
{
    int value = 0;
    // Starts past the encoding byte and stops at the first non-digit: "3/12" gives 3. A body
    // without leading digits gives 0.
    for (size_t i = 1; i < size && body[i] >= '0' && body[i] <= '9'; ++i)
        value = value * 10 + (body[i] - '0');
    return value;
}

// What the order by tags cannot do without: the file opened, its first 10 bytes read, then the tag's
// frames up to its TRCK and TPOS; their numbers taken.
void readNumbers(const std::string &file, Track &track)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    unsigned char head[10];
    if (::pread(fd, head, sizeof head, 0) == 10 && std::memcmp(head, "ID3", 3) == 0) {
        // The tag size holds seven bits per byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257. It leaves
        // out the 10-byte header, hence the read from offset 10 below.
        const size_t size = size_t(head[6] & 0x7f) << 21 | size_t(head[7] & 0x7f) << 14 |
                            size_t(head[8] & 0x7f) << 7 | size_t(head[9] & 0x7f);
        std::vector<unsigned char> tag(size);
        const ssize_t got = ::pread(fd, tag.data(), size, 10);
        bool track_ = false;
        bool disc = false;
        // The check of got comes first because a failed read's -1 would turn into a huge size_t. A
        // zero byte where a frame name should start marks the padding after the last frame.
        for (size_t at = 0; got > 0 && at + 10 <= size_t(got) && tag[at] != 0 && !(track_ && disc);) {
            // Unlike the tag size, a frame size here uses all eight bits of each byte: 0, 0, 2, 1
            // means 513.
            const size_t body = size_t(tag[at + 4]) << 24 | size_t(tag[at + 5]) << 16 |
                                size_t(tag[at + 6]) << 8 | size_t(tag[at + 7]);
            // A frame reaching past the bytes actually read ends the scan, which keeps frameNumber
            // inside the buffer.
            if (at + 10 + body > size_t(got))
                break;
            if (std::memcmp(&tag[at], "TRCK", 4) == 0) {
                track.track = frameNumber(&tag[at + 10], body);
                track_ = true;
            } else if (std::memcmp(&tag[at], "TPOS", 4) == 0) {
                track.disc = frameNumber(&tag[at + 10], body);
                disc = true;
            }
            at += 10 + body;
        }
    }
    ::close(fd);
}

// Grows two strings in step: the path on disk, restored after each call, and the playlist entry
// with backslashes, passed as a new string to each level.
void collect(std::string &path, const std::string &entry, std::vector<Track> &tracks, FloorTags tags)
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
            collect(path, entry + '\\' + d->d_name, tracks, tags);
            path.resize(length);
        } else if (isTrack(d->d_name)) {
            tracks.push_back({entry + '\\' + d->d_name});
            const std::string file = path + '/' + d->d_name;
            if (tags == FloorTags::Stat) {
                struct stat status;
                // The lowest bit of the size becomes the track number, so files of even size sort
                // before those of odd size.
                if (::stat(file.c_str(), &status) == 0)
                    tracks.back().track = int(status.st_size & 1);
            } else if (tags == FloorTags::Read) {
                readNumbers(file, tracks.back());
            }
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
        // Two worked cases: E3 81 82 becomes 0x3000 | 0x40 | 0x02 = 0x3042, and C3 A9 becomes 0xC0
        // | 0x29 = 0xE9. The bounds checks keep a sequence cut off at the end of the line from
        // being read past it.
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
    // The explicit length is needed because the literal contains zero bytes; without it the append
    // would stop after the CR.
    out.append("\r\0\n\0", 4);
}

} // namespace

qint64 floorRun(const QByteArray &music, const QByteArray &playlists, bool companions, FloorTags tags)
{
    ::mkdir(playlists.constData(), 0755);
    DIR *dir = ::opendir(music.constData());
    if (!dir)
        return 0;
    qint64 taken = 0;
    std::string out;
    while (const dirent *d = ::readdir(dir)) {
        // Stricter than the walk below: a top-level folder starting with a dot gets no playlist,
        // while collect enters such folders deeper down.
        if (d->d_type != DT_DIR || d->d_name[0] == '.')
            continue;
        std::string path = music.toStdString() + '/' + d->d_name;
        std::vector<Track> tracks;
        collect(path, std::string("HARP, MUSIC\\") + d->d_name, tracks, tags);
        // Without tags both numbers are 0 throughout, so the order falls to the lines alone.
        std::sort(tracks.begin(), tracks.end(), [](const Track &a, const Track &b) {
            return a.disc != b.disc     ? a.disc < b.disc
                   : a.track != b.track ? a.track < b.track
                                        : a.line < b.line;
        });
        // The buffer is shared by all playlists, so it must be emptied before each one.
        out.clear();
        putLine(out, "PLP PLAYLIST");
        putLine(out, "VERSION 1.20");
        putLine(out, "");
        for (const Track &track : tracks)
            putLine(out, track.line);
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
            // Drops the 12-byte prefix and turns the separators: "HARP, MUSIC\A\b.mp3" becomes
            // "/MUSIC/A/b.mp3".
            for (const Track &track : tracks) {
                out += "/MUSIC/";
                for (size_t i = std::strlen("HARP, MUSIC\\"); i < track.line.size(); ++i)
                    out += track.line[i] == '\\' ? '/' : track.line[i];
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
    // Aligned because the records are read in place as dirent64. Each recursion level holds its
    // own 32 KiB on the stack.
    alignas(8) char buffer[32 << 10];
    std::vector<std::string> folders;
    for (;;) {
        const long got = ::getdents64(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            const auto *d = reinterpret_cast<const struct dirent64 *>(buffer + at);
            // Records vary in length, so the step comes from the record itself, and it is taken
            // before the continue, which would otherwise loop forever on ".".
            at += d->d_reclen;
            if (d->d_name[0] == '.' && (!d->d_name[1] || (d->d_name[1] == '.' && !d->d_name[2])))
                continue;
            if (d->d_type == DT_DIR) {
                // The name is copied because the next getdents64 call overwrites the buffer.
                folders.emplace_back(d->d_name);
            } else {
                names.append(d->d_name).append(1, '\n');
                ++files;
            }
        }
    }
    for (const std::string &folder : folders) {
        // Opened relative to fd, so no path is built, and fd has to stay open until the last
        // sub-folder is done.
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
        // rawWalk closes fd, so it must not be used or closed after this call.
        files += rawWalk(fd, names);
        const int file =
            ::openat(out, (top + ".pla").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
