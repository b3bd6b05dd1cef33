// SPDX-License-Identifier: MIT
#include "CliHost.h"
#include "PlayerFolders.h"
#include "ExtensionFilter.h"
#include "Players.h"
#include "PlaylistRun.h"
#include "SafeRemoval.h"
#include "Settings.h"
#include "SystemVolumes.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

// The command line's texts are in one context, shared with its run host.
QString translated(const char *text)
{
    return QCoreApplication::translate("trackwright-cli", text);
}

// A failure, as command-line programs print them.
void printError(const QString &text)
{
    std::fprintf(stderr, "trackwright-cli: %s\n", text.toLocal8Bit().constData());
}

const char usage[] = QT_TRANSLATE_NOOP(
    "trackwright-cli",
    "Usage: trackwright-cli [--main DIR] [--sd DIR | --card] [--ext LIST] [--delete-old] [--overwrite]\n"
    "                       [--quiet] [--m3u8] [--eject | --dry-run]\n"
    "       trackwright-cli --list-players\n"
    "Makes one playlist per top-level folder of the player's MUSIC folder, in its playlists folder.\n"
    "\n"
    "  --main DIR     the player's main drive (any folder that holds a MUSIC folder)\n"
    "  --sd DIR       also scan the SD card whose drive is DIR\n"
    "  --card         also scan the player's own SD card\n"
    "  --ext LIST     comma-separated file extensions (default: those of the settings file)\n"
    "  --delete-old   answer Yes to deleting old playlists\n"
    "  --overwrite    answer Yes to over-writing every playlist that is present\n"
    "  -q, --quiet    leave out the tracks\n"
    "  --m3u8         also write a Rockbox playlist (.m3u8) beside each playlist\n"
    "  --eject        afterwards, unmount the player (and the SD card) and power it off\n"
    "  --dry-run      walk as a run would and say what it would do to each playlist; change nothing\n"
    "  --list-players print each player found (root, name, free space, its own cards), one a line\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "\n"
    "Without --main, the player is the one the current folder is on, else the only one connected: a\n"
    "removable, USB or FAT volume whose root holds a MUSIC folder. The drives of one USB device are one\n"
    "player: its internal memory, and the card in its slot. A folder that is not a volume's root, such as\n"
    "a home folder with a Music folder, is never taken unless given with --main.\n"
    "Questions not answered by a flag are asked when standard input is a terminal, else answered No.\n"
    "Exit status: 0 done; 1 no player, no music folder, SD card unreadable, a playlist not written, a\n"
    "folder not read (its playlist is kept as it was), an old playlist not deleted, the player's lock not\n"
    "taken, another run writing playlists on the player, or the player not removed (--eject);\n"
    "2 usage, extensions that can match no file, or several players found (choose one with --main).\n");

// Roots and labels come from the devices: a control character in one would act on the terminal.
QByteArray printable(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out.toLocal8Bit();
}

int usageError(const QString &text)
{
    printError(
        text + u'\n' +
        QCoreApplication::translate("trackwright-cli", "Try 'trackwright-cli --help' for more information."));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("trackwright-cli"));
    // Qt's own texts and ours in the user's language, where there is a translation.
    for (const auto &[name, folder] :
         {std::pair{QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
          std::pair{QStringLiteral("trackwright"), QStringLiteral(":/i18n")}}) {
        auto *translator = new QTranslator(&application);
        if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
    }
#ifdef SIGPIPE
    // A reader that goes away (`| head`, quitting a pager) must not end the run half-way: output then
    // fails with EPIPE, and the run goes on without it.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    QCommandLineParser parser;
    const QCommandLineOption mainOption(QStringLiteral("main"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption sdOption(QStringLiteral("sd"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption cardOption(QStringLiteral("card"));
    const QCommandLineOption extOption(QStringLiteral("ext"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption deleteOption(QStringLiteral("delete-old"));
    const QCommandLineOption overwriteOption(QStringLiteral("overwrite"));
    const QCommandLineOption quietOption(QStringList{QStringLiteral("q"), QStringLiteral("quiet")});
    const QCommandLineOption listOption(QStringLiteral("list-players"));
    const QCommandLineOption m3u8Option(QStringLiteral("m3u8"));
    const QCommandLineOption ejectOption(QStringLiteral("eject"));
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringList{QStringLiteral("V"), QStringLiteral("version")});
    parser.addOptions({mainOption, sdOption, cardOption, extOption, deleteOption, overwriteOption,
                       quietOption, listOption, m3u8Option, ejectOption, dryRunOption, helpOption,
                       versionOption});
    if (!parser.parse(application.arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(translated(usage).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::fputs("trackwright-cli " TRACKWRIGHT_VERSION "\n", stdout);
        std::fputs(trackwrightCopyright, stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QCoreApplication::translate("trackwright-cli", "unexpected argument '%1'")
                              .arg(parser.positionalArguments().first()));

    // A player given by its folder needs no look at the system's volumes (nor a connection to the disk
    // service) unless its card or its removal is asked for.
    const bool given = parser.isSet(mainOption) && !parser.isSet(cardOption) && !parser.isSet(ejectOption) &&
                       !parser.isSet(listOption);
    const QList<Volume> volumes = given ? QList<Volume>() : SystemVolumes::current();
    const QString noPlayer =
        !given && SystemVolumes::mtpPlayerConnected()
            ? QCoreApplication::translate(
                  "trackwright-cli",
                  "no player found. A SanDisk player is connected in its MTP mode, which shows no drive: "
                  "switch "
                  "its USB mode to MSC (Settings, USB Mode on the player) and plug it in again.")
            : QCoreApplication::translate(
                  "trackwright-cli",
                  "no player found. Connect the player in its MSC (USB drive) mode and wait until it is "
                  "mounted, "
                  "or name its folder with --main DIR.");
    if (parser.isSet(listOption)) {
        // One line a player: its folder, its name, its free space, then its own cards.
        const QList<Player> players = findPlayers(volumes);
        for (const Player &player : players) {
            QByteArray line =
                printable(QDir::toNativeSeparators(player.volume.root)) + '\t' +
                printable(player.volume.model.isEmpty() ? player.volume.label : player.volume.model) + '\t' +
                printable(QCoreApplication::translate("trackwright-cli", "%1 free")
                              .arg(QLocale().formattedDataSize(player.volume.bytesFree, 1,
                                                               QLocale::DataSizeSIFormat)));
            for (const Volume &card : player.cards)
                line += '\t' + printable(QCoreApplication::translate("trackwright-cli", "card %1 (%2)")
                                             .arg(QDir::toNativeSeparators(card.root), card.label));
            std::printf("%s\n", line.constData());
        }
        if (players.isEmpty())
            printError(noPlayer);
        return players.isEmpty() ? 1 : 0;
    }
    if (parser.isSet(mainOption) && parser.value(mainOption).isEmpty())
        return usageError(QCoreApplication::translate("trackwright-cli", "--main needs a folder"));
    const PlayerChoice choice = choosePlayer(parser.value(mainOption), QDir::currentPath(), volumes);
    if (choice.kind == PlayerChoice::Kind::Several) {
        QStringList names;
        for (const Player &player : choice.players)
            names.append(QDir::toNativeSeparators(player.volume.root));
        printError(QCoreApplication::translate(
                       "trackwright-cli", "several players are connected: %1\nChoose one with --main DIR.")
                       .arg(names.join(QStringLiteral(", "))));
        return 2;
    }
    if (choice.kind == PlayerChoice::Kind::None) {
        printError(noPlayer);
        return 1;
    }
    const QString mainDrive = choice.root;
    if (parser.isSet(dryRunOption) && parser.isSet(ejectOption))
        return usageError(QCoreApplication::translate(
            "trackwright-cli", "--dry-run changes nothing: it cannot remove the player"));
    if (parser.isSet(cardOption) && parser.isSet(sdOption))
        return usageError(QCoreApplication::translate(
            "trackwright-cli", "--card and --sd both name the SD card: give one of them"));
    if (parser.isSet(cardOption) && choice.cards.isEmpty()) {
        printError(QCoreApplication::translate("trackwright-cli", "the player %1 has no SD card")
                       .arg(QDir::toNativeSeparators(mainDrive)));
        return 1;
    }
    const QString sdDrive = parser.isSet(cardOption) ? choice.cards.first().root
                            : parser.isSet(sdOption) ? QDir(parser.value(sdOption)).absolutePath()
                                                     : QString();
    // The command line reads the settings but never writes them.
    const QStringList extensions = parser.isSet(extOption)
                                       ? parser.value(extOption).split(u',')
                                       : Settings::load(Settings::defaultPath()).extensions;
    if (!ExtensionFilter(extensions).canMatchAnything())
        return usageError(QCoreApplication::translate(
                              "trackwright-cli",
                              "no extension in '%1' can match a file. Give them without dots or blanks, for "
                              "example --ext mp3,wma.")
                              .arg(extensions.join(u',')));

    CliHost host;
    host.deleteOld = parser.isSet(deleteOption);
    host.overwrite = parser.isSet(overwriteOption);
    host.quiet = parser.isSet(quietOption);
    // A dry run asks nothing: it says which questions a run would ask, answered by the flags.
    host.interactive = isatty(0) && !parser.isSet(dryRunOption);
    host.showProgress = !host.quiet && isatty(2);

    PlaylistRun run(host);
    run.setRockboxPlaylists(parser.isSet(m3u8Option));
    run.setDryRun(parser.isSet(dryRunOption));
    const PlaylistRun::Status status = run.run(mainDrive, sdDrive, extensions);
    if (parser.isSet(dryRunOption)) {
        // What a run would leave in the playlists folder, file by file.
        std::printf("%s\n", QCoreApplication::translate("trackwright-cli",
                                                        "Dry run: nothing was written. A run would:")
                                .toLocal8Bit()
                                .constData());
        for (const PlaylistRun::Change &change : run.changes()) {
            const char *what[] = {QT_TRANSLATE_NOOP("trackwright-cli", "create"),
                                  QT_TRANSLATE_NOOP("trackwright-cli", "replace"),
                                  QT_TRANSLATE_NOOP("trackwright-cli", "leave unchanged"),
                                  QT_TRANSLATE_NOOP("trackwright-cli", "keep"),
                                  QT_TRANSLATE_NOOP("trackwright-cli", "delete")};
            std::printf("%s %s\n", translated(what[int(change.kind)]).toLocal8Bit().constData(),
                        printable(change.path).constData());
        }
    } else {
        host.printPlaylists();
    }
    // Playlists written empty are what the extensions asked for, but seldom what was meant.
    if (host.playlistsFinished() > 0 && host.tracksTaken() == 0) {
        QStringList given;
        for (const QString &cell : extensions) {
            if (!cell.isEmpty())
                given.append(cell);
        }
        printError(
            QCoreApplication::translate(
                "trackwright-cli",
                "warning: no file matched the extensions %1, so every playlist was written empty. Give "
                "extensions without dots or spaces, for example --ext mp3,wma.")
                .arg(given.join(u',')));
    }
    bool removed = true;
    if (parser.isSet(ejectOption)) {
        // The volumes themselves, whatever folder on them was given.
        QStringList roots{Volumes::volumeRoot(mainDrive, volumes)};
        if (!sdDrive.isEmpty())
            roots.append(Volumes::volumeRoot(sdDrive, volumes));
        // Without a terminal nobody can answer a password prompt.
        const SafeRemoval::Result result = SafeRemoval().remove(roots, isatty(0));
        removed = result.outcome == SafeRemoval::Outcome::Removed;
        if (removed)
            std::printf("%s\n", result.text.toLocal8Bit().constData());
        else
            printError(result.text);
    }
    // The window lists what is there after a run; here a deletion that did not happen is said.
    for (const PlaylistBatch::Undeleted &file : run.undeleted())
        printError(QCoreApplication::translate("trackwright-cli", "could not delete old playlist %1: %2")
                       .arg(file.path, file.reason));
    const bool allRead = run.unreadFolders().isEmpty() && run.undeleted().empty();
    return status == PlaylistRun::Status::Completed && allRead && removed ? 0 : 1;
}
