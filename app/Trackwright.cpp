// SPDX-License-Identifier: MIT
#include "EditPlayListU.h"
#include "PlayListU.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Trackwright"));
    application.setApplicationVersion(QStringLiteral("1.5w"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes playlists for Sansa E200 series players. Without PLAYER, the player is the "
                       "volume of the current folder when its root holds a MUSIC folder, else the only "
                       "connected player; with several, choose one in the window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PLAYER"),
                                 QStringLiteral("The player's folder (the one that holds MUSIC)."),
                                 QStringLiteral("[PLAYER]"));
    parser.process(application);

    TfrmPlayList frmPlayList(Startup::fromSystem(parser.positionalArguments().value(0)));
    TfrmEditPlayList frmEditPlayList(&frmPlayList);
    frmPlayList.setEditDialog(&frmEditPlayList);
    frmPlayList.show();
    return application.exec();
}
