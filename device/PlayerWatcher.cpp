// SPDX-License-Identifier: MIT
#include "PlayerWatcher.h"

#include "DiskService.h"
#include "MountTableWatch.h"
#include "SystemVolumes.h"
#include "TestVolumes.h"

#include <QTimer>

namespace {

// What tells one set of volumes from another for the lists shown; free space changes all the time.
QStringList keys(const QList<Volume> &volumes)
{
    QStringList out;
    for (const Volume &volume : volumes)
        out.append(volume.root + u'|' + volume.label + u'|' + volume.type + u'|' + volume.deviceGroup + u'|' +
                   QString::number(volume.unit) + u'|' + volume.model);
    return out;
}

// The same for the players: each one's memory, then its cards.
QStringList keys(const QList<Player> &players)
{
    QStringList out;
    for (const Player &player : players)
        out += keys(QList<Volume>{player.volume} + player.cards) << QStringLiteral("|");
    return out;
}

} // namespace

PlayerWatcher::PlayerWatcher(Volumes::Source source, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_soon(new QTimer(this))
{
    // A plug-in sends a burst of changes: they are read once it has settled.
    m_soon->setSingleShot(true);
    m_soon->setInterval(150);
    connect(m_soon, &QTimer::timeout, this, &PlayerWatcher::refresh);
    if (!m_source && TestVolumes::given())
        m_source = &SystemVolumes::current;
    if (!m_source) {
        m_diskService = diskService();
        if (m_diskService && !m_diskService->watch(this, SLOT(refreshSoon())))
            m_diskService = nullptr;
        if (!m_diskService)
            new MountTableWatch([this] { refreshSoon(); }, this);
    }
    refresh();
}

PlayerWatcher::~PlayerWatcher() = default;

void PlayerWatcher::refreshSoon()
{
    m_soon->start();
}

bool PlayerWatcher::holdsMusic(const QString &root)
{
    const auto known = m_holdsMusic.constFind(root);
    if (known != m_holdsMusic.cend())
        return *known;
    const bool music = Volumes::holdsMusic(root);
    m_holdsMusic.insert(root, music);
    return music;
}

void PlayerWatcher::refresh()
{
    QList<Volume> volumes;
    if (m_source)
        volumes = m_source();
    else if (!m_diskService || !m_diskService->volumes(&volumes))
        volumes = SystemVolumes::fromMountTable();
    // A volume that went away is looked into again when it comes back: it may hold other things then.
    const QHash<QString, bool> known = m_holdsMusic;
    m_holdsMusic.clear();
    for (const Volume &volume : std::as_const(volumes)) {
        if (known.contains(volume.root))
            m_holdsMusic.insert(volume.root, known.value(volume.root));
    }
    const QList<Player> players =
        findPlayers(volumes, [this](const QString &root) { return holdsMusic(root); });
    const bool mtp = players.isEmpty() && !m_source && SystemVolumes::mtpPlayerConnected();

    const bool same =
        keys(volumes) == keys(m_volumes) && keys(players) == keys(m_players) && mtp == m_mtpPlayer;
    m_volumes = volumes;
    m_players = players;
    m_mtpPlayer = mtp;
    if (!same)
        Q_EMIT changed();
}

PlayerChoice PlayerWatcher::choose(const QString &given, const QString &currentDir)
{
    return choosePlayer(given, currentDir, m_volumes,
                        [this](const QString &root) { return holdsMusic(root); });
}
