// SPDX-License-Identifier: MIT
#pragma once

#include "RunHost.h"

#include <QElapsedTimer>
#include <QMainWindow>

class QAction;
class QCheckBox;
class QLabel;
class QListView;
class QListWidget;
class LineListModel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TfrmEditPlayList;

// What the main window takes from the system when it is created; tests give their own.
struct Startup
{
    QString currentDir;   // the folder the program was started from
    QString settingsPath; // the settings file
    QStringList drives;   // the drive list, as shown

    static Startup fromSystem();
};

// The main window: the drive and extension choices, the create-playlists command, what it did, and help.
class TfrmPlayList : public QMainWindow, public RunHost
{
    Q_OBJECT

public:
    static const QString title;
    static const QString instructions;

    explicit TfrmPlayList(Startup startup, QWidget *parent = nullptr);
    ~TfrmPlayList() override;

    void setEditDialog(TfrmEditPlayList *dialog) { m_editDialog = dialog; }
    QString mainDrive() const { return MainDir; }
    // The lines of the track list, as shown.
    QStringList trackLines() const;

    // RunHost, answered with real boxes and the window's lists.
    bool confirm(Question kind, const QString &question) override;
    void message(const QString &text) override;
    void showError(const QString &text) override;
    void trackTaken(QStringView displayLine) override;
    void playlistFinished(const QString &path) override;
    void setPlaylists(const QStringList &paths) override;
    void setBusy(bool busy) override;
    void requestQuit() override;

public Q_SLOTS:
    void btCreatePlayListsClick();
    void btExitClick();
    void cbUseSDClick();
    void Help1Click();
    void Memo2DblClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void FormClose();
    void Memo3Click();
    void ListPlaylists(const QString &dir);
    void flushTracks();
    void copyTracks();
    int selectedDrive() const;
    QStringList extensionCells() const;
    static QString builtInHelp();
    // For the life of a box shown during a run: the normal cursor instead of the busy one.
    class NormalCursor
    {
    public:
        explicit NormalCursor(bool busy);
        ~NormalCursor();
        NormalCursor(const NormalCursor &) = delete;
        NormalCursor &operator=(const NormalCursor &) = delete;

    private:
        bool m_busy;
    };

    Startup m_startup;
    TfrmEditPlayList *m_editDialog = nullptr;
    QString MainDir;
    bool Loading = false;
    bool m_busy = false;
    bool m_quitRequested = false;
    QStringList m_pendingTracks;
    QStringList m_pendingPlaylists;
    QElapsedTimer m_sinceFlush;

    QMenuBar *MainMenu1 = nullptr;
    QAction *CreatePlayLists1 = nullptr;
    QAction *Help1 = nullptr;
    QAction *Exit1 = nullptr;
    QPushButton *btCreatePlayLists = nullptr;
    QListView *Memo1 = nullptr;
    LineListModel *m_tracks = nullptr;
    QListWidget *lbDrives = nullptr;
    QPushButton *btExit = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QCheckBox *cbUseSD = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QLabel *lblInstructions = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *m_mainDriveLabel = nullptr;
};
