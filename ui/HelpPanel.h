// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>

// The help text, laid over the whole of the window's central area while it is shown; a click or a
// typed key closes it.
class HelpPanel : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Lies over `area`, following its size.
    explicit HelpPanel(QWidget *area);

    // The text of the file `path` instead of the built-in one, when it is a regular file of at most 1 MiB.
    void loadFile(const QString &path);
    void showOver();

    static QString builtInHelp();
    // The part after the steps: the commands they do not tell of.
    static QString moreCommands();
    // Its line on sending music, where this build sends it.
    static QString sendingMusic();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
