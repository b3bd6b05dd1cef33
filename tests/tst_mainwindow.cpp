// SPDX-License-Identifier: MIT
#include "BoxAnswerer.h"
#include "EditPlayListU.h"
#include "HelpPanel.h"
#include "PlaFormat.h"
#include "PlayListU.h"
#include "PlaylistsFolder.h"
#include "RunReport.h"
#include "ScriptedHost.h"
#include "Settings.h"
#include "Version.h"
#include "WithoutRootReading.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestMainWindow : public QObject
{
    Q_OBJECT

    CaseFolders m_cases;
    QString m_drive;
    QString m_settings;
    std::shared_ptr<QStringList> m_removed = std::make_shared<QStringList>(); // roots asked to be removed
    // The end of the removal under way, as the disk service would answer it; called by the test.
    using Done = std::function<void(const DiskService::RemovalResult &)>;
    std::shared_ptr<Done> m_removalDone = std::make_shared<Done>();

    // The disk service as the window asks it: what it was asked is kept, and it answers when told.
    decltype(Startup::removeVolumes) removal() const
    {
        return [removed = m_removed, done = m_removalDone](const QStringList &roots, Done finish) {
            removed->append(roots);
            *done = finish;
        };
    }

    static Volume volume(const QString &root, const QString &label, const QString &type, bool removable,
                         qint64 bytesFree = 1 << 29)
    {
        Volume volume;
        volume.root = root;
        volume.label = label;
        volume.type = type;
        volume.bytesTotal = 1 << 30;
        volume.bytesFree = bytesFree;
        volume.removable = removable;
        return volume;
    }

    // The run goes on a thread of its own: true once it has ended and the window shows its outcome.
    static bool ended(const TfrmPlayList &window)
    {
        return QTest::qWaitFor([&] { return !window.isRunning(); }, 20000);
    }

    // FAT volumes at `roots`, as a card reader or a player shows up.
    static QList<Volume> fatVolumes(const QStringList &roots)
    {
        QList<Volume> volumes;
        for (const QString &root : roots)
            volumes.append(volume(root, QFileInfo(root).fileName(), u"vfat"_qs, true));
        return volumes;
    }
    // The player given by its folder, as the existing tests of the run need; three cards besides.
    Startup startup(const QStringList &cards = {u"/drive-a"_qs, u"/drive-b"_qs, u"/drive-c"_qs}) const
    {
        return {m_drive, m_settings, m_drive, [cards] { return fatVolumes(cards); }, removal()};
    }
    template <typename T> static T *find(QWidget &window, const char *name)
    {
        T *child = window.findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qWarning("no control %s", name);
        return child;
    }
    static QStringList memoLines(QWidget &window, const char *name)
    {
        const QAbstractItemModel *model = find<QListView>(window, name)->model();
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row)
            lines.append(model->index(row, 0).data().toString());
        return lines;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_cases.next();
        m_removed->clear();
        m_drive = m_cases.path(u"player"_qs);
        m_settings = m_cases.path(u"config"_qs) + u"/Trackwright.ini"_qs;
        TestTree::make(m_drive, {u"MUSIC/"_qs});
    }

    void startsWithDefaults()
    {
        TestTree::make(m_drive, {u"playlists/Old.pla"_qs});
        TfrmPlayList window(startup());
        QCOMPARE(window.windowTitle(), u"Trackwright "_qs + QStringLiteral(TRACKWRIGHT_VERSION));
        // Its own size where the screen has room for it and a frame, else the room there is.
        const QSize room = window.screen()->availableGeometry().size();
        if (room.width() >= 900 && room.height() >= 560)
            QCOMPARE(window.size(), QSize(870, 494));
        else
            QVERIFY(window.width() < room.width() && window.height() < room.height() &&
                    window.height() == 494);
        auto *grid = find<QTableWidget>(window, "StringGrid1");
        QCOMPARE(grid->rowCount(), 19);
        QCOMPARE(grid->columnCount(), 1);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), u"File Extensions"_qs);
        QCOMPARE(grid->item(0, 0)->text(), u"MP3"_qs);
        QCOMPARE(grid->item(1, 0)->text(), u"WMA"_qs);
        QCOMPARE(grid->item(2, 0)->text(), QString());
        auto *drives = find<QListWidget>(window, "lbDrives");
        QCOMPARE(drives->count(), 3);
        QVERIFY(!drives->isEnabled());
        QVERIFY(drives->selectedItems().isEmpty());
        QVERIFY(!find<QCheckBox>(window, "cbUseSD")->isChecked());
        QCOMPARE(find<QLabel>(window, "lblInstructions")->text(), QString());
        QCOMPARE(memoLines(window, "Memo2"), QStringList{m_drive + u"/playlists/Old.pla"_qs});
        QVERIFY(find<QLabel>(window, "statusLabel")->text().contains(m_drive));
        QVERIFY(!find<QPlainTextEdit>(window, "Memo3")->isVisible());
        for (const char *name : {"Label1", "Label2", "Label3"})
            QVERIFY(find<QLabel>(window, name));
        QCOMPARE(find<QAction>(window, "CreatePlayLists1")->text(), u"&Create Play Lists"_qs);
        QCOMPARE(find<QAction>(window, "Help1")->text(), u"&Help"_qs);
        QCOMPARE(find<QAction>(window, "Exit1")->text(), u"E&xit"_qs);
    }

    // A settings file that cannot be read is named once at start and left as it is at close, the user's
    // own sections and comments included.
    void unreadableSettingsFileIsLeftAlone()
    {
        QByteArray big = "[Mine]\n; keep this\nKey=1\n[Global]\nSDDrive=1\n";
        big.append(QByteArray(2 * 1024 * 1024, ';'));
        TestTree::write(m_settings, big);
        {
            BoxAnswerer boxes;
            TfrmPlayList window(startup());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(boxes.texts(),
                         QStringList{u"The settings file "_qs + m_settings +
                                     u" cannot be read (File too large): it is left as it is, and "
                                     u"this session's settings will not be saved."_qs});
            find<QCheckBox>(window, "cbUseSD")->setChecked(true);
            window.close();
        }
        QCOMPARE(TestTree::read(m_settings), big);
    }

    // A help file in the starting folder replaces the built-in help; one that is no plain file, or far
    // larger than any help text, is not read, so that the window comes up at once.
    void helpFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("plain file") << u"plain"_qs << true;
        QTest::newRow("2 MiB") << u"huge"_qs << false;
        QTest::newRow("FIFO") << u"fifo"_qs << false;
    }
    void helpFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        const QString help = m_drive + u"/Trackwright.txt"_qs;
        if (kind == u"plain")
            TestTree::write(help, "Our own help\r\nsecond line\r\n");
        else if (kind == u"huge")
            TestTree::write(help, QByteArray(2 * 1024 * 1024, 'h'));
        else
            QVERIFY(TestTree::makeStrange(help, kind));
        TfrmPlayList window(startup());
        const QString text = find<QPlainTextEdit>(window, "Memo3")->toPlainText();
        QCOMPARE(text == u"Our own help\nsecond line\n"_qs, shown);
        if (!shown)
            QCOMPARE(text, HelpPanel::builtInHelp());
    }

    // The help lies over the window: the wheel and the page keys scroll it to its end, which tells of the
    // later commands; a click or a typed key closes it.
    void helpScrollsAndCloses_data()
    {
        QTest::addColumn<bool>("click"); // else a key closes it
        QTest::newRow("closed by a click") << true;
        QTest::newRow("closed by a key") << false;
    }
    void helpScrollsAndCloses()
    {
        QFETCH(bool, click);
        TfrmPlayList window(startup());
        window.resize(1024, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        find<QAction>(window, "Help1")->trigger();
        auto *help = find<QPlainTextEdit>(window, "Memo3");
        QVERIFY(help->isVisible());
        QScrollBar *bar = help->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const QPoint inside(50, 50);
        for (int turn = 0; turn < 200 && bar->value() < bar->maximum(); ++turn) {
            QWheelEvent wheel(inside, help->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(help->viewport(), &wheel);
        }
        QVERIFY(help->isVisible());
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(help->toPlainText().endsWith(HelpPanel::moreCommands()));
        QTest::keyClick(help, Qt::Key_PageUp);
        QVERIFY(help->isVisible());
        QVERIFY(bar->value() < bar->maximum());
        if (click)
            QTest::mouseClick(help->viewport(), Qt::LeftButton, {}, inside);
        else
            QTest::keyClick(help, Qt::Key_X);
        QVERIFY(!help->isVisible());
    }

    // The window shows its icon, and a screen reader can name every control the user can reach, in the
    // main window and in the edit dialog.
    void iconAndAccessibleNames()
    {
        TfrmPlayList window(startup());
        QVERIFY(!window.windowIcon().pixmap(16, 16).isNull());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TestTree::write(m_drive + u"/playlists/A.pla"_qs, QByteArray("P\0L\0P\0\r\0\n\0", 10));
        TfrmEditPlayList dialog(&window);
        dialog.setWindowTitle(u"Edit "_qs + m_drive + u"/playlists/A.pla"_qs);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList unnamed;
        for (QWidget *top : {static_cast<QWidget *>(&window), static_cast<QWidget *>(&dialog)}) {
            const QList<QWidget *> controls = top->findChildren<QWidget *>();
            for (QWidget *control : controls) {
                if (!control->isVisibleTo(top) || control->focusPolicy() == Qt::NoFocus)
                    continue;
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
                if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed.append(QString::fromLatin1(control->metaObject()->className()) + u' ' +
                                   control->objectName());
            }
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_qs)));
    }

    // Tab goes through the window as it is read: the player row, the commands beside the lists, the
    // playlists, then the choices.
    void focusOrder()
    {
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList expected{u"cbPlayer"_qs, u"btChooseFolder"_qs, u"btCreatePlayLists"_qs, u"Memo1"_qs,
                                   u"lbDrives"_qs, u"btExit"_qs,         u"btRemovePlayer"_qs,    u"Memo2"_qs,
                                   u"cbUseSD"_qs,  u"cbRockbox"_qs,      u"StringGrid1"_qs};
        QStringList order;
        QWidget *widget = find<QWidget>(window, "cbPlayer");
        do {
            if (expected.contains(widget->objectName()))
                order.append(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (order.size() < expected.size() && widget->objectName() != u"cbPlayer"_qs);
        QCOMPARE(order, expected);
    }

    // Safe removal is offered whenever a player is chosen, for the player's volume and the card in use;
    // while it goes the window stays usable and the command waits, and its outcome shows in the status
    // line.
    void removingThePlayer()
    {
        TestTree::make(m_drive, {u"MUSIC/Album/a.mp3"_qs});
        const QString card = m_cases.path(u"card"_qs);
        TestTree::make(card, {u"MUSIC/"_qs});
        TestTree::write(m_settings, "[Global]\nSDDrive=0\nUseSDDrive=1\n");
        TfrmPlayList window(startup({card}));
        window.show();
        auto *remove = find<QPushButton>(window, "btRemovePlayer");
        auto *item = find<QAction>(window, "RemovePlayer1");
        QVERIFY(remove->isEnabled() && item->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(*m_removed, (QStringList{m_drive, card}));
        QCOMPARE(find<QLabel>(window, "statusLabel")->text(), u"Removing the player\u2026"_qs);
        QVERIFY(!remove->isEnabled() && !item->isEnabled());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        window.btRemovePlayerClick();
        QCOMPARE(m_removed->size(), 2);
        const QString busy =
            u"A program still uses "_qs + m_drive + u": a terminal or file manager open in it?"_qs;
        (*m_removalDone)({DiskService::Outcome::Failed, busy});
        QCOMPARE(find<QLabel>(window, "statusLabel")->text(), busy);
        QVERIFY(remove->isEnabled());
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists/Album.pla"_qs));
        QVERIFY(window.isVisible());
    }

    // The outcome of a removal stays on the status line when the player's volume goes away, until the
    // user clicks in the window.
    void removalOutcomeStays()
    {
        const QString home = m_cases.path(u"home"_qs);
        TestTree::make(home, {u"Music/"_qs});
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs});
        auto mounted = std::make_shared<QList<Volume>>();
        mounted->append(volume(u"/"_qs, u"root"_qs, u"ext4"_qs, false));
        mounted->append(volume(m_drive, u"SANSA E250"_qs, u"vfat"_qs, true));
        TfrmPlayList window({home, m_settings, QString(), [mounted] { return *mounted; }, removal()});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.player(), m_drive);
        QTest::mouseClick(find<QPushButton>(window, "btRemovePlayer"), Qt::LeftButton);
        const QString removed = u"Player removed safely: you can unplug it"_qs;
        (*m_removalDone)({DiskService::Outcome::Removed, removed});
        mounted->removeLast();
        window.refreshVolumes();
        QCOMPARE(window.player(), QString());
        auto *status = find<QLabel>(window, "statusLabel");
        QCOMPARE(status->text(), removed);
        // Once the user has acted, the next change of the volumes says where things stand.
        QTest::mouseClick(find<QCheckBox>(window, "cbRockbox"), Qt::LeftButton);
        mounted->append(volume(m_cases.path(u"stick"_qs), u"STICK"_qs, u"ext4"_qs, true));
        window.refreshVolumes();
        QCOMPARE(status->text(), u"No player in use"_qs);
    }

    // Started from a home folder with Music (a menu launcher starts programs in $HOME): no player is
    // taken, Create says why; a player plugged in later is found and taken.
    void noPlayerThenOnePluggedIn()
    {
        const QString home = m_cases.path(u"home"_qs);
        TestTree::make(home, {u"Music/Album/a.mp3"_qs});
        auto mounted = std::make_shared<QList<Volume>>();
        mounted->append(volume(u"/"_qs, u"root"_qs, u"ext4"_qs, false));
        mounted->append(volume(u"/boot/efi"_qs, u"efi"_qs, u"vfat"_qs, false));
        mounted->append(volume(u"/snap/core/1"_qs, u"core"_qs, u"squashfs"_qs, false, 0));
        TfrmPlayList window({home, m_settings, QString(), [mounted] { return *mounted; }, removal()});
        auto *players = find<QComboBox>(window, "cbPlayer");
        auto *create = find<QPushButton>(window, "btCreatePlayLists");
        QCOMPARE(players->count(), 0);
        QCOMPARE(window.player(), QString());
        QVERIFY(!create->isEnabled());
        QVERIFY(!find<QAction>(window, "CreatePlayLists1")->isEnabled());
        QVERIFY(find<QLabel>(window, "playerHint")->text().startsWith(u"No player found."_qs));
        // The hint takes room while it shows, and leaves no blank band once a player is in use.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *useSd = find<QCheckBox>(window, "cbUseSD");
        const int useSdTop = useSd->mapTo(&window, QPoint()).y();
        QVERIFY(find<QLabel>(window, "playerHint")->isVisible());
        // System volumes are never cards either.
        QCOMPARE(find<QListWidget>(window, "lbDrives")->count(), 0);
        window.btCreatePlayListsClick();
        QVERIFY(ended(window));
        QVERIFY(!QFileInfo::exists(home + u"/playlists"_qs));

        TestTree::make(m_drive, {u"playlists/Old.pla"_qs});
        mounted->append(volume(m_drive, u"SANSA E250"_qs, u"vfat"_qs, true, 1200000000));
        window.refreshVolumes();
        QCOMPARE(players->count(), 1);
        QCOMPARE(players->currentIndex(), 0);
        QCOMPARE(players->currentText(), u"SANSA E250 \u2014 "_qs + m_drive + u" \u2014 1.2 GB free"_qs);
        QCOMPARE(window.player(), m_drive);
        QVERIFY(create->isEnabled());
        QCOMPARE(find<QLabel>(window, "playerHint")->text(), QString());
        QApplication::processEvents();
        QVERIFY(!find<QLabel>(window, "playerHint")->isVisible());
        QVERIFY2(useSd->mapTo(&window, QPoint()).y() < useSdTop, "the hint's band stayed");
        QVERIFY(find<QLabel>(window, "statusLabel")->text().contains(m_drive));
        QCOMPARE(memoLines(window, "Memo2"), QStringList{m_drive + u"/playlists/Old.pla"_qs});

        // Unplugged again.
        mounted->removeLast();
        window.refreshVolumes();
        QCOMPARE(window.player(), QString());
        QVERIFY(!create->isEnabled());
        QCOMPARE(memoLines(window, "Memo2"), QStringList());
    }

    // Two players: both offered, none taken until the user picks one; the other is then a card.
    void twoPlayersNeedAChoice()
    {
        const QString other = m_cases.path(u"other"_qs);
        TestTree::make(other, {u"music/"_qs});
        const QList<Volume> mounted{volume(u"/"_qs, u"root"_qs, u"ext4"_qs, false),
                                    volume(m_drive, u"SANSA"_qs, u"vfat"_qs, true),
                                    volume(other, u"CLIP"_qs, u"exfat"_qs, false)};
        TfrmPlayList window(
            {m_cases.root(), m_settings, QString(), [mounted] { return mounted; }, removal()});
        auto *players = find<QComboBox>(window, "cbPlayer");
        QCOMPARE(players->count(), 2);
        QCOMPARE(players->currentIndex(), -1);
        QVERIFY(!find<QPushButton>(window, "btCreatePlayLists")->isEnabled());
        QVERIFY(find<QLabel>(window, "playerHint")->text().startsWith(u"Several players are connected"_qs));

        players->setCurrentIndex(1);
        Q_EMIT players->activated(1);
        QCOMPARE(window.player(), other);
        QVERIFY(find<QPushButton>(window, "btCreatePlayLists")->isEnabled());
        auto *drives = find<QListWidget>(window, "lbDrives");
        QCOMPARE(drives->count(), 1);
        QCOMPARE(drives->item(0)->text(), u"SANSA \u2014 "_qs + m_drive);
    }

    // A Sansa whose card alone holds music, its memory mounted read-only: the memory is still the player,
    // shown as it is, and nothing can be made on it yet; the card is its card.
    void playerWhoseCardAloneHoldsMusic()
    {
        const QString memory = m_cases.path(u"memory"_qs);
        const QString card = m_cases.path(u"card"_qs);
        TestTree::make(memory, {u"PLAYLISTS/"_qs});
        TestTree::make(card, {u"MUSIC/CardAlbum/a.mp3"_qs});
        QList<Volume> mounted{volume(card, u"CARD"_qs, u"vfat"_qs, true),
                              volume(memory, u"SANSA E250"_qs, u"vfat"_qs, true, 1200000000)};
        for (int unit = 0; unit < 2; ++unit) {
            mounted[1 - unit].deviceGroup = u"usb-1-2"_qs;
            mounted[1 - unit].unit = unit;
        }
        mounted[1].readOnly = true;
        TfrmPlayList window(
            {m_cases.root(), m_settings, QString(), [mounted] { return mounted; }, removal()});
        QCOMPARE(window.player(), memory);
        QCOMPARE(find<QComboBox>(window, "cbPlayer")->currentText(),
                 u"SANSA E250 \u2014 "_qs + memory + u" \u2014 1.2 GB free (read-only)"_qs);
        QCOMPARE(find<QLabel>(window, "playerHint")->text(), memory + u" holds no MUSIC folder yet"_qs);
        QVERIFY(!find<QPushButton>(window, "btCreatePlayLists")->isEnabled());
        QCOMPARE(find<QListWidget>(window, "lbDrives")->item(0)->data(Qt::UserRole).toString(), card);
    }

    // The card is found by root and label after other volumes shifted its position; a file without the
    // name still selects by position.
    void cardRememberedByName_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("selected");
        QTest::newRow("by root and label")
            << QByteArray("[Global]\nSDDrive=0\nUseSDDrive=1\nSDDriveName=/media/c|CARD\n") << u"/media/c"_qs;
        QTest::newRow("same label, mounted elsewhere")
            << QByteArray("[Global]\nSDDrive=0\nUseSDDrive=1\nSDDriveName=/media/old|CARD\n")
            << u"/media/c"_qs;
        QTest::newRow("card gone: by position")
            << QByteArray("[Global]\nSDDrive=1\nUseSDDrive=1\nSDDriveName=/media/x|GONE\n") << u"/media/b"_qs;
        QTest::newRow("older file: by position")
            << QByteArray("[Global]\nSDDrive=0\nUseSDDrive=1\n") << u"/media/a"_qs;
    }

    void cardRememberedByName()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, selected);
        TestTree::write(m_settings, file);
        const QList<Volume> mounted{volume(u"/media/b"_qs, u"B"_qs, u"vfat"_qs, true),
                                    volume(u"/media/c"_qs, u"CARD"_qs, u"vfat"_qs, true),
                                    volume(u"/media/a"_qs, u"A"_qs, u"vfat"_qs, true)};
        {
            TfrmPlayList window({m_drive, m_settings, m_drive, [mounted] { return mounted; }, removal()});
            auto *drives = find<QListWidget>(window, "lbDrives");
            // Sorted by label.
            QCOMPARE(drives->item(0)->text(), u"A \u2014 /media/a"_qs);
            QCOMPARE(drives->selectedItems().size(), 1);
            QCOMPARE(drives->selectedItems().first()->data(Qt::UserRole).toString(), selected);
            window.close();
        }
        const Settings saved = Settings::load(m_settings);
        QCOMPARE(saved.sdDriveName.section(u'|', 0, 0), selected);
    }

    void missingMusicFolderEndsTheProgram()
    {
        QDir(m_drive + u"/MUSIC"_qs).removeRecursively();
        TfrmPlayList window(startup());
        window.show();
        BoxAnswerer boxes;
        window.btCreatePlayListsClick();
        QVERIFY(ended(window));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].title, u"Trackwright "_qs + QStringLiteral(TRACKWRIGHT_VERSION));
        QCOMPARE(boxes.seen[0].text, u"Error changing to \\music folder: "_qs + m_drive +
                                         u"/MUSIC: No such file or directory"_qs);
        QCOMPARE(boxes.seen[0].buttons, QStringList{u"OK"_qs});
        // Until the window has closed, nothing starts another run.
        QVERIFY(!find<QPushButton>(window, "btCreatePlayLists")->isEnabled());
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(QFileInfo::exists(m_settings));
    }

    void doubleClickOnAnEmptyLine()
    {
        TfrmPlayList window(startup());
        TfrmEditPlayList dialog(&window);
        window.setEditDialog(&dialog);
        window.show();
        BoxAnswerer boxes;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible() && !boxes.seen.isEmpty())
                dialog.reject();
        });
        closer.start(10);
        auto *memo = find<QListView>(window, "Memo2");
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(dialog.windowTitle(), u"Edit "_qs);
        QCOMPARE(boxes.texts(), QStringList{u"Error opening file "_qs});
    }

    // While the "Delete them?" question of a run is open, does `during` (as the user would click or press
    // behind it), then answers Yes.
    static void duringTheDeleteQuestion(QTimer &timer, const std::function<void()> &during)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [&timer, during] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->text().startsWith(u"Old Playlists are present"_qs))
                return;
            timer.stop();
            during();
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *button : buttons) {
                if (button->text() == u"&Yes")
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        timer.start(10);
    }
    QMap<QString, QByteArray> playlistFiles() const
    {
        QMap<QString, QByteArray> files;
        const QDir folder(m_drive + u"/playlists"_qs);
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
            files.insert(name, TestTree::read(folder.filePath(name)));
        return files;
    }

    // Stop ends the run at the next folder: nothing is written or deleted, no temporary file or lock is
    // left, the controls come back, and the next run goes through, its track list new.
    void stopDuringARun()
    {
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"playlists/A.pla"_qs,
                                 u"playlists/Old.pla"_qs});
        const auto before = playlistFiles();
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *create = find<QPushButton>(window, "btCreatePlayLists");
        QStringList during;
        QTimer timer;
        duringTheDeleteQuestion(timer, [&] {
            during =
                QStringList{create->text(), QString::number(find<QCheckBox>(window, "cbUseSD")->isEnabled()),
                            QString::number(find<QTableWidget>(window, "StringGrid1")->isEnabled()),
                            find<QAction>(window, "CreatePlayLists1")->shortcut().toString()};
            window.btCreatePlayListsClick();
        });
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(ended(window));
        QCOMPARE(during, (QStringList{u"Stop"_qs, u"0"_qs, u"0"_qs, u"Esc"_qs}));
        QCOMPARE(find<QLabel>(window, "statusLabel")->text(), u"Stopped: nothing was written."_qs);
        QCOMPARE(playlistFiles(), before);
        QCOMPARE(create->text(), u"&Create Play Lists"_qs);
        QVERIFY(create->isEnabled());
        QVERIFY(find<QCheckBox>(window, "cbUseSD")->isEnabled());

        // A click in the first moments after the command changed its role does nothing.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        BoxAnswerer boxes({u"&No"_qs, u"&No"_qs});
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(ended(window));
        QStringList tracks;
        const QAbstractItemModel *shown = find<QListView>(window, "Memo1")->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            tracks.append(shown->index(row, 0).data().toString());
        tracks.sort();
        QCOMPARE(tracks, (QStringList{u"A\\a.mp3"_qs, u"B\\b.mp3"_qs}));
        QVERIFY(!create->isEnabled());
        QCOMPARE(TestTree::read(m_drive + u"/playlists/A.pla"_qs), before.value(u"A.pla"_qs));
        QVERIFY(QFileInfo::exists(m_drive + u"/playlists/B.pla"_qs));
    }

    // A double-click on Create Play Lists starts one run, which is not stopped by the second click; once
    // the run is over, the command says why it stays disabled.
    void doubleClickOnCreate()
    {
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs});
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *create = find<QPushButton>(window, "btCreatePlayLists");
        // The two clicks of a double-click, as the button gets them.
        QTest::mouseClick(create, Qt::LeftButton);
        QTest::mouseClick(create, Qt::LeftButton, {}, QPoint(), 100);
        QVERIFY(ended(window));
        QVERIFY(QFileInfo::exists(m_drive + u"/playlists/A.pla"_qs));
        const QString made = u"The playlists were made. To make them again, start Trackwright again."_qs;
        QVERIFY2(find<QLabel>(window, "statusLabel")->text().endsWith(made),
                 qPrintable(find<QLabel>(window, "statusLabel")->text()));
        QCOMPARE(create->toolTip(), made);
        QVERIFY(!create->isEnabled());
    }

    // Right after a run has ended, a click meant for its Stop starts no other run.
    void clickJustAfterTheRun()
    {
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"playlists/Old.pla"_qs});
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *create = find<QPushButton>(window, "btCreatePlayLists");
        QTimer timer;
        duringTheDeleteQuestion(timer, [&] { window.btCreatePlayListsClick(); });
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(ended(window));
        QCOMPARE(find<QLabel>(window, "statusLabel")->text(), u"Stopped: nothing was written."_qs);
        QTest::mouseClick(create, Qt::LeftButton);
        QVERIFY(!window.isRunning());
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists/A.pla"_qs));
    }

    // Leaving during a run asks; Yes stops the run, saves the settings and closes the window.
    void exitDuringARun_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Yes") << u"&Yes"_qs;
        QTest::newRow("No") << u"&No"_qs;
    }
    void exitDuringARun()
    {
        QFETCH(QString, answer);
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"playlists/Old.pla"_qs});
        const auto before = playlistFiles();
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The question over the run's own: answered by a box answerer of its own.
        std::unique_ptr<BoxAnswerer> boxes;
        QTimer timer;
        duringTheDeleteQuestion(timer, [&] {
            boxes = std::make_unique<BoxAnswerer>(QStringList{answer});
            window.close();
        });
        QTest::mouseClick(find<QPushButton>(window, "btCreatePlayLists"), Qt::LeftButton);
        QVERIFY(ended(window));
        QVERIFY(boxes);
        QCOMPARE(boxes->texts(), QStringList{u"A run is writing playlists. Stop it and exit?"_qs});
        if (answer == u"&Yes") {
            QTRY_VERIFY(!window.isVisible());
            QCOMPARE(playlistFiles(), before);
            QVERIFY(QFileInfo::exists(m_settings));
        } else {
            QVERIFY(window.isVisible());
            QVERIFY(!QFileInfo::exists(m_drive + u"/playlists/Old.pla"_qs));
            QVERIFY(QFileInfo::exists(m_drive + u"/playlists/A.pla"_qs));
        }
    }

    // What the run could not honour is refused before it starts, with the reason, which the status line
    // keeps: no playlist changes.
    void refusedBeforeTheRun_data()
    {
        QTest::addColumn<QString>("cell"); // in the third row of the extension list; empty: none
        QTest::addColumn<bool>("sdWithoutCard");
        QTest::addColumn<bool>("busy"); // another writer holds the player's lock
        QTest::addColumn<QString>("said");
        QTest::newRow("SD ticked, no card")
            << QString() << true << false << u"Use SD Drive is ticked, but no SD card is selected."_qs;
        QTest::newRow("an extension with its dot")
            << u".ogg"_qs << false << false
            << u"The extension '.ogg' can match no file: write it without the dot, as OGG."_qs;
        QTest::newRow("another run at work") << QString() << false << true << QString();
    }
    void refusedBeforeTheRun()
    {
        QFETCH(QString, cell);
        QFETCH(bool, sdWithoutCard);
        QFETCH(bool, busy);
        QFETCH(QString, said);
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"playlists/Old.pla"_qs});
        if (busy)
            said = RunReport::busy(m_drive + u"/playlists"_qs);
        PlaylistsFolder other = PlaylistsFolder::at(m_drive + u"/playlists"_qs, nullptr);
        if (busy)
            QCOMPARE(other.lock(nullptr), PlaylistsFolder::LockResult::Locked);
        const auto before = playlistFiles();
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (sdWithoutCard)
            find<QCheckBox>(window, "cbUseSD")->setChecked(true);
        if (!cell.isEmpty())
            find<QTableWidget>(window, "StringGrid1")->item(2, 0)->setText(cell);
        auto *status = find<QLabel>(window, "statusLabel");
        status->setText(u"an earlier status"_qs);
        BoxAnswerer boxes;
        QTest::mouseClick(find<QPushButton>(window, "btCreatePlayLists"), Qt::LeftButton);
        QVERIFY(ended(window));
        QCOMPARE(boxes.texts(), QStringList{said});
        QCOMPARE(status->text(), RunReport::refused(said));
        QCOMPARE(playlistFiles(), before);
        QVERIFY(find<QPushButton>(window, "btCreatePlayLists")->isEnabled());
    }

    // An old playlist the run was to delete and could not is named at the end, with the system's reason.
    void undeletedPlaylistsAreListed()
    {
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"playlists/Old.pla"_qs, u"elsewhere"_qs});
        const QString old = m_drive + u"/playlists/Old.pla"_qs;
        // A file mounted over it: it cannot be removed while it is a mount point.
        if (::geteuid() != 0 ||
            QProcess::execute(u"mount"_qs, {u"--bind"_qs, m_drive + u"/elsewhere"_qs, old}) != 0)
            QSKIP("this machine refuses a bind mount");
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BoxAnswerer boxes({u"&Yes"_qs});
        QTest::mouseClick(find<QPushButton>(window, "btCreatePlayLists"), Qt::LeftButton);
        QVERIFY(ended(window));
        QProcess::execute(u"umount"_qs, {old});
        QCOMPARE(boxes.texts().value(1),
                 u"These old playlists could not be deleted:\n\n"_qs + old + u": Device or resource busy"_qs);
    }

    // The over-write question offers an answer for all the playlists present; "Delete them?" lists them
    // with their companions in its details.
    void yesToAll()
    {
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"MUSIC/B/b.mp3"_qs, u"playlists/A.pla"_qs,
                                 u"playlists/A.m3u8"_qs, u"playlists/B.pla"_qs});
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BoxAnswerer boxes({u"&No"_qs, u"Yes to &All"_qs});
        QTest::mouseClick(find<QPushButton>(window, "btCreatePlayLists"), Qt::LeftButton);
        QVERIFY(ended(window));
        QCOMPARE(boxes.seen.size(), 2);
        QStringList details = boxes.seen[0].details.split(u'\n');
        details.sort();
        const QString playlists = m_drive + u"/playlists/"_qs;
        QCOMPARE(details,
                 (QStringList{playlists + u"A.m3u8"_qs, playlists + u"A.pla"_qs, playlists + u"B.pla"_qs}));
        QStringList buttons = boxes.seen[1].buttons;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{u"&No"_qs, u"&Yes"_qs, u"No to A&ll"_qs, u"Yes to &All"_qs}));
        QCOMPARE(boxes.seen[1].defaultButton, u"&Yes"_qs);
        for (const char *name : {"A", "B"})
            QCOMPARE(TestTree::playlistLines(playlists + QLatin1String(name) + u".pla"_qs).size(), 5);
    }

    // "Delete them?" names the user's own playlists apart and deletes them only with its check box
    // ticked; the over-write question for one of them defaults to No.
    void usersOwnPlaylists_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<bool>("mineKept");
        QTest::newRow("Yes") << QStringList{u"&Yes"_qs, u"&No"_qs} << true;
        QTest::newRow("ticked, Yes") << QStringList{u"ticked, &Yes"_qs} << false;
    }

    void usersOwnPlaylists()
    {
        QFETCH(QStringList, presses);
        QFETCH(bool, mineKept);
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs, u"playlists/A.pla"_qs, u"playlists/Mine.pla"_qs,
                                 u"playlists/Old.pla"_qs});
        const QString playlists = m_drive + u"/playlists/"_qs;
        TestTree::write(playlists + u".trackwright-own.txt"_qs, "A.pla\nMine.pla\n");
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BoxAnswerer boxes(presses);
        QTest::mouseClick(find<QPushButton>(window, "btCreatePlayLists"), Qt::LeftButton);
        QVERIFY(ended(window));
        QCOMPARE(boxes.seen.size(), mineKept ? 2 : 1);
        QCOMPARE(boxes.seen[0].checkBox, u"Also delete my own playlists (2, made or changed by hand)"_qs);
        const QStringList details = boxes.seen[0].details.split(u'\n');
        QCOMPARE(details.first(), playlists + u"Old.pla"_qs);
        QCOMPARE(details.mid(1, 2), (QStringList{QString(), RunReport::ownPlaylistsKept()}));
        QCOMPARE((QSet<QString>{details.value(3), details.value(4)}),
                 (QSet<QString>{playlists + u"A.pla"_qs, playlists + u"Mine.pla"_qs}));
        if (mineKept) {
            QCOMPARE(boxes.seen[1].text, RunReport::overwriteOwnQuestion(playlists + u"A.pla"_qs));
            QCOMPARE(boxes.seen[1].defaultButton, u"&No"_qs);
            QCOMPARE(TestTree::read(playlists + u"A.pla"_qs), QByteArray("playlists/A.pla"));
        }
        QVERIFY(!QFileInfo::exists(playlists + u"Old.pla"_qs));
        QCOMPARE(QFileInfo::exists(playlists + u"Mine.pla"_qs), mineKept);
    }

    // A change of the user's own playlist that was cut off (the player gone during it) is put back from
    // the copy kept of it as soon as the player is in use, and said so.
    void cutOffChangeIsPutBackAtStart()
    {
        TestTree::make(m_drive, {u"MUSIC/A/a.mp3"_qs});
        const QString playlists = m_drive + u"/playlists/"_qs;
        TestTree::write(playlists + u".twold000001"_qs, "Mine.pla\nthe old bytes");
        BoxAnswerer boxes;
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(boxes.texts(), QStringList{RunReport::restored(playlists + u"Mine.pla"_qs)});
        QCOMPARE(TestTree::read(playlists + u"Mine.pla"_qs), QByteArray("the old bytes"));
        QVERIFY(!QFileInfo::exists(playlists + u".twold000001"_qs));
        QVERIFY(memoLines(window, "Memo2").contains(playlists + u"Mine.pla"_qs));
    }

    // Ticking Use SD Drive shows the instructions in room kept for them: no list moves or shrinks.
    void tickingUseSdMovesNothing()
    {
        TfrmPlayList window(startup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto places = [&] {
            QList<QRect> rects;
            for (const char *name : {"Memo1", "Memo2", "StringGrid1", "lbDrives"})
                rects.append(find<QWidget>(window, name)->geometry());
            return rects;
        };
        const QList<QRect> before = places();
        find<QCheckBox>(window, "cbUseSD")->setChecked(true);
        QVERIFY(!find<QLabel>(window, "lblInstructions")->text().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(places(), before);
    }

    // Enter on a line of the playlist list opens that playlist, as a double-click does.
    void enterOpensAPlaylist()
    {
        TestTree::make(m_drive, {u"playlists/A.pla"_qs, u"playlists/B.pla"_qs});
        TfrmPlayList window(startup());
        TfrmEditPlayList dialog(&window);
        window.setEditDialog(&dialog);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *memo = find<QListView>(window, "Memo2");
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Down);
        BoxAnswerer boxes;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        closer.start(10);
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(dialog.windowTitle(), u"Edit "_qs + m_drive + u"/playlists/B.pla"_qs);
        QCOMPARE(dialog.PlaylistPath, m_drive + u"/playlists/B.pla"_qs);
    }

#ifdef TRACKWRIGHT_SEND
    // Folders dropped from a file manager: what would be sent is asked about first; No writes nothing,
    // Yes sends the tracks and makes the playlists with them.
    void sendsDroppedFolders()
    {
        const QString album = m_cases.path(u"library"_qs) + u"/Live: 1999"_qs;
        TestTree::write(album + u"/01 a.mp3"_qs, "a");
        TestTree::write(album + u"/cover.jpg"_qs, "c");
        TfrmPlayList window(startup());
        QVERIFY(find<QPushButton>(window, "btSendMusic")->isEnabled());
        const auto drop = [&] {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(album)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&window, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&window, &dropped);
        };
        {
            BoxAnswerer boxes({u"&No"_qs});
            QSignalSpy finished(&window, &TfrmPlayList::sendFinished);
            drop();
            QVERIFY(finished.wait());
            QCOMPARE(boxes.seen.size(), 1);
            QVERIFY2(boxes.seen[0].text.startsWith(u"Tracks to copy: 1; to convert to MP3: 0; already on the "
                                                   u"player: 0."_qs),
                     qPrintable(boxes.seen[0].text));
            QVERIFY(boxes.seen[0].text.contains(u"Files left out, not music: 1"_qs));
            QVERIFY(!QFileInfo::exists(m_drive + u"/MUSIC/Live_ 1999"_qs));
        }
        BoxAnswerer boxes({u"&Yes"_qs});
        QSignalSpy sent(&window, &TfrmPlayList::sendFinished);
        QSignalSpy made(&window, &TfrmPlayList::runFinished);
        drop();
        QVERIFY(sent.wait());
        QCOMPARE(TestTree::read(m_drive + u"/MUSIC/Live_ 1999/01 a.mp3"_qs), QByteArray("a"));
        QVERIFY(made.wait());
        QCOMPARE(TestTree::playlistLines(m_drive + u"/playlists/Live_ 1999.pla"_qs),
                 TestTree::playlistFor({u"HARP, MUSIC\\Live_ 1999\\01 a.mp3"_qs}));

        // Sent after the run: the playlists are not made a second time this start, and the status line
        // says how they will be.
        TestTree::write(m_cases.path(u"library"_qs) + u"/More/b.mp3"_qs, "b");
        boxes.presses.append(u"&Yes"_qs);
        window.sendMusic({m_cases.path(u"library"_qs) + u"/More"_qs});
        QVERIFY(sent.wait());
        QVERIFY(QFileInfo::exists(m_drive + u"/MUSIC/More/b.mp3"_qs));
        QVERIFY2(find<QLabel>(window, "statusLabel")
                     ->text()
                     .endsWith(u"start Trackwright again to make them with "
                               u"these tracks."_qs),
                 qPrintable(find<QLabel>(window, "statusLabel")->text()));
        QVERIFY(!QFileInfo::exists(m_drive + u"/playlists/More.pla"_qs));
    }

    // With the player's card in use, the music may go to the card instead.
    void sendsToTheCard()
    {
        const QString memory = m_cases.path(u"memory"_qs);
        const QString card = m_cases.path(u"card"_qs);
        TestTree::make(memory, {u"MUSIC/"_qs});
        TestTree::make(card, {u"MUSIC/"_qs});
        const QString album = m_cases.path(u"library"_qs) + u"/Album"_qs;
        TestTree::write(album + u"/01 a.mp3"_qs, "a");
        QList<Volume> mounted{volume(card, u"CARD"_qs, u"vfat"_qs, true),
                              volume(memory, u"SANSA E250"_qs, u"vfat"_qs, true)};
        for (int unit = 0; unit < 2; ++unit) {
            mounted[1 - unit].deviceGroup = u"usb-1-2"_qs;
            mounted[1 - unit].unit = unit;
        }
        TfrmPlayList window(
            {m_cases.root(), m_settings, QString(), [mounted] { return mounted; }, removal()});
        find<QCheckBox>(window, "cbUseSD")->setChecked(true);
        find<QListWidget>(window, "lbDrives")->setCurrentRow(0);
        BoxAnswerer boxes({u"The SD &card"_qs, u"&Yes"_qs});
        QSignalSpy sent(&window, &TfrmPlayList::sendFinished);
        QSignalSpy made(&window, &TfrmPlayList::runFinished);
        window.sendMusic({album});
        QVERIFY(sent.wait());
        QCOMPARE(TestTree::read(card + u"/MUSIC/Album/01 a.mp3"_qs), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(memory + u"/MUSIC/Album"_qs));
        QVERIFY(QFileInfo::exists(card + u"/.trackwright-sent.txt"_qs));
        QVERIFY(made.wait());
    }
#endif

    // Import Playlist: one box tells what became of each file and which entries were not found; the
    // playlist list shows the new playlist.
    void importsPlaylists()
    {
        TestTree::make(m_drive, {u"MUSIC/Album/01 a.mp3"_qs});
        const QString file = m_cases.path(u"lists"_qs) + u"/Mix.m3u"_qs;
        TestTree::write(file, "#EXTM3U\n/home/me/Music/Album/01 a.mp3\n/home/me/Music/Album/02 gone.mp3\n");
        TfrmPlayList window(startup());
        QVERIFY(find<QPushButton>(window, "btImportPlaylist")->isEnabled());
        BoxAnswerer boxes;
        QSignalSpy finished(&window, &TfrmPlayList::importFinished);
        window.importPlaylists({file});
        // Off the window's thread: the window is live meanwhile, and its commands are those of a run.
        QVERIFY(window.isRunning());
        QVERIFY(!find<QPushButton>(window, "btImportPlaylist")->isEnabled());
        QVERIFY(finished.wait());
        QVERIFY(!window.isRunning());
        const QString pla = m_drive + u"/playlists/Mix.pla"_qs;
        QCOMPARE(boxes.texts(), QStringList{u"Imported "_qs + pla + u" (1 of 2 tracks)\n\n"_qs + file +
                                            u": not found: /home/me/Music/Album/02 gone.mp3"_qs});
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(memoLines(window, "Memo2"), QStringList{pla});
        QCOMPARE(TestTree::playlistLines(pla), TestTree::playlistFor({u"HARP, MUSIC\\Album\\01 a.mp3"_qs}));
    }

    // Forty files imported at once: the box keeps to the screen, the lines beyond its room under Show
    // Details, every one of them there.
    void importOfManyFilesFitsTheScreen()
    {
        TestTree::make(m_drive, {u"MUSIC/Album/01 a.mp3"_qs});
        QStringList files;
        for (int i = 1; i <= 40; ++i) {
            files.append(m_cases.path(u"lists"_qs) + u"/Mix "_qs + QString::number(i) + u".m3u"_qs);
            TestTree::write(files.last(), "/home/me/Music/Album/01 a.mp3\n");
        }
        TfrmPlayList window(startup());
        BoxAnswerer boxes;
        QSignalSpy finished(&window, &TfrmPlayList::importFinished);
        window.importPlaylists(files);
        QVERIFY(finished.wait());
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen[0].onScreen);
        const QStringList shown = boxes.seen[0].text.split(u'\n');
        QVERIFY2(shown.size() < 40, qPrintable(boxes.seen[0].text));
        QVERIFY(shown.last().endsWith(u"more lines under Show Details"_qs));
        QCOMPARE(boxes.seen[0].details.split(u'\n').filter(u"Imported "_qs).size(), 40);
    }

    // New Playlist: a name FAT cannot hold is refused with the reason, a name taken is asked about, and
    // the editor opens on the new playlist's path.
    void newPlaylistNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("box"); // the first box's start; empty for none
        QTest::addColumn<bool>("opens");
        QTest::newRow("a fresh name") << u"Road Trip"_qs << QStringList{} << QString() << true;
        QTest::newRow("a colon") << u"a:b"_qs << QStringList{}
                                 << u"a:b cannot be a playlist's name on the player: "_qs << false;
        QTest::newRow("a device") << u"NUL"_qs << QStringList{} << u"NUL cannot be a playlist's name"_qs
                                  << false;
        QTest::newRow("taken, kept") << u"Old"_qs << QStringList{u"&No"_qs} << u"Playlist "_qs << false;
        QTest::newRow("taken, over-written")
            << u"Old"_qs << QStringList{u"&Yes"_qs} << u"Playlist "_qs << true;
        // A word wider than the screen would make the box so: it wraps.
        QTest::newRow("300 characters") << QString(300, u'x') << QStringList{} << u"xxxxxxxxxx"_qs << false;
    }
    void newPlaylistNames()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, answers);
        QFETCH(QString, box);
        QFETCH(bool, opens);
        TestTree::make(m_drive, {u"playlists/Old.pla"_qs});
        TfrmPlayList window(startup());
        TfrmEditPlayList dialog(&window);
        window.setEditDialog(&dialog);
        BoxAnswerer boxes(answers);
        bool opened = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible()) {
                opened = true;
                dialog.reject();
            }
        });
        closer.start(10);
        QCOMPARE(window.newPlaylist(name), opens);
        QCOMPARE(opened, opens);
        QCOMPARE(boxes.seen.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QVERIFY2(boxes.texts().first().startsWith(box), qPrintable(boxes.texts().first()));
            QVERIFY(boxes.seen.first().onScreen);
        }
        if (opens) {
            QCOMPARE(dialog.PlaylistPath, m_drive + u"/playlists/"_qs + name + u".pla"_qs);
            QCOMPARE(dialog.lines(), TestTree::playlistFor({}));
        }
        // Nothing is written until the editor saves.
        QCOMPARE(QDir(m_drive + u"/playlists"_qs).entryList(QDir::Files), QStringList{u"Old.pla"_qs});
    }

    // A playlist named in Latin-1 bytes is listed as it reads, and opens in the editor by its own bytes.
    void latinOnePlaylistOpens()
    {
        TestTree::make(m_drive, {u"playlists/"_qs});
        QByteArray bytes;
        for (const QString &line : TestTree::playlistFor({u"HARP, MUSIC\\Caf\u00e9\\a.mp3"_qs}))
            PlaFormat::WritePlaylistLine(bytes, line);
        const QByteArray path = QFile::encodeName(m_drive) + "/playlists/Caf\xe9.pla";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                ::close(fd) == 0);
        TfrmPlayList window(startup());
        TfrmEditPlayList dialog(&window);
        window.setEditDialog(&dialog);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString shown = m_drive + u"/playlists/Caf\u00e9.pla"_qs;
        QCOMPARE(memoLines(window, "Memo2"), QStringList{shown});
        QStringList read;
        BoxAnswerer boxes;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible()) {
                read = dialog.lines();
                dialog.reject();
            }
        });
        closer.start(10);
        QTest::mouseDClick(find<QListView>(window, "Memo2")->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(dialog.windowTitle(), u"Edit "_qs + shown);
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(read, TestTree::playlistFor({u"HARP, MUSIC\\Caf\u00e9\\a.mp3"_qs}));
        // Qt's own removal of the test's folder cannot see a name that is not UTF-8.
        QCOMPARE(::unlink(path.constData()), 0);
    }

    // Below the last playlist there is none: a double-click there opens nothing. A dialog that opens
    // lies whole on the screen, however high the window stands.
    void playlistListAndDialogPlace()
    {
        TestTree::make(m_drive, {u"playlists/A.pla"_qs, u"playlists/B.pla"_qs});
        TfrmPlayList window(startup());
        TfrmEditPlayList dialog(&window);
        window.setEditDialog(&dialog);
        window.move(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *memo = find<QListView>(window, "Memo2");
        QCOMPARE(memo->model()->rowCount(), 2);
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, memo->viewport()->height() - 5));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QString());

        QRect placed;
        QSize size;
        BoxAnswerer boxes;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible()) {
                placed = dialog.frameGeometry();
                size = dialog.size();
                dialog.reject();
            }
        });
        closer.start(10);
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QVERIFY(dialog.windowTitle().endsWith(u"/playlists/A.pla"_qs));
        QVERIFY2(window.screen()->availableGeometry().contains(placed),
                 qPrintable(QString::number(placed.top())));
        QCOMPARE(size.height(), TfrmEditPlayList::preferredSize.height());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
