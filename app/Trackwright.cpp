// SPDX-License-Identifier: MIT
#include "EditPlayListU.h"
#include "PlayListU.h"
#include "Version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// What the user asked for on the command line: the player's folder, or an exit code when the answer
// was printed (help, version, a usage error). Read before the window's application exists, so that
// --help and --version work without a display.
struct Request
{
    int exitCode = -1;
    QString player;
};

// Qt's own texts (buttons of the boxes, the folder dialog) and ours in the user's language, where
// translations are installed.
void loadTranslations(QCoreApplication &application)
{
    const auto load = [&](const QString &name, const QString &folder) {
        auto translator = std::make_unique<QTranslator>(&application);
        if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
            application.installTranslator(translator.release());
    };
    load(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    load(QStringLiteral("trackwright"), QStringLiteral(":/i18n"));
}

Request readCommandLine(int argc, char *argv[])
{
    QCoreApplication probe(argc, argv);
    loadTranslations(probe);
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Makes playlists for Sansa E200 series players. Without PLAYER, the "
                "player is the volume of the current folder when its root holds a "
                "MUSIC folder, else the only connected player; with several, choose "
                "one in the window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")},
                                     QCoreApplication::translate("main", "Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("PLAYER"),
        QCoreApplication::translate("main", "The player's folder (the one that holds MUSIC)."),
        QStringLiteral("[PLAYER]"));
    const auto usageError = [](const QString &text) {
        std::fprintf(stderr, "trackwright: %s\nTry 'trackwright --help' for more information.\n",
                     text.toLocal8Bit().constData());
        return Request{2, {}};
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // With Qt's own options (-platform and the like): Qt prints them and ends the program.
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return {0, {}};
    }
    if (parser.isSet(version)) {
        std::fputs("trackwright " TRACKWRIGHT_VERSION "\n", stdout);
        std::fputs(trackwrightCopyright, stdout);
        return {0, {}};
    }
    if (parser.positionalArguments().size() > 1)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().at(1)));
    return {-1, parser.positionalArguments().value(0)};
}

} // namespace

int main(int argc, char *argv[])
{
    const Request request = readCommandLine(argc, argv);
    if (request.exitCode >= 0)
        return request.exitCode;

    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Trackwright"));
    application.setApplicationVersion(QStringLiteral(TRACKWRIGHT_VERSION));
    // The desktop entry's name, so that the desktop matches the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TRACKWRIGHT_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/trackwright.svg")));
    loadTranslations(application);

    TfrmPlayList frmPlayList(Startup::fromSystem(request.player));
    TfrmEditPlayList frmEditPlayList(&frmPlayList);
    frmPlayList.setEditDialog(&frmEditPlayList);
    frmPlayList.show();
    return application.exec();
}
