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
// --help, --version and usage errors work without a display.
struct Request
{
    int exitCode = -1;
    bool helpAll = false; // the help with Qt's own options, which only the window's application knows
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

struct Options
{
    QCommandLineOption help{QStringLiteral("h")};
    QCommandLineOption version{{QStringLiteral("V"), QStringLiteral("version")}};
};

// The program's own options and argument. Qt's (-style, -platform, -reverse, ...) are parsed as words
// after one dash, as Qt's application object parses them.
Options describe(QCommandLineParser &parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Makes playlists for Sansa E200 series players. Without PLAYER, the "
                "player is the volume of the current folder when its root holds a "
                "MUSIC folder, else the only connected player; with several, choose "
                "one in the window."));
    Options options;
    options.help = parser.addHelpOption();
    options.version =
        QCommandLineOption({QStringLiteral("V"), QStringLiteral("version")},
                           QCoreApplication::translate("main", "Displays version information."));
    parser.addOption(options.version);
    parser.addPositionalArgument(
        QStringLiteral("PLAYER"),
        QCoreApplication::translate("main", "The player's folder (the one that holds MUSIC)."),
        QStringLiteral("[PLAYER]"));
    return options;
}

// The options the window's application takes for itself (QGuiApplication's and QApplication's), so
// that they are no usage error before it exists; --help-all lists them as Qt describes them.
void addQtOptions(QCommandLineParser &parser)
{
    const char *withValue[] = {"platform",        "platformpluginpath",
                               "platformtheme",   "plugin",
                               "qwindowgeometry", "qwindowicon",
                               "qwindowtitle",    "session",
                               "display",         "style",
                               "stylesheet",      "geometry",
                               "title",           "name",
                               "visual",          "fontengine",
                               "dialogs",         "qmljsdebugger"};
    const char *flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

Request readCommandLine(int argc, char *argv[])
{
    QCoreApplication probe(argc, argv);
    loadTranslations(probe);
    QCommandLineParser parser;
    const Options options = describe(parser);
    addQtOptions(parser);
    const auto usageError = [](const QString &text) {
        std::fprintf(stderr, "trackwright: %s\nTry 'trackwright --help' for more information.\n",
                     text.toLocal8Bit().constData());
        return Request{2, false, {}};
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help-all")))
        return {-1, true, {}};
    if (parser.isSet(options.help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return {0, false, {}};
    }
    if (parser.isSet(options.version)) {
        std::fputs("trackwright " TRACKWRIGHT_VERSION "\n", stdout);
        std::fputs(trackwrightCopyright, stdout);
        return {0, false, {}};
    }
    if (parser.positionalArguments().size() > 1)
        return usageError(QCoreApplication::translate("main", "unexpected argument '%1'").arg(parser.positionalArguments().at(1)));
    return {-1, false, parser.positionalArguments().value(0)};
}

// Qt prints the help with its own options and ends the program. They are the window application's,
// which is made here on no display at all when none is asked for.
int showHelpAll(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    loadTranslations(application);
    QCommandLineParser parser;
    describe(parser);
    parser.process(application);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const Request request = readCommandLine(argc, argv);
    if (request.exitCode >= 0)
        return request.exitCode;
    if (request.helpAll)
        return showHelpAll(argc, argv);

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
