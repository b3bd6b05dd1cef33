// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Files and folders for tests, as a player, a user or another program leaves them.
namespace TestTree {

// Makes files and folders below `root`: a path ending in "/" is a folder, anything else a file
// holding its own name.
void make(const QString &root, const QStringList &paths);
QByteArray read(const QString &path);
void write(const QString &path, const QByteArray &bytes);

// Puts something that is no plain file at `path`: "fifo", "socket", "folder", "zero" (a link to
// /dev/zero), "dangling" (a link to nothing); any other kind is taken as a link's target. False when
// the system refused.
bool makeStrange(const QString &path, const QString &kind);

// A playlist file's lines as the player reads them, and the lines the run writes for `entries`.
QStringList playlistLines(const QString &path);
QStringList playlistFor(const QStringList &entries);

} // namespace TestTree

// A fresh folder for each test case below one temporary folder: path("player") is ".../player3"
// in the third case.
class CaseFolders
{
public:
    // Below `base` when it is given and writable (a memory file system, for speed), else in the usual
    // temporary place.
    explicit CaseFolders(const QString &base = QString());

    bool isValid() const { return m_dir.isValid(); }
    const QString root() const { return m_dir.path(); }
    // Starts the next case.
    void next() { ++m_case; }
    int number() const { return m_case; }
    QString path(const QString &name) const;

private:
    QTemporaryDir m_dir;
    int m_case = 0;
};
