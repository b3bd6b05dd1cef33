// SPDX-License-Identifier: MIT
#include "PlayListU.h"

#include "Boxes.h"
#include "EditPlayListU.h"
#include "FolderListing.h"
#include "HelpPanel.h"
#include "LineListModel.h"
#include "PlayerFolders.h"
#include "PlaylistCommit.h"
#include "PlaylistFormat.h"
#include "PlaylistImport.h"
#include "PlaylistListModel.h"
#include "PlaylistRun.h"
#include "PlaylistsFolder.h"
#include "QueuedHost.h"
#ifdef TRACKWRIGHT_SEND
#include "MusicSend.h"
#endif
#include "RunReport.h"
#include "Settings.h"
#include "StatusLabel.h"
#include "Version.h"
#include "WindowRunHost.h"
#include "WrappingRow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs the main window: it builds the controls, keeps the player and card lists in step with the
// connected volumes, and starts runs, imports, edits and the safe removal. PlayerWatcher reports
// the volumes, fillPlayers and fillDrives turn them into list items, and usePlayer hands the
// chosen root to PlaylistRun, from which player() reads it back. updateCommands works out from
// that and the state flags what can be clicked. A run goes on inside btCreatePlayListsClick while
// the window still handles events, so slots that could disturb it check the flags first.
constexpr int extensionRows = Settings::extensionCount;
// The volume's root path, by which entries of the player box and of the card list are found again;
// a row number can change when volumes come and go.
constexpr int rootRole = Qt::UserRole;
// The card's label, which selectedDriveName joins to the root for the settings.
constexpr int labelRole = Qt::UserRole + 1;

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// One of the window's two read-only lists, both scroll bars always shown.
QListView *makeList(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *list = new QListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return list;
}

// The SD card list, which says so in grey when it has no card to offer rather than standing empty.
class CardList : public QListWidget
{
public:
    CardList(QString empty, QWidget *parent) : QListWidget(parent), m_empty(std::move(empty)) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QListWidget::paintEvent(event);
        if (count() > 0)
            return;
        // A scroll area paints on its viewport: a painter opened on the list itself would not work
        // inside this event. The base class has painted by now, so the hint lies on the finished
        // background.
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, m_empty);
    }

private:
    QString m_empty;
};

} // namespace

const QString TfrmPlayList::title = QStringLiteral("Trackwright " TRACKWRIGHT_VERSION);
// Marked for translation here but translated at each use with tr(instructions), because no
// translator can be installed yet when static data is set up.
const char TfrmPlayList::instructions[] =
    QT_TR_NOOP("Select the drive letter for your SD drive, if any, then click on Create Play Lists.");

Startup Startup::fromSystem(const QString &player)
{
    // Without a disk service `done` is still called, at once and with a default result: the window
    // keeps m_removing set, and its commands disabled, until it is called back.
    const auto remove = [](const QStringList &roots,
                           std::function<void(const DiskService::RemovalResult &)> done) {
        // The window's user can answer the system's password prompt.
        if (DiskService *service = diskService())
            service->startRemoval(roots, true, std::move(done));
        else
            done({});
    };
    // The values are matched to the members of Startup by position, so their order has to follow
    // its declaration.
    return {QDir::currentPath(), Settings::defaultPath(), player, {}, remove};
}

TfrmPlayList::TfrmPlayList(Startup startup, QWidget *parent)
    : QMainWindow(parent), m_startup(std::move(startup))
{
    setObjectName(QStringLiteral("frmPlayList"));
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/icons/trackwright.svg")));
    // Folders dropped from a file manager are sent to the player.
    setAcceptDrops(true);
    buildControls();
    m_host = std::make_unique<WindowRunHost>(*this, *m_tracks, *Memo1, *m_playlistList);
    m_host->setStatus(m_progress, m_statusLabel);
    m_host->setCommitting([this] {
        m_committing = true;
        updateCommands();
    });
    m_queued = std::make_unique<QueuedHost>(*m_host);
    FormCreate();
}

TfrmPlayList::~TfrmPlayList()
{
    // Nobody is left to answer the run: it ends at its next folder, before its calls come back here.
    if (m_runThread) {
        m_queued->cancel();
        m_runThread->wait();
    }
}

void TfrmPlayList::buildControls()
{
    buildMenu();
    auto *central = new QWidget(this);
    setCentralWidget(central);
    buildPlayerRow(central);
    buildChoices(central);
    buildLists(central);
    Memo3 = new HelpPanel(central);
    layOutControls(central);
    connectControls();
    // Its own size where the screen has room for it and its frame; on a smaller screen, the room there
    // is (a window manager would otherwise maximise it, its frame beyond the screen's edges).
    QSize size(870, 494);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize frame(2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) + 8,
                          style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
        size = size.boundedTo(screen->availableGeometry().size() - frame).expandedTo(minimumSizeHint());
    }
    resize(size);
}

void TfrmPlayList::buildMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    CreatePlayLists1 = MainMenu1->addAction(tr("&Create Play Lists"));
    CreatePlayLists1->setObjectName(QStringLiteral("CreatePlayLists1"));
    m_importPlaylistAction = MainMenu1->addAction(tr("&Import Playlist\u2026"));
    m_importPlaylistAction->setObjectName(QStringLiteral("ImportPlaylist1"));
    m_newPlaylistAction = MainMenu1->addAction(tr("&New Playlist\u2026"));
    m_newPlaylistAction->setObjectName(QStringLiteral("NewPlaylist1"));
    Help1 = MainMenu1->addAction(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    m_removePlayerAction = MainMenu1->addAction(tr("Safely Re&move Player"));
    m_removePlayerAction->setObjectName(QStringLiteral("RemovePlayer1"));
    Exit1 = MainMenu1->addAction(tr("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    // A run's summary, with what it adds, is longer than a narrow window is wide: it wraps, in the room
    // of two lines kept for it, and takes more when it needs them (German at 800 pixels).
    m_statusLabel = new StatusLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusBar()->addWidget(m_statusLabel, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("runProgress"));
    m_progress->setMaximumWidth(200);
    m_progress->setTextVisible(false);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
}

void TfrmPlayList::buildPlayerRow(QWidget *parent)
{
    m_playerLabel = new QLabel(tr("&Player:"), parent);
    m_playerLabel->setObjectName(QStringLiteral("playerLabel"));
    setBold(m_playerLabel);
    m_playerBox = new QComboBox(parent);
    m_playerBox->setObjectName(QStringLiteral("cbPlayer"));
    // As wide as the row allows: a long mount point is cut short rather than widening the window past
    // the screen.
    m_playerBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_playerBox->setMinimumContentsLength(24);
    m_playerBox->setPlaceholderText(tr("No player chosen"));
    m_playerLabel->setBuddy(m_playerBox);
    m_chooseFolder = new QPushButton(tr("Choose F&older\u2026"), parent);
    m_chooseFolder->setObjectName(QStringLiteral("btChooseFolder"));
    m_playerHint = new QLabel(parent);
    m_playerHint->setObjectName(QStringLiteral("playerHint"));
    m_playerHint->setWordWrap(true);
    // Room for the longest hint while one shows; none is left blank once a player is in use.
    m_playerHint->setFixedHeight(2 * fontMetrics().lineSpacing() + 4);
    m_playerHint->hide();
    m_playerHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The SD card choice and the extension list.
void TfrmPlayList::buildChoices(QWidget *parent)
{
    lbDrives = new CardList(tr("No SD card found"), parent);
    lbDrives->setObjectName(QStringLiteral("lbDrives"));
    lbDrives->setAccessibleName(tr("SD card"));
    // Wide enough for a card's label and mount point.
    const int line = fontMetrics().height();
    lbDrives->setMinimumWidth(40 * fontMetrics().averageCharWidth());
    lbDrives->setFixedHeight(3 * line + 2 * lbDrives->frameWidth() + 4);

    cbUseSD = new QCheckBox(tr("&Use SD Drive"), parent);
    cbUseSD->setObjectName(QStringLiteral("cbUseSD"));
    setBold(cbUseSD);

    m_rockbox = new QCheckBox(tr("Also write &Rockbox playlists (.m3u8)"), parent);
    m_rockbox->setObjectName(QStringLiteral("cbRockbox"));
    m_rockbox->setToolTip(tr("Rockbox, the open-source firmware, plays .m3u8 playlists, not .pla ones."));
    m_tagOrder = new QCheckBox(tr("Order tracks by their &tags (disc and track number)"), parent);
    m_tagOrder->setObjectName(QStringLiteral("cbTagOrder"));
    m_tagOrder->setToolTip(tr("Within each folder, tracks with a track number come first, by disc and "
                              "number; the others follow by name."));

    // One row for each extension that the settings hold. Row i shows entry i when the settings are
    // loaded, and extensionCells reads the cells back in the same order.
    StringGrid1 = new QTableWidget(extensionRows, 1, parent);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(tr("Include File Extensions"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(line + 6);
    // Shows the header and five rows; further rows scroll. The row height has to be the one set
    // just above: with a line of 16 pixels a row takes 22, so the rows and the margin need 5 * 22
    // + 4 = 114 below the header.
    StringGrid1->setFixedHeight(StringGrid1->horizontalHeader()->sizeHint().height() + 5 * (line + 6) + 4);
    StringGrid1->setMinimumWidth(16 * fontMetrics().averageCharWidth());

    lblInstructions = new QLabel(parent);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    // Wrapped, so that a longer translation takes a second line rather than the playlist list's width;
    // room for both is kept whether it shows or not, so that ticking Use SD Drive moves nothing.
    lblInstructions->setWordWrap(true);
    setBold(lblInstructions);
    // Measured with the label's own font, so this has to follow setBold; the window's metrics
    // would be those of the plain font.
    lblInstructions->setFixedHeight(2 * lblInstructions->fontMetrics().lineSpacing() + 2);
    lblInstructions->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Label1 = new QLabel(tr("Include File Extensions:"), parent);
    Label1->setObjectName(QStringLiteral("Label1"));
    setBold(Label1);
}

// What a run did: the tracks taken and the playlists, and the command buttons below them.
void TfrmPlayList::buildLists(QWidget *parent)
{
    m_tracks = new LineListModel(this);
    Memo1 = makeList(parent, "Memo1", m_tracks);
    Memo1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *copy =
        new QShortcut(QKeySequence::Copy, Memo1, this, &TfrmPlayList::copyTracks, Qt::WidgetShortcut);
    Q_UNUSED(copy);
    m_playlistList = new PlaylistListModel(this);
    Memo2 = makeList(parent, "Memo2", m_playlistList);
    Memo2->installEventFilter(this);
    Memo2->viewport()->installEventFilter(this);
    // The keys start from the first playlist, as a text's caret does.
    const auto firstIsCurrent = [this] {
        if (!Memo2->currentIndex().isValid() && m_playlistList->rowCount() > 0)
            Memo2->selectionModel()->setCurrentIndex(m_playlistList->index(0, 0),
                                                     QItemSelectionModel::NoUpdate);
    };
    connect(m_playlistList, &QAbstractItemModel::modelReset, this, firstIsCurrent);
    connect(m_playlistList, &QAbstractItemModel::rowsInserted, this, firstIsCurrent);
    Label2 = new QLabel(tr("Tracks Included:"), parent);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(tr("Playlists created:"), parent);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Screen readers name the lists after the labels above them.
    Memo1->setAccessibleName(tr("Tracks Included"));
    Memo2->setAccessibleName(tr("Playlists created"));
    Memo2->setAccessibleDescription(tr("Double-click a playlist to reorder its tracks."));

    btCreatePlayLists = new QPushButton(tr("&Create Play Lists"), parent);
    btExit = new QPushButton(tr("E&xit"), parent);
    m_removePlayer = new QPushButton(tr("Safely Re&move Player"), parent);
    m_removePlayer->setObjectName(QStringLiteral("btRemovePlayer"));
    m_removePlayer->setToolTip(tr("Unmounts the player so that everything written is on it, then powers "
                                  "it off: unplug it then."));
    m_importPlaylist = new QPushButton(tr("&Import Playlist\u2026"), parent);
    m_importPlaylist->setObjectName(QStringLiteral("btImportPlaylist"));
    m_importPlaylist->setToolTip(
        tr("Makes playlists of the player from M3U, PLS or XSPF playlists of a music "
           "manager, finding their tracks on the player."));
    m_newPlaylist = new QPushButton(tr("&New Playlist\u2026"), parent);
    m_newPlaylist->setObjectName(QStringLiteral("btNewPlaylist"));
    m_newPlaylist->setToolTip(tr("Makes a playlist of your own from the tracks on the player."));
    m_sendMusic = new QPushButton(tr("&Send Music\u2026"), parent);
    m_sendMusic->setObjectName(QStringLiteral("btSendMusic"));
    m_sendMusic->setToolTip(tr("Copies folders of music to the player, converting what it cannot play to "
                               "MP3, then makes the playlists. Folders dropped on the window do the same."));
    // Not in the menu bar, which has no room left at 800 pixels in German: the button answers Alt+S.
    setBold(m_sendMusic);
#ifndef TRACKWRIGHT_SEND
    m_sendMusic->hide();
#endif
    // The menu bar already answers Alt+C, Alt+I, Alt+N, Alt+M and Alt+X; a second shortcut on the same
    // key would make both ambiguous and neither would run.
    for (QPushButton *button : {btCreatePlayLists, btExit, m_removePlayer, m_importPlaylist, m_newPlaylist}) {
        button->setShortcut(QKeySequence());
        setBold(button);
    }
    btCreatePlayLists->setObjectName(QStringLiteral("btCreatePlayLists"));
    btExit->setObjectName(QStringLiteral("btExit"));
}

void TfrmPlayList::layOutControls(QWidget *central)
{
    const int line = fontMetrics().height();
    auto *outer = new QVBoxLayout(central);
    auto *playerRow = new QHBoxLayout;
    playerRow->addWidget(m_playerLabel);
    playerRow->addWidget(m_playerBox, 1);
    playerRow->addWidget(m_chooseFolder);
    outer->addLayout(playerRow);
    outer->addWidget(m_playerHint);
    auto *layout = new QGridLayout;
    outer->addLayout(layout, 1);
    auto *choices = new QGridLayout;
    choices->addWidget(lblInstructions, 0, 0, 1, 4);
    choices->addWidget(cbUseSD, 1, 0, Qt::AlignTop);
    choices->setColumnStretch(1, 1);
    choices->addWidget(Label1, 1, 3, Qt::AlignTop | Qt::AlignRight);
    // A row of its own, so that the cards' labels and mount points can be read whole.
    choices->addWidget(lbDrives, 2, 0, 1, 4);
    // Side by side where the width allows: the window keeps its height, and the lists their places.
    auto *options = new WrappingRow(central);
    options->setObjectName(QStringLiteral("optionsRow"));
    options->addGroup({m_rockbox}, 0);
    options->addGroup({m_tagOrder}, line);
    choices->addWidget(options, 3, 0, 1, 4);
    layout->addLayout(choices, 0, 0, 1, 2);
    layout->addWidget(StringGrid1, 0, 2, 2, 1, Qt::AlignTop);
    layout->addWidget(Label2, 2, 0, 1, 2);
    layout->addWidget(Label3, 2, 2);
    layout->addWidget(Memo1, 3, 0, 1, 2);
    layout->addWidget(Memo2, 3, 2);
    // One line where the width allows; a narrow screen or a long translation takes two.
    auto *buttons = new WrappingRow(central);
    buttons->setObjectName(QStringLiteral("buttonRow"));
    buttons->addGroup({btCreatePlayLists, m_sendMusic}, line * 2);
    buttons->addGroup({btExit}, line * 4);
    buttons->addGroup({m_removePlayer}, line * 2);
    // Under the playlist list, whose playlists they add to.
    buttons->addGroup({m_importPlaylist, m_newPlaylist}, line * 2, true);
    layout->addWidget(buttons, 4, 0, 1, 3);
    layout->setColumnStretch(0, 5);
    layout->setColumnStretch(2, 3);
    layout->setRowStretch(3, 1);

    // The focus goes through the window as it is read: the player, the commands and lists, the choices.
    const QList<QWidget *> focusOrder{
        m_playerBox,   m_chooseFolder, btCreatePlayLists, m_sendMusic, Memo1,
        lbDrives,      btExit,         m_removePlayer,    Memo2,       m_importPlaylist,
        m_newPlaylist, cbUseSD,        m_rockbox,         m_tagOrder,  StringGrid1};
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
}

void TfrmPlayList::connectControls()
{
    connect(btCreatePlayLists, &QPushButton::clicked, this, &TfrmPlayList::createCommandUsed);
    connect(CreatePlayLists1, &QAction::triggered, this, &TfrmPlayList::createCommandUsed);
    connect(btExit, &QPushButton::clicked, this, &TfrmPlayList::btExitClick);
    connect(Exit1, &QAction::triggered, this, &TfrmPlayList::btExitClick);
    connect(Help1, &QAction::triggered, this, &TfrmPlayList::Help1Click);
    connect(m_removePlayer, &QPushButton::clicked, this, &TfrmPlayList::btRemovePlayerClick);
    connect(m_removePlayerAction, &QAction::triggered, this, &TfrmPlayList::btRemovePlayerClick);
    connect(cbUseSD, &QCheckBox::toggled, this, &TfrmPlayList::cbUseSDClick);
    connect(m_playerBox, &QComboBox::activated, this,
            [this](int index) { usePlayer(m_playerBox->itemData(index, rootRole).toString()); });
    connect(m_chooseFolder, &QPushButton::clicked, this, &TfrmPlayList::btChooseFolderClick);
    connect(m_importPlaylist, &QPushButton::clicked, this, &TfrmPlayList::btImportPlaylistClick);
    connect(m_importPlaylistAction, &QAction::triggered, this, &TfrmPlayList::btImportPlaylistClick);
    connect(m_sendMusic, &QPushButton::clicked, this, &TfrmPlayList::btSendMusicClick);

    connect(m_newPlaylist, &QPushButton::clicked, this, &TfrmPlayList::btNewPlaylistClick);
    connect(m_newPlaylistAction, &QAction::triggered, this, &TfrmPlayList::btNewPlaylistClick);
}

void TfrmPlayList::FormCreate()
{
    m_watcher = new PlayerWatcher(m_startup.volumes, this);
    const PlayerChoice choice = m_watcher->choose(m_startup.player, m_startup.currentDir);
    if (choice.kind == PlayerChoice::Kind::Given)
        m_givenPlayer = choice.root;
    fillPlayers();
    usePlayer(choice.root);

    QString unreadable;
    const Settings settings = Settings::load(m_startup.settingsPath, &unreadable);
    m_settingsUnreadable = !unreadable.isEmpty();
    if (m_settingsUnreadable) {
        // Once the window is there to show it over.
        const QString text =
            tr("The settings file %1 cannot be read (%2): it is left as it is, and this session's settings "
               "will not be saved.")
                .arg(QDir::toNativeSeparators(m_startup.settingsPath), unreadable);
        QTimer::singleShot(0, this, [this, text] { Boxes::message(this, text); });
    }
    selectSavedDrive(settings.sdDriveName, settings.sdDrive);

    Loading = true;
    cbUseSD->setChecked(settings.useSdDrive);
    m_rockbox->setChecked(settings.rockboxPlaylists);
    m_tagOrder->setChecked(settings.tagOrder);
    m_sendQuality = settings.sendQuality;
    lblInstructions->setText(tr(instructions));
    if (!cbUseSD->isChecked()) {
        lbDrives->clearSelection();
        lbDrives->setEnabled(false);
        lblInstructions->clear();
    }
    for (int i = 0; i < extensionRows; ++i)
        StringGrid1->setItem(i, 0, new QTableWidgetItem(settings.extensions.value(i)));
    StringGrid1->setHorizontalHeaderLabels({tr("File Extensions")});
    Loading = false;

    updateCommands();
    connect(m_watcher, &PlayerWatcher::changed, this, &TfrmPlayList::volumesChanged);
    m_started = true;

    Memo3->loadFile(QDir(m_startup.currentDir).filePath(QStringLiteral("Trackwright.txt")));
}

void TfrmPlayList::FormClose()
{
    Settings settings;
    settings.sdDrive = selectedDrive();
    settings.sdDriveName = selectedDriveName();
    settings.useSdDrive = cbUseSD->isChecked();
    settings.rockboxPlaylists = m_rockbox->isChecked();
    settings.tagOrder = m_tagOrder->isChecked();
    settings.sendQuality = m_sendQuality;
    settings.extensions = extensionCells();
    // A settings file that cannot be written must not keep the program from ending; one that could not
    // be read is left as it is.
    if (!m_settingsUnreadable)
        settings.save(m_startup.settingsPath);
}

void TfrmPlayList::closeEvent(QCloseEvent *event)
{
    // The window closes once the run has ended.
    if (m_running) {
        event->ignore();
        if (m_exitAfterRun)
            return;
        // The run's own questions wait behind this one.
        m_queued->setHeld(true);
        const bool leave =
            Boxes::confirm(this, m_sending     ? tr("Music is being sent to the player. Stop and exit?")
                                 : m_importing ? tr("An import is writing playlists. Stop it and exit?")
                                               : tr("A run is writing playlists. Stop it and exit?"));
        if (leave) {
            m_exitAfterRun = true;
            // Nothing more is asked: the run stops and commits nothing, unless it is committing already.
            m_queued->cancel();
        }
        m_queued->setHeld(false);
        return;
    }
    FormClose();
    event->accept();
}

int TfrmPlayList::selectedDrive() const
{
    // The list allows a single selection, so the first item is the one selected.
    const QList<QListWidgetItem *> selected = lbDrives->selectedItems();
    return selected.isEmpty() ? -1 : lbDrives->row(selected.first());
}

QString TfrmPlayList::selectedCardRoot() const
{
    const int row = selectedDrive();
    return row < 0 ? QString() : lbDrives->item(row)->data(rootRole).toString();
}

QStringList TfrmPlayList::extensionCells() const
{
    QStringList cells;
    for (int i = 0; i < extensionRows; ++i) {
        const QTableWidgetItem *item = StringGrid1->item(i, 0);
        // A cell without an item counts as empty, so the list has one entry per row and positions
        // are kept.
        cells.append(item ? item->text() : QString());
    }
    return cells;
}

QString TfrmPlayList::selectedDriveName() const
{
    const int row = selectedDrive();
    if (row < 0)
        return {};
    const QListWidgetItem *item = lbDrives->item(row);
    // A card at /media/CARD with the label TUNES gives "/media/CARD|TUNES".
    return item->data(rootRole).toString() + u'|' + item->data(labelRole).toString();
}

void TfrmPlayList::selectSavedDrive(const QString &name, int position)
{
    const Player *chosen = playerAt(player(), m_watcher->players());
    // The row counts in a card list worked out afresh from the same inputs that fillDrives uses,
    // so it can serve as a row of lbDrives. The check below it leaves the selection alone when the
    // row is negative or beyond the list.
    const int row = chooseCard(name, position, sdCards(m_watcher->volumes(), m_watcher->players(), player()),
                               chosen && !chosen->cards.isEmpty());
    if (row >= 0 && row < lbDrives->count())
        lbDrives->setCurrentRow(row);
}

void TfrmPlayList::refreshVolumes()
{
    m_watcher->refresh();
}

void TfrmPlayList::volumesChanged()
{
    // Not while a run is using the lists: they are brought up to date once it is over.
    if (m_running || m_host->busy())
        return;
    fillPlayers();
    fillDrives(selectedCardRoot());
    updateCommands();
}

void TfrmPlayList::fillPlayers()
{
    // Asked of the run and not of the box, which is about to be emptied and whose index says
    // nothing afterwards.
    const QString current = player();
    m_playerBox->clear();
    const QList<Volume> offered = offeredPlayers(m_watcher->players(), m_givenPlayer);
    for (const Volume &player : offered)
        m_playerBox->addItem(Volumes::describe(player), player.root);

    const QString now = playerToShow(current, offered);
    // findData compares the roots stored under rootRole; the descriptions shown play no part. An
    // empty root gives -1, and with it the placeholder text.
    m_playerBox->setCurrentIndex(now.isEmpty() ? -1 : m_playerBox->findData(now, rootRole));
    // A change has to go through usePlayer, so that the run, the playlists, the cards and the hint
    // all move to the new root together. With the same player as before nothing is read again.
    if (m_started && now != current)
        usePlayer(now);
}

void TfrmPlayList::fillDrives(const QString &keepRoot)
{
    const QList<Volume> cards = sdCards(m_watcher->volumes(), m_watcher->players(), player());
    QStringList wanted;
    for (const Volume &card : cards)
        wanted.append(Volumes::describeShort(card));
    QStringList shown;
    for (int row = 0; row < lbDrives->count(); ++row)
        shown.append(lbDrives->item(row)->text());
    // An unchanged list keeps its items, and with them the user's selection and scroll position,
    // when a volume elsewhere comes or goes.
    if (wanted == shown)
        return;
    lbDrives->clear();
    for (const Volume &card : cards) {
        auto *item = new QListWidgetItem(Volumes::describeShort(card), lbDrives);
        item->setData(rootRole, card.root);
        item->setData(labelRole, card.label);
        item->setToolTip(Volumes::describe(card));
    }
    // Clearing the list has lost the selection, so the card is looked for again by its root. If
    // the selected card was in row 1 and the one in row 0 was pulled out, it is now found in row
    // 0. With Use SD Drive off there must be no selection, so nothing is restored.
    if (!keepRoot.isEmpty() && cbUseSD->isChecked()) {
        for (int row = 0; row < lbDrives->count(); ++row) {
            if (lbDrives->item(row)->data(rootRole).toString() == keepRoot)
                lbDrives->setCurrentRow(row);
        }
    }
}

void TfrmPlayList::usePlayer(const QString &root)
{
    m_player = root;
    // A player whose card alone holds music: its memory is still where its playlists go, and a run there
    // can do nothing yet. (A folder given by the user is tried, and the run says what it lacks.)
    m_noMusic = playerAt(root, m_watcher->players()) && PlayerFolders::musicFolder(root, nullptr).isEmpty();
    m_playerBox->setCurrentIndex(root.isEmpty() ? -1 : m_playerBox->findData(root, rootRole));
    // The outcome of a removal stays until the user acts or another player comes.
    if (!root.isEmpty())
        keepStatus(false);
    if (!m_keepStatus)
        m_statusLabel->setText(root.isEmpty() ? QString()
                                              : tr("Player: %1").arg(QDir::toNativeSeparators(root)));
    // A change of the user's own playlist cut off when the player went: put back as it was, at once.
    if (!root.isEmpty()) {
        QStringList restored;
        for (const QString &path : PlaylistCommit::restoreKeptOnDrive(root))
            restored.append(RunReport::restored(path));
        if (!restored.isEmpty())
            QTimer::singleShot(0, this, [this, restored] { Boxes::message(this, restored.join(u'\n')); });
    }
    listPlaylists();
    fillDrives(selectedCardRoot());
    updateCommands();
}

void TfrmPlayList::updateCommands()
{
    QString reason;
    if (player().isEmpty())
        reason =
            m_watcher->players().size() > 1
                ? tr("Several players are connected: choose yours in the Player list above.")
            : m_watcher->mtpPlayer()
                ? tr("A SanDisk player is connected in its MTP mode, which shows no drive: switch its USB "
                     "mode to MSC (Settings, USB Mode on the player) and plug it in again.")
                : tr("No player found. Connect your player with its USB cable in MSC (USB drive) "
                     "mode and wait until it shows up here, or click Choose Folder\u2026 to "
                     "pick its folder.");
    else if (m_noMusic)
        reason = tr("%1 holds no MUSIC folder yet").arg(QDir::toNativeSeparators(player()));
    m_playerHint->setText(reason);
    m_playerHint->setVisible(!reason.isEmpty());
    const bool enabled = m_running ? !m_committing : !m_runCompleted && reason.isEmpty();
    btCreatePlayLists->setEnabled(enabled);
    CreatePlayLists1->setEnabled(enabled);
    btCreatePlayLists->setToolTip(m_running
                                      ? tr("Stops the run at its next folder (Escape): nothing is written.")
                                  : m_runCompleted && reason.isEmpty() ? madeOnce()
                                                                       : reason);
    const bool removable =
        !m_running && !m_host->busy() && !m_removing && !player().isEmpty() && m_startup.removeVolumes;
    m_removePlayer->setEnabled(removable);
    m_removePlayerAction->setEnabled(removable);
    const bool editable = !m_running && !m_host->busy() && !m_removing && reason.isEmpty();
    for (QWidget *button : std::initializer_list<QWidget *>{m_importPlaylist, m_newPlaylist, m_sendMusic})
        button->setEnabled(editable);

    m_importPlaylistAction->setEnabled(editable);
    m_newPlaylistAction->setEnabled(editable);
    if (player().isEmpty() && !m_keepStatus)
        m_statusLabel->setText(tr("No player in use"));
}

void TfrmPlayList::btChooseFolderClick()
{
    const QString start = player().isEmpty() ? QStringLiteral("/media") : player();
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose the Player's Folder"), start);
    if (folder.isEmpty())
        return;
    // A run there could only say that it finds no music folder, and end the program.
    if (PlayerFolders::musicFolder(folder, nullptr).isEmpty()) {
        Boxes::message(this, tr("%1 holds no MUSIC folder: choose the player's own folder.")
                                 .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // Stored before fillPlayers, which passes it to offeredPlayers. cleanPath turns
    // "/media/PLAYER/" into "/media/PLAYER", so the same folder is always stored in one form.
    m_givenPlayer = QDir::cleanPath(folder);
    fillPlayers();
    usePlayer(m_givenPlayer);
}

QString TfrmPlayList::madeOnce()
{
    return tr("The playlists were made. To make them again, start Trackwright again.");
}

void TfrmPlayList::createCommandUsed()
{
    if (m_roleChanged.isValid() && m_roleChanged.elapsed() < QApplication::doubleClickInterval())
        return;
    btCreatePlayListsClick();
}

void TfrmPlayList::btCreatePlayListsClick()
{
    // During a run the command is its Stop.
    if (m_running) {
        if (!m_committing)
            m_queued->requestStop();
        return;
    }
    if (!btCreatePlayLists->isEnabled() || player().isEmpty())
        return;
    // A card the user meant to include would be left out without a word, and its playlists deleted.
    if (cbUseSD->isChecked() && selectedCardRoot().isEmpty()) {
        const QString why = tr("Use SD Drive is ticked, but no SD card is selected.");
        Boxes::message(this, why);
        m_statusLabel->setText(RunReport::refused(why));
        return;
    }
    const QString sdDrive = selectedCardRoot();

    m_host->startRun();
    m_queued->reset();
    setRunning(true);
    // The run goes on a thread of its own with what it was given now; the window stays live meanwhile,
    // and what could change the run is disabled until it has ended.
    const QString player = this->player();
    const QStringList extensions = extensionCells();
    const bool rockbox = m_rockbox->isChecked();
    const bool tagOrder = m_tagOrder->isChecked();
    m_runThread.reset(QThread::create([this, player, sdDrive, extensions, rockbox, tagOrder] {
        PlaylistRun run(*m_queued);
        run.setRockboxPlaylists(rockbox);
        run.setTagOrder(tagOrder);
        const PlaylistRun::Result result = run.run(player, sdDrive, extensions);
        m_queued->post([this, result] { runEnded(result); });
    }));
    m_runThread->start();
}

void TfrmPlayList::runEnded(const PlaylistRun::Result &result)
{
    m_runThread->wait();
    m_runThread.reset();
    const PlaylistRun::Status status = result.status;
    m_host->endRun();
    if (!result.notRead.isEmpty())
        m_host->showFoldersNotRead(result.notRead);
    m_host->showNotDone(result.notWritten, result.deletionsKept);
    if (result.summary)
        m_host->showSummary(*result.summary);
    setRunning(false);
    if (status == PlaylistRun::Status::Stopped)
        m_statusLabel->setText(tr("Stopped: nothing was written."));
    // A run refused before it began (another run at work, a read-only player, extensions that match
    // nothing) leaves no summary: the status line says so, rather than what it said before.
    else if (!result.summary)
        m_statusLabel->setText(RunReport::refused(m_host->lastMessage()));
    showUndeleted(result.notDeleted);
    // A run that went through, or one after which the program ends, uses the command up.
    if (status == PlaylistRun::Status::Completed || PlaylistRun::endsApplication(status)) {
        m_runCompleted = true;
        updateCommands();
    }
    // Once per start: the command stays disabled, and the status line says why.
    if (status == PlaylistRun::Status::Completed)
        m_statusLabel->setText(m_statusLabel->text() + u". "_qs + madeOnce());
    // The window closes (saving the settings) once this is over.
    if (PlaylistRun::endsApplication(status) || m_exitAfterRun)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    Q_EMIT runFinished();
}

void TfrmPlayList::setRunning(bool running)
{
    m_running = running;
    m_committing = false;
    for (QWidget *control : std::initializer_list<QWidget *>{m_playerBox, m_chooseFolder, cbUseSD, lbDrives,
                                                             StringGrid1, m_rockbox, m_tagOrder})
        control->setEnabled(!running);
    if (!running)
        lbDrives->setEnabled(cbUseSD->isChecked());
    // The command has changed its role: a click meant for the old one (a double-click's second) must not
    // act as the new one.
    m_roleChanged.start();
    const QString text = running ? tr("Stop") : tr("&Create Play Lists");
    btCreatePlayLists->setText(text);
    CreatePlayLists1->setText(text);
    CreatePlayLists1->setShortcut(running ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    updateCommands();
}

void TfrmPlayList::showUndeleted(const QList<RunHost::NotDeleted> &undeleted)
{
    if (undeleted.isEmpty())
        return;
    QStringList lines;
    for (const RunHost::NotDeleted &file : undeleted)
        lines.append(tr("%1: %2").arg(FolderListing::shown(file.path), file.reason));
    Boxes::message(this, tr("These old playlists could not be deleted:") + QStringLiteral("\n\n") +
                             lines.join(u'\n'));
}

void TfrmPlayList::btRemovePlayerClick()
{
    // Never while a run writes, nor twice at once.
    if (m_host->busy() || m_removing || player().isEmpty() || !m_startup.removeVolumes)
        return;
    // The player in use can be a folder the user chose, while the removal works on volumes, so the
    // root of its volume is looked up first.
    QStringList roots{Volumes::volumeRoot(player(), m_watcher->volumes())};
    // A selected card is removed together with the player.
    if (!selectedCardRoot().isEmpty())
        roots.append(Volumes::volumeRoot(selectedCardRoot(), m_watcher->volumes()));
    // The unmount waits for the device's cache, and the system may ask for a password: the window stays
    // usable meanwhile.
    m_removing = true;
    updateCommands();
    m_statusLabel->setText(tr("Removing the player\u2026"));
    m_startup.removeVolumes(roots, [this](const DiskService::RemovalResult &result) {
        m_removing = false;
        // Before the result is written, because updateCommands may put "No player in use" into the
        // same label.
        updateCommands();
        m_statusLabel->setText(result.text);
        keepStatus(true);
    });
}

void TfrmPlayList::btExitClick()
{
    close();
}

void TfrmPlayList::cbUseSDClick()
{
    if (Loading)
        return;
    // Dropped on ticking as well as on unticking: a ticked box starts without a card, and an
    // unticked one never has a selection, which btCreatePlayListsClick relies on. Setting the row
    // to -1 also takes away the current item, which clearSelection leaves in place.
    lbDrives->clearSelection();
    lbDrives->setCurrentRow(-1);
    lbDrives->setEnabled(cbUseSD->isChecked());
    lblInstructions->setText(cbUseSD->isChecked() ? tr(instructions) : QString());
}

void TfrmPlayList::Help1Click()
{
    Memo3->showOver();
}

void TfrmPlayList::placeOnScreen(QWidget &dialog) const
{
    // The dialog is taller than this window: centred over it near the top of the screen, its title bar
    // would lie above the screen, out of reach. It gets its own size where that fits, and stays whole
    // on the screen this window is on, title bar and frame included (as this window's frame measures).
    const QRect screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The four differences are the widths of the frame's sides. With the contents starting at y
    // 130 and the frame at y 100, the top margin is 30, the height of the title bar.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    const QRect room = screen.marginsRemoved(frame);
    // Bounding the size by the room also keeps the limits of the two clamps below in order: the
    // lower one can never exceed the upper one, which std::clamp requires.
    const QSize size = TfrmEditPlayList::preferredSize.boundedTo(room.size());
    dialog.resize(size);
    QRect place(QPoint(), size);
    place.moveCenter(geometry().center());
    // QRect::right() is the last pixel inside, so 1 is added to get the edge. In a room from 0 to
    // 1919 a dialog 854 wide can start at 1920 - 854 = 1066 at most. bottom() works the same way.
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - size.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - size.height()));
    // A window's position is its frame's.
    dialog.move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

void TfrmPlayList::Memo2DblClick()
{
    if (m_running)
        return;
    // An empty list still has its one empty line, which opens the dialog on no file.
    const QModelIndex current = Memo2->currentIndex();
    if (current.isValid() || m_playlistList->rowCount() == 0)
        editPlaylist(current.data(PlaylistListModel::PathRole).toString(), false);
}

void TfrmPlayList::editPlaylist(const QString &path, bool isNew)
{
    if (!m_editDialog)
        return;
    // The dialog opens the path given with its caption.
    m_editDialog->setPlaylistPath(path);
    m_editDialog->setWindowTitle(tr("Edit %1").arg(FolderListing::shown(path)));
    // One dialog object serves every edit, so the flag and the track sources are set each time;
    // those of the previous edit would otherwise still apply.
    m_editDialog->setNewPlaylist(isNew);
    m_editDialog->setTrackSources(cbUseSD->isChecked() ? selectedCardRoot() : QString(), extensionCells(),
                                  m_tagOrder->isChecked(), m_rockbox->isChecked());
    placeOnScreen(*m_editDialog);
    // Returns when the dialog is closed, which newPlaylist relies on to list the playlists
    // afterwards.
    m_editDialog->exec();
}

void TfrmPlayList::btImportPlaylistClick()
{
    if (!m_importPlaylist->isEnabled())
        return;
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Import Playlists"), QStandardPaths::writableLocation(QStandardPaths::MusicLocation),
        PlaylistFormats::importFilter());
    if (!files.isEmpty())
        importPlaylists(files);
}

void TfrmPlayList::importPlaylists(const QStringList &files)
{
    if (m_running)
        return;
    // On a thread of its own, as a run: reading a large file, or finding its tracks on a slow player,
    // never freezes the window, and Stop (Escape) ends it with nothing written.
    m_queued->reset();
    m_importing = true;
    setRunning(true);
    m_statusLabel->setText(files.size() == 1
                               ? tr("Importing %1\u2026").arg(QDir::toNativeSeparators(files.front()))
                               : tr("Importing %1 files\u2026").arg(files.size()));
    const QString player = this->player();
    const QString card = cbUseSD->isChecked() ? selectedCardRoot() : QString();
    const bool rockbox = m_rockbox->isChecked();
    m_runThread.reset(QThread::create([this, player, card, files, rockbox] {
        PlaylistImport import(*m_queued);
        import.setRockboxPlaylists(rockbox);
        const PlaylistImport::Status status = import.run(player, card, files);
        const QList<PlaylistImport::Result> results = import.results();
        const bool allFound = import.allFound();
        m_queued->post([this, status, results, allFound] { importEnded(status, results, allFound); });
    }));
    m_runThread->start();
}

void TfrmPlayList::importEnded(PlaylistImport::Status status, const QList<PlaylistImport::Result> &results,
                               bool allFound)
{
    m_runThread->wait();
    m_runThread.reset();
    m_importing = false;
    setRunning(false);
    m_statusLabel->setText(status == PlaylistImport::Status::Stopped ? tr("Stopped: nothing was written.")
                                                                     : QString());
    // The playlist list shows what is there now, imported ones among them.
    listPlaylists();
    const auto finished = qScopeGuard([this] {
        Q_EMIT importFinished();
        if (m_exitAfterRun)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    // Without results it ended before any file (no music folder), and has said why.
    if (results.isEmpty() || status == PlaylistImport::Status::Stopped)
        return;
    QStringList lines;
    QStringList entries;
    for (const PlaylistImport::Result &result : results) {
        lines.append(PlaylistImport::describe(result));
        for (const QString &line : result.guessed + result.foundAs + result.missing)
            entries.append(QDir::toNativeSeparators(result.source) + u": "_qs + line);
    }
    // The entries not found are what the user acts on; a long list stays readable below Show Details.
    QString text = lines.join(u'\n');
    if (!entries.isEmpty())
        text += u"\n\n"_qs + firstOf(entries);
    Boxes::message(this, text, allFound ? QMessageBox::Information : QMessageBox::Warning,
                   entries.size() > shownInBox ? entries.join(u'\n') : QString());
}

QString TfrmPlayList::firstOf(const QStringList &lines)
{
    return lines.mid(0, shownInBox).join(u'\n') +
           (lines.size() > shownInBox ? tr("\n\u2026 and %n more", nullptr, int(lines.size() - shownInBox))
                                      : QString());
}

void TfrmPlayList::btSendMusicClick()
{
    if (!m_sendMusic->isEnabled() || m_sendMusic->isHidden())
        return;
    // Qt's own dialog, whose list takes several folders at once (the system's takes one).
    QFileDialog dialog(this, tr("Send Music to the Player"),
                       QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    for (QAbstractItemView *view : dialog.findChildren<QAbstractItemView *>(QStringLiteral("listView")) +
                                       dialog.findChildren<QAbstractItemView *>(QStringLiteral("treeView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        sendMusic(dialog.selectedFiles());
}

void TfrmPlayList::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    const bool folders = !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl &url) {
        return url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
    });
    if (folders && !m_sendMusic->isHidden() && m_sendMusic->isEnabled())
        event->acceptProposedAction();
}

void TfrmPlayList::dropEvent(QDropEvent *event)
{
    QStringList folders;
    for (const QUrl &url : event->mimeData()->urls())
        folders.append(url.toLocalFile());
    event->acceptProposedAction();
    // After the drop has ended: the file manager is not kept waiting on the question.
    QMetaObject::invokeMethod(
        this, [this, folders] { sendMusic(folders); }, Qt::QueuedConnection);
}

void TfrmPlayList::sendMusic(const QStringList &folders)
{
#ifdef TRACKWRIGHT_SEND
    if (m_running || player().isEmpty() || folders.isEmpty())
        return;
    // With the card in use, it may be where the music is to go.
    const QString card = cbUseSD->isChecked() ? selectedCardRoot() : QString();
    bool toCard = false;
    if (!card.isEmpty()) {
        // Escape and the close button cancel.
        const int chosen =
            Boxes::choose(this, tr("Send the music to the player's own memory, or to its SD card?"),
                          {tr("The &player"), tr("Cancel"), tr("The SD &card")});
        if (chosen != 0 && chosen != 2)
            return;
        toCard = chosen == 2;
    }
    m_queued->reset();
    m_sending = true;
    setRunning(true);
    m_statusLabel->setText(tr("Looking at what to send\u2026"));
    const QString drive = toCard ? card : player();
    const QStringList extensions = extensionCells();
    const int quality = m_sendQuality;
    m_runThread.reset(QThread::create([this, drive, extensions, folders, quality, toCard] {
        MusicSend send(drive, extensions);
        send.setQuality(quality);
        send.setCard(toCard);
        const MusicSend::Plan plan = send.plan(folders);
        const int copies = plan.copies;
        const int conversions = plan.conversions;
        const QLocale locale;
        const auto size = [&](qint64 bytes) {
            return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
        };
        QStringList problems = plan.notRead;
        MusicSend::Result result;
        bool asked = false;
        if (copies + conversions > 0) {
            QString question = tr("Tracks to copy: %1; to convert to MP3: %2; already on the player: %3.\n"
                                  "They need %4; %5 is free on the player.")
                                   .arg(copies)
                                   .arg(conversions)
                                   .arg(int(plan.tracks.size()) - copies - conversions)
                                   .arg(size(plan.bytesNeeded), size(plan.bytesFree));
            if (!plan.leftOut.isEmpty())
                question += u'\n' + tr("Files left out, not music: %1").arg(plan.leftOut.size());
            if (!plan.notRead.isEmpty())
                question += u'\n' + tr("Files that cannot be sent: %1").arg(plan.notRead.size());
            if (!plan.tooLongForRockbox.isEmpty())
                question +=
                    u'\n' +
                    tr("Tracks whose path is too long for Rockbox: %1").arg(plan.tooLongForRockbox.size());
            if (plan.bytesFree >= 0 && plan.bytesNeeded > plan.bytesFree) {
                problems.prepend(tr("Not enough room on the player: %1 needed, %2 free. Nothing was copied.")
                                     .arg(size(plan.bytesNeeded), size(plan.bytesFree)));
            } else if ((asked = m_queued->confirm(RunHost::Question::SendMusic,
                                                  question + u'\n' + tr("Send them?")))) {
                QElapsedTimer clock;
                clock.start();
                const qint64 total = plan.bytesNeeded;
                int started = 0;
                result = send.send(
                    plan,
                    [&](const MusicSend::Track &, qint64 done) {
                        ++started;
                        const qint64 elapsed = clock.elapsed();
                        const QString left =
                            done > 0 && elapsed > 2000
                                ? tr(", about %1 s left").arg((total - done) * elapsed / done / 1000)
                                : QString();
                        const QString text = tr("Sending track %1 of %2: %3 of %4%5")
                                                 .arg(started)
                                                 .arg(copies + conversions)
                                                 .arg(size(done), size(total), left);
                        m_queued->post([this, text] { m_statusLabel->setText(text); });
                    },
                    [this] { return m_queued->stopRequested(); });
                problems += result.failed;
            }
        }
        const bool nothing = copies + conversions == 0;
        m_queued->post([this, result, problems, asked, nothing] {
            sendEnded(result.copied, result.stopped, asked || nothing, problems);
        });
    }));
    m_runThread->start();
#else
    Q_UNUSED(folders);
#endif
}

void TfrmPlayList::sendEnded(int sent, bool stopped, bool goOn, const QStringList &problems)
{
    m_runThread->wait();
    m_runThread.reset();
    m_sending = false;
    setRunning(false);
    m_statusLabel->setText(stopped ? tr("Stopped: tracks sent: %1; the one being copied was not.").arg(sent)
                                   : tr("Tracks sent: %1").arg(sent));
    listPlaylists();
    if (!problems.isEmpty())
        Boxes::message(this, tr("Not everything was sent:") + u"\n\n"_qs + firstOf(problems),
                       QMessageBox::Warning, problems.size() > shownInBox ? problems.join(u'\n') : QString());
    Q_EMIT sendFinished();
    if (m_exitAfterRun) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // The playlists with what was sent, as the command line makes them after a send; once made this
    // start, they are made again at the next.
    if (goOn && !stopped && sent > 0 && m_runCompleted)
        m_statusLabel->setText(m_statusLabel->text() + u". "_qs +
                               tr("The playlists were made before this send: start Trackwright again to make "
                                  "them with these tracks."));
    else if (goOn && !stopped && sent > 0)
        btCreatePlayListsClick();
}

void TfrmPlayList::btNewPlaylistClick()
{
    if (!m_newPlaylist->isEnabled())
        return;
    QString name;
    for (;;) {
        bool ok = false;
        name = QInputDialog::getText(this, tr("New Playlist"), tr("Name of the new playlist:"),
                                     QLineEdit::Normal, name, &ok);
        // A name refused is asked for again, as typed, so that it can be mended.
        if (!ok || newPlaylist(name) || PlayerFolders::playlistNameProblem(name).isEmpty())
            return;
    }
}

bool TfrmPlayList::newPlaylist(const QString &name)
{
    if (const QString problem = PlayerFolders::playlistNameProblem(name); !problem.isEmpty()) {
        Boxes::message(this, tr("%1 cannot be a playlist's name on the player: %2").arg(name, problem));
        return false;
    }
    const QString folder = PlayerFolders::playlistsFolder(player());
    const QString path = QDir::toNativeSeparators(folder + u'/' + name + u".pla"_qs);
    // Looked at as the player's file system compares names: "mix.pla" is "Mix.pla" on its FAT.
    const PlaylistsFolder playlists = PlaylistsFolder::at(folder, nullptr, false);
    if (playlists.isOpen() && playlists.inspect(name + u".pla"_qs).inode != 0 &&
        !Boxes::confirm(this, RunReport::overwriteQuestion(path)))
        return false;
    editPlaylist(path, true);
    listPlaylists();
    return true;
}

void TfrmPlayList::keepStatus(bool keep)
{
    // Keeps the application's filter from being installed or taken off twice in a row.
    if (keep == m_keepStatus)
        return;
    m_keepStatus = keep;
    // A click or a key anywhere in the window ends it: the application's events are watched meanwhile.
    if (keep)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TfrmPlayList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keepStatus && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == this)
            keepStatus(false);
    }
    // Enter on a playlist opens it, as a double-click does.
    if (watched == Memo2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Memo2DblClick();
            return true;
        }
    }
    // A double-click on a playlist opens it, and below the last one there is none; with none listed,
    // the list's one empty line is everywhere.
    if (watched == Memo2->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex clicked = Memo2->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (clicked.isValid())
            Memo2->selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect);
        if (clicked.isValid() || m_playlistList->rowCount() == 0)
            Memo2DblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString TfrmPlayList::player() const
{
    return m_player;
}

void TfrmPlayList::listPlaylists()
{
    m_host->setPlaylists(m_player.isEmpty() ? QStringList() : PlayerFolders::playlistFiles(m_player));
}

// A list view's own copy key takes just the current item; this takes all the selected rows, one to
// a line.
void TfrmPlayList::copyTracks()
{
    QStringList selected;
    const QModelIndexList rows = Memo1->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        selected.append(row.data().toString());
    QGuiApplication::clipboard()->setText(selected.join(u'\n'));
}
