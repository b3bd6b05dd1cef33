// SPDX-License-Identifier: MIT
#include "CliHost.h"
#include "DiskService.h"
#include "ExtensionFilter.h"
#include "MusicSend.h"
#include "PlayerFolders.h"
#include "Players.h"
#include "PlaylistImport.h"
#include "PlaylistRun.h"
#include "RunReport.h"
#include "Settings.h"
#include "SystemVolumes.h"
#include "Terminal.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <csignal>
#include <cstdio>

namespace {

// The command line's texts are in one context, shared with its run host.
QString translated(const char *text)
{
    // The lookup happens at run time, so a text passed here as a variable must be marked with
    // QT_TRANSLATE_NOOP where it is written, or the translation tools do not collect it.
    return QCoreApplication::translate("trackwright-cli", text);
}

// A failure, as command-line programs print them.
void printError(const QString &text)
{
    // The text is an argument and not the format, so a percent sign in a path is printed as it is.
    std::fprintf(stderr, "trackwright-cli: %s\n", text.toLocal8Bit().constData());
}

// The adjacent literals join into one string, which is the key of its translation: a change to any
// character here leaves the help in English until the translations are updated too. The exit
// statuses listed at the end are a promise to scripts and must agree with what the functions below
// return, for instance 128 + 2 = 130 for SIGINT.
const char usage[] = QT_TRANSLATE_NOOP(
    "trackwright-cli",
    "Usage: trackwright-cli [--main DIR] [--sd DIR | --card] [--ext LIST] [--delete-old[=all]]\n"
    "                       [--overwrite[=all]] [--quiet] [--m3u8] [--tag-order]\n"
    "                       [--eject | --dry-run]\n"
    "       trackwright-cli [--main DIR] [--sd DIR | --card] --import FILE [--import FILE...]\n"
    "                       [--overwrite] [--m3u8] [--dry-run]\n"
    "       trackwright-cli [--main DIR] [--sd DIR | --card] --copy SRC [--copy SRC...] [--to-card]\n"
    "                       [--quality N] [options of a run]\n"
    "       trackwright-cli --list-players\n"
    "Makes one playlist per top-level folder of the player's MUSIC folder, in its playlists folder.\n"
    "With --import, makes a playlist of the player from each M3U, M3U8, PLS or XSPF file instead.\n"
    "With --copy, first sends music to the player, then makes the playlists.\n"
    "\n"
    "  --main DIR     the player's main drive (any folder that holds a MUSIC folder)\n"
    "  --sd DIR       also scan the SD card whose drive is DIR\n"
    "  --card         also scan the player's own SD card\n"
    "  --ext LIST     comma-separated file extensions (default: those of the settings file)\n"
    "  --delete-old   answer Yes to deleting old playlists; your own playlists (made or changed by\n"
    "                 hand: with New Playlist, an import or the editor) are kept\n"
    "  --delete-old=all  the same, and your own playlists are deleted too\n"
    "  --overwrite    answer Yes to over-writing every playlist that is present, except your own\n"
    "  --overwrite=all  the same, your own playlists included\n"
    "  -q, --quiet    leave out the tracks\n"
    "  --m3u8         also write a Rockbox playlist (.m3u8) beside each playlist\n"
    "  --tag-order    order each folder's tracks by their tags (disc and track number);\n"
    "                 default: TagOrder in the settings file\n"
    "  --eject        afterwards, unmount the player (and the SD card) and power it off\n"
    "  --dry-run      walk as a run would and say what it would do to each playlist; change nothing\n"
    "  --import FILE  write FILE (a music manager's playlist) as playlists/<its name>.pla, each entry\n"
    "                 the file of the player's (or the card's) MUSIC folder of its name that is in the\n"
    "                 most of its folders, names compared ignoring case; one in none of them is a\n"
    "                 guess, said so; may be given several times\n"
    "  --copy SRC     copy the folder SRC (an album, or an artist with albums below) to MUSIC/<its\n"
    "                 name> on the player, names made ones the player takes; tracks of the\n"
    "                 extensions byte for byte, others the decoder knows (FLAC, Ogg, Opus, M4A,\n"
    "                 WAV...) converted to MP3, each whole or not at all; tracks sent before and\n"
    "                 unchanged are not sent again; may be given several times; with --dry-run, say\n"
    "                 what it would do\n"
    "  --to-card      copy onto the SD card (--sd or --card) instead\n"
    "  --quality N    LAME's VBR quality of converted tracks, 0 (best) to 9 (default 2, as lame -V2)\n"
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
    "taken, another run writing playlists on the player, the player not removed (--eject), or an\n"
    "entry of an imported playlist not found or only guessed (the playlist is written with the tracks\n"
    "found);\n"
    "2 usage, extensions that can match no file, or several players found (choose one with --main);\n"
    "130, 143 stopped by SIGINT (Ctrl+C) or SIGTERM: nothing was written.\n");

// Roots and labels come from the devices: a control character in one would act on the terminal.
// With `escapeBackslash`, "\" is written "\\", so that the lines can be read back unambiguously.
QByteArray printable(const QString &text, bool escapeBackslash = false)
{
    // A tab becomes "\x09" and an escape character "\x1b", two hexadecimal digits padded with 0.
    // With `escapeBackslash`, a name that really holds the four characters \x09 comes out as
    // "\\x09", so it can't be confused with an escaped tab.
    QString out;
    for (QChar c : text) {
        if (escapeBackslash && c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    // The result is already in the terminal's encoding, ready for printf; a caller that needs a
    // QString again has to decode it with fromLocal8Bit().
    return out.toLocal8Bit();
}

int usageError(const QString &text)
{
    // Returns the status as well as printing, so that a caller can refuse the command line with a
    // single return statement.
    printError(
        text + u'\n' +
        QCoreApplication::translate("trackwright-cli", "Try 'trackwright-cli --help' for more information."));
    return 2;
}

// The options; the usage text above describes them.
struct CommandLine
{
    // The options below have initializers of their own, so they all exist by the time the
    // constructor's body hands them to the parser.
    QCommandLineParser parser;
    // The third argument, the value's name, is what makes the parser expect a value; an option
    // without it is a plain switch. The description is left empty because the help is printed from
    // the usage text and not by the parser.
    const QCommandLineOption main{QStringLiteral("main"), QString(), QStringLiteral("DIR")};
    const QCommandLineOption sd{QStringLiteral("sd"), QString(), QStringLiteral("DIR")};
    const QCommandLineOption card{QStringLiteral("card")};
    const QCommandLineOption ext{QStringLiteral("ext"), QString(), QStringLiteral("LIST")};
    // "--delete-old" and "--overwrite" alone, or "=all" (see flagOf()).
    const QCommandLineOption deleteOld{QStringLiteral("delete-old"), QString(), QStringLiteral("all")};
    const QCommandLineOption overwrite{QStringLiteral("overwrite"), QString(), QStringLiteral("all")};
    // The long name comes last on purpose: the messages about options that do nothing together
    // take names().last(), and so say --quiet rather than --q.
    const QCommandLineOption quiet{QStringList{QStringLiteral("q"), QStringLiteral("quiet")}};
    const QCommandLineOption list{QStringLiteral("list-players")};
    const QCommandLineOption m3u8{QStringLiteral("m3u8")};
    const QCommandLineOption tagOrder{QStringLiteral("tag-order")};
    const QCommandLineOption eject{QStringLiteral("eject")};
    const QCommandLineOption dryRun{QStringLiteral("dry-run")};
    // This option and --copy may be repeated: values() gives all of them, where value() would give
    // only the last.
    const QCommandLineOption import{QStringLiteral("import"), QString(), QStringLiteral("FILE")};
    const QCommandLineOption copy{QStringLiteral("copy"), QString(), QStringLiteral("SRC")};
    const QCommandLineOption toCard{QStringLiteral("to-card")};
    const QCommandLineOption quality{QStringLiteral("quality"), QString(), QStringLiteral("N")};
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    const QCommandLineOption version{QStringList{QStringLiteral("V"), QStringLiteral("version")}};

    CommandLine()
    {
        // An option missing from this list is unknown to the parser: giving it is then an error,
        // and isSet() is false for it.
        parser.addOptions({main, sd, card, ext, deleteOld, overwrite, quiet, list, m3u8, tagOrder, eject,
                           copy, toCard, quality, dryRun, import, help, version});
    }
    bool isSet(const QCommandLineOption &option) const { return parser.isSet(option); }

    // The parser knows no value that may be left out: "--delete-old" and "--overwrite" alone are given
    // it with an empty one, so that "--delete-old=all" is read as such and "--delete-old X" leaves X an
    // argument of its own.
    bool parse(QStringList arguments)
    {
        // The list is a copy of the caller's, so it can be changed in place. After "--" everything
        // is an argument and no option, so it must stay as typed.
        for (QString &argument : arguments) {
            if (argument == u"--")
                break;
            // "--overwrite" becomes "--overwrite=", which the parser reads as an empty value;
            // without the sign it would take the next argument as the value.
            if (argument == u"--delete-old" || argument == u"--overwrite")
                argument += u'=';
        }
        return parser.parse(arguments);
    }
    // What a flag given alone or with "=all" answers; false for any other value.
    bool flagOf(const QCommandLineOption &option, CliHost::Flag *flag) const
    {
        *flag = CliHost::Flag::Unset;
        if (!isSet(option))
            return true;
        const QStringList values = parser.values(option);
        // One wrong value among several is enough to refuse the option. An empty value is the flag
        // given alone: "--delete-old --delete-old=all" has the values "" and "all" and gives All,
        // whatever their order, while "--delete-old=some" gives false and leaves the flag Unset.
        if (std::any_of(values.begin(), values.end(),
                        [](const QString &value) { return !value.isEmpty() && value != u"all"; }))
            return false;
        *flag = values.contains(QStringLiteral("all")) ? CliHost::Flag::All : CliHost::Flag::RunsOwn;
        return true;
    }
};

// Qt's own texts and ours in the user's language, where there is a translation.
void installTranslations(QCoreApplication &application)
{
    // Qt's own texts are looked for in Qt's translations folder, ours in the resources built into
    // the program. For an Austrian user load() tries names such as trackwright_de_AT before
    // trackwright_de.
    for (const auto &[name, folder] :
         {std::pair{QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
          std::pair{QStringLiteral("trackwright"), QStringLiteral(":/i18n")}}) {
        // Owned by the application, as an installed translator has to live as long as texts are
        // looked up in it. One that finds no file is not installed, and the texts stay in English.
        auto *translator = new QTranslator(&application);
        if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
    }
}

QString noPlayerText(bool mtpPlayer)
{
    // Both texts are whole sentences in their own right, so that each can be translated as one;
    // the caller decides which applies before the player is looked for.
    return mtpPlayer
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
}

// One line a player: its folder, its name, its free space, then its own cards.
int listPlayers(const QList<Volume> &volumes, const QString &noPlayer)
{
    const QList<Player> players = findPlayers(volumes);
    for (const Player &player : players) {
        // The fields are separated by tabs, so a tab inside a name must not reach the output:
        // printable() writes it as \x09 and doubles backslashes, and a script can split the line
        // and undo both. A volume that reports no model is named by its label.
        QByteArray line =
            printable(QDir::toNativeSeparators(player.volume.root), true) + '\t' +
            printable(player.volume.model.isEmpty() ? player.volume.label : player.volume.model, true) +
            '\t' + printable(Volumes::space(player.volume));
        // Each card adds one field, so a line has three fields for a player without a card, four
        // with one card, and so on.
        for (const Volume &card : player.cards)
            line += '\t' + printable(QCoreApplication::translate("trackwright-cli", "card %1 (%2)")
                                         .arg(QDir::toNativeSeparators(card.root), card.label),
                                     true);
        std::printf("%s\n", line.constData());
    }
    if (players.isEmpty())
        printError(noPlayer);
    // Finding no player is a failure for a script, though nothing is printed on standard output
    // then.
    return players.isEmpty() ? 1 : 0;
}

// The drives of the run: the player's, and the SD card's (empty for none). An exit status when there is
// no run to make, else -1.
int chooseDrives(const CommandLine &options, const QList<Volume> &volumes, const QString &noPlayer,
                 QString *player, QString *sdDrive)
{
    // value() also gives an empty string for an option that was not given, so `--main ""` would
    // reach choosePlayer() looking just like no --main, and a player would be picked that was not
    // named. It is refused before that.
    if (options.isSet(options.main) && options.parser.value(options.main).isEmpty())
        return usageError(QCoreApplication::translate("trackwright-cli", "--main needs a folder"));
    // An empty first argument means that --main was not given; the current folder and the volumes
    // then take part in the choice.
    const PlayerChoice choice =
        choosePlayer(options.parser.value(options.main), QDir::currentPath(), volumes);
    // Nothing is guessed between several players: their roots are listed so that one can be copied
    // into --main. The status is that of a usage error, 2, because the command line has to change,
    // where no player at all gives 1.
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
    *player = choice.root;
    // This and the next check come after the choice of the player, so with no player connected the
    // status is 1 even when the options contradict each other.
    if (options.isSet(options.dryRun) && options.isSet(options.eject))
        return usageError(QCoreApplication::translate(
            "trackwright-cli", "--dry-run changes nothing: it cannot remove the player"));
    if (options.isSet(options.card) && options.isSet(options.sd))
        return usageError(QCoreApplication::translate(
            "trackwright-cli", "--card and --sd both name the SD card: give one of them"));
    // Guarantees that first() below has a card to take. When the player has several cards, the
    // first one is used. A folder given with --sd is made absolute against the current folder:
    // "card" given in /media becomes /media/card.
    if (options.isSet(options.card) && choice.cards.isEmpty()) {
        printError(QCoreApplication::translate("trackwright-cli", "the player %1 has no SD card")
                       .arg(QDir::toNativeSeparators(*player)));
        return 1;
    }
    *sdDrive = options.isSet(options.card) ? choice.cards.first().root
               : options.isSet(options.sd) ? QDir(options.parser.value(options.sd)).absolutePath()
                                           : QString();
    // Any real status is 0 or more, so -1 can't be mistaken for one; the caller goes on only when
    // it gets a negative number.
    return -1;
}

// What a run would leave in the playlists folder, file by file.
void printDryRun(const PlaylistRun::Result &result)
{
    std::printf("%s\n",
                QCoreApplication::translate("trackwright-cli", "Dry run: nothing was written. A run would:")
                    .toLocal8Bit()
                    .constData());
    for (const PlaylistCommit::Change &change : result.changes) {
        // The change's kind is used as the index, so these words must stand in the same order as
        // the enumerators of that kind, with one word for each. A kind added without its word
        // would read past the end of the array. The words are only marked for translation here and
        // looked up when printed.
        const char *what[] = {
            QT_TRANSLATE_NOOP("trackwright-cli", "create"), QT_TRANSLATE_NOOP("trackwright-cli", "replace"),
            QT_TRANSLATE_NOOP("trackwright-cli", "leave unchanged"),
            QT_TRANSLATE_NOOP("trackwright-cli", "keep"), QT_TRANSLATE_NOOP("trackwright-cli", "delete")};
        std::printf("%s %s\n", translated(what[int(change.kind)]).toLocal8Bit().constData(),
                    printable(change.path).constData());
    }
}

// Playlists written empty are what the extensions asked for, but seldom what was meant.
void warnIfNothingMatched(const PlaylistRun::Result &result, const QStringList &extensions)
{
    // Speaks only when playlists exist and none got a track: 3 written, 2 unchanged and 0 tracks
    // warn, while 0 written and 0 unchanged say nothing, as there is no playlist to be empty. A
    // result without a summary is left alone.
    if (!result.summary || result.summary->written + result.summary->unchanged == 0 ||
        result.summary->tracks > 0)
        return;
    QStringList given;
    // "mp3,,wma" splits into three cells, the middle one empty; it is dropped so that the message
    // reads mp3,wma.
    for (const QString &cell : extensions) {
        if (!cell.isEmpty())
            given.append(cell);
    }
    // Only a warning: the exit status is not changed by it.
    printError(QCoreApplication::translate(
                   "trackwright-cli",
                   "warning: no file matched the extensions %1, so every playlist was written empty. Give "
                   "extensions without dots or spaces, for example --ext mp3,wma.")
                   .arg(given.join(u',')));
}

// Unmounts the volumes the drives are on, whatever folder on them was given, and powers the player off.
bool removePlayer(const QString &player, const QString &sdDrive, const QList<Volume> &volumes)
{
    // The roots are looked up in `volumes`, so the list must have been read; main() does that
    // whenever --eject is given, even along with --main.
    QStringList roots{Volumes::volumeRoot(player, volumes)};
    // A card given as a folder of a disk that is no removable drive (the system's) is no part of the
    // removal: the player is removed alone, and the card's folder is said to be left as it is.
    QString cardLeft;
    if (!sdDrive.isEmpty()) {
        const QString cardRoot = Volumes::volumeRoot(sdDrive, volumes);
        // volumeRoot() gives a root only; the volume's record is needed to judge whether it is a
        // removable drive.
        const auto volume =
            std::find_if(volumes.begin(), volumes.end(), [&](const Volume &v) { return v.root == cardRoot; });
        // The test for end() has to come first, since there is no record to pass to isCandidate()
        // when no volume in the list has that root.
        if (volume == volumes.end() || !Volumes::isCandidate(*volume))
            cardLeft = QCoreApplication::translate("trackwright-cli",
                                                   "The SD card's folder %1 is on no removable drive: it was "
                                                   "left as it is.")
                           .arg(QDir::toNativeSeparators(sdDrive));
        else
            roots.append(cardRoot);
    }
    // Without a terminal nobody can answer a password prompt.
    DiskService *service = diskService();
    // Player and card go into one call, so that they are removed together. A default result takes
    // the place of the service's answer when there is no service to ask.
    const DiskService::RemovalResult result =
        service ? service->remove(roots, isTerminal(0)) : DiskService::RemovalResult();
    const bool removed = result.outcome == DiskService::Outcome::Removed;
    if (removed)
        std::printf("%s\n", result.text.toLocal8Bit().constData());
    else
        printError(result.text);
    // Said after the outcome of the removal, whichever that was, and it makes the function return
    // false even when the player itself was removed.
    if (!cardLeft.isEmpty())
        printError(cardLeft);
    // The player is removed; the card that is none is no failure of the removal, but not what was asked.
    return removed && cardLeft.isEmpty();
}

// Each playlist file as the player's, with what was not found; the exit status.
int importPlaylists(const CommandLine &options, const QString &player, const QString &sdDrive,
                    const QList<Volume> &volumes)
{
    CliHost host;
    // The return value can be ignored: main() has already refused any value but "all".
    options.flagOf(options.overwrite, &host.overwrite);
    // Keeps the host from printing the list of tracks; the report is made from the results further
    // down.
    host.quiet = true;
    // In a dry run no question is put to the user even on a terminal, so those without a flag are
    // answered No.
    host.interactive = isTerminal(0) && !options.isSet(options.dryRun);
    const bool dryRun = options.isSet(options.dryRun);
    PlaylistImport import(host);
    import.setRockboxPlaylists(options.isSet(options.m3u8));
    import.setDryRun(dryRun);
    const QStringList files = options.parser.values(options.import);
    // One empty name refuses the whole command before any file is imported, rather than after some
    // of them were.
    if (std::any_of(files.begin(), files.end(), [](const QString &file) { return file.isEmpty(); }))
        return usageError(QCoreApplication::translate("trackwright-cli", "--import needs a file"));
    // Called only once the arguments are known to be good, and before the run, so that a signal
    // during the import is noted and asked for instead of ending the program at once.
    CliHost::stopOnSignals();
    const PlaylistImport::Status status = import.run(player, sdDrive, files);
    // As a shell reports a command ended by the signal: 128 + its number.
    if (status == PlaylistImport::Status::Stopped) {
        printError(QCoreApplication::translate("trackwright-cli", "Stopped: nothing was written."));
        // Ctrl+C sends SIGINT, number 2, so the status is 130; SIGTERM, 15, gives 143. Scripts can
        // tell these from the failures, which give 1 or 2.
        return 128 + CliHost::stopSignal();
    }
    if (dryRun)
        std::printf("%s\n", QCoreApplication::translate("trackwright-cli", "Dry run: nothing was written.")
                                .toLocal8Bit()
                                .constData());
    for (const PlaylistImport::Result &result : import.results()) {
        using Outcome = PlaylistImport::Result::Outcome;
        const QString line = PlaylistImport::describe(result, dryRun);
        // A playlist found unchanged or kept counts as imported: its line goes to standard output,
        // and only the other outcomes are printed as errors.
        const bool imported = result.outcome == Outcome::Imported || result.outcome == Outcome::Unchanged ||
                              result.outcome == Outcome::Kept;
        if (imported)
            std::printf("%s\n", printable(line).constData());
        else
            printError(QString::fromLocal8Bit(printable(line)));
        // Tells under which file an entry was found, indented below the playlist's line and on
        // standard output with it.
        for (const QString &found : result.foundAs)
            std::printf("  %s\n", printable(found).constData());
        // Guesses are taken, but may be wrong: said on standard error with what was not found. A file
        // that is mostly not found says so in a few lines and a count, not in thousands.
        constexpr qsizetype shown = 20;
        // Guesses come first, then what is missing, and the limit counts both together: 15 guesses
        // and 10 missing entries print all 15 guesses, 5 of the missing ones and then a line for
        // the remaining 5.
        const QStringList said = result.guessed + result.missing;
        const QByteArray source = printable(QDir::toNativeSeparators(result.source));
        for (const QString &missing : said.mid(0, shown))
            std::fprintf(stderr, "%s: %s\n", source.constData(), printable(missing).constData());
        // The last argument of translate() fills %n and also picks the singular or plural form in
        // languages that have several.
        if (said.size() > shown)
            std::fprintf(stderr, "%s: %s\n", source.constData(),
                         QCoreApplication::translate("trackwright-cli",
                                                     "and %n more entries not found or guessed", nullptr,
                                                     int(said.size() - shown))
                             .toLocal8Bit()
                             .constData());
    }
    // Both parts are needed: the import has to have run to its end, and every entry has to have
    // been found. A single guess or missing entry gives 1 though the playlist was written.
    const int importStatus = status == PlaylistImport::Status::Completed && import.allFound() ? 0 : 1;
    // An import that was not fully successful leaves the player connected, so that the files can
    // be looked at and the command tried again.
    if (!options.isSet(options.eject) || importStatus != 0)
        return importStatus;
    return removePlayer(player, sdDrive, volumes) ? 0 : 1;
}

// The run itself, with its output; the exit status.
int makePlaylists(const CommandLine &options, const QString &player, const QString &sdDrive,
                  const QStringList &extensions, bool tagOrder, const QList<Volume> &volumes)
{
    CliHost host;
    // As in the import, the values of both flags were checked by main(), so the results of
    // flagOf() are not looked at.
    options.flagOf(options.deleteOld, &host.deleteOld);
    options.flagOf(options.overwrite, &host.overwrite);
    host.quiet = options.isSet(options.quiet);
    // A dry run asks nothing: it says which questions a run would ask, answered by the flags.
    host.interactive = isTerminal(0) && !options.isSet(options.dryRun);
    // Looks at descriptor 2, because the progress line goes to standard error: it still shows when
    // standard output is sent to a file, and its control codes stay out of a log that standard
    // error is sent to.
    host.showProgress = !host.quiet && isTerminal(2);

    PlaylistRun run(host);
    // These settings must be made before run() is called, which does the whole work in one go.
    run.setRockboxPlaylists(options.isSet(options.m3u8));
    run.setTagOrder(tagOrder);
    run.setDryRun(options.isSet(options.dryRun));
    // From here the run can learn of a signal through the host's stopRequested(). After a --copy
    // this is the second call, which arms the handler again for the run.
    CliHost::stopOnSignals();
    // Returns once the run has ended, been stopped or failed; while it works, it asks and reports
    // through the host. Everything printed below is taken from this result.
    const PlaylistRun::Result result = run.run(player, sdDrive, extensions);
    // As a shell reports a command ended by the signal: 128 + its number.
    if (result.status == PlaylistRun::Status::Stopped) {
        printError(QCoreApplication::translate("trackwright-cli", "Stopped: nothing was written."));
        return 128 + CliHost::stopSignal();
    }
    // The summary is optional, so it is read only when the run has left one.
    if (result.summary)
        host.printSummary(*result.summary);
    // A dry run has created no playlists to list, so the planned changes are printed instead.
    // Otherwise the list is printed even with --quiet, which leaves out only the tracks and the
    // summary.
    if (options.isSet(options.dryRun))
        printDryRun(result);
    else
        host.printPlaylists();
    warnIfNothingMatched(result, extensions);
    // After a playlist that failed, what else the run did not do, by name: the list above shows every
    // playlist there, old ones included.
    for (const auto &[heading, paths] :
         {std::pair{RunReport::notWrittenHeading(), &result.notWritten},
          std::pair{RunReport::deletionsKeptHeading(), &result.deletionsKept}}) {
        // A heading without a path below it would suggest a failure where there was none. The loop
        // holds pointers to the lists, so `result` must outlive it.
        if (paths->isEmpty())
            continue;
        printError(heading);
        for (const QString &path : *paths)
            std::fprintf(stderr, "  %s\n", printable(path).constData());
    }
    // The window lists what is there after a run; here a deletion that did not happen is said.
    for (const RunHost::NotDeleted &file : result.notDeleted)
        printError(QCoreApplication::translate("trackwright-cli", "could not delete old playlist %1: %2")
                       .arg(file.path, file.reason));
    // Despite its name this also covers old playlists that could not be deleted: either list
    // having an entry turns the status into 1, even when the run itself completed.
    const bool allRead = result.notRead.isEmpty() && result.notDeleted.isEmpty();
    const int runStatus = result.status == PlaylistRun::Status::Completed && allRead ? 0 : 1;
    if (!options.isSet(options.eject))
        return runStatus;
    // As `trackwright-cli ... && udisksctl power-off ...`: a player whose run went wrong stays, so that
    // what went wrong can be looked at and the run tried again.
    if (runStatus != 0) {
        // Said aloud because the user asked for the removal and might otherwise unplug a player
        // that is still mounted.
        printError(QCoreApplication::translate("trackwright-cli",
                                               "The player was not removed: the run did not end cleanly."));
        return runStatus;
    }
    // The run was successful at this point, so the status now depends on the removal alone.
    return removePlayer(player, sdDrive, volumes) ? 0 : 1;
}

// Sends the folders of --copy to the player (or its card): -1 when done (the run follows), else the exit
// status. `problems`: whether something was not sent.
int sendMusic(const CommandLine &options, const QString &drive, const QStringList &extensions, int quality,
              bool *problems)
{
    // `drive` is already the card's when --to-card is given; main() chooses it. setCard() tells
    // the sender which of the two it is, and both settings have to be made before plan() is asked
    // for.
    MusicSend send(drive, extensions);
    send.setCard(options.isSet(options.toCard));
    // toInt() needs no check here, since main() has refused anything but a number from 0 to 9.
    // Without the option, the quality from the settings is used.
    send.setQuality(options.isSet(options.quality) ? options.parser.value(options.quality).toInt() : quality);
    // Planning is a step of its own, so that the size can be compared with the free space and a
    // dry run can be reported before send() is called.
    const MusicSend::Plan plan = send.plan(options.parser.values(options.copy));
    // A source that can't be read doesn't hold up the others: it is named here, the rest is sent,
    // and `problems` carries it into the exit status.
    for (const QString &line : plan.notRead)
        printError(QCoreApplication::translate("trackwright-cli", "not sent: %1").arg(line));
    // Only a warning: `problems` is not set by it, so it doesn't change the exit status.
    for (const QString &target : plan.tooLongForRockbox)
        printError(QCoreApplication::translate(
                       "trackwright-cli", "Rockbox will not find %1: its path is longer than the %2 bytes "
                                          "Rockbox takes")
                       .arg(target)
                       .arg(MusicSend::rockboxMaxPath));
    *problems = !plan.notRead.isEmpty();
    const bool dryRun = options.isSet(options.dryRun);
    const QLocale locale;
    // Sizes are written as the user's locale does, with one decimal and units of 1000: 1500000
    // bytes are 1.5 MB in English.
    const auto size = [&](qint64 bytes) {
        return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
    };
    // Unchanged tracks are not part of the number, so a second sending of the same album can say
    // 0.
    const int toCopy = plan.copies + plan.conversions;
    for (const MusicSend::Track &track : plan.tracks) {
        // The list of tracks is for a dry run without --quiet; a real sending shows its progress
        // instead.
        if (!dryRun || options.isSet(options.quiet))
            continue;
        // Conversion is tested first, so a track that is both converted and put in place of an
        // older one says "convert", not "replace". An unchanged track says "unchanged" even if it
        // is of a kind that would be converted.
        const char *what =
            track.convert && track.action != MusicSend::Action::Unchanged
                ? QT_TRANSLATE_NOOP("trackwright-cli", "convert")
            : track.action == MusicSend::Action::Copy    ? QT_TRANSLATE_NOOP("trackwright-cli", "copy")
            : track.action == MusicSend::Action::Replace ? QT_TRANSLATE_NOOP("trackwright-cli", "replace")
                                                         : QT_TRANSLATE_NOOP("trackwright-cli", "unchanged");
        std::printf("%s: %s -> %s\n",
                    QCoreApplication::translate("trackwright-cli", what).toLocal8Bit().constData(),
                    printable(track.source).constData(), printable(track.target).constData());
    }
    // A negative bytesFree means that the free space is not known; the text then leaves it out
    // rather than showing a meaningless number.
    const QString room =
        plan.bytesFree < 0
            ? QCoreApplication::translate("trackwright-cli", "Tracks to copy: %1 (%2)")
                  .arg(toCopy)
                  .arg(size(plan.bytesNeeded))
            : QCoreApplication::translate("trackwright-cli", "Tracks to copy: %1 (%2); free on %3: %4")
                  .arg(toCopy)
                  .arg(size(plan.bytesNeeded), QDir::toNativeSeparators(drive), size(plan.bytesFree));
    if (!plan.leftOut.isEmpty())
        printError(
            QCoreApplication::translate("trackwright-cli", "Files left out, not of the extensions (%1): %2")
                .arg(extensions.filter(QRegularExpression(QStringLiteral("\\S"))).join(u','))
                .arg(plan.leftOut.size()));
    // A dry run with --copy ends here: the status is 0 or more, so main() returns it and no
    // playlists are planned. It also ends before the check for room, which it leaves to the reader
    // of the printed numbers.
    if (dryRun) {
        std::printf("%s\n", room.toLocal8Bit().constData());
        return *problems ? 1 : 0;
    }
    // Unknown free space, below 0, must not count as a full drive, so it is ruled out first. A
    // plan that needs exactly what is free is let through; one byte more is refused before
    // anything is copied.
    if (plan.bytesFree >= 0 && plan.bytesNeeded > plan.bytesFree) {
        printError(QCoreApplication::translate("trackwright-cli", "Not enough room: %1. Nothing was copied.")
                       .arg(room));
        return 1;
    }
    // Goes to standard error, unlike in a dry run, because standard output belongs to the tracks
    // and playlists of the run that follows.
    if (!options.isSet(options.quiet))
        std::fprintf(stderr, "%s\n", room.toLocal8Bit().constData());
    // Until now Ctrl+C ended the program at once, as nothing had been sent yet. From here it is
    // only noted, and the sender learns of it through the last function passed to send().
    CliHost::stopOnSignals();
    const bool showProgress = !options.isSet(options.quiet) && isTerminal(2);
    const MusicSend::Result result = send.send(
        plan,
        [&](const MusicSend::Track &track, qint64 done) {
            // Each call goes back to the start of the line and erases it before writing, so a
            // shorter name leaves nothing of a longer one behind.
            if (showProgress)
                std::fprintf(stderr, "\r\033[K%s / %s  %s", size(done).toLocal8Bit().constData(),
                             size(plan.bytesNeeded).toLocal8Bit().constData(),
                             printable(track.target).constData());
        },
        [] { return CliHost::stopSignal() != 0; });
    // Removes the last progress line, so that the messages below start on an empty one.
    if (showProgress)
        std::fputs("\r\033[K", stderr);
    for (const QString &line : result.failed)
        printError(QCoreApplication::translate("trackwright-cli", "not sent: %1").arg(line));
    // Looked at before `full`, so that a signal decides the status. The status of 130 or 143 makes
    // main() return without making playlists.
    if (result.stopped) {
        printError(QCoreApplication::translate("trackwright-cli",
                                               "Stopped. Tracks sent: %1; the one being copied was not.")
                       .arg(result.copied));
        return 128 + CliHost::stopSignal();
    }
    if (result.full)
        printError(QCoreApplication::translate("trackwright-cli",
                                               "The drive is full. Tracks sent: %1; the rest were not.")
                       .arg(result.copied));
    else if (!options.isSet(options.quiet))
        std::fprintf(stderr, "%s\n",
                     QCoreApplication::translate("trackwright-cli", "Tracks sent: %1")
                         .arg(result.copied)
                         .toLocal8Bit()
                         .constData());
    *problems = *problems || !result.failed.isEmpty();
    // Also returned when some tracks failed: the playlists are still made for what is on the
    // player, and `problems` turns a status of 0 into 1 at the end.
    return -1;
}

} // namespace

// Goes from the cheap checks to the costly ones: first the command line alone, then the drives,
// then the settings and extensions, and only after these is music sent and a playlist written. A
// check that can refuse the command therefore belongs before sendMusic(), or it would refuse after
// files were copied.
int main(int argc, char *argv[])
{
    // Has to exist before the translators are installed and before the arguments are read from it.
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("trackwright-cli"));
    // Comes before the parsing, so that even the first usage error is in the user's language.
    installTranslations(application);
#ifdef SIGPIPE
    // A reader that goes away (`| head`, quitting a pager) must not end the run half-way: output then
    // fails with EPIPE, and the run goes on without it.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    CommandLine options;
    if (!options.parse(application.arguments()))
        return usageError(options.parser.errorText());
    // The values are checked once here and the flag is thrown away; importPlaylists() and
    // makePlaylists() read it again and rely on this check.
    for (const QCommandLineOption *option : {&options.deleteOld, &options.overwrite}) {
        CliHost::Flag flag;
        if (!options.flagOf(*option, &flag))
            return usageError(QCoreApplication::translate("trackwright-cli", "--%1 takes no value but 'all'")
                                  .arg(option->names().first()));
    }
    // Answered before the checks on arguments and combinations, so "--help" works next to options
    // that don't fit together. An unknown option still fails, as the parser has refused it above.
    if (options.isSet(options.help)) {
        std::fputs(translated(usage).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options.isSet(options.version)) {
        std::fputs("trackwright-cli " TRACKWRIGHT_VERSION "\n", stdout);
        std::fputs(trackwrightCopyright, stdout);
        return 0;
    }
    // Folders and files are given through options only, so a stray word, such as a folder typed
    // without --main, is an error and not ignored.
    if (!options.parser.positionalArguments().isEmpty())
        return usageError(QCoreApplication::translate("trackwright-cli", "unexpected argument '%1'")
                              .arg(options.parser.positionalArguments().first()));
    // An option that would do nothing is refused rather than silently ignored.
    const auto alongside = [&](const QCommandLineOption &with,
                               const QList<const QCommandLineOption *> &others) {
        // Stops at the first option that conflicts and returns the message for it; an empty string
        // means that there is none. For --list-players with --main it says that --main does
        // nothing with --list-players.
        for (const QCommandLineOption *other : others) {
            if (options.isSet(*other))
                return QCoreApplication::translate("trackwright-cli", "--%1 does nothing with --%2")
                    .arg(other->names().last(), with.names().last());
        }
        return QString();
    };
    if (options.isSet(options.list)) {
        // Names every other option but --help and --version, which have returned by now. A new
        // option has to be added here as well, or it would be silently ignored by the listing.
        if (const QString problem =
                alongside(options.list, {&options.main, &options.sd, &options.card, &options.ext,
                                         &options.deleteOld, &options.overwrite, &options.quiet,
                                         &options.m3u8, &options.tagOrder, &options.eject, &options.dryRun,
                                         &options.import, &options.copy, &options.toCard, &options.quality});
            !problem.isEmpty())
            return usageError(problem);
    }
    if (options.isSet(options.quality)) {
        bool number = false;
        const int value = options.parser.value(options.quality).toInt(&number);
        // "2x" and an empty value are no numbers and leave `number` false; -1 and 10 are numbers
        // outside the range. All four get the same message.
        if (!number || value < 0 || value > 9)
            return usageError(
                QCoreApplication::translate("trackwright-cli", "--quality takes a number from 0 to 9"));
        if (!options.isSet(options.copy))
            return usageError(
                QCoreApplication::translate("trackwright-cli", "--quality does nothing without --copy"));
    }
    if (options.isSet(options.toCard) && !options.isSet(options.copy))
        return usageError(
            QCoreApplication::translate("trackwright-cli", "--to-card does nothing without --copy"));
    // Without one of these two there would be no drive to copy to: chooseDrives() leaves `sdDrive`
    // empty then.
    if (options.isSet(options.toCard) && !options.isSet(options.sd) && !options.isSet(options.card))
        return usageError(QCoreApplication::translate("trackwright-cli",
                                                      "--to-card needs the card: give --sd DIR or --card"));
    if (options.isSet(options.copy) && options.isSet(options.import))
        return usageError(
            QCoreApplication::translate("trackwright-cli", "--copy and --import are separate commands"));
    if (options.isSet(options.import)) {
        // --quality and --to-card need not be listed: they were refused above unless --copy is
        // given, and --copy is refused together with --import.
        if (const QString problem = alongside(
                options.import, {&options.ext, &options.deleteOld, &options.quiet, &options.tagOrder});
            !problem.isEmpty())
            return usageError(problem);
    }

    // A player given by its folder needs no look at the system's volumes (nor a connection to the disk
    // service) unless its card or its removal is asked for.
    const bool given = options.isSet(options.main) && !options.isSet(options.card) &&
                       !options.isSet(options.eject) && !options.isSet(options.list);
    // An empty list is enough here, as the folder itself is known; the removal and the search for
    // a card are what need the real one.
    const QList<Volume> volumes = given ? QList<Volume>() : SystemVolumes::current();
    // With `given` set, the right-hand side is not evaluated, so the system is not asked about
    // connected devices. The text is prepared once, for the listing and for the choice of the
    // drives.
    const QString noPlayer = noPlayerText(!given && SystemVolumes::mtpPlayerConnected());
    if (options.isSet(options.list))
        return listPlayers(volumes, noPlayer);
    QString player;
    QString sdDrive;
    // A status of 0 or more means that there is nothing to run; only -1 goes on, with both drives
    // filled in and `sdDrive` empty when there is no card.
    if (const int status = chooseDrives(options, volumes, noPlayer, &player, &sdDrive); status >= 0)
        return status;
    // An import finds any file, whatever the extensions say.
    if (options.isSet(options.import))
        return importPlaylists(options, player, sdDrive, volumes);
    // The command line reads the settings, for what its options leave open, but never writes them.
    const bool allGiven = options.isSet(options.ext) && options.isSet(options.tagOrder) &&
                          (!options.isSet(options.copy) || options.isSet(options.quality));
    // The settings file is left unread when the options decide everything that would be taken from
    // it. With --ext and --tag-order but a --copy without --quality, it is still read for the
    // quality.
    const Settings settings = allGiven ? Settings() : Settings::load(Settings::defaultPath());
    // The option replaces the list from the settings and doesn't add to it. "mp3,wma" gives two
    // entries; blanks around a comma stay part of an entry, as nothing is trimmed here.
    const QStringList extensions =
        options.isSet(options.ext) ? options.parser.value(options.ext).split(u',') : settings.extensions;
    if (const QString problem = ExtensionFilter::problem(extensions); !problem.isEmpty())
        return usageError(problem);
    // Catches a list that could only lead to empty playlists. It comes before the sending, which
    // uses the same extensions to tell what is copied as it is from what is converted or left out.
    if (!ExtensionFilter(extensions).canMatchAnything())
        return usageError(QCoreApplication::translate(
                              "trackwright-cli",
                              "no extension in '%1' can match a file. Give them without dots or blanks, for "
                              "example --ext mp3,wma.")
                              .arg(extensions.join(u',')));
    bool sendProblems = false;
    if (options.isSet(options.copy)) {
        const QString drive = options.isSet(options.toCard) ? sdDrive : player;
        // The quality from the settings is only a default, which --quality overrides inside. Any
        // status of 0 or more ends the program here, before playlists are made: a dry run, too
        // little room or a signal.
        if (const int status = sendMusic(options, drive, extensions, settings.sendQuality, &sendProblems);
            status >= 0)
            return status;
    }
    // --tag-order can only switch the order on: when the settings file already asks for it,
    // leaving the option out doesn't switch it off.
    const int status = makePlaylists(options, player, sdDrive, extensions,
                                     options.isSet(options.tagOrder) || settings.tagOrder, volumes);
    // A failure of the run keeps its own status, such as 130 after Ctrl+C; only a 0 is turned into
    // 1 when some of the music was not sent.
    return status == 0 && sendProblems ? 1 : status;
}
