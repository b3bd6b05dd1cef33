// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

class PlaylistBatch;
class PlaylistsFolder;

// The playlists of a player that are the user's work rather than a run's: made with New Playlist or
// by an import, or changed in the editor. A run deletes or replaces one only when the user says so
// about it by name. The record is a small text file in the playlists folder itself, so that it travels
// with the player from computer to computer, one name a line.
class OwnPlaylists
{
public:
    static const QString recordName;

    // The record of `folder` (open, and locked by the caller); none there is an empty record. False with
    // the system's text when the record is there and cannot be read: the caller cannot tell which
    // playlists are the user's.
    bool read(const PlaylistsFolder &folder, QString *errorText);

    bool contains(const QString &name) const;
    bool isEmpty() const { return m_names.isEmpty(); }
    void add(const QString &name);
    void remove(const QString &name);
    // Takes back an add() since read(); a name the record already held stays. Whether it took one.
    bool withdraw(const QString &name);
    // Whether add() or remove() changed what read() found.
    bool changed() const { return m_changed; }

    // Adds the record, as it is now, to `batch`, with the names of files no longer in the folder left
    // out (those add() gave are kept: the batch is to write them). Added before the playlists it names, it is
    // in place before they are: a save cut short leaves at worst a name recorded for a playlist not written,
    // which costs nothing.
    bool addTo(PlaylistBatch &batch, const PlaylistsFolder &folder, QString *errorText) const;

    // The record's bytes, and the names read back from them.
    static QByteArray encode(const QStringList &names);
    static QStringList decode(const QByteArray &bytes);

private:
    QString keyOf(const QString &name) const;

    const PlaylistsFolder *m_folder = nullptr;
    QStringList m_names;
    QSet<QString> m_keys;
    QSet<QString> m_added;
    bool m_changed = false;
};
