// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLockFile;

// The lock that keeps two writers of one playlists folder (two runs, a run and the editor) out of each
// other's way: a file in the folder, locked by the system for as long as its holder lives.
class RunLock
{
public:
    enum class Result {
        Locked,
        Busy,       // another run or save that is still going holds it
        Failed,     // the lock could not be taken; the reason says why
        ReadOnly,   // the file system refuses writes (a FUSE mount may say it is writable and do so)
        Unwritable, // the folder refuses this user a new file (its permissions)
    };

    RunLock();
    ~RunLock();
    RunLock(RunLock &&other) noexcept;
    RunLock &operator=(RunLock &&other) noexcept;
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

    // Takes the lock file `name` of the folder open as `folder` (its descriptor where the system has
    // them, else its path), held until release() or the end of this object. Whatever stands in the
    // lock's place and is no regular file is removed; a lock file left by a run that was cut short is
    // taken over.
    Result take(int folder, const QString &folderPath, const QString &name, QString *errorText);
    // Removes the lock file while still holding it, then lets it go.
    void release();
    bool isHeld() const;

    // Called between opening the lock file and locking it: tests slow a run down there.
    void setSeam(std::function<void()> seam) { m_seam = std::move(seam); }

private:
    int m_folder = -1;
    QString m_name;
    int m_fd = -1;                     // where the system has descriptors
    std::unique_ptr<QLockFile> m_lock; // elsewhere
    std::function<void()> m_seam;
};
