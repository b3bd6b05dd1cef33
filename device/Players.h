// SPDX-License-Identifier: MIT
#pragma once

#include "Volumes.h"

#include <functional>

// A player as the user sees it: its internal memory and the cards in its slot. In
// its USB drive mode a Sansa shows both as drives of one USB device.
struct Player
{
    Volume volume;
    QList<Volume> cards;
};

// The players among `volumes`: candidates whose root holds a music folder, the drives of one device
// taken together: a device one of whose drives holds a music folder is a player, its logical unit 0
// (else the first drive holding music) the player's memory, the others its cards.
// `holdsMusic` looks into a root; the default looks on disk.
QList<Player> findPlayers(const QList<Volume> &volumes,
                          const std::function<bool(const QString &)> &holdsMusic = Volumes::holdsMusic);

// Which folder is the player, and how it was found.
struct PlayerChoice
{
    enum class Kind {
        Given,         // named on the command line or chosen in the window
        CurrentVolume, // the current folder is on a player
        OnlyPlayer,    // the only player among the mounted volumes
        Several,       // several players: the user must choose
        None,          // no player
    };
    Kind kind = Kind::None;
    QString root;          // the player's folder, for Given, CurrentVolume and OnlyPlayer
    QList<Volume> cards;   // the chosen player's own cards
    QList<Player> players; // the players found among the mounted volumes
};

// The player: `given` when not empty (any folder), else the player the current folder is on (a
// candidate volume, or the card of a player), else the only player. A plain folder that is not a
// volume root, or a volume that is no candidate, is never taken on its own.
PlayerChoice choosePlayer(const QString &given, const QString &currentDir, const QList<Volume> &volumes,
                          const std::function<bool(const QString &)> &holdsMusic = Volumes::holdsMusic);

// The player whose internal memory is at `root`, or null.
const Player *playerAt(const QString &root, const QList<Player> &players);

// What the player list offers: a folder given or chosen that is no player's own first, as a volume of
// its own, then the players found.
QList<Volume> offeredPlayers(const QList<Player> &players, const QString &given);

// The choices for the SD card: the player's own cards first, then the other candidates by label.
QList<Volume> sdCards(const QList<Volume> &volumes, const QList<Player> &players, const QString &playerRoot);

// The player a list of `offered` players (offeredPlayers()) shows as it changes: `current` while it is
// offered, else the only one offered (one plugged in while none is chosen); empty otherwise.
QString playerToShow(const QString &current, const QList<Volume> &offered);

// Which of `cards` (as sdCards() lists them: the player's own first) a saved choice picks: the card saved
// as "root|label" where it is here, then by its label alone (mounted elsewhere this time), then by its
// root alone; else the card at the saved position, as files without the name were saved; else the
// player's own card when it has one. -1 for none.
int chooseCard(const QString &savedName, int savedPosition, const QList<Volume> &cards, bool hasOwnCard);
