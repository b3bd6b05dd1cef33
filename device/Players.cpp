// SPDX-License-Identifier: MIT
#include "Players.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>

#include <algorithm>

// Sorts mounted volumes into players and cards and settles which to use. findPlayers() groups
// candidates by device and asks `holdsMusic` about their roots; choosePlayer() builds on its
// result, while the functions after it turn players and volumes into lists and picks for the user.
// Nothing is kept between calls. Roots are compared as plain text, so they must be written the
// same way everywhere.
QList<Player> findPlayers(const QList<Volume> &volumes,
                          const std::function<bool(const QString &)> &holdsMusic)
{
    QList<Player> players;
    QMap<QString, QList<Volume>> devices;
    QStringList order; // devices in the order their first volume came
    for (const Volume &volume : volumes) {
        if (!Volumes::isCandidate(volume))
            continue;
        // With no device known, the volume can only stand alone, as a player without cards.
        if (volume.deviceGroup.isEmpty()) {
            if (holdsMusic(volume.root))
                players.append({volume, {}});
            continue;
        }
        if (!devices.contains(volume.deviceGroup))
            order.append(volume.deviceGroup);
        devices[volume.deviceGroup].append(volume);
    }
    for (const QString &key : std::as_const(order)) {
        QList<Volume> drives = devices.value(key);
        // The internal memory is the first logical unit; without units, the first device name.
        std::stable_sort(drives.begin(), drives.end(), [](const Volume &a, const Volume &b) {
            // A negative unit means unknown and sorts last: units -1, 1, 0 come out as 0, 1, -1.
            const int unitA = a.unit < 0 ? INT_MAX : a.unit;
            const int unitB = b.unit < 0 ? INT_MAX : b.unit;
            return unitA != unitB ? unitA < unitB : a.device < b.device;
        });
        // Stops at the first drive with music, so the drives after it are not looked into.
        const auto music =
            std::find_if(drives.begin(), drives.end(), [&](const Volume &v) { return holdsMusic(v.root); });
        if (music == drives.end())
            continue;
        // Logical unit 0 is the internal memory, whose playlists the player reads, even when only the card
        // holds music so far: the card's tracks are never written as the memory's.
        const auto memory = drives.first().unit == 0 ? drives.begin() : music;
        // With unit 0 empty and music on unit 1, unit 0 becomes the memory and unit 1 a card;
        // without units, an empty sdb and an sdc with music make sdc the memory and sdb a card.
        Player player{*memory, {}};
        for (const Volume &drive : std::as_const(drives)) {
            if (drive.root != memory->root)
                player.cards.append(drive);
        }
        players.append(player);
    }
    return players;
}

// The pointer leads into `players` and is good only while that list lives unchanged.
const Player *playerAt(const QString &root, const QList<Player> &players)
{
    const auto found =
        std::find_if(players.begin(), players.end(), [&](const Player &p) { return p.volume.root == root; });
    return found == players.end() ? nullptr : &*found;
}

QList<Volume> offeredPlayers(const QList<Player> &players, const QString &given)
{
    QList<Volume> offered;
    if (!given.isEmpty() && !playerAt(given, players)) {
        Volume shown;
        shown.root = given;
        // fileName() is empty for "/" and for a path ending in a slash; the path itself is then
        // the label.
        shown.label = QFileInfo(given).fileName().isEmpty() ? given : QFileInfo(given).fileName();
        // The folder the user gave is looked at, whatever disk it is on.
        shown.bytesFree = QStorageInfo(given).bytesAvailable();
        offered.append(shown);
    }
    for (const Player &player : players)
        offered.append(player.volume);
    return offered;
}

PlayerChoice choosePlayer(const QString &given, const QString &currentDir, const QList<Volume> &volumes,
                          const std::function<bool(const QString &)> &holdsMusic)
{
    PlayerChoice choice;
    // Looks the cards up in choice.players, which must therefore be filled before the call; a root
    // that is no player's memory leaves the cards empty.
    const auto take = [&](PlayerChoice::Kind kind, const QString &root) {
        choice.kind = kind;
        choice.root = root;
        if (const Player *player = playerAt(root, choice.players))
            choice.cards = player->cards;
        return choice;
    };
    if (!given.isEmpty()) {
        // Its cards are known only when it is a player's own volume; nothing else is looked into.
        const QString root = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
        const Volume *volume = Volumes::volumeOf(root, volumes);
        // For a folder below a volume's root, such as /media/CLIP/MUSIC, the roots differ, so no
        // volume is searched and players and cards stay empty.
        if (volume && volume->root == root && Volumes::isCandidate(*volume))
            choice.players = findPlayers(volumes, holdsMusic);
        return take(PlayerChoice::Kind::Given, root);
    }
    choice.players = findPlayers(volumes, holdsMusic);
    const Volume *current = Volumes::volumeOf(currentDir, volumes);
    if (current && Volumes::isCandidate(*current)) {
        // Started on a player's memory or on one of its cards: that player.
        for (const Player &player : std::as_const(choice.players)) {
            const bool onIt = player.volume.root == current->root ||
                              std::any_of(player.cards.begin(), player.cards.end(),
                                          [&](const Volume &card) { return card.root == current->root; });
            if (onIt)
                return take(PlayerChoice::Kind::CurrentVolume, player.volume.root);
        }
    }
    if (choice.players.size() == 1)
        return take(PlayerChoice::Kind::OnlyPlayer, choice.players.first().volume.root);
    choice.kind = choice.players.isEmpty() ? PlayerChoice::Kind::None : PlayerChoice::Kind::Several;
    return choice;
}

QList<Volume> sdCards(const QList<Volume> &volumes, const QList<Player> &players, const QString &playerRoot)
{
    // Cleaned, as a trailing slash would keep it from equalling a volume's root.
    const QString player = playerRoot.isEmpty() ? QString() : QDir::cleanPath(playerRoot);
    QList<Volume> own;
    if (const Player *found = playerAt(player, players))
        own = found->cards;
    QList<Volume> others;
    for (const Volume &volume : volumes) {
        const bool isOwn =
            std::any_of(own.begin(), own.end(), [&](const Volume &card) { return card.root == volume.root; });
        if (Volumes::isCandidate(volume) && volume.root != player && !isOwn)
            others.append(volume);
    }
    std::stable_sort(others.begin(), others.end(), [](const Volume &a, const Volume &b) {
        // Labels that differ only in case count as equal; the root then decides, so the order does
        // not hang on how the volumes were listed.
        const int byLabel = a.label.compare(b.label, Qt::CaseInsensitive);
        return byLabel != 0 ? byLabel < 0 : a.root < b.root;
    });
    return own + others;
}

QString playerToShow(const QString &current, const QList<Volume> &offered)
{
    const bool stays = !current.isEmpty() && std::any_of(offered.begin(), offered.end(),
                                                         [&](const Volume &v) { return v.root == current; });
    if (stays)
        return current;
    return offered.size() == 1 ? offered.first().root : QString();
}

int chooseCard(const QString &savedName, int savedPosition, const QList<Volume> &cards, bool hasOwnCard)
{
    // The last bar splits the name, as a root may contain one itself: "/media/a|b|MUSIC" gives
    // "/media/a|b" and "MUSIC". A name without a bar leaves both empty.
    const qsizetype bar = savedName.lastIndexOf(u'|');
    const QString root = bar < 0 ? QString() : savedName.left(bar);
    const QString label = bar < 0 ? QString() : savedName.mid(bar + 1);
    if (!root.isEmpty()) {
        // Each pass goes over all cards before the next one tries another match. Saved as
        // "/media/SD|MUSIC", with row 0 "/media/SD" labelled OTHER and row 1 "/media/X" labelled
        // MUSIC, the second pass picks row 1.
        for (const auto &[byRoot, byLabel] : {std::pair{true, true}, {false, true}, {true, false}}) {
            for (qsizetype row = 0; row < cards.size(); ++row) {
                if ((!byRoot || cards[row].root == root) && (!byLabel || cards[row].label == label))
                    return int(row);
            }
        }
    }
    if (savedPosition >= 0 && savedPosition < cards.size())
        return savedPosition;
    // Row 0 is the player's own card only because sdCards() lists those first.
    return hasOwnCard && !cards.isEmpty() ? 0 : -1;
}
