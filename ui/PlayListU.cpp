// SPDX-License-Identifier: MIT
#include "PlayListU.h"

#include "Boxes.h"
#include "Drives.h"
#include "EditPlayListU.h"
#include "LineListModel.h"
#include "PlaylistRun.h"
#include "Settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>

namespace {

constexpr int extensionRows = Settings::extensionCount;
// How often the track list is repainted during a run: often enough to show progress, seldom enough
// that painting does not cost more than the walk.
constexpr int flushMilliseconds = 100;

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

QPlainTextEdit *makeList(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return memo;
}

} // namespace

const QString TfrmPlayList::title = QStringLiteral("Trackwright 1.5w");
const QString TfrmPlayList::instructions =
    QStringLiteral("Select the drive letter for your SD drive, if any, then click on Create Play Lists.");

Startup Startup::fromSystem()
{
    return {QDir::currentPath(), Settings::defaultPath(), Drives::driveList()};
}

TfrmPlayList::TfrmPlayList(Startup startup, QWidget *parent)
    : QMainWindow(parent), m_startup(std::move(startup))
{
    setObjectName(QStringLiteral("frmPlayList"));
    setWindowTitle(title);
    buildControls();
    FormCreate();
}

TfrmPlayList::~TfrmPlayList() = default;

void TfrmPlayList::buildControls()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    CreatePlayLists1 = MainMenu1->addAction(QStringLiteral("&Create Play Lists"));
    CreatePlayLists1->setObjectName(QStringLiteral("CreatePlayLists1"));
    Help1 = MainMenu1->addAction(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Exit1 = MainMenu1->addAction(QStringLiteral("E&xit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));

    auto *central = new QWidget(this);
    setCentralWidget(central);

    btCreatePlayLists = new QPushButton(QStringLiteral("&Create Play Lists"), central);
    btExit = new QPushButton(QStringLiteral("E&xit"), central);
    // The menu bar already answers Alt+C and Alt+X; a second shortcut on the same key would make both
    // ambiguous and neither would run.
    for (QPushButton *button : {btCreatePlayLists, btExit}) {
        button->setShortcut(QKeySequence());
        setBold(button);
    }
    btCreatePlayLists->setObjectName(QStringLiteral("btCreatePlayLists"));
    btExit->setObjectName(QStringLiteral("btExit"));

    m_tracks = new LineListModel(this);
    Memo1 = new QListView(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setModel(m_tracks);
    Memo1->setUniformItemSizes(true);
    Memo1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *copy =
        new QShortcut(QKeySequence::Copy, Memo1, this, &TfrmPlayList::copyTracks, Qt::WidgetShortcut);
    Q_UNUSED(copy);
    Memo2 = makeList(central, "Memo2");
    Memo2->viewport()->installEventFilter(this);

    lbDrives = new QListWidget(central);
    lbDrives->setObjectName(QStringLiteral("lbDrives"));

    cbUseSD = new QCheckBox(QStringLiteral("&Use SD Drive"), central);
    cbUseSD->setObjectName(QStringLiteral("cbUseSD"));
    setBold(cbUseSD);

    StringGrid1 = new QTableWidget(extensionRows, 1, central);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setShowGrid(true);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);

    lblInstructions = new QLabel(central);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    setBold(lblInstructions);
    Label1 = new QLabel(QStringLiteral("Include File Extensions:"), central);
    Label1->setObjectName(QStringLiteral("Label1"));
    setBold(Label1);
    Label2 = new QLabel(QStringLiteral("Tracks Included:"), central);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Playlists created:"), central);
    Label3->setObjectName(QStringLiteral("Label3"));

    // The help panel lies over everything else while it is shown, so it is outside the layout.
    Memo3 = new QPlainTextEdit(central);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo3->setPlainText(builtInHelp());
    Memo3->hide();
    Memo3->installEventFilter(this);
    Memo3->viewport()->installEventFilter(this);
    central->installEventFilter(this);

    const int line = fontMetrics().height();
    lbDrives->setMinimumWidth(12 * fontMetrics().averageCharWidth());
    lbDrives->setFixedHeight(5 * line);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(line + 6);
    StringGrid1->setFixedHeight(StringGrid1->horizontalHeader()->sizeHint().height() + 5 * (line + 6) + 4);
    StringGrid1->setMinimumWidth(16 * fontMetrics().averageCharWidth());

    auto *layout = new QGridLayout(central);
    auto *choices = new QGridLayout;
    choices->addWidget(lblInstructions, 0, 0, 1, 4);
    choices->addWidget(cbUseSD, 1, 0, Qt::AlignTop);
    choices->addWidget(lbDrives, 1, 1);
    choices->setColumnStretch(2, 1);
    choices->addWidget(Label1, 1, 3, Qt::AlignTop | Qt::AlignRight);
    layout->addLayout(choices, 0, 0, 1, 2);
    layout->addWidget(StringGrid1, 0, 2, 2, 1, Qt::AlignTop);
    layout->addWidget(Label2, 2, 0, 1, 2);
    layout->addWidget(Label3, 2, 2);
    layout->addWidget(Memo1, 3, 0, 1, 2);
    layout->addWidget(Memo2, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(line * 2);
    buttons->addWidget(btCreatePlayLists);
    buttons->addSpacing(line * 4);
    buttons->addWidget(btExit);
    buttons->addStretch(1);
    layout->addLayout(buttons, 4, 0, 1, 3);
    layout->setColumnStretch(0, 5);
    layout->setColumnStretch(2, 3);
    layout->setRowStretch(3, 1);

    m_mainDriveLabel = new QLabel(this);
    m_mainDriveLabel->setObjectName(QStringLiteral("mainDriveLabel"));
    statusBar()->addWidget(m_mainDriveLabel, 1);

    setTabOrder(btCreatePlayLists, Memo1);
    setTabOrder(Memo1, lbDrives);
    setTabOrder(lbDrives, btExit);
    setTabOrder(btExit, Memo2);
    setTabOrder(Memo2, cbUseSD);
    setTabOrder(cbUseSD, StringGrid1);

    connect(btCreatePlayLists, &QPushButton::clicked, this, &TfrmPlayList::btCreatePlayListsClick);
    connect(CreatePlayLists1, &QAction::triggered, this, &TfrmPlayList::btCreatePlayListsClick);
    connect(btExit, &QPushButton::clicked, this, &TfrmPlayList::btExitClick);
    connect(Exit1, &QAction::triggered, this, &TfrmPlayList::btExitClick);
    connect(Help1, &QAction::triggered, this, &TfrmPlayList::Help1Click);
    connect(cbUseSD, &QCheckBox::toggled, this, &TfrmPlayList::cbUseSDClick);

    resize(870, 494);
}

void TfrmPlayList::FormCreate()
{
    lbDrives->addItems(m_startup.drives);

    const Settings settings = Settings::load(m_startup.settingsPath);
    if (settings.sdDrive >= 0 && settings.sdDrive < lbDrives->count())
        lbDrives->setCurrentRow(settings.sdDrive);

    Loading = true;
    cbUseSD->setChecked(settings.useSdDrive);
    lblInstructions->setText(instructions);
    if (!cbUseSD->isChecked()) {
        lbDrives->clearSelection();
        lbDrives->setEnabled(false);
        lblInstructions->clear();
    }
    for (int i = 0; i < extensionRows; ++i)
        StringGrid1->setItem(i, 0, new QTableWidgetItem(settings.extensions.value(i)));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("File Extensions")});
    Loading = false;

    MainDir = Drives::mainDrive(m_startup.currentDir);
    m_mainDriveLabel->setText(QStringLiteral("Main drive: ") + QDir::toNativeSeparators(MainDir));
    ListPlaylists(MainDir);

    QFile help(QDir(m_startup.currentDir).filePath(QStringLiteral("Trackwright.txt")));
    if (QFileInfo(help.fileName()).isFile() && help.open(QIODevice::ReadOnly | QIODevice::Text))
        Memo3->setPlainText(QString::fromUtf8(help.readAll()));
}

void TfrmPlayList::FormClose()
{
    Settings settings;
    settings.sdDrive = selectedDrive();
    settings.useSdDrive = cbUseSD->isChecked();
    settings.extensions = extensionCells();
    // A settings file that cannot be written must not keep the program from ending.
    settings.save(m_startup.settingsPath);
}

void TfrmPlayList::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

int TfrmPlayList::selectedDrive() const
{
    const QList<QListWidgetItem *> selected = lbDrives->selectedItems();
    return selected.isEmpty() ? -1 : lbDrives->row(selected.first());
}

QStringList TfrmPlayList::extensionCells() const
{
    QStringList cells;
    for (int i = 0; i < extensionRows; ++i) {
        const QTableWidgetItem *item = StringGrid1->item(i, 0);
        cells.append(item ? item->text() : QString());
    }
    return cells;
}

void TfrmPlayList::ListPlaylists(const QString &dir)
{
    setPlaylists(Drives::playlistFiles(dir));
}

void TfrmPlayList::btCreatePlayListsClick()
{
    if (!btCreatePlayLists->isEnabled())
        return;
    MainDir = Drives::mainDrive(m_startup.currentDir);
    const int drive = selectedDrive();
    const QString sdDrive = drive >= 0 ? Drives::driveRoot(lbDrives->item(drive)->text()) : QString();

    PlaylistRun run(*this);
    m_sinceFlush.start();
    const PlaylistRun::Status status = run.run(MainDir, sdDrive, extensionCells());
    flushTracks();
    if (status == PlaylistRun::Status::Completed) {
        btCreatePlayLists->setEnabled(false);
        CreatePlayLists1->setEnabled(false);
    }
    if (m_quitRequested)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmPlayList::btExitClick()
{
    close();
}

void TfrmPlayList::cbUseSDClick()
{
    if (Loading)
        return;
    lbDrives->clearSelection();
    lbDrives->setCurrentRow(-1);
    lbDrives->setEnabled(cbUseSD->isChecked());
    lblInstructions->setText(cbUseSD->isChecked() ? instructions : QString());
}

void TfrmPlayList::Help1Click()
{
    Memo3->setGeometry(centralWidget()->rect());
    Memo3->show();
    Memo3->raise();
    Memo3->setFocus();
}

void TfrmPlayList::Memo3Click()
{
    Memo3->hide();
}

void TfrmPlayList::Memo2DblClick()
{
    const QString line = Memo2->textCursor().block().text();
    if (!m_editDialog)
        return;
    m_editDialog->setWindowTitle(QStringLiteral("Edit ") + line);
    m_editDialog->exec();
}

bool TfrmPlayList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo3 || watched == Memo3->viewport()) {
        const bool click = event->type() == QEvent::MouseButtonPress;
        const bool typed =
            event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty();
        if (click || typed) {
            Memo3Click();
            return true;
        }
    } else if (watched == Memo2->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Let the list place the caret on the clicked line first.
        Memo2->viewport()->removeEventFilter(this);
        QApplication::sendEvent(Memo2->viewport(), event);
        Memo2->viewport()->installEventFilter(this);
        Memo2DblClick();
        return true;
    } else if (watched == centralWidget() && event->type() == QEvent::Resize && Memo3->isVisible()) {
        Memo3->setGeometry(centralWidget()->rect());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmPlayList::confirm(Question, const QString &question)
{
    flushTracks();
    const NormalCursor normalCursor(m_busy);
    return Boxes::confirm(this, question);
}

void TfrmPlayList::message(const QString &text)
{
    flushTracks();
    const NormalCursor normalCursor(m_busy);
    Boxes::message(this, text);
}

void TfrmPlayList::showError(const QString &text)
{
    flushTracks();
    const NormalCursor normalCursor(m_busy);
    Boxes::message(this, text, QMessageBox::Critical);
}

// The busy cursor would hide that a box waits for the user: the normal one shows while it is up.
TfrmPlayList::NormalCursor::NormalCursor(bool busy) : m_busy(busy)
{
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
}

TfrmPlayList::NormalCursor::~NormalCursor()
{
    if (m_busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmPlayList::trackTaken(QStringView displayLine)
{
    m_pendingTracks.append(displayLine.toString());
    if (m_sinceFlush.isValid() && m_sinceFlush.elapsed() >= flushMilliseconds)
        flushTracks();
}

void TfrmPlayList::flushTracks()
{
    m_sinceFlush.restart();
    if (m_pendingTracks.isEmpty() && m_pendingPlaylists.isEmpty())
        return;
    m_tracks->appendLines(m_pendingTracks);
    m_pendingTracks.clear();
    Memo1->scrollToBottom();
    if (!m_pendingPlaylists.isEmpty()) {
        Memo2->appendPlainText(m_pendingPlaylists.join(u'\n'));
        m_pendingPlaylists.clear();
    }
    // Paint what was added, but take no input until the run is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QStringList TfrmPlayList::trackLines() const
{
    return m_tracks->lines();
}

void TfrmPlayList::copyTracks()
{
    QStringList selected;
    const QModelIndexList rows = Memo1->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        selected.append(row.data().toString());
    QGuiApplication::clipboard()->setText(selected.join(u'\n'));
}

void TfrmPlayList::playlistFinished(const QString &path)
{
    m_pendingPlaylists.append(path);
}

void TfrmPlayList::setPlaylists(const QStringList &paths)
{
    m_pendingPlaylists.clear();
    Memo2->setPlainText(paths.join(u'\n'));
}

void TfrmPlayList::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TfrmPlayList::requestQuit()
{
    // The run finishes its remaining steps first; the window closes (saving the settings) afterwards.
    m_quitRequested = true;
}

QString TfrmPlayList::builtInHelp()
{
    return QStringLiteral(
        "Trackwright 1.5w\n"
        "\n"
        "1. Copy Trackwright to the main drive of your player and start it from there. On Linux, open a\n"
        "   terminal in the player's folder (where its MUSIC folder is) and start trackwright there; it "
        "takes\n"
        "   the nearest folder above the current one that holds a MUSIC folder as the player's main drive.\n"
        "\n"
        "2. A Sansa E200 series player must be set to its mass-storage (MSC) mode so that it shows up as a\n"
        "   drive. Other players have not been tried.\n"
        "\n"
        "3. Copy your tracks into folders inside the MUSIC folder of the main drive and, if you have one,\n"
        "   of the SD card, before you make the playlists.\n"
        "\n"
        "4. One playlist is made for every top-level folder inside MUSIC, and the tracks of its sub-folders\n"
        "   are included in order. For example \\MUSIC\\Top Folder holding \\MUSIC\\Top Folder\\Disk 1 and\n"
        "   \\MUSIC\\Top Folder\\Disk 2 gives one playlist, Top Folder.pla. Numbers in names are compared\n"
        "   by value, so 9, 10 and 11 come in that order and not as 10, 11, 9.\n"
        "\n"
        "5. With an SD card, tick Use SD Drive and select its drive in the list. Audio files other than MP3\n"
        "   and WMA need their extensions (without the dot) in the Include File Extensions list.\n"
        "\n"
        "6. Click Create Play Lists. The tracks taken are shown in the list on the left, the playlists\n"
        "   created in the list on the right.\n"
        "\n"
        "7. To change the order of a playlist's tracks, double-click its name in the right-hand list. An\n"
        "   editor opens in which you drag tracks up or down (or move the selected one with Ctrl+Up and\n"
        "   Ctrl+Down); OK saves the playlist.\n"
        "\n"
        "8. Trackwright comes without any guarantee; you use it at your own risk.\n"
        "\n"
        "Click here to close this message.");
}
