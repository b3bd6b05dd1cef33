// SPDX-License-Identifier: MIT
#include "EditPlayListU.h"
#include "PlayListU.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Trackwright"));
    application.setApplicationVersion(QStringLiteral("1.5w"));

    TfrmPlayList frmPlayList(Startup::fromSystem());
    TfrmEditPlayList frmEditPlayList(&frmPlayList);
    frmPlayList.setEditDialog(&frmEditPlayList);
    frmPlayList.show();
    return application.exec();
}
