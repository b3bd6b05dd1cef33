// SPDX-License-Identifier: MIT
#pragma once

#include "DiskService.h"
#include "PlayerWatcher.h"
#include "PlaylistImport.h"
#include "PlaylistRun.h"
#include "RunHost.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QTimer;
class QLabel;
class StatusLabel;
class QListView;
class QListWidget;
class LineListModel;
class QMenuBar;
class PlaylistListModel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class TfrmEditPlayList;
class HelpPanel;
class QThread;
class QueuedHost;
class WindowRunHost;

// What the main window takes from the system when it is created; tests give their own.
struct Startup
{
    QString currentDir;   // the folder the program was started from
    QString settingsPath; // the settings file
    QString player;       // the player's folder given on the command line; empty: found
    // The mounted volumes, read again by refreshVolumes(); empty: the system's, followed as they change.
    Volumes::Source volumes;
    // Starts removing the volumes at the given roots safely (the system's disk service by default) and
    // calls `done` with the outcome once it is over.
    std::function<void(const QStringList &roots,
                       std::function<void(const DiskService::RemovalResult &)> done)>
        removeVolumes;

    static Startup fromSystem(const QString &player);
};

// The main window. It builds the form; follows the players and cards as the system reports them and
// lets the user choose one (or any folder); loads and saves the settings; starts a run, shows what it
// reports (tracks, playlists, progress, summary) and ends the program where the run says so; opens the
// edit dialog on a playlist; removes the player safely; and shows the help panel.
class TfrmPlayList : public QMainWindow
{
    Q_OBJECT

public:
    static const QString title;
    static const char instructions[]; // English; shown translated

    explicit TfrmPlayList(Startup startup, QWidget *parent = nullptr);
    ~TfrmPlayList() override;

    void setEditDialog(TfrmEditPlayList *dialog) { m_editDialog = dialog; }
    // The player in use; empty when there is none yet.
    QString player() const;
    // A run is going (on a thread of its own).
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // A run has ended, and the window shows its outcome.
    void runFinished();
    // An import has ended, and the window has shown its outcome.
    void importFinished();
    // A send has ended (answered No, stopped, or done), and the window has shown its outcome.
    void sendFinished();

public Q_SLOTS:
    void btCreatePlayListsClick();
    void btExitClick();
    void cbUseSDClick();
    void Help1Click();
    // Opens the playlist on the current line of the playlist list in the edit dialog.
    void Memo2DblClick();
    void btChooseFolderClick();
    // Unmounts the player (with its card, and the SD card in use) and powers it off, while no run goes.
    void btRemovePlayerClick();
    // Reads the mounted volumes again: a player or card plugged in or removed shows in the lists.
    void refreshVolumes();
    // Asks for music managers' playlists and imports them.
    void btImportPlaylistClick();
    // Asks for a name and opens the editor on a new playlist of that name.
    void btNewPlaylistClick();
    // Asks for folders of music and sends them.
    void btSendMusicClick();

public:
    // Imports `files` onto the player in use on a thread of its own, and tells in one box what became of
    // each; importFinished() follows.
    void importPlaylists(const QStringList &files);
    // Sends `folders` (albums, or artists with albums below) to the player in use on a thread of its own,
    // after saying what would be copied and converted and asking; the playlists are made afterwards.
    // sendFinished() follows.
    void sendMusic(const QStringList &folders);
    // Opens the editor on a new, empty playlist `name`; false when the name cannot be a playlist's on
    // the player (after saying why) or the user keeps the playlist of that name.
    bool newPlaylist(const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Folders dropped from a file manager are sent to the player.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void buildPlayerRow(QWidget *parent);
    void buildChoices(QWidget *parent);
    void buildLists(QWidget *parent);
    void layOutControls(QWidget *central);
    void connectControls();
    void FormCreate();
    void FormClose();
    // Sizes and places a dialog about to open over this window so that it lies whole on its screen.
    void placeOnScreen(QWidget &dialog) const;
    void usePlayer(const QString &root);
    // The playlist list shows the playlists of the player in use.
    void listPlaylists();
    // The players and cards as the watcher now sees them.
    void volumesChanged();
    void fillPlayers();
    void fillDrives(const QString &keepRoot);
    void selectSavedDrive(const QString &name, int position);
    // The create and remove commands, and the hint, as the player in use and the run allow.
    void updateCommands();
    // The create command from its button, menu item or key: not in the first moments after it changed its
    // role, so that a double-click does not start a run and stop it, or stop one and start another.
    void createCommandUsed();
    // "The playlists were made. To make them again, start Trackwright again."
    static QString madeOnce();
    // While a run goes, nothing that feeds or changes it can be used, and the create command stops it.
    void setRunning(bool running);
    // While kept, the status line is not replaced by the player's state, until the user clicks or types
    // in the window or another player is taken.
    void keepStatus(bool keep);
    // Shows what the run did, on the window's thread once it has ended.
    void runEnded(const PlaylistRun::Result &result);
    void sendEnded(int sent, bool stopped, bool goOn, const QStringList &problems);
    // The first lines of a list for a box ("… and N more"; the whole list goes under Show Details).
    static constexpr qsizetype shownInBox = 12;
    static QString firstOf(const QStringList &lines);
    void importEnded(PlaylistImport::Status status, const QList<PlaylistImport::Result> &results,
                     bool allFound);
    // Tells which old playlists the run could not delete, and why.
    void showUndeleted(const QList<RunHost::NotDeleted> &undeleted);
    QString selectedDriveName() const;
    void copyTracks();
    int selectedDrive() const;
    // The folder of the SD card chosen for the run; empty for none.
    QString selectedCardRoot() const;
    QStringList extensionCells() const;
    // Opens the edit dialog on `path`, with what Add Tracks needs.
    void editPlaylist(const QString &path, bool isNew);

    Startup m_startup;
    TfrmEditPlayList *m_editDialog = nullptr;
    std::unique_ptr<WindowRunHost> m_host;
    // The run's calls, handed over from its thread; the thread while a run goes.
    std::unique_ptr<QueuedHost> m_queued;
    std::unique_ptr<QThread> m_runThread;
    QString m_player; // the player in use; empty: none
    bool Loading = false;
    bool m_runCompleted = false;
    bool m_running = false;      // a run is going: the create command is its Stop
    QElapsedTimer m_roleChanged; // since the create command last changed between Create and Stop
    bool m_committing = false;   // and its commit has begun: it is no longer stopped
    bool m_exitAfterRun = false; // the user chose to stop the run and leave
    bool m_importing = false;    // what runs is an import
    bool m_sending = false;      // what runs is a send
    int m_sendQuality = 2;       // kept as the settings file says (SendQuality)
    QPushButton *m_sendMusic = nullptr;
    bool m_removing = false;   // a safe removal is under way
    bool m_noMusic = false;    // the player in use holds no music folder yet
    bool m_keepStatus = false; // the status line shows a removal's outcome, which refreshes leave
    PlayerWatcher *m_watcher = nullptr;
    QString m_givenPlayer;             // a folder given or chosen, shown among the players
    bool m_started = false;            // start-up is over: the lists now follow the volumes as they change
    bool m_settingsUnreadable = false; // the settings file is there but could not be read: never saved over

    QMenuBar *MainMenu1 = nullptr;
    QAction *CreatePlayLists1 = nullptr;
    QAction *Help1 = nullptr;
    QAction *Exit1 = nullptr;
    QPushButton *btCreatePlayLists = nullptr;
    QListView *Memo1 = nullptr;
    LineListModel *m_tracks = nullptr;
    QListWidget *lbDrives = nullptr;
    QPushButton *btExit = nullptr;
    QPushButton *m_removePlayer = nullptr;
    QAction *m_removePlayerAction = nullptr;
    QAction *m_importPlaylistAction = nullptr;
    QAction *m_newPlaylistAction = nullptr;
    QPushButton *m_importPlaylist = nullptr;
    QPushButton *m_newPlaylist = nullptr;
    QListView *Memo2 = nullptr;
    PlaylistListModel *m_playlistList = nullptr;
    QCheckBox *cbUseSD = nullptr;
    QCheckBox *m_rockbox = nullptr;
    QCheckBox *m_tagOrder = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    HelpPanel *Memo3 = nullptr;
    QLabel *lblInstructions = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    StatusLabel *m_statusLabel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_playerLabel = nullptr;
    QComboBox *m_playerBox = nullptr;
    QPushButton *m_chooseFolder = nullptr;
    QLabel *m_playerHint = nullptr;
};
