// SPDX-License-Identifier: MIT
#include "MusicSend.h"

#include "AudioConverter.h"
#include "FolderListing.h"
#include "Module.h"
#include "PlayerFolders.h"
#include "SafeRead.h"
#include "SafeWrite.h"
#include "SendNames.h"

#include <QDir>
#include <QFileInfo>

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char recordHeader[] = "trackwright sent 1\n";
constexpr qint64 copyBuffer = 1 << 20;
// Copies made durable together: what a pulled cable can cost (sent again next time) against a flush
// a track.
constexpr qint64 batchLimit = qint64(64) << 20;
constexpr int batchTracks = 64;
constexpr int deepest = 64;
// What a temporary track is called until it is whole; a send cut short leaves it, and the next removes it.
constexpr char partPrefix[] = ".twsend-";
constexpr char partSuffix[] = ".part";

// A source path in the record: "\" and the line's separators escaped, the bytes otherwise as they are.
QByteArray escaped(const QByteArray &path)
{
    QByteArray out;
    out.reserve(path.size());
    for (const char c : path) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

QByteArray unescaped(QByteArrayView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

// One source's line in the record: its path, size, modification time and name on the drive.
QByteArray recordLine(const QByteArray &source, qint64 size, qint64 modified, const QString &target)
{
    return escaped(source) + '\t' + QByteArray::number(size) + '\t' + QByteArray::number(modified) + '\t' +
           target.toUtf8() + '\n';
}

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

QString systemError(int error)
{
    return qt_error_string(error);
}

// Audio the decoder knows that the player does not play: made MP3s of.
bool isConvertible(QStringView name)
{
    static const QStringList extensions{QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("oga"),
                                        QStringLiteral("opus"), QStringLiteral("m4a"), QStringLiteral("mp4"),
                                        QStringLiteral("aac"),  QStringLiteral("wav"), QStringLiteral("aif"),
                                        QStringLiteral("aiff"), QStringLiteral("ape"), QStringLiteral("wv"),
                                        QStringLiteral("mpc"),  QStringLiteral("wma"), QStringLiteral("mp3")};
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && extensions.contains(name.mid(dot + 1).toString(), Qt::CaseInsensitive);
}

} // namespace

int MusicSend::upperBitRate(int quality)
{
    // LAME's VBR presets, -V0 to -V9: the top of each one's usual range.
    static const int rates[10] = {260, 250, 210, 195, 185, 150, 130, 120, 105, 85};
    return rates[std::clamp(quality, 0, 9)];
}

AudioConverter *MusicSend::converter()
{
    if (!m_converterTried) {
        m_converterTried = true;
        m_converter = qobject_cast<AudioConverter *>(loadModule(QStringLiteral(TRACKWRIGHT_CONVERT_MODULE)));
    }
    return m_converter;
}

bool MusicSend::converts(QStringView name) const
{
    return !m_extensions.matches(name) && m_extensions.matches(u"x.mp3") && isConvertible(name);
}

MusicSend::MusicSend(const QString &drive, const QStringList &extensions)
    : m_drive(QDir::cleanPath(drive)), m_extensions(extensions)
{
    m_music = PlayerFolders::musicFolder(m_drive, nullptr);
    m_music = m_music.isEmpty() ? m_drive + QStringLiteral("/MUSIC") : QDir::cleanPath(m_music);
    loadRecord();
}

QString MusicSend::recordPath(const QString &drive)
{
    return QDir::cleanPath(drive) + QStringLiteral("/.trackwright-sent.txt");
}

void MusicSend::loadRecord()
{
    QByteArray bytes;
    if (!readRegularFile(recordPath(m_drive), 64 << 20, &bytes, nullptr) || !bytes.startsWith(recordHeader))
        return;
    // One line a track: its source, size, modification time and place on the drive; a later line for
    // the same source (a send cut short before it wrote the record anew) stands.
    for (const QByteArray &line : bytes.sliced(sizeof recordHeader - 1).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 4)
            continue;
        bool sized = false;
        bool timed = false;
        const Sent sent{fields[1].toLongLong(&sized), fields[2].toLongLong(&timed),
                        QString::fromUtf8(fields[3])};
        if (sized && timed && !sent.target.isEmpty())
            m_sent.insert(unescaped(fields[0]), sent);
    }
}

QSet<QString> MusicSend::takenIn(const QString &target)
{
    auto found = m_taken.find(target);
    if (found != m_taken.end())
        return *found;
    QSet<QString> keys;
    QString reason;
    FolderListing::Listing listing;
    if (FolderListing::list(FolderListing::fromQString(m_drive + u'/' + target), &listing, &reason)) {
        for (const FolderListing::Entry &entry : listing.entries)
            keys.insert(SendNames::key(entry.name));
    }
    return *m_taken.insert(target, keys);
}

MusicSend::Plan MusicSend::plan(const QStringList &sources)
{
    Plan plan;
    QHash<FolderListing::FolderId, bool> visited; // true while it is being walked
    const QString musicTarget = QDir(m_drive).relativeFilePath(m_music);
    // The drive itself is never sent onto itself: its tracks would come back as second copies.
    const QString drive = QFileInfo(m_drive).canonicalFilePath();
    const FolderListing::Folder driveFolder =
        FolderListing::Folder::open(FolderListing::fromQString(m_drive), nullptr);
    m_driveId = driveFolder.isOpen() ? driveFolder.id() : FolderListing::FolderId();
    for (const QString &source : sources) {
        const QString clean = QDir::cleanPath(QDir(source).absolutePath());
        const QString top = SendNames::legal(QFileInfo(clean).fileName(), false);
        const QString shown = QDir::toNativeSeparators(clean);
        const QByteArray path = FolderListing::fromQString(clean);
        const QString canonical = QFileInfo(clean).canonicalFilePath();
        if (!drive.isEmpty() && (canonical == drive || canonical.startsWith(drive + u'/'))) {
            plan.notRead.append(tr("%1: it is on the player already").arg(shown));
            continue;
        }
        QString reason;
        const FolderListing::Folder folder = FolderListing::Folder::open(path, &reason);
        if (folder.isOpen())
            walk(folder, path, shown, musicTarget + u'/' + top, &plan, &visited, 0);
        else
            plan.notRead.append(tr("%1: %2").arg(shown, reason));
    }
    const QByteArray rockboxStart = m_card ? "/<microSD1>/" : "/";
    for (const Track &track : plan.tracks) {
        if (track.action != Action::Unchanged) {
            plan.bytesNeeded += track.convert ? track.estimate : track.size;
            ++(track.convert ? plan.conversions : plan.copies);
        }
        if (rockboxStart.size() + track.target.toUtf8().size() > rockboxMaxPath)
            plan.tooLongForRockbox.append(track.target);
    }
    struct statvfs volume;
    const QString existing = QFileInfo::exists(m_music) ? m_music : m_drive;
    if (::statvfs(FolderListing::fromQString(existing).constData(), &volume) == 0)
        plan.bytesFree = qint64(volume.f_bavail) * qint64(volume.f_frsize);
    return plan;
}

void MusicSend::walk(const FolderListing::Folder &folder, const QByteArray &folderPath, const QString &shown,
                     const QString &target, Plan *plan, QHash<FolderListing::FolderId, bool> *visited,
                     int depth)
{
    QString reason;
    // Links inside a source are followed, each folder once. One back to a folder being walked, above
    // it, is a loop: named. Another way into a folder walked already is not: its tracks are sent once.
    const FolderListing::FolderId id = folder.id();
    if (id == m_driveId) {
        plan->notRead.append(tr("%1: the player's own folder, not sent onto itself").arg(shown));
        return;
    }
    const auto seen = visited->constFind(id);
    if (seen != visited->constEnd()) {
        if (*seen)
            plan->notRead.append(tr("%1: a link to a folder above it").arg(shown));
        return;
    }
    visited->insert(id, false);
    if (depth > deepest) {
        plan->notRead.append(tr("%1: more than %2 levels of folders").arg(shown).arg(deepest));
        return;
    }
    FolderListing::Listing listing;
    if (!folder.list(&listing, &reason)) {
        plan->notRead.append(tr("%1: %2").arg(shown, reason));
        return;
    }
    (*visited)[id] = true; // while its entries are walked
    // In the order of their bytes, so that names told apart get the same numbers each time.
    std::vector<const FolderListing::Entry *> entries;
    for (const FolderListing::Entry &entry : listing.entries)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const FolderListing::Entry *a, const FolderListing::Entry *b) {
                  return FolderListing::heldName(*a) < FolderListing::heldName(*b);
              });
    QSet<QString> taken = takenIn(target);
    for (const FolderListing::Entry *entry : entries) {
        const QByteArray path =
            folderPath + '/' + FolderListing::fromQString(FolderListing::heldName(*entry));
        const QString name =
            entry->rawName.isNull() ? entry->name.toString() : SendNames::fromBytes(entry->rawName);
        const QString entryShown = shown + QDir::separator() + name;
        if (entry->isFolder) {
            // Opened through this folder, as the run's walk opens its folders.
            const FolderListing::Folder child = folder.child(*entry, &reason);
            if (child.isOpen())
                walk(child, path, entryShown, target + u'/' + SendNames::legal(name, false), plan, visited,
                     depth + 1);
            else
                plan->notRead.append(tr("%1: %2").arg(entryShown, reason));
            continue;
        }
        if (!entry->isFile) {
            plan->notRead.append(tr("%1: no regular file").arg(entryShown));
            continue;
        }
        const bool convert = converts(name);
        if (!m_extensions.matches(name) && !convert) {
            plan->leftOut.append(entryShown);
            continue;
        }
        qint64 size = 0;
        qint64 modified = 0;
        if (!folder.stamp(*entry, &size, &modified)) {
            plan->notRead.append(tr("%1: %2").arg(entryShown, systemError(errno)));
            continue;
        }
        Track track{entryShown, path, QString(), size, modified, Action::Copy, convert};
        const auto sent = m_sent.constFind(path);
        if (sent != m_sent.constEnd() && QFileInfo::exists(m_drive + u'/' + sent->target)) {
            // Its own copy from before keeps its name.
            track.target = sent->target;
            track.action = sent->size == track.size && sent->modified == track.modified ? Action::Unchanged
                                                                                        : Action::Replace;
        } else {
            const QString legal = SendNames::legal(
                convert ? QFileInfo(name).completeBaseName() + QStringLiteral(".mp3") : name, true);
            const QString unique = SendNames::unique(legal, true, taken);
            taken.insert(SendNames::key(unique));
            track.target = target + u'/' + unique;
        }
        if (convert && track.action != Action::Unchanged) {
            // Its room: its length at the quality's top rate.
            QString why;
            AudioConverter *module = converter();
            const qint64 length = module ? module->duration(path, &why) : -1;
            if (!module || length < 0) {
                plan->notRead.append(tr("%1: %2").arg(
                    entryShown, module
                                    ? tr("no audio that can be decoded (%1)").arg(why)
                                    : tr("converting needs the converter module, which is not installed")));
                continue;
            }
            track.estimate = length * upperBitRate(m_quality) / 8 + (64 << 10);
        }
        plan->tracks.push_back(track);
    }
    m_taken.insert(target, taken);
    (*visited)[id] = false;
}

MusicSend::Result MusicSend::send(const Plan &plan,
                                  const std::function<void(const Track &, qint64 bytesDone)> &progress,
                                  const std::function<bool()> &stop)
{
    Result result;
    // Written ahead of each rename: a send cut short between the two leaves a record of a copy that is
    // not there, which the next send copies again, never a copy it does not know.
    const QByteArray record = FolderListing::fromQString(recordPath(m_drive));
    const int journal =
        ::open(record.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (journal < 0) {
        result.failed.append(tr("%1: %2").arg(recordPath(m_drive), systemError(errno)));
        return result;
    }
    struct stat recordStatus;
    recordStatus.st_size = -1;
    QByteArray lead;
    char last = '\n';
    if (::fstat(journal, &recordStatus) == 0 && recordStatus.st_size == 0)
        lead = recordHeader;
    // A line cut by a pulled cable or a full drive is ended, so that it stays the one line skipped and
    // does not take this send's first line with it.
    else if (recordStatus.st_size > 0 && ::pread(journal, &last, 1, recordStatus.st_size - 1) == 1 &&
             last != '\n')
        lead = "\n";
    if (recordStatus.st_size < 0 ||
        (!lead.isEmpty() && ::write(journal, lead.constData(), size_t(lead.size())) != lead.size())) {
        result.failed.append(tr("%1: %2").arg(recordPath(m_drive), systemError(errno)));
        ::close(journal);
        return result;
    }
    QSet<QString> cleaned;
    int part = 0;
    // The track's folder made, and what a send cut short left there removed; empty where it cannot be.
    const auto folderOf = [&](const Track &track) {
        const QString folder = m_drive + u'/' + QFileInfo(track.target).path();
        // Made and cleaned once: on FUSE each look at the folder is a round trip to the daemon.
        if (cleaned.contains(folder))
            return folder;
        if (!QDir().mkpath(folder)) {
            result.failed.append(tr("%1: cannot make the folder %2").arg(track.source, folder));
            return QString();
        }
        cleaned.insert(folder);
        const QStringList parts = QDir(folder).entryList(
            {QLatin1String(partPrefix) + u'*' + QLatin1String(partSuffix)}, QDir::Files | QDir::Hidden);
        for (const QString &leftover : parts)
            QFile::remove(folder + u'/' + leftover);
        return folder;
    };
    const auto temporaryIn = [&](const QString &folder) {
        return FolderListing::fromQString(folder + u'/' + QLatin1String(partPrefix) +
                                          QString::number(::getpid()) + u'-' + QString::number(++part) +
                                          QLatin1String(partSuffix));
    };
    const auto isFull = [](int error) { return error == ENOSPC || error == EDQUOT; };

    // A track whole under its temporary name, its file still open (or -1).
    struct Written
    {
        const Track *track;
        QByteArray temporary;
        int fd;
        qint64 size;
        qint64 modified;
    };
    // Tracks [from, to) of `tracks` not sent: removed and named; where the rest of them goes on.
    const auto fail = [&](std::vector<Written> &tracks, int error, std::vector<Written>::iterator from,
                          std::vector<Written>::iterator to) {
        for (auto written = from; written != to; ++written) {
            if (written->fd >= 0)
                ::close(written->fd);
            ::unlink(written->temporary.constData());
            result.failed.append(tr("%1: %2").arg(written->track->source, systemError(error)));
        }
        if (isFull(error))
            result.full = true;
        return tracks.erase(from, to);
    };
    // Flushed tracks: their lines in the record, flushed, and only then each renamed into place; how
    // many were.
    const auto recordAndRename = [&](std::vector<Written> &tracks) {
        if (tracks.empty())
            return 0;
        QByteArray lines;
        for (const Written &written : tracks)
            lines +=
                recordLine(written.track->sourcePath, written.size, written.modified, written.track->target);
        int error = 0;
        if (::write(journal, lines.constData(), size_t(lines.size())) != lines.size())
            error = errno ? errno : EIO;
        else if (::fdatasync(journal) != 0)
            error = errno;
        if (error != 0) {
            fail(tracks, error, tracks.begin(), tracks.end());
            return 0;
        }
        int renamed = 0;
        for (const Written &written : tracks) {
            if (::rename(written.temporary.constData(),
                         FolderListing::fromQString(m_drive + u'/' + written.track->target).constData()) !=
                0) {
                const int error = errno;
                ::unlink(written.temporary.constData());
                result.failed.append(tr("%1: %2").arg(written.track->source, systemError(error)));
                continue;
            }
            m_sent.insert(written.track->sourcePath, {written.size, written.modified, written.track->target});
            ++renamed;
        }
        result.copied += renamed;
        return renamed;
    };

    // The copies one after the other: the drive is what they wait for. They are made durable a batch at
    // a time, as the playlists are: each flush of a drive costs milliseconds (one through FUSE, where
    // every file's flush is also the whole device's, took as long as writing a 3 MB track), and a batch
    // lost to a pulled cable is only temporary files, which the next send removes and sends again.
    std::vector<Written> batch;
    qint64 batchBytes = 0;
    struct statfs drive;
    const bool onFuse = ::fstatfs(journal, &drive) == 0 && drive.f_type == FUSE_SUPER_MAGIC;
    const auto commitBatch = [&] {
        for (auto written = batch.begin(); written != batch.end();) {
            // Through FUSE the file system's own flush reaches no daemon: each file's does.
            int error = onFuse && ::fdatasync(written->fd) != 0 ? errno : 0;
            if (::close(written->fd) != 0 && error == 0)
                error = errno;
            written->fd = -1;
            written = error != 0 ? fail(batch, error, written, written + 1) : written + 1;
        }
        if (!onFuse && !batch.empty() && ::syncfs(journal) != 0)
            fail(batch, errno, batch.begin(), batch.end());
        recordAndRename(batch);
        batch.clear();
        batchBytes = 0;
    };

    QByteArray buffer(copyBuffer, Qt::Uninitialized);
    qint64 done = 0;
    for (const Track &track : plan.tracks) {
        if (track.action == Action::Unchanged || track.convert)
            continue;
        if (stop && stop()) {
            result.stopped = true;
            break;
        }
        if (progress)
            progress(track, done);
        const QString folder = folderOf(track);
        if (folder.isEmpty())
            continue;
        const QByteArray temporary = temporaryIn(folder);
        int error = 0;
        const int in = ::open(track.sourcePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat status;
        if (in < 0 || ::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
            result.failed.append(
                tr("%1: %2").arg(track.source, in < 0 ? systemError(errno) : tr("no regular file")));
            if (in >= 0)
                ::close(in);
            continue;
        }
        const int out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (out < 0)
            error = errno;
        bool readFailed = false;
        while (out >= 0 && error == 0) {
            const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
            if (got < 0) {
                error = errno;
                readFailed = true;
                break;
            }
            if (got == 0)
                break;
            for (ssize_t written = 0; written < got;) {
                const ssize_t put = ::write(out, buffer.constData() + written, size_t(got - written));
                if (put < 0) {
                    error = errno;
                    break;
                }
                written += put;
            }
            done += got;
            if (stop && stop()) {
                result.stopped = true;
                break;
            }
        }
        ::close(in);
        if (error == 0 && !result.stopped) {
            batch.push_back({&track, temporary, out, qint64(status.st_size), nanoseconds(status.st_mtim)});
            batchBytes += status.st_size;
            if (batchBytes >= batchLimit || int(batch.size()) >= batchTracks)
                commitBatch();
            if (result.full)
                break;
            continue;
        }
        if (out >= 0)
            ::close(out);
        ::unlink(temporary.constData());
        if (result.stopped)
            break;
        result.failed.append(tr("%1: %2").arg(track.source, systemError(error)));
        // A full drive takes nothing more: what was sent stays, the rest is not tried.
        if (!readFailed && isFull(error)) {
            result.full = true;
            break;
        }
    }
    // The whole tracks written before a stop or a full drive are kept too.
    commitBatch();

    // The conversions on every core at once, a track each: they wait for the processor. Each worker
    // makes its MP3 under a temporary name; the record and the rename are one at a time.
    std::vector<const Track *> conversions;
    for (const Track &track : plan.tracks) {
        if (track.convert && track.action != Action::Unchanged)
            conversions.push_back(&track);
    }
    if (!conversions.empty() && !result.stopped && !result.full) {
        AudioConverter *module = converter();
        QMutex mutex;
        std::atomic<size_t> next{0};
        std::atomic<bool> full{false};
        const auto halted = [&] { return full.load() || (stop && stop()); };
        const auto work = [&] {
            for (size_t i = next++; i < conversions.size() && !halted(); i = next++) {
                const Track &track = *conversions[i];
                QByteArray temporary;
                {
                    const QMutexLocker lock(&mutex);
                    if (progress)
                        progress(track, done);
                    const QString folder = folderOf(track);
                    if (folder.isEmpty())
                        continue;
                    temporary = temporaryIn(folder);
                }
                QString why = tr("converting needs the converter module, which is not installed");
                int error = 0;
                bool made =
                    module && module->convert(track.sourcePath, temporary, m_quality, halted, &why, &error);
                if (made) {
                    const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
                    if (fd < 0 || ::fdatasync(fd) != 0) {
                        error = errno;
                        why = systemError(error);
                        made = false;
                    }
                    if (fd >= 0)
                        ::close(fd);
                }
                const QMutexLocker lock(&mutex);
                if (made) {
                    std::vector<Written> one{{&track, temporary, -1, track.size, track.modified}};
                    if (recordAndRename(one) > 0)
                        done += track.estimate;
                    full = result.full;
                    continue;
                }
                ::unlink(temporary.constData());
                if (stop && stop())
                    continue;
                result.failed.append(tr("%1: %2").arg(track.source, why));
                if (isFull(error)) {
                    result.full = true;
                    full = true;
                }
            }
        };
        const int workers = std::max(1, std::min(QThread::idealThreadCount(), int(conversions.size())));
        std::vector<std::thread> threads;
        for (int i = 0; i < workers; ++i)
            threads.emplace_back(work);
        for (std::thread &thread : threads)
            thread.join();
        if (stop && stop())
            result.stopped = true;
    }
    ::close(journal);
    // The record anew, one line a source, now that the journal has done its part.
    QByteArray whole(recordHeader);
    for (auto sent = m_sent.cbegin(); sent != m_sent.cend(); ++sent)
        whole += recordLine(sent.key(), sent->size, sent->modified, sent->target);
    QString reason;
    if (result.copied > 0 && !replaceFile(recordPath(m_drive), whole, &reason, Links::Replace))
        result.failed.append(tr("%1: %2").arg(recordPath(m_drive), reason));
    return result;
}
