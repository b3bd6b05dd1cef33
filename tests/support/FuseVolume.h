// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <csignal>

#include <unistd.h>

// A FAT32 or exFAT image mounted through FUSE over a folder for the length of a test: the player's own
// file systems, as a Linux desktop without the kernel's drivers mounts them (fusefat, exfat-fuse). Both
// fold case and give each spelling of a name an inode number of its own. Where the tools or FUSE are
// missing, or mounting is refused, mounted() is false and why() says why.
class FuseVolume
{
public:
    enum class Kind { Fat32, ExFat };

    FuseVolume(Kind kind, const QString &image, const QString &folder)
        : m_kind(kind), m_image(image), m_folder(folder)
    {
        m_why = mount();
    }
    ~FuseVolume()
    {
        unmount();
        if (!m_loop.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop});
    }
    bool mounted() const { return m_mounted; }
    const QString &why() const { return m_why; }

    // The daemon killed (SIGKILL), as a crash or an out-of-memory kill ends it, and its dead mount
    // taken away; then the image mounted again as it was left. False when it could not be.
    bool killDaemonAndRemount()
    {
        if (m_kind != Kind::Fat32)
            return false;
        // The daemon is the process given both the image and the folder (a program using the folder is
        // given the folder only).
        const QByteArray folder = QFile::encodeName(m_folder);
        const QByteArray image = QFile::encodeName(m_image);
        const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &pid : processes) {
            QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
            if (pid.toInt() <= 0 || !cmdline.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> arguments = cmdline.readAll().split('\0');
            if (arguments.contains(folder) && arguments.contains(image))
                ::kill(pid.toInt(), SIGKILL);
        }
        for (int attempt = 0; attempt < 100 && daemonRuns(); ++attempt)
            QThread::msleep(50);
        run(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
        QString output;
        m_mounted = run(QStringLiteral("fusefat"),
                        {QStringLiteral("-o"), QStringLiteral("rw+"), m_image, m_folder}, &output);
        return m_mounted;
    }

    // Unmounts and checks the image with its file system's own checker, which changes nothing; empty
    // when it found no fault, else what it said.
    QString check()
    {
        unmount();
        const QString checker =
            m_kind == Kind::Fat32 ? QStringLiteral("fsck.vfat") : QStringLiteral("fsck.exfat");
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool(checker), {QStringLiteral("-n"), m_image});
        process.waitForFinished(60000);
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return {};
        return QString::fromLocal8Bit(process.readAll());
    }

private:
    static QString tool(const QString &name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        return found.isEmpty() ? QStandardPaths::findExecutable(
                                     name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                               : found;
    }
    static bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool(program), arguments);
        const bool done = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                          process.exitCode() == 0;
        if (output)
            *output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return done;
    }

    QString mount()
    {
        if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/dev/fuse")))
            return QStringLiteral("mounting through FUSE needs root and /dev/fuse");
        const QStringList needed =
            m_kind == Kind::Fat32
                ? QStringList{QStringLiteral("mkfs.vfat"), QStringLiteral("fusefat"),
                              QStringLiteral("fsck.vfat")}
                : QStringList{QStringLiteral("mkfs.exfat"), QStringLiteral("mount.exfat-fuse"),
                              QStringLiteral("fsck.exfat"), QStringLiteral("losetup")};
        for (const QString &program : needed) {
            if (tool(program).isEmpty())
                return program + QStringLiteral(" is not installed");
        }
        QDir().mkpath(m_folder);
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(64 << 20))
            return QStringLiteral("cannot make the image ") + m_image;
        image.close();
        QString output;
        if (m_kind == Kind::Fat32) {
            if (!run(QStringLiteral("mkfs.vfat"),
                     {QStringLiteral("-F"), QStringLiteral("32"), QStringLiteral("-n"),
                      QStringLiteral("SANSA"), m_image},
                     &output) ||
                !run(QStringLiteral("fusefat"),
                     {QStringLiteral("-o"), QStringLiteral("rw+"), m_image, m_folder}, &output))
                return output;
        } else {
            if (!run(QStringLiteral("mkfs.exfat"), {QStringLiteral("-L"), QStringLiteral("SANSA"), m_image},
                     &output) ||
                !run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), m_image},
                     &m_loop))
                return output.isEmpty() ? QStringLiteral("no loop device") : output;
            if (!run(QStringLiteral("mount.exfat-fuse"), {m_loop, m_folder}, &output))
                return output;
        }
        m_mounted = true;
        return {};
    }

    void unmount()
    {
        if (!m_mounted)
            return;
        // The daemon may still be finishing a reply: a few tries.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (run(QStringLiteral("umount"), {m_folder}))
                break;
            QThread::msleep(100);
        }
        m_mounted = false;
        // The daemon writes the image until it has ended, which an unmount does not wait for; nor does
        // it end while another process's private mount namespace, made meanwhile, holds a copy of the
        // mount (other tests make such namespaces). exfat-fuse writes through the loop device, whose
        // cache reaches the image only when the daemon closes it.
        for (int attempt = 0; attempt < 600 && daemonRuns(); ++attempt)
            QThread::msleep(50);
    }

    // Whether a process runs that was given the mount folder: both daemons take it as an argument.
    bool daemonRuns() const
    {
        const QByteArray folder = QFile::encodeName(m_folder);
        const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &pid : processes) {
            QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
            if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) &&
                cmdline.readAll().split('\0').contains(folder))
                return true;
        }
        return false;
    }

    Kind m_kind;
    QString m_image;
    QString m_folder;
    QString m_loop;
    QString m_why;
    bool m_mounted = false;
};
