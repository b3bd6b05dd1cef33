// SPDX-License-Identifier: MIT
#pragma once

#include "Players.h"

#include <QHash>
#include <QObject>

class DiskService;
class QTimer;

// The mounted volumes and the players among them, kept up to date: through the disk service's signals
// where it runs, else through the mount table's change notification; never by polling. A volume's root
// is looked into for a music folder once, when it appears, and only when it may be a player.
class PlayerWatcher : public QObject
{
    Q_OBJECT

public:
    // `source` empty: the system's volumes, followed as they change. Otherwise the volumes it gives,
    // read again by refresh() (tests).
    explicit PlayerWatcher(Volumes::Source source = {}, QObject *parent = nullptr);
    ~PlayerWatcher() override;

    const QList<Volume> &volumes() const { return m_volumes; }
    const QList<Player> &players() const { return m_players; }
    // A Sansa is connected in its MTP mode, which shows no volume.
    bool mtpPlayer() const { return m_mtpPlayer; }
    // The player to use, as choosePlayer() finds it among these volumes.
    PlayerChoice choose(const QString &given, const QString &currentDir);

public Q_SLOTS:
    // Reads the volumes again; changed() follows when the players, cards or volumes differ.
    void refresh();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void refreshSoon();

private:
    bool holdsMusic(const QString &root);

    Volumes::Source m_source;
    DiskService *m_diskService = nullptr; // watched, when it runs
    QList<Volume> m_volumes;
    QList<Player> m_players;
    bool m_mtpPlayer = false;
    QHash<QString, bool> m_holdsMusic; // each candidate's root, as looked into when it appeared
    QTimer *m_soon = nullptr;
};
