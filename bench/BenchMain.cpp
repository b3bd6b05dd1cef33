// SPDX-License-Identifier: MIT
// Benchmarks of the run and of track ordering, each beside its floor, and the ratios between them.
#include "LibraryGenerator.h"
#include "PlainWalk.h"
#include "PlaylistRun.h"
#include "RunHost.h"
#include "TrackOrder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef TRACKWRIGHT_BENCH_UI
#include "PlayListU.h"
#include <QApplication>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

QString g_library50k;
QString g_library20k;
QString g_library200k;
QString g_library5k;
QString g_disk50k;       // the same library on the disk the build is on, when asked for
QString g_tagged50k;     // the 50,000-track library with ID3v2 tags in its MP3s
QString g_diskTagged50k; // and on disk, when asked for
QString g_exfatImage;    // an exFAT image of 5,000 tagged tracks, on that disk

// The flush delay of a player's USB flash, for the slow-flush benchmarks.
constexpr int slowFlushMicroseconds = 5000;

bool slowFlushLoaded()
{
    return dlsym(RTLD_DEFAULT, "trackwright_slow_flush_loaded") != nullptr;
}

// Every flush made slower for the life of the object (needs the shim of SlowFlush.cpp preloaded).
class SlowFlushes
{
public:
    SlowFlushes() { qputenv("TRACKWRIGHT_FLUSH_DELAY_US", QByteArray::number(slowFlushMicroseconds)); }
    ~SlowFlushes() { qunsetenv("TRACKWRIGHT_FLUSH_DELAY_US"); }
};

class QuietHost : public RunHost
{
public:
    qint64 tracks = 0;
    bool confirm(Question, const QString &) override { return true; }
    void message(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void showError(const QString &text) override { message(text); }
    void trackTaken(QStringView) override { ++tracks; }
    void folderUnreadable(const QString &folder, const QString &reason) override
    {
        message(folder + u": "_qs + reason);
    }
};

void removePlaylists(const QString &library)
{
    QDir(library + u"/playlists"_qs).removeRecursively();
}

void BM_SortTracks(benchmark::State &state)
{
    const QStringList entries = syntheticEntries(int(state.range(0)));
    for (auto _ : state) {
        QStringList tracks = entries;
        SortTracks(tracks);
        benchmark::DoNotOptimize(tracks);
    }
    state.SetComplexityN(state.range(0));
}

void BM_PlainSort(benchmark::State &state)
{
    const QStringList entries = syntheticEntries(int(state.range(0)));
    for (auto _ : state) {
        QStringList tracks = entries;
        std::sort(tracks.begin(), tracks.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        benchmark::DoNotOptimize(tracks);
    }
    state.SetComplexityN(state.range(0));
}

// User and system CPU time of the timed part, per iteration: where a run's time goes.
class CpuSplit
{
public:
    void start() { m_start = now(); }
    void stop()
    {
        const auto [user, system] = now();
        m_user += user - m_start.first;
        m_system += system - m_start.second;
    }
    void report(benchmark::State &state) const
    {
        state.counters["user_ms"] = m_user / 1000.0 / double(state.iterations());
        state.counters["sys_ms"] = m_system / 1000.0 / double(state.iterations());
    }

private:
    static std::pair<double, double> now()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto micros = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
        return {micros(usage.ru_utime), micros(usage.ru_stime)};
    }
    std::pair<double, double> m_start;
    double m_user = 0;
    double m_system = 0;
};

const QStringList g_cells{u"MP3"_qs, u"WMA"_qs};

// `fresh`: every iteration starts with no playlists, so that all are written; otherwise each iteration
// re-runs over the playlists of the one before, which are all unchanged.
void runOnce(benchmark::State &state, const QString &library, bool fresh = true, bool rockbox = false)
{
    if (library.isEmpty()) {
        state.SkipWithError("no disk library: give --disk-libraries DIR");
        return;
    }
    QuietHost host;
    PlaylistRun run(host);
    run.setRockboxPlaylists(rockbox);
    if (!fresh) {
        removePlaylists(library);
        run.run(library, QString(), g_cells);
    }
    const qint64 setupTracks = host.tracks;
    CpuSplit split;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            removePlaylists(library);
            state.ResumeTiming();
        }
        split.start();
        run.run(library, QString(), g_cells);
        split.stop();
    }
    state.counters["tracks"] = double(host.tracks - setupTracks) / double(state.iterations());
    split.report(state);
}

void slowRun(benchmark::State &state, const QString &library, bool fresh)
{
    if (!slowFlushLoaded()) {
        state.SkipWithError("the slow-flush shim is not preloaded (scripts/bench does it)");
        return;
    }
    const SlowFlushes slow;
    runOnce(state, library, fresh);
}

void BM_Run50k(benchmark::State &state)
{
    runOnce(state, g_library50k);
}
void BM_Run50kSlowFlush(benchmark::State &state)
{
    slowRun(state, g_library50k, true);
}
void BM_Run20k(benchmark::State &state)
{
    runOnce(state, g_library20k);
}
void BM_DiskRun50k(benchmark::State &state)
{
    runOnce(state, g_disk50k);
}
void BM_DiskRerun50k(benchmark::State &state)
{
    runOnce(state, g_disk50k, false);
}
void BM_DiskRerun50kSlowFlush(benchmark::State &state)
{
    slowRun(state, g_disk50k, false);
}

// For its life, the order of names follows `locale` ("C": code units folded, else its collator).
class InLocale
{
public:
    explicit InLocale(const char *locale) { QLocale::setDefault(QLocale(QString::fromLatin1(locale))); }
    ~InLocale() { QLocale::setDefault(QLocale::system()); }
    InLocale(const InLocale &) = delete;
    InLocale &operator=(const InLocale &) = delete;
};

void BM_RunC(benchmark::State &state, const QString *library, bool fresh, bool rockbox)
{
    const InLocale locale("C");
    runOnce(state, *library, fresh, rockbox);
}
void BM_RunEnUs(benchmark::State &state, const QString *library)
{
    const InLocale locale("en_US");
    runOnce(state, *library);
}

// The floor of the whole run in plain C (walk, sort, encode, write, no flush), as the run's ratios
// are measured against.
void BM_Floor(benchmark::State &state, const QString *library, bool companions)
{
    const QByteArray music = QFile::encodeName(*library + u"/MUSIC"_qs);
    const QByteArray playlists = QFile::encodeName(*library + u"/playlists"_qs);
    CpuSplit split;
    for (auto _ : state) {
        state.PauseTiming();
        removePlaylists(*library);
        state.ResumeTiming();
        split.start();
        benchmark::DoNotOptimize(floorRun(music, playlists, companions));
        split.stop();
    }
    split.report(state);
}

// One side of a figure measured in turns: `prepare` and `after` are not timed, `work` is.
struct Side
{
    std::function<void()> prepare; // before any side's work
    std::function<void()> work;
    std::function<void()> after = {}; // right after this side's work, before the next side's
};

// Times every side in each iteration, in turns, the order reversed every other iteration so that no side
// always meets what another left behind. On a shared machine, whatever slows one side down then slows the
// others as well, and the median of `figure(times)` (in seconds, in the sides' order) is much steadier
// than a figure made of medians taken seconds apart; it is the counter `counter`, and the iteration's time
// is the first side's. Removing a thousand files leaves the system work to finish after the call: a short
// pause after preparing lets it end before anything is timed.
void inTurns(benchmark::State &state, const std::vector<Side> &sides,
             const std::function<double(const std::vector<double> &)> &figure, const char *counter)
{
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
    std::vector<double> figures;
    std::vector<double> times(sides.size());
    for (auto _ : state) {
        for (const Side &side : sides) {
            if (side.prepare)
                side.prepare();
        }
        settle();
        for (size_t n = 0; n < sides.size(); ++n) {
            const size_t i = figures.size() % 2 == 0 ? n : sides.size() - 1 - n;
            const auto start = std::chrono::steady_clock::now();
            sides[i].work();
            times[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (sides[i].after) {
                sides[i].after();
                settle();
            }
        }
        state.SetIterationTime(times.front());
        figures.push_back(figure(times));
    }
    std::nth_element(figures.begin(), figures.begin() + figures.size() / 2, figures.end());
    state.counters[counter] = figures.empty() ? 0 : figures[figures.size() / 2];
}

double firstOverSecond(const std::vector<double> &times)
{
    return times[0] / times[1];
}

// The run against its floor, timed in turns. The floor writes into a folder of its own, beside the music,
// so that a re-run still meets its own unchanged playlists.
void BM_Paired(benchmark::State &state, const QString *library, const char *locale, bool fresh, bool rockbox,
               bool floorCompanions)
{
    const InLocale inLocale(locale);
    const QByteArray music = QFile::encodeName(*library + u"/MUSIC"_qs);
    const QString floorFolder = *library + u"/floor-playlists"_qs;
    const QByteArray floorPlaylists = QFile::encodeName(floorFolder);
    QuietHost host;
    PlaylistRun run(host);
    run.setRockboxPlaylists(rockbox);
    removePlaylists(*library);
    if (!fresh)
        run.run(*library, QString(), g_cells);
    inTurns(state,
            {{[&] {
                  if (fresh)
                      removePlaylists(*library);
              },
              [&] { run.run(*library, QString(), g_cells); }},
             {[&] { QDir(floorFolder).removeRecursively(); },
              [&] { benchmark::DoNotOptimize(floorRun(music, floorPlaylists, floorCompanions)); }}},
            firstOverSecond, "ratio");
    QDir(floorFolder).removeRecursively();
}

// The run ordering by tags over the tagged library against the run without over the same names
// untagged, timed in turns. `fresh`: no playlists and no cache of tags before each; otherwise each side
// re-runs over its own unchanged playlists, the first with its cache warm.
void BM_PairedTags(benchmark::State &state, const QString *tagged, const QString *plain, const char *locale,
                   bool fresh)
{
    if (tagged->isEmpty() || plain->isEmpty()) {
        state.SkipWithError("no disk library: give --disk-libraries DIR");
        return;
    }
    const InLocale inLocale(locale);
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/trackwright"_qs;
    QuietHost host;
    PlaylistRun byTags(host);
    byTags.setTagOrder(true);
    PlaylistRun byNames(host);
    QDir(cache).removeRecursively();
    removePlaylists(*tagged);
    removePlaylists(*plain);
    if (!fresh) {
        byTags.run(*tagged, QString(), g_cells);
        byNames.run(*plain, QString(), g_cells);
    }
    inTurns(state,
            {{[&] {
                  if (fresh) {
                      removePlaylists(*tagged);
                      QDir(cache).removeRecursively();
                  }
              },
              [&] { byTags.run(*tagged, QString(), g_cells); }},
             {[&] {
                  if (fresh)
                      removePlaylists(*plain);
              },
              [&] { byNames.run(*plain, QString(), g_cells); }}},
            firstOverSecond, "ratio");
}

// The run ordering by tags against the floor of that order, timed in turns. `fresh`: no playlists and no
// cache of tags before the run, and the floor reads each track's tag; otherwise the run re-runs over its
// unchanged playlists with its cache warm, and the floor looks at each track (a stat).
void BM_PairedTagFloor(benchmark::State &state, bool fresh)
{
    const QByteArray music = QFile::encodeName(g_tagged50k + u"/MUSIC"_qs);
    const QString floorFolder = g_tagged50k + u"/floor-playlists"_qs;
    const QByteArray floorPlaylists = QFile::encodeName(floorFolder);
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/trackwright"_qs;
    QuietHost host;
    PlaylistRun run(host);
    run.setTagOrder(true);
    QDir(cache).removeRecursively();
    removePlaylists(g_tagged50k);
    if (!fresh)
        run.run(g_tagged50k, QString(), g_cells);
    inTurns(state,
            {{[&] {
                  if (fresh) {
                      removePlaylists(g_tagged50k);
                      QDir(cache).removeRecursively();
                  }
              },
              [&] { run.run(g_tagged50k, QString(), g_cells); }},
             {[&] { QDir(floorFolder).removeRecursively(); },
              [&] {
                  benchmark::DoNotOptimize(
                      floorRun(music, floorPlaylists, false, fresh ? FloorTags::Read : FloorTags::Stat));
              }}},
            firstOverSecond, "ratio");
    QDir(floorFolder).removeRecursively();
}

// The fresh run against a program that makes only the system calls the run cannot do without (the
// walk, then creating, writing and closing each playlist), timed in turns.
void BM_PairedSystemCalls50k(benchmark::State &state)
{
    const QByteArray music = QFile::encodeName(g_library50k + u"/MUSIC"_qs);
    const QString floorFolder = g_library50k + u"/floor-playlists"_qs;
    const QByteArray floorPlaylists = QFile::encodeName(floorFolder);
    QuietHost host;
    PlaylistRun run(host);
    removePlaylists(g_library50k);
    inTurns(state,
            {{[&] { removePlaylists(g_library50k); }, [&] { run.run(g_library50k, QString(), g_cells); }},
             {[&] { QDir(floorFolder).removeRecursively(); },
              [&] { benchmark::DoNotOptimize(systemCallFloor(music, floorPlaylists)); }}},
            firstOverSecond, "ratio");
    QDir(floorFolder).removeRecursively();
}

bool runFind(const QString &library);

// A program's exit status, its output dropped; -1 when it could not be run.
int command(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    return process.exitCode();
}

// A library on an exFAT image through FUSE (exfat-fuse on a loop device), as a player's card is mounted
// here, read cold: cold() mounts it afresh, so that the daemon has nothing in memory, with the page cache
// dropped. The image lies on a real disk and is made once.
class ExfatLibrary
{
public:
    ~ExfatLibrary()
    {
        if (m_mounted)
            command(u"umount"_qs, {m_mount});
        if (!m_loop.isEmpty())
            command(u"losetup"_qs, {u"-d"_qs, m_loop});
    }
    // False with the reason when it cannot be had here (not root, no loop devices, no exfat-fuse).
    bool open(const QString &image, QString *why)
    {
        m_mount = image + u".mnt"_qs;
        QDir().mkpath(m_mount);
        const bool made = QFileInfo::exists(image);
        if (!made) {
            QFile file(image);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(512) << 20) ||
                command(u"mkfs.exfat"_qs, {u"-L"_qs, u"SANSA"_qs, image}) != 0) {
                *why = u"mkfs.exfat failed (exfatprogs installed?)"_qs;
                QFile::remove(image);
                return false;
            }
        }
        QByteArray loop;
        if (command(u"losetup"_qs, {u"-f"_qs, u"--show"_qs, image}, &loop) != 0) {
            *why = u"no loop device (root needed)"_qs;
            return false;
        }
        m_loop = QString::fromLocal8Bit(loop);
        if (!mount()) {
            *why = u"mount.exfat-fuse failed (exfat-fuse installed?)"_qs;
            return false;
        }
        if (!made) {
            LibraryShape shape;
            shape.tracks = 5000;
            shape.topFolders = 50;
            shape.tagged = true;
            if (!generateLibrary(m_mount, shape)) {
                *why = u"the library could not be written onto the image"_qs;
                return false;
            }
        }
        return cold();
    }
    bool cold()
    {
        if (m_mounted && command(u"umount"_qs, {m_mount}) != 0)
            return false;
        m_mounted = false;
        ::sync();
        QFile drop(u"/proc/sys/vm/drop_caches"_qs);
        if (!drop.open(QIODevice::WriteOnly) || drop.write("3\n") != 2)
            return false;
        drop.close();
        return mount();
    }
    const QString &root() const { return m_mount; }

private:
    bool mount()
    {
        m_mounted = command(u"mount.exfat-fuse"_qs, {m_loop, m_mount}) == 0;
        return m_mounted;
    }
    QString m_loop;
    QString m_mount;
    bool m_mounted = false;
};

// On the exFAT image through FUSE, each side cold: `kind` "tags", the fresh run by tags against the same
// by names; "find", the fresh run against `find -type f`; "floor", against the C floor writing onto the
// same image.
void BM_PairedExfat(benchmark::State &state, const char *kind)
{
    if (g_exfatImage.isEmpty()) {
        state.SkipWithError("no disk library: give --disk-libraries DIR");
        return;
    }
    ExfatLibrary library;
    QString why;
    if (!library.open(g_exfatImage, &why)) {
        state.SkipWithError(qPrintable(u"exFAT through FUSE cannot be had here: "_qs + why));
        return;
    }
    const QString root = library.root();
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/trackwright"_qs;
    const QString floorFolder = root + u"/floor-playlists"_qs;
    QuietHost host;
    PlaylistRun run(host);
    PlaylistRun byTags(host);
    byTags.setTagOrder(true);
    bool cold = true;
    // Before each side: nothing of a run before, and nothing in memory.
    const auto fresh = [&] {
        removePlaylists(root);
        QDir(floorFolder).removeRecursively();
        QDir(cache).removeRecursively();
        cold = library.cold() && cold;
    };
    fresh();
    Side other;
    const std::string what = kind;
    if (what == "tags")
        other = {fresh, [&] { run.run(root, QString(), g_cells); }, fresh};
    else if (what == "find")
        other = {fresh, [&] { cold = runFind(root) && cold; }, fresh};
    else
        other = {fresh,
                 [&] {
                     benchmark::DoNotOptimize(floorRun(QFile::encodeName(root + u"/MUSIC"_qs),
                                                       QFile::encodeName(floorFolder), false,
                                                       what == "tagfloor" ? FloorTags::Read : FloorTags::None));
                 },
                 fresh};
    PlaylistRun &first = what == "tags" || what == "tagfloor" ? byTags : run;
    inTurns(state, {{fresh, [&] { first.run(root, QString(), g_cells); }, fresh}, other}, firstOverSecond,
            "ratio");
    if (!cold)
        state.SkipWithError("the volume could not be mounted afresh, or find failed");
}

void BM_PlainWalk50k(benchmark::State &state)
{
    const QByteArray music = QFile::encodeName(g_library50k + u"/MUSIC"_qs);
    CpuSplit split;
    for (auto _ : state) {
        split.start();
        benchmark::DoNotOptimize(plainWalk(music));
        split.stop();
    }
    split.report(state);
}

// `find LIB -type f` as a process; false when it failed.
bool runFind(const QString &library)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.start(u"find"_qs, {library, u"-type"_qs, u"f"_qs});
    return find.waitForFinished(60000) && find.exitCode() == 0;
}

// `find LIB -type f`, the floor of a run over a library on disk, process start included.
void BM_DiskFind50k(benchmark::State &state)
{
    if (g_disk50k.isEmpty()) {
        state.SkipWithError("no disk library: give --disk-libraries DIR");
        return;
    }
    for (auto _ : state) {
        if (!runFind(g_disk50k))
            state.SkipWithError("find failed");
    }
}

// The run over the library on disk against `find -type f` of it, timed in turns.
void BM_PairedDisk50k(benchmark::State &state, bool fresh)
{
    if (g_disk50k.isEmpty()) {
        state.SkipWithError("no disk library: give --disk-libraries DIR");
        return;
    }
    QuietHost host;
    PlaylistRun run(host);
    removePlaylists(g_disk50k);
    if (!fresh)
        run.run(g_disk50k, QString(), g_cells);
    bool found = true;
    inTurns(state,
            {{[&] {
                  if (fresh)
                      removePlaylists(g_disk50k);
                  // What the removal left for the disk to do is done before the run: a run's flush would
                  // otherwise write it out too (and whatever else is waiting on the machine's disk).
                  ::sync();
              },
              [&] { run.run(g_disk50k, QString(), g_cells); }},
             {nullptr, [&] { found = runFind(g_disk50k) && found; }}},
            firstOverSecond, "ratio");
    if (!found)
        state.SkipWithError("find failed");
}

// The floor of a run: the plain walk, then the same playlists byte for byte, written with no flush.
// What the run costs beyond it is ordering, building the entries and making the playlists durable.
void BM_WalkAndWrite50k(benchmark::State &state)
{
    const QByteArray music = QFile::encodeName(g_library50k + u"/MUSIC"_qs);
    const QString folder = g_library50k + u"/playlists"_qs;
    QuietHost host;
    removePlaylists(g_library50k);
    PlaylistRun(host).run(g_library50k, QString(), g_cells);
    std::vector<std::pair<QString, QByteArray>> playlists;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            playlists.emplace_back(file.fileName(), file.readAll());
    }
    CpuSplit split;
    for (auto _ : state) {
        state.PauseTiming();
        removePlaylists(g_library50k);
        QDir().mkpath(folder);
        state.ResumeTiming();
        split.start();
        benchmark::DoNotOptimize(plainWalk(music));
        for (const auto &[path, bytes] : playlists) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size())
                state.SkipWithError("could not write a playlist");
        }
        split.stop();
    }
    split.report(state);
}

// One process of the command-line program, its output dropped; false when it failed.
bool runCli(const QStringList &arguments)
{
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.start(QStringLiteral(TRACKWRIGHT_CLI), arguments);
    return cli.waitForFinished(60000) && cli.exitCode() == 0;
}

// The command-line program as a user starts it, a whole process: on 5,000 tracks, and only to print
// its version (what Qt and the program cost before any run).
void cliProcess(benchmark::State &state, const QStringList &arguments, const QString &library)
{
    for (auto _ : state) {
        if (!library.isEmpty()) {
            state.PauseTiming();
            removePlaylists(library);
            state.ResumeTiming();
        }
        if (!runCli(arguments))
            state.SkipWithError("trackwright-cli failed");
    }
}

// What the command-line program costs beyond Qt's start-up and the C floor, the three timed in turns: the
// process over 5,000 tracks, the process that only prints its version, and the floor over the same tracks.
// "beyond_ms" is the first less the other two.
void BM_PairedCli5k(benchmark::State &state)
{
    const QByteArray music = QFile::encodeName(g_library5k + u"/MUSIC"_qs);
    const QString floorFolder = g_library5k + u"/floor-playlists"_qs;
    const QByteArray floorPlaylists = QFile::encodeName(floorFolder);
    bool ran = true;
    inTurns(
        state,
        {{[&] { removePlaylists(g_library5k); },
          [&] {
              ran = runCli({u"--main"_qs, g_library5k, u"-q"_qs}) && ran;
          }},
         {nullptr, [&] { ran = runCli({u"--version"_qs}) && ran; }},
         {[&] { QDir(floorFolder).removeRecursively(); },
          [&] { benchmark::DoNotOptimize(floorRun(music, floorPlaylists)); }}},
        [](const std::vector<double> &t) { return (t[0] - t[1] - t[2]) * 1000; }, "beyond_ms");
    if (!ran)
        state.SkipWithError("trackwright-cli failed");
    QDir(floorFolder).removeRecursively();
}

void BM_Cli5k(benchmark::State &state)
{
    cliProcess(state, {u"--main"_qs, g_library5k, u"-q"_qs}, g_library5k);
}
void BM_CliStartUp(benchmark::State &state)
{
    cliProcess(state, {u"--version"_qs}, QString());
}

#ifdef TRACKWRIGHT_BENCH_UI
// Create Play Lists clicked, until the run on its own thread has ended and the window shows it.
void runInWindow(TfrmPlayList &window)
{
    window.btCreatePlayListsClick();
    while (window.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_WindowRun20k(benchmark::State &state)
{
    QTemporaryDir config;
    for (auto _ : state) {
        state.PauseTiming();
        removePlaylists(g_library20k);
        auto *window =
            new TfrmPlayList({g_library20k, config.filePath(u"Trackwright.ini"_qs), g_library20k, {}, {}});
        window->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        runInWindow(*window);
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// The window's run against the headless one, timed in turns.
void BM_PairedWindow20k(benchmark::State &state)
{
    QTemporaryDir config;
    QuietHost host;
    PlaylistRun headless(host);
    std::unique_ptr<TfrmPlayList> window;
    // Both write the same playlists: each removes its own before the other runs.
    const auto remove = [] { removePlaylists(g_library20k); };
    inTurns(state,
            {{[&] {
                  window = std::make_unique<TfrmPlayList>(
                      Startup{g_library20k, config.filePath(u"Trackwright.ini"_qs), g_library20k, {}, {}});
                  window->show();
                  QCoreApplication::processEvents();
                  remove();
              },
              [&] { runInWindow(*window); }, remove},
             {nullptr, [&] { headless.run(g_library20k, QString(), g_cells); }, remove}},
            firstOverSecond, "ratio");
}
#endif

BENCHMARK(BM_SortTracks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PlainSort)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Run50k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Run50kSlowFlush)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWalk50k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkAndWrite50k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiskRun50k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiskFind50k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiskRerun50k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiskRerun50kSlowFlush)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PairedDisk50k, fresh, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedDisk50k, rerun, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Run20k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Floor, 50k, &g_library50k, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RunC, 50k, &g_library50k, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RunEnUs, 50k, &g_library50k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RunC, 50kRerun, &g_library50k, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RunC, 50kRockbox, &g_library50k, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Floor, 50kRockbox, &g_library50k, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Floor, 5k, &g_library5k, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RunC, 5k, &g_library5k, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cli5k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PairedCli5k)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PairedSystemCalls50k)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedExfat, tags, "tags")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PairedExfat, find, "find")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PairedExfat, floor, "floor")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PairedExfat, tagfloor, "tagfloor")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_Floor, 200k, &g_library200k, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RunC, 200k, &g_library200k, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RunEnUs, 200k, &g_library200k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Paired, 50k, &g_library50k, "C", true, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Paired, 50kEnUs, &g_library50k, "en_US", true, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Paired, 50kRerun, &g_library50k, "C", false, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Paired, 50kRockbox, &g_library50k, "C", true, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Paired, 50kRockboxBoth, &g_library50k, "C", true, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Paired, 200k, &g_library200k, "C", true, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Paired, 200kEnUs, &g_library200k, "en_US", true, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#ifdef TRACKWRIGHT_BENCH_UI
// Right after the headless run of the same library, so that both meet the same caches.
BENCHMARK_CAPTURE(BM_PairedTags, 50k, &g_tagged50k, &g_library50k, "C", true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedTags, 50kEnUs, &g_tagged50k, &g_library50k, "en_US", true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedTags, 50kRerun, &g_tagged50k, &g_library50k, "C", false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedTagFloor, fresh, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedTagFloor, rerun, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedTags, disk50k, &g_diskTagged50k, &g_disk50k, "C", true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_PairedTags, disk50kRerun, &g_diskTagged50k, &g_disk50k, "C", false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_WindowRun20k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PairedWindow20k)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif

// Prints the usual table and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    // The median ratio or difference of a benchmark that times both sides itself.
    std::map<std::string, double> paired;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The median of repetitions where there are some (the machine is shared and noisy), else the run.
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || times.count(run.run_name.str())))
                continue;
            times[run.run_name.str()] = run.GetAdjustedRealTime();
            for (const char *counter : {"ratio", "beyond_ms"}) {
                if (const auto found = run.counters.find(counter); found != run.counters.end())
                    paired[run.run_name.str()] = found->second;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // A target of 0 marks a figure given for reference only.
    void ratio(const char *what, const std::string &a, const std::string &b, double target)
    {
        if (times.count(a) && times.count(b) && times[b] > 0)
            print(what, times[a] / times[b], " ", target);
    }
    void pairedRatio(const char *what, const std::string &name, double target)
    {
        if (paired.count(name))
            print(what, paired[name], " ", target);
    }
    void pairedDifference(const char *what, const std::string &name, double target)
    {
        if (paired.count(name))
            print(what, paired[name], " ms", target);
    }
    // a - b in milliseconds, against a target of `base` plus `slack` milliseconds.
    void difference(const char *what, const std::string &a, const std::string &b, const std::string &base,
                    double slack)
    {
        if (!times.count(a) || !times.count(b) || !times.count(base))
            return;
        const double d = times[a] - times[b];
        const double target = times[base] + slack;
        std::printf("%-52s %6.2f ms (target <= start-up %.2f + %.0f) %s\n", what, d, times[base], slack,
                    d <= target ? "ok" : "OVER");
    }

private:
    static void print(const char *what, double value, const char *unit, double target)
    {
        if (target > 0)
            std::printf("%-52s %6.2f%s (target <= %.2f) %s\n", what, value, unit, target,
                        value <= target ? "ok" : "OVER");
        else
            std::printf("%-52s %6.2f%s (for reference)\n", what, value, unit);
    }
};

bool makeLibrary(const QString &root, int tracks, int topFolders, bool tagged = false)
{
    if (QFileInfo::exists(root + u"/MUSIC"_qs))
        return true;
    LibraryShape shape;
    shape.tracks = tracks;
    shape.topFolders = topFolders;
    shape.tagged = tagged;
    return generateLibrary(root, shape);
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Arguments: the benchmark library's own, then optionally --libraries DIR (made there once, kept) and
// --peak, which makes one run of the 50,000-track library and prints the process's peak memory.
int main(int argc, char *argv[])
{
#ifdef TRACKWRIGHT_BENCH_UI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    QString libraries;
    // A run's peak memory, alone in the process: "names", "tags" (no cache before) or "tags-warm" (the
    // cache as an earlier process left it).
    QByteArray peak;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--libraries") == 0 && i + 1 < argc)
            libraries = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--disk-libraries") == 0 && i + 1 < argc) {
            const QString disk = QString::fromLocal8Bit(argv[++i]);
            g_disk50k = disk + u"/lib50k"_qs;
            g_diskTagged50k = disk + u"/tagged50k"_qs;
            g_exfatImage = disk + u"/tagged5k.exfat"_qs;
        } else if (std::strncmp(argv[i], "--peak=", 7) == 0)
            peak = argv[i] + 7;
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir temporary;
    if (libraries.isEmpty())
        libraries = temporary.path();
    g_library50k = libraries + u"/lib50k"_qs;
    g_library20k = libraries + u"/lib20k"_qs;
    g_library200k = libraries + u"/lib200k"_qs;
    g_library5k = libraries + u"/lib5k"_qs;
    g_tagged50k = libraries + u"/tagged50k"_qs;
    // The cache of tags goes beside the libraries, not into the user's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(libraries + u"/cache"_qs));
    if (!makeLibrary(g_library5k, 5000, 50) || !makeLibrary(g_library50k, 50000, 500) ||
        !makeLibrary(g_library20k, 20000, 200) || !makeLibrary(g_library200k, 200000, 500) ||
        !makeLibrary(g_tagged50k, 50000, 500, true) ||
        (!g_disk50k.isEmpty() && !makeLibrary(g_disk50k, 50000, 500)) ||
        (!g_diskTagged50k.isEmpty() && !makeLibrary(g_diskTagged50k, 50000, 500, true))) {
        std::fprintf(stderr, "could not make the libraries in %s\n", qPrintable(libraries));
        return 1;
    }

    if (!peak.isEmpty()) {
        const bool byTags = peak.startsWith("tags");
        const QString library = byTags ? g_tagged50k : g_library50k;
        QuietHost host;
        PlaylistRun run(host);
        run.setTagOrder(byTags);
        removePlaylists(library);
        if (peak == "tags")
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/trackwright"_qs)
                .removeRecursively();
        const long before = peakKiB();
        run.run(library, QString(), g_cells);
        const long after = peakKiB();
        std::printf("peak memory of a 50,000-track run%s: %.1f MiB (process before the run: %.1f MiB)\n",
                    peak == "tags"        ? " by tags, no cache"
                    : peak == "tags-warm" ? " by tags, cache warm"
                                          : "",
                    after / 1024.0, before / 1024.0);
        return 0;
    }

    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (same run, side by side)\n");
    reporter.ratio("SortTracks / plain sort, 1,000", "BM_SortTracks/1000", "BM_PlainSort/1000", 2.0);
    reporter.ratio("SortTracks / plain sort, 10,000", "BM_SortTracks/10000", "BM_PlainSort/10000", 2.0);
    reporter.ratio("SortTracks / plain sort, 100,000", "BM_SortTracks/100000", "BM_PlainSort/100000", 2.0);
    reporter.ratio("whole run / plain walk, 50,000 tracks", "BM_Run50k/real_time",
                   "BM_PlainWalk50k/real_time", 1.5);
    reporter.ratio("whole run / walk + writing its bytes unflushed, 50k", "BM_Run50k/real_time",
                   "BM_WalkAndWrite50k/real_time", 1.2);
    reporter.ratio("run, 5 ms flushes / same run, memory-speed flushes", "BM_Run50kSlowFlush/real_time",
                   "BM_Run50k/real_time", 1.3);
    reporter.pairedRatio("run on disk / find -type f on disk, 50k", "BM_PairedDisk50k/fresh/manual_time",
                         1.3);
    reporter.pairedRatio("re-run, unchanged library / find -type f, disk",
                         "BM_PairedDisk50k/rerun/manual_time", 1.3);
    reporter.ratio("same with 5 ms flushes / find -type f, disk", "BM_DiskRerun50kSlowFlush/real_time",
                   "BM_DiskFind50k/real_time", 1.3);
    reporter.pairedRatio("window run / headless run, 20,000 tracks", "BM_PairedWindow20k/manual_time", 1.3);
    // Against the floor of the whole run in plain C (walk, sort, encode, write, no flush), timed in turns
    // with it in the same iterations.
    reporter.pairedRatio("fresh run / C floor, 50k, C", "BM_Paired/50k/manual_time", 1.0);
    reporter.pairedRatio("fresh run / C floor, 200k, C", "BM_Paired/200k/manual_time", 1.0);
    reporter.pairedRatio("fresh run / C floor, 50k, en_US", "BM_Paired/50kEnUs/manual_time", 1.05);
    reporter.pairedRatio("fresh run / C floor, 200k, en_US", "BM_Paired/200kEnUs/manual_time", 1.05);
    reporter.pairedRatio("unchanged re-run / C floor, 50k", "BM_Paired/50kRerun/manual_time", 1.0);
    reporter.pairedRatio("fresh run with .m3u8 / C floor, 50k", "BM_Paired/50kRockbox/manual_time", 1.15);
    reporter.pairedRatio("fresh run with .m3u8 / C floor writing them too, 50k",
                         "BM_Paired/50kRockboxBoth/manual_time", 1.0);
    reporter.pairedDifference("5,000 tracks: CLI process - start-up - C floor", "BM_PairedCli5k/manual_time",
                              1.0);
    reporter.pairedRatio("fresh run / system calls only, 50k", "BM_PairedSystemCalls50k/manual_time", 1.5);
    // The order by tags against the order by names, for reference: what it must do more is in the floors.
    reporter.pairedRatio("fresh run by tags / by names, 50k", "BM_PairedTags/50k/manual_time", 0);
    reporter.pairedRatio("fresh run by tags / by names, 50k, en_US", "BM_PairedTags/50kEnUs/manual_time",
                         0);
    reporter.pairedRatio("re-run by tags, cache warm / by names, 50k", "BM_PairedTags/50kRerun/manual_time",
                         0);
    reporter.pairedRatio("the same on disk, fresh", "BM_PairedTags/disk50k/manual_time", 0);
    reporter.pairedRatio("the same on disk, re-run", "BM_PairedTags/disk50kRerun/manual_time", 0);
    reporter.pairedRatio("fresh run by tags / its floor (open, 10 bytes, the tag read), 50k",
                         "BM_PairedTagFloor/fresh/manual_time", 1.5);
    reporter.pairedRatio("re-run by tags, cache warm / its floor (a stat a track), 50k",
                         "BM_PairedTagFloor/rerun/manual_time", 1.2);
    // Cold: mounted afresh and the page cache dropped before each side.
    reporter.pairedRatio("exFAT/FUSE cold, 5k: by tags / by names",
                         "BM_PairedExfat/tags/iterations:5/manual_time", 0);
    reporter.pairedRatio("exFAT/FUSE cold, 5k: run / find -type f",
                         "BM_PairedExfat/find/iterations:5/manual_time", 0);
    reporter.pairedRatio("exFAT/FUSE cold, 5k: run / C floor",
                         "BM_PairedExfat/floor/iterations:5/manual_time", 1.2);
    reporter.pairedRatio("exFAT/FUSE cold, 5k: run by tags / its floor",
                         "BM_PairedExfat/tagfloor/iterations:5/manual_time", 0);
    std::printf("\nThe same as ratios of medians measured one after the other (for reference)\n");
    reporter.ratio("fresh run / C floor, 50k, C", "BM_RunC/50k/real_time", "BM_Floor/50k/real_time", 0);
    reporter.ratio("fresh run / C floor, 200k, C", "BM_RunC/200k/real_time", "BM_Floor/200k/real_time", 0);
    reporter.ratio("fresh run / C floor, 50k, en_US", "BM_RunEnUs/50k/real_time", "BM_Floor/50k/real_time",
                   0);
    reporter.ratio("fresh run / C floor, 200k, en_US", "BM_RunEnUs/200k/real_time", "BM_Floor/200k/real_time",
                   0);
    reporter.ratio("unchanged re-run / C floor, 50k", "BM_RunC/50kRerun/real_time", "BM_Floor/50k/real_time",
                   0);
    reporter.ratio("fresh run with .m3u8 / C floor, 50k", "BM_RunC/50kRockbox/real_time",
                   "BM_Floor/50k/real_time", 0);
    reporter.ratio("fresh run with .m3u8 / C floor writing them too, 50k", "BM_RunC/50kRockbox/real_time",
                   "BM_Floor/50kRockbox/real_time", 0);
    reporter.difference("5,000 tracks: CLI process - C floor", "BM_Cli5k/real_time", "BM_Floor/5k/real_time",
                        "BM_CliStartUp/real_time", 1.0);
    reporter.ratio("window run / headless run, 20,000 tracks", "BM_WindowRun20k/real_time",
                   "BM_Run20k/real_time", 0);
    reporter.ratio("run on disk / find -type f on disk, 50k", "BM_DiskRun50k/real_time",
                   "BM_DiskFind50k/real_time", 0);
    reporter.ratio("re-run, unchanged library / find -type f, disk", "BM_DiskRerun50k/real_time",
                   "BM_DiskFind50k/real_time", 0);
    benchmark::Shutdown();
    return 0;
}
