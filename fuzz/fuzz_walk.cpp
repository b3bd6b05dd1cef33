// SPDX-License-Identifier: MIT
// A player's tree built from the input (names of any bytes, folders deep and wide, links to anywhere,
// FIFOs, sockets, odd things in the playlists folder), then a whole run over it that answers Yes to
// every question. The run must end, change nothing outside the playlists folder (on the player or
// beside it), list only regular files as tracks, and leave every playlist it lists whole.
#include "FuzzSeeds.h"
#include "PlaFormat.h"
#include "PlaylistRun.h"
#include "RunHost.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string g_base;   // a folder on a memory file system, holding the player
std::string g_player; // the player's root
std::string g_beside; // a folder on another volume, as the rest of the computer is

[[noreturn]] void fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

class YesHost : public RunHost
{
public:
    QStringList tracks;
    QStringList playlists;
    bool confirm(Question, const QString &) override { return true; }
    void trackTaken(QStringView line) override { tracks.append(line.toString()); }
    void setPlaylists(const QStringList &paths) override { playlists = paths; }
};

// Removes what `name` in the folder `dir` is, however deep, without paths.
void removeAt(int dir, const char *name)
{
    struct stat st;
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            std::vector<std::string> names;
            if (DIR *d = ::fdopendir(::dup(fd))) {
                while (const dirent *e = ::readdir(d)) {
                    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                        names.emplace_back(e->d_name);
                }
                ::closedir(d);
            }
            for (const std::string &child : names)
                removeAt(fd, child.c_str());
            ::close(fd);
        }
        ::unlinkat(dir, name, AT_REMOVEDIR);
    } else {
        ::unlinkat(dir, name, 0);
    }
}

struct stat g_playlists; // the folder the run writes into, wherever a link puts it

// Everything below `dir` but the playlists folder: type, and content or link target.
void snapshot(int dir, const std::string &prefix, QMap<QByteArray, QByteArray> *state)
{
    DIR *d = ::fdopendir(::dup(dir));
    if (!d)
        return;
    std::vector<std::string> names;
    while (const dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string &name : names) {
        const std::string path = prefix + '/' + name;
        struct stat st;
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        QByteArray value = QByteArray::number(st.st_mode, 8);
        // Not on the stack: the recursion goes thousands of levels deep.
        static char target[4096];
        static char buffer[4096];
        if (S_ISLNK(st.st_mode)) {
            const ssize_t n = ::readlinkat(dir, name.c_str(), target, sizeof target);
            value += " -> " + QByteArray(target, n > 0 ? int(n) : 0);
        } else if (S_ISREG(st.st_mode)) {
            const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC);
            QByteArray bytes;
            ssize_t n;
            while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, int(n));
            if (fd >= 0)
                ::close(fd);
            value += ' ' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
        } else if (S_ISDIR(st.st_mode)) {
            if (st.st_dev == g_playlists.st_dev && st.st_ino == g_playlists.st_ino)
                continue;
            const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                snapshot(fd, path, state);
                ::close(fd);
            }
        }
        state->insert(QByteArray::fromStdString(path), value);
    }
}

QMap<QByteArray, QByteArray> snapshotAll()
{
    g_playlists = {};
    ::stat((g_player + "/playlists").c_str(), &g_playlists);
    QMap<QByteArray, QByteArray> state;
    for (const std::string &root : {g_player, g_beside}) {
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            snapshot(fd, root, &state);
            ::close(fd);
        }
    }
    return state;
}

void failIfChanged(const QMap<QByteArray, QByteArray> &before, const QMap<QByteArray, QByteArray> &after)
{
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (after.value(it.key()) != it.value())
            fail("changed or removed outside the playlists folder", it.key().toStdString());
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            fail("made outside the playlists folder", it.key().toStdString());
    }
}

// Reads the input as a list of steps that build the tree.
class Builder
{
public:
    Builder(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    void build(int music)
    {
        m_stack.push_back(music);
        while (m_pos < m_size && m_steps++ < 400) {
            const int current = m_stack.back();
            switch (next() % 9) {
            case 0: { // a folder, entered
                const std::string name = nextName();
                if (::mkdirat(current, name.c_str(), 0755) == 0) {
                    const int fd = ::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (fd >= 0)
                        m_stack.push_back(fd);
                }
                break;
            }
            case 1: // back up
                if (m_stack.size() > 1) {
                    ::close(m_stack.back());
                    m_stack.pop_back();
                }
                break;
            case 2:
            case 3: { // a file
                static const char *const extensions[] = {".mp3", ".MP3", ".wma", ".txt", "", ".mp3.", ".Wma"};
                const std::string name = nextName() + extensions[next() % 7];
                // Only where nothing is: opening a FIFO made earlier under this name would wait for a reader.
                const int fd = ::openat(current, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
                if (fd >= 0)
                    ::close(fd);
                break;
            }
            case 4: { // a link to somewhere
                static const char *const targets[] = {
                    "/", "..", ".", "../..", "/dev/zero", "/dev/null", "nowhere", "/proc/self", "/tmp"};
                const uint8_t which = next() % 12;
                std::string target = which < 9     ? targets[which]
                                     : which == 9  ? g_player
                                     : which == 10 ? g_beside
                                                   : g_player + "/MUSIC";
                ::symlinkat(target.c_str(), current, (nextName() + (next() % 2 ? ".mp3" : "")).c_str());
                break;
            }
            case 5: // a FIFO
                ::mkfifoat(current, (nextName() + ".mp3").c_str(), 0644);
                break;
            case 6: { // a chain of folders, deeper than paths may be
                const int levels = std::min(m_levelsLeft, 1 + next() % 64 * (next() % 4 == 0 ? 40 : 1));
                m_levelsLeft -= levels;
                int fd = ::dup(current);
                for (int i = 0; i < levels && fd >= 0; ++i) {
                    ::mkdirat(fd, "d", 0755);
                    const int child = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    ::close(fd);
                    fd = child;
                }
                if (fd >= 0) {
                    const int file = ::openat(fd, "deep.mp3", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                    if (file >= 0)
                        ::close(file);
                    ::close(fd);
                }
                break;
            }
            case 7: { // a socket; its path must be short
                const std::string name = std::to_string(m_steps) + ".mp3";
                char here[64];
                std::snprintf(here, sizeof here, "/proc/self/fd/%d/%s", current, name.c_str());
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::strncpy(address.sun_path, here, sizeof address.sun_path - 1);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (fd >= 0) {
                    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
                    ::close(fd);
                }
                break;
            }
            case 8: // something in a playlist's place
                playlistsEntry();
                break;
            }
        }
        for (int fd : m_stack)
            ::close(fd);
        m_stack.clear();
    }

private:
    uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    // 1 to 8 bytes of any value but "/" and NUL, not "." or "..".
    std::string nextName()
    {
        const int length = 1 + next() % 8;
        std::string name;
        for (int i = 0; i < length; ++i) {
            char c = char(next());
            // A backslash would make the track's line ambiguous for the check below.
            if (c == '/' || c == 0 || c == '\\')
                c = 'a' + char(i);
            name += c;
        }
        if (name == "." || name == "..")
            name += 'x';
        return name;
    }

    void playlistsEntry()
    {
        const std::string playlists = g_player + "/playlists";
        const std::string name = playlists + "/" + nextName() + ".pla";
        switch (next() % 6) {
        case 0: // the folder itself a link beside the player
            if (::rmdir(playlists.c_str()) == 0 || errno == ENOENT)
                ::symlink(g_beside.c_str(), playlists.c_str());
            break;
        case 1:
            ::symlink((g_beside + "/kept.pla").c_str(), name.c_str());
            break;
        case 2:
            ::mkfifo(name.c_str(), 0644);
            break;
        case 3:
            ::mkdir(name.c_str(), 0755);
            break;
        case 4:
            ::symlink("/dev/zero", name.c_str());
            break;
        default: {
            const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                (void)!::write(fd, "P\0L\0", 4);
                ::close(fd);
            }
        }
        }
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    int m_steps = 0;
    int m_levelsLeft = 2500; // for chains: deeper than any path may be, yet quick to build
    std::vector<int> m_stack;
};

// The file a track's display line names (its folder path below MUSIC, with backslashes), looked up one
// name at a time so that its depth does not matter: a regular file, links followed.
bool isRegularTrack(const QString &line)
{
    int fd = ::open((g_player + "/MUSIC").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QStringList parts = line.split(u'\\');
    // A name is shown as UTF-8 where its bytes are that, else byte for byte.
    const auto at = [](int dir, const QString &name, auto &&use) {
        if (use(dir, QFile::encodeName(name)))
            return true;
        const QByteArray latin = name.toLatin1();
        return QString::fromLatin1(latin) == name && use(dir, latin);
    };
    for (qsizetype i = 0; i + 1 < parts.size() && fd >= 0; ++i) {
        int child = -1;
        at(fd, parts[i], [&](int dir, const QByteArray &bytes) {
            child = ::openat(dir, bytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            return child >= 0;
        });
        ::close(fd);
        fd = child;
    }
    if (fd < 0)
        return false;
    const bool regular = at(fd, parts.last(), [](int dir, const QByteArray &bytes) {
        struct stat st;
        return ::fstatat(dir, bytes.constData(), &st, 0) == 0 && S_ISREG(st.st_mode);
    });
    ::close(fd);
    return regular;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const auto steps = [](std::initializer_list<uint8_t> bytes) {
        return QByteArray(reinterpret_cast<const char *>(bytes.begin()), qsizetype(bytes.size()));
    };
    // An album with two files; links and a FIFO beside a track; a deep chain, a socket and odd
    // playlists; a FIFO, then a file under its name.
    writeSeedsIfAsked(
        {steps({0, 3, 'A', 'l', 'b', 2, 1, 'a', 0, 2, 1, 'b', 3, 1}), steps({5, 0, 'f', 2, 0, 'f', 0}),
         steps({0, 2, 'L', 'p', 4, 0, 0, 'x', 0, 4, 9, 0, 'y', 1, 5, 0, 'z', 2, 1, 't', 0}),
         steps({0, 1, 'T', 6, 63, 3, 7, 8, 1, 1, 'q', 8, 2, 0, 'r', 8, 0, 0, 'k', 2, 1, 'b', 0})});
    char base[] = "/dev/shm/fuzz_walk-XXXXXX";
    if (!::mkdtemp(base))
        fail("cannot make a folder", base);
    g_base = base;
    g_player = g_base + "/player";
    // /tmp lies on the disk here, not in memory: another volume than the player's.
    char beside[] = "/tmp/fuzz_walk-beside-XXXXXX";
    if (!::mkdtemp(beside))
        fail("cannot make a folder", beside);
    g_beside = beside;
    std::atexit([] {
        removeAt(AT_FDCWD, g_base.c_str());
        removeAt(AT_FDCWD, g_beside.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int base = ::open(g_base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    removeAt(base, "player");
    ::mkdirat(base, "player", 0755);
    ::close(base);
    removeAt(AT_FDCWD, g_beside.c_str());
    ::mkdir(g_beside.c_str(), 0755);
    ::mkdir((g_player + "/MUSIC").c_str(), 0755);
    ::mkdir((g_player + "/playlists").c_str(), 0755);
    const int kept = ::open((g_beside + "/kept.pla").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (kept >= 0) {
        (void)!::write(kept, "kept", 4);
        ::close(kept);
    }
    const int music = ::open((g_player + "/MUSIC").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Builder(data, size).build(music);

    const QMap<QByteArray, QByteArray> before = snapshotAll();
    YesHost host;
    PlaylistRun run(host);
    run.run(QString::fromStdString(g_player), QString(), {QStringLiteral("MP3"), QStringLiteral("WMA")});

    failIfChanged(before, snapshotAll());
    for (const QString &track : std::as_const(host.tracks)) {
        if (!isRegularTrack(track))
            fail("listed what is not a regular file", track.toStdString());
    }
    for (const QString &listed : std::as_const(host.playlists)) {
        QStringList lines;
        if (!PlaFormat::readFile(listed, &lines, nullptr))
            continue; // what another program left there, not this run's
        if (lines.size() >= 3 && lines[0] == PlaFormat::headerLine1 &&
            (lines.size() < 4 || !lines.last().isEmpty()))
            fail("a playlist without its closing line", listed.toStdString());
    }
    return 0;
}
