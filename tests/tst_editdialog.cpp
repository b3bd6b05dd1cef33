// SPDX-License-Identifier: MIT
#include "BoxAnswerer.h"
#include "EditPlayListU.h"
#include "MusicTreeModel.h"
#include "OwnPlaylists.h"
#include "PlaFormat.h"
#include "PlaylistRun.h"
#include "PlaylistsFolder.h"
#include "ScriptedHost.h"
#include "SmallDisk.h"

#include <QDir>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Four tracks fill rows 3 to 6 of the dialog's list: three header lines come before them and one
// empty closing line after, so track index i stands on row i + 3. Two of the names hold characters
// outside ASCII, one of them outside the 16-bit range, so byte comparisons of the files also cover
// the text encoding.
const QStringList tracks{u"HARP, MUSIC\\A\\1.mp3"_qs, u"HARP, MUSIC\\A\\2.mp3"_qs,
                         u"HARP, MUSIC\\A\\3 caf\u00e9.mp3"_qs,
                         u"HARP, MUSIC\\A\\4 \u6771\u4eac \U0001F600.mp3"_qs};

// Appends the lines in order to one buffer through PlaFormat::WritePlaylistLine. Both the files
// the tests start from and the files they expect are built here, so a saved playlist can be
// compared byte for byte.
QByteArray encoded(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        PlaFormat::WritePlaylistLine(bytes, line);
    return bytes;
}

} // namespace

// Each test function works on a playlist that init() has just written, opens a dialog on it with
// open(), acts through slots, keys or buttons, and then checks up to three things: dialog.lines(),
// the texts of the message boxes, and the bytes on disk. Row numbers in the data tables count from
// the top of the list: 0 to 2 header, 3 to 6 tracks, 7 the closing empty line.
class TestEditDialog : public QObject
{
    Q_OBJECT

    CaseFolders m_cases;
    // Set anew by init(). The file lies in a folder named playlists, and that folder's parent
    // plays the part of the drive's root in the tests that need a music folder.
    QString m_path;

    // Finds the view by its object name, so renaming the widget breaks the tests at run time and
    // not at compile time. The result is null if no such child exists, and callers use it without
    // a check.
    static QListView *list(TfrmEditPlayList &dialog)
    {
        return dialog.findChild<QListView *>(u"lbEditPlayList"_qs);
    }
    static QPushButton *button(TfrmEditPlayList &dialog, const char *name)
    {
        return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // The path reaches the dialog through its window title, so the title has to be set before
    // show(). Waiting for the window to be exposed gives the list its geometry, which pointOf()
    // relies on. QVERIFY returns from this helper alone: after a failure here the calling test
    // still goes on.
    void open(TfrmEditPlayList &dialog, const QString &path)
    {
        dialog.setWindowTitle(u"Edit "_qs + path);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    static QString textOf(QListView *list, int row) { return list->model()->index(row, 0).data().toString(); }
    // The centre of the item, or a point below the last one for -1.
    static QPoint pointOf(QListView *list, int row)
    {
        // A point three row heights under the last row hits no item. With a last row 20 pixels
        // high whose bottom is at y 159, the point is at y 219. Both branches give viewport
        // coordinates, so a point holds just until the list scrolls.
        if (row < 0) {
            const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
            return QPoint(last.center().x(), last.bottom() + 3 * last.height());
        }
        return list->visualRect(list->model()->index(row, 0)).center();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a row that
    // saves, removes or replaces files leaves nothing behind for the next one. next() has to come
    // before path(), which then names a place for the new case.
    void init()
    {
        m_cases.next();
        m_path = m_cases.path(u"playlists"_qs) + u"/A.pla"_qs;
        TestTree::write(m_path, encoded(TestTree::playlistFor(tracks)));
    }

    // With four tracks the list has 4 + 4 = 8 rows. PlaylistPath must equal the path that open()
    // put in the title, without the leading word.
    void opensWithTheFileLines()
    {
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        QCOMPARE(dialog.PlaylistPath, m_path);
        QCOMPARE(dialog.lines(), TestTree::playlistFor(tracks));
        QCOMPARE(list(dialog)->model()->rowCount(), int(tracks.size()) + 4);
        QVERIFY(button(dialog, "btOK")->isDefault());
        QVERIFY(button(dialog, "btOK")->font().bold());
        QCOMPARE(button(dialog, "btCancel")->text(), u"Cancel"_qs);
    }

    // The order column names what the tracks look like afterwards, and a refused or empty move
    // keeps {0, 1, 2, 3}. The dropped track ends on the row it was dropped on: from 3 to 5, track
    // 0 leaves and the next two move up, giving {1, 2, 0, 3}; from 6 to 3, track 3 goes first,
    // giving {3, 0, 1, 2}.
    void drags_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order"); // the tracks afterwards, by their index in `tracks`
        QTest::addColumn<QString>("message");
        const QString header = u"You may not move header elements in a playlist."_qs;
        const QString details = u"You may not move playlist details to the header area."_qs;
        QTest::newRow("header item") << 1 << 5 << QList<int>{0, 1, 2, 3} << header;
        // A press on no item is answered like a press on a header line, although the drop itself
        // would be on a valid track row.
        QTest::newRow("no item under the press") << -1 << 4 << QList<int>{0, 1, 2, 3} << header;
        QTest::newRow("onto a header item") << 4 << 2 << QList<int>{0, 1, 2, 3} << details;
        QTest::newRow("below the last item") << 4 << -1 << QList<int>{0, 1, 2, 3} << details;
        QTest::newRow("onto itself") << 5 << 5 << QList<int>{0, 1, 2, 3} << QString();
        QTest::newRow("down") << 3 << 5 << QList<int>{1, 2, 0, 3} << QString();
        QTest::newRow("up") << 6 << 3 << QList<int>{3, 0, 1, 2} << QString();
        // The closing empty line stays last.
        QTest::newRow("onto the closing empty line") << 3 << 7 << QList<int>{0, 1, 2, 3} << QString();
        QTest::newRow("the closing empty line") << 7 << 4 << QList<int>{0, 1, 2, 3} << QString();
    }

    // Calls the press and drop handlers directly with computed points, so the outcome depends on
    // the two positions and not on the platform's drag and drop. An empty message column means
    // that no box may open at all.
    void drags()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        QFETCH(QString, message);
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        // Has to exist before the press and the drop, since those calls can open a message box
        // that would otherwise wait for a user.
        BoxAnswerer boxes;
        QListView *items = list(dialog);
        dialog.lbEditPlayListMouseDown(pointOf(items, from));
        dialog.lbEditPlayListDragDrop(pointOf(items, to));

        QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QStringList expected;
        for (int i : order)
            expected.append(tracks[i]);
        QCOMPARE(dialog.lines(), TestTree::playlistFor(expected));
    }

    // The line shown during a drag lies between the two tracks that are the dropped track's neighbours
    // afterwards; where a drop moves nothing, no line is shown.
    void dropLineShowsWhereTheTrackLands_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("moves");
        QTest::newRow("down") << 3 << 5 << true;
        QTest::newRow("down by one") << 4 << 5 << true;
        QTest::newRow("up") << 6 << 3 << true;
        QTest::newRow("onto itself") << 4 << 4 << false;
        QTest::newRow("onto the header") << 4 << 1 << false;
        QTest::newRow("from the header") << 1 << 4 << false;
        QTest::newRow("onto the closing empty line") << 3 << 7 << false;
        QTest::newRow("below the last item") << 3 << -1 << false;
    }

    // Reads the texts on both sides of the line first, then makes the real move and compares the
    // neighbours. From row 3 to row 5 the line lies between rows 5 and 6, that is between tracks 2
    // and 3; after the move track 0 is on row 5 with track 2 on row 4 and track 3 on row 6.
    void dropLineShowsWhereTheTrackLands()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, moves);
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        BoxAnswerer boxes;
        auto *items = dialog.findChild<PlaylistListView *>(u"lbEditPlayList"_qs);
        // The press comes first because the line depends on which row is being dragged: the same
        // target gives a line for one dragged row and -1 for another.
        dialog.lbEditPlayListMouseDown(pointOf(items, from));
        const int y = items->dropLineAt(pointOf(items, to));
        if (!moves) {
            QCOMPARE(y, -1);
            return;
        }
        QVERIFY(y >= 0);
        // Looks up the item at a given height near the left edge. A height that meets no item
        // gives a text that matches no line of the playlist, so a misplaced line fails the
        // comparison below instead of passing as empty text.
        const auto textAt = [&](int atY) {
            const QModelIndex index = items->indexAt(QPoint(5, atY));
            return index.isValid() ? index.data().toString() : u"(none)"_qs;
        };
        // Two pixels up and down step off the line into the rows it separates. The three texts
        // must be taken before moveTrack(), which changes what the rows hold.
        const QString above = textAt(y - 2);
        const QString below = textAt(y + 2);
        const QString moved = textOf(items, from);
        dialog.moveTrack(from, to);
        QCOMPARE(textOf(items, to), moved);
        QCOMPARE(textOf(items, to - 1), above);
        QCOMPARE(textOf(items, to + 1), below);
    }

    // The list scrolls between the press and the drop (the user drags to its edge and back): the
    // pressed track moves, to the row under the drop, whatever row is now under the press point.
    void scrolledDragMovesThePressedTrack_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("scrollTo"); // a fraction of the scroll range, in percent
        QTest::addColumn<int>("dropOn");
        QTest::newRow("first track to near the end") << 3 << 100 << 58;
        QTest::newRow("down, then back up part of the way") << 5 << 40 << 30;
        QTest::newRow("from near the end up to the top") << 60 << 0 << 4;
    }

    // Sixty tracks occupy rows 3 to 62 in a window too low to show them, so the list really
    // scrolls. For the first data row, the press is on row 3, the bar goes to its maximum, and the
    // drop is on row 58; the expected list moves index 0 to index 55.
    void scrolledDragMovesThePressedTrack()
    {
        QFETCH(int, pressed);
        QFETCH(int, scrollTo);
        QFETCH(int, dropOn);
        QStringList many;
        for (int i = 1; i <= 60; ++i)
            many.append(u"HARP, MUSIC\\Long\\Track "_qs + QString::number(i) + u".mp3"_qs);
        // Replaces the file from init() before the dialog is opened on it.
        TestTree::write(m_path, encoded(TestTree::playlistFor(many)));
        TfrmEditPlayList dialog;
        dialog.resize(500, 300);
        open(dialog, m_path);
        BoxAnswerer boxes;
        QListView *items = list(dialog);
        items->scrollTo(items->model()->index(pressed, 0));
        // Kept as a plain viewport point. After the scrolling below it lies over another row,
        // which is the situation the test is about.
        const QPoint press = pointOf(items, pressed);
        QTest::mousePress(items->viewport(), Qt::LeftButton, {}, press);
        QScrollBar *bar = items->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() * scrollTo / 100);
        // Brings the target row into view, since the bar position set by percentage need not show
        // it. Its centre, computed afterwards, is then a point inside the visible list.
        items->scrollTo(items->model()->index(dropOn, 0));
        // Guards the test itself: if the pressed row were still under the press point, looking the
        // row up again at drop time would give the right answer by chance.
        QVERIFY(items->indexAt(press).row() != pressed);
        dialog.lbEditPlayListDragDrop(pointOf(items, dropOn));
        // Ends the press sent above, so no mouse button stays down when the dialog goes away.
        QTest::mouseRelease(items->viewport(), Qt::LeftButton, {}, pointOf(items, dropOn));

        QStringList expected = many;
        // Subtracts the three header rows to get from list rows to track indexes.
        expected.move(pressed - 3, dropOn - 3);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(dialog.lines(), TestTree::playlistFor(expected));
    }

    // Neither a drag nor a key takes a track past the closing empty line, and saving after such tries
    // gives the file as it was.
    void closingLineStaysLast_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");  // a drop on this row; -1 with a key
        QTest::addColumn<int>("key"); // Ctrl + this key on `from`
        QTest::newRow("last track dropped on the closing line") << 6 << 7 << 0;
        QTest::newRow("closing line dragged up") << 7 << 3 << 0;
        QTest::newRow("Ctrl+Down on the last track") << 6 << -1 << int(Qt::Key_Down);
        QTest::newRow("Ctrl+Up on the closing line") << 7 << -1 << int(Qt::Key_Up);
        QTest::newRow("Ctrl+Down on the closing line") << 7 << -1 << int(Qt::Key_Down);
    }

    // A key of 0 selects the drag branch, any other value the keyboard branch. The one prepared
    // answer is meant for the save question, so the box list must still be empty before btOK is
    // clicked and hold exactly one text after it.
    void closingLineStaysLast()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, key);
        // Read before the dialog opens, as the bytes a save after a move without effect has to
        // leave.
        const QByteArray before = TestTree::read(m_path);
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        BoxAnswerer boxes({u"&Yes"_qs});
        QListView *items = list(dialog);
        if (key) {
            items->setFocus();
            items->setCurrentIndex(items->model()->index(from, 0));
            QTest::keyClick(items, Qt::Key(key), Qt::ControlModifier);
        } else {
            dialog.lbEditPlayListMouseDown(pointOf(items, from));
            dialog.lbEditPlayListDragDrop(pointOf(items, to));
        }
        QCOMPARE(dialog.lines(), TestTree::playlistFor(tracks));
        QCOMPARE(boxes.texts(), QStringList());
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QCOMPARE(boxes.texts().size(), 1);
        QCOMPARE(TestTree::read(m_path), before);
    }

    // The mouse press picks the item a drag from there moves.
    void pressPicksTheDraggedItem()
    {
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        const QPoint point = pointOf(list(dialog), 4);
        QTest::mousePress(list(dialog)->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(list(dialog)->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(dialog.draggedRow(), 4);
    }

    // Ctrl+Up on row 4 swaps tracks 0 and 1, and the current row follows the track to 3. The next
    // Ctrl+Up would enter the header and is refused; it must leave the current row at 3, because
    // the Ctrl+Down after it has to move the same track back and restore the first order. Last, a
    // header row is refused with the other message.
    void keyboardMoves()
    {
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        BoxAnswerer boxes;
        QListView *items = list(dialog);
        items->setFocus();
        items->setCurrentIndex(items->model()->index(4, 0));
        QTest::keyClick(items, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(dialog.lines(), TestTree::playlistFor({tracks[1], tracks[0], tracks[2], tracks[3]}));
        QCOMPARE(items->currentIndex().row(), 3);
        QTest::keyClick(items, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(boxes.texts(), QStringList{u"You may not move playlist details to the header area."_qs});
        QTest::keyClick(items, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(dialog.lines(), TestTree::playlistFor(tracks));
        items->setCurrentIndex(items->model()->index(1, 0));
        QTest::keyClick(items, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(boxes.texts().last(), u"You may not move header elements in a playlist."_qs);
    }

    void saveWritesTheNewOrder_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("answer");
        QTest::newRow("unchanged, saved") << false << u"&Yes"_qs;
        QTest::newRow("moved, saved") << true << u"&Yes"_qs;
        QTest::newRow("moved, not saved") << true << u"&No"_qs;
    }

    // Both answers close the dialog; they differ in what is on disk. moveTrack(6, 3) gives the
    // order 3, 0, 1, 2, which is expected in the file only with a move and Yes together. In the
    // other two rows the bytes must be those read before.
    void saveWritesTheNewOrder()
    {
        QFETCH(bool, move);
        QFETCH(QString, answer);
        const QByteArray before = TestTree::read(m_path);
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        if (move)
            dialog.moveTrack(6, 3);
        BoxAnswerer boxes({answer});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{u"Do you want to save playlist "_qs + m_path + u"?"_qs});
        QCOMPARE(boxes.seen[0].title, u"Confirm"_qs);
        QVERIFY(!dialog.isVisible());
        const bool saved = answer == u"&Yes";
        QCOMPARE(TestTree::read(m_path),
                 move && saved ? encoded(TestTree::playlistFor({tracks[3], tracks[0], tracks[1], tracks[2]}))
                               : before);
        // A playlist changed by hand is the user's from now on; one saved as it was is not.
        const QString record = QFileInfo(m_path).path() + u'/' + OwnPlaylists::recordName;
        QCOMPARE(OwnPlaylists::decode(TestTree::read(record)),
                 move && saved ? QStringList{QFileInfo(m_path).fileName()} : QStringList());
    }

    // After the swap the path's parent is no folder any more, so creating the file has to fail.
    // The first box is the save question, the second the error. The dialog keeps the moved order,
    // track 3 on row 3, so that the user's work is not lost, and the old file is unharmed in the
    // renamed folder.
    void failedSaveKeepsTheOldFileAndTheDialog()
    {
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        dialog.moveTrack(6, 3);
        // The playlists folder is replaced by a regular file after the playlist was read.
        const QString folder = QFileInfo(m_path).absolutePath();
        QVERIFY(QDir().rename(folder, folder + u"-moved"_qs));
        TestTree::write(folder, "not a folder");
        BoxAnswerer boxes({u"&Yes"_qs, u"OK"_qs});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts()[1].startsWith(u"Error creating playlist file "_qs + m_path + u": "_qs),
                 qPrintable(boxes.texts()[1]));
        // A text longer than the fixed beginning means that a reason follows it. Its wording is
        // left open here.
        QVERIFY(boxes.texts()[1].size() > (u"Error creating playlist file "_qs + m_path + u": "_qs).size());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.lines()[3], tracks[3]);
        QCOMPARE(TestTree::read(folder + u"-moved/A.pla"_qs), encoded(TestTree::playlistFor(tracks)));
        QTest::mouseClick(button(dialog, "btCancel"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    // Needs a small mounted file system of its own and is skipped where that cannot be had. The
    // playlist is written first and the disk filled afterwards, so the save fails for lack of room
    // while the old file is complete.
    void fullDiskKeepsTheOldFile()
    {
        const QString folder = m_cases.path(u"full"_qs);
        SmallDisk disk(folder, u"64k"_qs);
        if (!disk.mounted())
            QSKIP("this machine refuses to mount a small file system");
        const QString path = folder + u"/A.pla"_qs;
        QStringList many;
        for (int i = 0; i < 200; ++i)
            many.append(tracks[i % tracks.size()]);
        // Moved, the lines differ from the file's: an unchanged playlist would need no writing at all.
        const QByteArray old = encoded(TestTree::playlistFor(many));
        TestTree::write(path, old);
        // Reading the file back shows that the 200 tracks fitted on the small disk; otherwise the
        // comparison after the failed save would start from a cut-off file.
        QCOMPARE(TestTree::read(path), old);
        disk.fill(1024);

        TfrmEditPlayList dialog;
        open(dialog, path);
        dialog.moveTrack(6, 3);
        BoxAnswerer boxes({u"&Yes"_qs, u"OK"_qs});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        // value(1) gives an empty string when no second box opened, so a missing error shows up as
        // a failed comparison and not as an index out of range.
        QCOMPARE(boxes.texts().value(1),
                 u"Error creating playlist file "_qs + path + u": No space left on device"_qs);
        QVERIFY(dialog.isVisible());
        QCOMPARE(TestTree::read(path), old);
        // Hidden files are counted as well, so a partly written file left behind by the failed
        // save would change the number.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // What cannot be read as a playlist (missing, not a regular file, a link, far too big or too many lines)
    // gives the open error at once, and cannot be replaced by an empty playlist.
    void unreadableFileCannotBeReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << u"missing"_qs;
        QTest::newRow("FIFO") << u"fifo"_qs;
        QTest::newRow("link to /dev/zero") << u"zero"_qs;
        QTest::newRow("link to a playlist elsewhere") << u"link"_qs;
        QTest::newRow("a folder") << u"folder"_qs;
        QTest::newRow("larger than any playlist") << u"huge"_qs;
        QTest::newRow("10 MB of line feeds") << u"lines"_qs;
    }

    // The kinds huge, lines and link are built here; the others are left to makeStrange().
    // Whatever the kind, the result must be the same: one error box, an empty list and a disabled
    // btOK.
    void unreadableFileCannotBeReplaced()
    {
        QFETCH(QString, kind);
        const QString path = m_cases.path(kind) + u".pla"_qs;
        // ::truncate() takes the name as bytes in the file system's encoding, not as a QString.
        const QByteArray native = QFile::encodeName(path);
        if (kind == u"huge") {
            TestTree::write(path, "P");
            // Growing the one-byte file by ::truncate() puts it one byte over the limit without
            // those bytes being written out, so the test is quick however large the limit is.
            QVERIFY(::truncate(native.constData(), Limits::playerPlaylistBytes + 1) == 0);
        } else if (kind == u"lines") {
            TestTree::write(path, QByteArray(10 * 1000 * 1000, '\n'));
        } else if (kind == u"link") {
            const QString elsewhere = m_cases.path(u"elsewhere"_qs) + u".pla"_qs;
            TestTree::write(elsewhere, encoded(TestTree::playlistFor(tracks)));
            QVERIFY(QFile::link(elsewhere, path));
        } else {
            QVERIFY(TestTree::makeStrange(path, kind));
        }
        const QFileInfo before(path);
        TfrmEditPlayList dialog;
        // Created before open(), unlike in most tests here, because the error box belongs to
        // opening the dialog.
        BoxAnswerer boxes;
        open(dialog, path);
        // Repeats the comparison while events are handled, since the box need not have appeared by
        // the time the window is exposed.
        QTRY_COMPARE(boxes.texts(), QStringList{u"Error opening file "_qs + path});
        QCOMPARE(list(dialog)->model()->rowCount(), 0);
        QVERIFY(!button(dialog, "btOK")->isEnabled());
        // Return goes to the default button, which is btOK. Disabled, it must not start a save
        // that would put an empty playlist in the file's place.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(QFileInfo(path).exists(), before.exists());
        QCOMPARE(QFileInfo(path).size(), before.size());
    }

    // A Rockbox playlist beside the one edited takes the new order on saving: its own lines, reordered,
    // when they match the tracks one for one; otherwise written anew from the tracks.
    void rockboxCompanionFollows_data()
    {
        // With four lines for four tracks, the companion's lines take the playlist's new order 4,
        // 1, 2, 3, odd names and spelling included. One line for four tracks cannot be matched, so
        // that companion is built from the tracks.
        QTest::addColumn<QByteArray>("companion");
        QTest::addColumn<QByteArray>("saved");
        // Lines as another tool may have written them: kept as they are, only reordered.
        QTest::newRow("matching")
            << QByteArray("/MUSIC/A/1.mp3\n/MUSIC/A/2.mp3\n/MUSIC/A/3 x\n/MUSIC/A/4 y\n")
            << QByteArray("/MUSIC/A/4 y\n/MUSIC/A/1.mp3\n/MUSIC/A/2.mp3\n/MUSIC/A/3 x\n");
        // The expected bytes are UTF-8. The folder is spelled Music as on the drive, not MUSIC as
        // in the playlist: "HARP, MUSIC\A\1.mp3" becomes "/Music/A/1.mp3".
        QTest::newRow("out of step") << QByteArray("/MUSIC/A/1.mp3\n")
                                     << QByteArray(
                                            "/Music/A/4 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80.mp3\n"
                                            "/Music/A/1.mp3\n/Music/A/2.mp3\n/Music/A/3 caf\xc3\xa9.mp3\n");
    }

    void rockboxCompanionFollows()
    {
        QFETCH(QByteArray, companion);
        QFETCH(QByteArray, saved);
        // Goes up two levels, from the file to its playlists folder and from there to the folder
        // that stands for the drive.
        const QString drive = QFileInfo(QFileInfo(m_path).absolutePath()).absolutePath();
        TestTree::make(drive, {u"Music/A/"_qs});
        const QString m3u8 = QFileInfo(m_path).absolutePath() + u"/A.m3u8"_qs;
        // Written before the dialog opens. A companion that appears later counts as a change by
        // someone else, as changedSinceOpened() shows.
        TestTree::write(m3u8, companion);
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        dialog.moveTrack(6, 3);
        BoxAnswerer boxes({u"&Yes"_qs});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TestTree::read(m3u8), saved);
        QCOMPARE(TestTree::read(m_path),
                 encoded(TestTree::playlistFor({tracks[3], tracks[0], tracks[1], tracks[2]})));
    }

    // A save while a run writes playlists on the player waits for it: the box says so, both files stay
    // as they were, and the dialog stays open for another try.
    void saveDuringARun()
    {
        const QString m3u8 = QFileInfo(m_path).absolutePath() + u"/A.m3u8"_qs;
        TestTree::write(m3u8, "/MUSIC/A/1.mp3\n/MUSIC/A/2.mp3\n/MUSIC/A/3.mp3\n/MUSIC/A/4.mp3\n");
        const QByteArray before = TestTree::read(m_path);
        QString error;
        PlaylistsFolder run = PlaylistsFolder::at(QFileInfo(m_path).absolutePath(), &error);
        QCOMPARE(run.lock(&error), PlaylistsFolder::LockResult::Locked);
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        dialog.moveTrack(6, 3);
        {
            // The inner block ends this answerer before the second one is made, so each click has
            // its own list of answers and texts.
            BoxAnswerer boxes({u"&Yes"_qs, u"OK"_qs});
            QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
            QCOMPARE(boxes.texts().value(1),
                     u"Error creating playlist file "_qs + m_path +
                         u": Another run is writing playlists in "_qs + QFileInfo(m_path).absolutePath() +
                         u". This one ends without writing; try again once it is done."_qs);
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(TestTree::read(m_path), before);
        QCOMPARE(TestTree::read(m3u8),
                 QByteArray("/MUSIC/A/1.mp3\n/MUSIC/A/2.mp3\n/MUSIC/A/3.mp3\n/MUSIC/A/4.mp3\n"));

        run.unlock();
        BoxAnswerer again({u"&Yes"_qs});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TestTree::read(m3u8),
                 QByteArray("/MUSIC/A/4.mp3\n/MUSIC/A/1.mp3\n/MUSIC/A/2.mp3\n/MUSIC/A/3.mp3\n"));
    }

    // A companion that is a link is not read, nor is what it leads to changed: the save puts a companion
    // made from the playlist in its place.
    void companionLinkIsReplacedNotRead()
    {
        const QString drive = QFileInfo(QFileInfo(m_path).absolutePath()).absolutePath();
        TestTree::make(drive, {u"MUSIC/A/"_qs});
        const QString outside = m_cases.path(u"outside"_qs) + u".m3u8"_qs;
        const QByteArray secret("/home/me/1\n/home/me/2\n/home/me/3\n/home/me/4\n");
        TestTree::write(outside, secret);
        const QString m3u8 = QFileInfo(m_path).absolutePath() + u"/A.m3u8"_qs;
        QVERIFY(QFile::link(outside, m3u8));
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        dialog.moveTrack(6, 3);
        BoxAnswerer boxes({u"&Yes"_qs});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!QFileInfo(m3u8).isSymLink());
        // The file behind the link keeps its bytes: the save replaces the link itself and does not
        // write through it.
        QCOMPARE(TestTree::read(outside), secret);
        // Made from the playlist, in the new order (the music folder's spelling is the drive's).
        QVERIFY(QString::fromUtf8(TestTree::read(m3u8)).startsWith(u"/music/a/4 "_qs, Qt::CaseInsensitive));
        QVERIFY(!TestTree::read(m3u8).contains("/home/me"));
    }

    // A playlist (or its companion) that another program wrote after the dialog read it is replaced
    // only when the user says so; No keeps both files and the dialog.
    void changedSinceOpened_data()
    {
        QTest::addColumn<QString>("changed"); // "pla", "m3u8" (made), "m3u8 gone"
        QTest::addColumn<QString>("answer");
        QTest::newRow("playlist, No") << u"pla"_qs << u"&No"_qs;
        QTest::newRow("playlist, Yes") << u"pla"_qs << u"&Yes"_qs;
        QTest::newRow("a companion made meanwhile, No") << u"m3u8"_qs << u"&No"_qs;
        QTest::newRow("the companion removed meanwhile, Yes") << u"m3u8 gone"_qs << u"&Yes"_qs;
    }
    // The companion that will be removed has to exist before the dialog opens; the other changes
    // are made after it. Two questions follow one click: the first box asks whether to save, the
    // second whether to replace what changed.
    void changedSinceOpened()
    {
        QFETCH(QString, changed);
        QFETCH(QString, answer);
        const QString m3u8 = QFileInfo(m_path).absolutePath() + u"/A.m3u8"_qs;
        if (changed == u"m3u8 gone")
            TestTree::write(m3u8, "/MUSIC/A/1.mp3\n/MUSIC/A/2.mp3\n/MUSIC/A/3.mp3\n/MUSIC/A/4.mp3\n");
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        dialog.moveTrack(6, 3);
        // Just two of the four tracks, so the other program's version differs both from what the
        // dialog read and from what it would write.
        const QByteArray theirs = encoded(TestTree::playlistFor({tracks[0], tracks[1]}));
        if (changed == u"pla")
            TestTree::write(m_path, theirs);
        else if (changed == u"m3u8")
            TestTree::write(m3u8, "/MUSIC/A/1.mp3\n");
        else
            QVERIFY(QFile::remove(m3u8));
        // Taken after the outside change, so No is checked against the other program's bytes and
        // not against those from init().
        const QByteArray before = TestTree::read(m_path);
        BoxAnswerer boxes({u"&Yes"_qs, answer});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QCOMPARE(boxes.texts().value(1),
                 u"Playlist "_qs + m_path +
                     u" was changed since it was opened. Replace it with your order?"_qs);
        if (answer == u"&No") {
            QVERIFY(dialog.isVisible());
            QCOMPARE(TestTree::read(m_path), before);
            // A companion exists at this point only in the row that made one. In the playlist row
            // none was there, and No must not create it.
            QCOMPARE(QFileInfo::exists(m3u8), changed == u"m3u8");
            return;
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TestTree::read(m_path),
                 encoded(TestTree::playlistFor({tracks[3], tracks[0], tracks[1], tracks[2]})));
    }

    // Escape discards the move without touching the file. Showing the same dialog object again
    // must read the file afresh; lines kept from the first showing would still have track 3 on
    // top.
    void reopeningShowsTheFile()
    {
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        dialog.moveTrack(6, 3);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        open(dialog, m_path);
        QCOMPARE(dialog.lines(), TestTree::playlistFor(tracks));
    }

    // Delete and Remove take the selected track lines out, the companion's with them; a selection that
    // holds a header line or the closing line removes nothing.
    void removesTracks_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QList<int>>("left"); // the tracks that stay; empty with the message
        QTest::newRow("one, by Delete") << QList<int>{4} << true << QList<int>{0, 2, 3};
        QTest::newRow("several, by Remove") << QList<int>{3, 6, 5} << false << QList<int>{1};
        QTest::newRow("all of them") << QList<int>{3, 4, 5, 6} << true << QList<int>{};
        QTest::newRow("with a header line") << QList<int>{2, 3} << false << QList<int>{0, 1, 2, 3};
        QTest::newRow("with the closing line") << QList<int>{6, 7} << true << QList<int>{0, 1, 2, 3};
    }
    // Every row ends with a save, the refused ones too, so those also check that a refusal leaves
    // both files unchanged. For the rows 3, 6 and 5 just track 1 stays, and the companion is then
    // the single line "/MUSIC/A/2".
    void removesTracks()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, byKey);
        QFETCH(QList<int>, left);
        const QString m3u8 = QFileInfo(m_path).absolutePath() + u"/A.m3u8"_qs;
        // These lines lack the .mp3 ending, so a companion rebuilt from the tracks would differ
        // from one whose own lines were kept.
        TestTree::write(m3u8, "/MUSIC/A/1\n/MUSIC/A/2\n/MUSIC/A/3\n/MUSIC/A/4\n");
        // Row 2 is the last header line and row 7 the closing one. A single such row in the
        // selection refuses the whole removal, and the refusal box uses up an answer before the
        // save question comes.
        const bool refused = rows.contains(2) || rows.contains(7);
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        BoxAnswerer boxes(refused ? QStringList{u"OK"_qs, u"&Yes"_qs} : QStringList{u"&Yes"_qs});
        QListView *items = list(dialog);
        items->setFocus();
        for (int row : rows)
            items->selectionModel()->select(items->model()->index(row, 0), QItemSelectionModel::Select);
        if (byKey)
            QTest::keyClick(items, Qt::Key_Delete);
        else
            QTest::mouseClick(button(dialog, "btRemove"), Qt::LeftButton);
        QCOMPARE(boxes.texts(),
                 refused ? QStringList{u"You may not remove header elements of a playlist."_qs} : QStringList{});
        QStringList kept;
        QByteArray companion;
        // Builds both expectations from the same indexes. Companion names count from 1, so track
        // index 2 gives "/MUSIC/A/3".
        for (int track : left) {
            kept.append(tracks[track]);
            companion += "/MUSIC/A/" + QByteArray::number(track + 1) + '\n';
        }
        QCOMPARE(dialog.lines(), TestTree::playlistFor(kept));
        QCOMPARE(items->model()->rowCount(), kept.size() + 4);
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TestTree::read(m_path), encoded(TestTree::playlistFor(kept)));
        QCOMPARE(TestTree::read(m3u8), companion);
        QCOMPARE(boxes.texts().last(), u"Do you want to save playlist "_qs + m_path + u"?"_qs);
    }

    // Tracks added go after the selected track line, or before the closing line, as the lines a run
    // writes; the companion gets theirs, the old lines kept as they are.
    // The tree Add Tracks picks from: each folder's tracks as a run takes and orders them, then its
    // sub-folders; a folder picked gives exactly the entries a run writes for it.
    void musicTree()
    {
        // Two separate folders stand for the two drives. In the model they become the top rows,
        // the player as row 0 and the card as row 1.
        const QString playerRoot = m_cases.path(u"player"_qs);
        const QString cardRoot = m_cases.path(u"card"_qs);
        TestTree::make(cardRoot, {u"Music/Live/Track.mp3"_qs});
        // The names test selection and order: 2 sorts before 10 by number, for files and folders
        // alike, MP3 in capitals counts as mp3, and the text file and the name starting with "._"
        // are left out.
        TestTree::make(playerRoot,
                       {u"MUSIC/Mix/10 c.mp3"_qs, u"MUSIC/Mix/2 b.mp3"_qs, u"MUSIC/Mix/1 a.MP3"_qs,
                        u"MUSIC/Mix/notes.txt"_qs, u"MUSIC/Mix/._1 a.mp3"_qs, u"MUSIC/Mix/CD 10/z.mp3"_qs,
                        u"MUSIC/Mix/CD 2/y.mp3"_qs, u"MUSIC/Mix/CD 2/Deeper/w.mp3"_qs});
        // This link leads back to a folder above it. Following it would go round without end or
        // list the same tracks again; the count of six entries below shows that it adds nothing.
        QVERIFY(TestTree::makeStrange(playerRoot + u"/MUSIC/Mix/CD 2/Deeper/loop"_qs,
                                      playerRoot + u"/MUSIC/Mix"_qs));
        QVERIFY(TestTree::makeStrange(playerRoot + u"/MUSIC/Mix/away"_qs, u"/usr"_qs));
        MusicTreeModel model;
        QString reason;
        QVERIFY(model.setDrives(playerRoot, cardRoot, {u"mp3"_qs}, false, &reason));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(),
                 u"SD card: "_qs + QDir::toNativeSeparators(cardRoot + u"/Music"_qs));
        const QModelIndex player = model.index(0, 0);
        // A folder's children are loaded on request, so each level needs fetchMore() before its
        // rows can be counted or indexed.
        model.fetchMore(player);
        QModelIndex mix;
        for (int row = 0; row < model.rowCount(player); ++row) {
            if (model.index(row, 0, player).data() == u"Mix"_qs)
                mix = model.index(row, 0, player);
        }
        QVERIFY(mix.isValid());
        QVERIFY(model.canFetchMore(mix));
        model.fetchMore(mix);
        QStringList shown;
        for (int row = 0; row < model.rowCount(mix); ++row)
            shown.append(model.index(row, 0, mix).data().toString());
        QCOMPARE(shown, (QStringList{u"1 a.MP3"_qs, u"2 b.mp3"_qs, u"10 c.mp3"_qs, u"CD 2"_qs, u"CD 10"_qs}));

        // The folder picked (with one of its tracks, counted once) against a run's playlist for it.
        QStringList entries = model.entries({model.index(1, 0, mix), mix});
        // entries() gives paths with a "\.\" step in them, as the last comparison of this test
        // shows. writtenLine() brings each one into the form in which it stands in the playlist
        // file, which is what the run's output is compared with.
        for (QString &entry : entries)
            entry = PlaFormat::writtenLine(entry);
        ScriptedHost host;
        PlaylistRun run(host);
        QCOMPARE(run.run(playerRoot, QString(), {u"mp3"_qs}).status, PlaylistRun::Status::Completed);
        QCOMPARE(TestTree::playlistFor(entries),
                 TestTree::playlistLines(playerRoot + u"/playlists/Mix.pla"_qs));
        // Three tracks in Mix itself, one in CD 2, one in Deeper and one in CD 10 make six. The
        // track picked together with its folder is not counted twice.
        QCOMPARE(entries.size(), 6);

        // Tracks of the card, and of two folders, in the tree's order whatever the order picked.
        const QModelIndex card = model.index(1, 0);
        model.fetchMore(card);
        const QModelIndex live = model.index(0, 0, card);
        model.fetchMore(live);
        // The card's track is picked first and still comes second, since the player stands above
        // the card in the tree.
        QCOMPARE(model.entries({model.index(0, 0, live), model.index(0, 0, mix)}),
                 (QStringList{u"HARP, MUSIC\\.\\Mix\\1 a.MP3"_qs, u"SDMMC, MUSIC\\.\\Live\\Track.mp3"_qs}));
    }

    void addsTracks_data()
    {
        QTest::addColumn<int>("selected"); // -1: nothing
        QTest::addColumn<int>("at");       // the first added line's row
        QTest::newRow("after a track") << 4 << 5;
        QTest::newRow("after the last track") << 6 << 7;
        QTest::newRow("a header line chosen") << 1 << 7;
        QTest::newRow("the closing line chosen") << 7 << 7;
        QTest::newRow("nothing chosen") << -1 << 7;
    }
    // After row 4 the new lines begin at row 5; with no track line selected they go in at row 7
    // and push the closing line down. Both files are checked after the save, as the companion has
    // to take its new lines at the matching place.
    void addsTracks()
    {
        QFETCH(int, selected);
        QFETCH(int, at);
        const QString m3u8 = QFileInfo(m_path).absolutePath() + u"/A.m3u8"_qs;
        TestTree::write(m3u8, "/MUSIC/A/1\n/MUSIC/A/2\n/MUSIC/A/3\n/MUSIC/A/4\n");
        // The player's music folder, as its companion names it.
        TestTree::make(QFileInfo(QFileInfo(m_path).absolutePath()).absolutePath(), {u"Music/B/"_qs});
        TfrmEditPlayList dialog;
        open(dialog, m_path);
        if (selected >= 0)
            list(dialog)->setCurrentIndex(list(dialog)->model()->index(selected, 0));
        const QStringList added{u"HARP, MUSIC\\.\\B\\x.mp3"_qs, u"SDMMC, MUSIC\\.\\C\\y.mp3"_qs};
        dialog.insertTracks(added);
        QStringList lines = TestTree::playlistFor(tracks);
        // The second added line is inserted first, so that the other one, put in at the same row,
        // ends up before it.
        lines.insert(at, u"SDMMC, MUSIC\\C\\y.mp3"_qs);
        lines.insert(at, u"HARP, MUSIC\\B\\x.mp3"_qs);
        QCOMPARE(dialog.lines(), lines);
        // The added lines become the selection, two rows, whatever was selected before.
        QCOMPARE(list(dialog)->selectionModel()->selectedRows().size(), 2);
        BoxAnswerer boxes({u"&Yes"_qs});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TestTree::read(m_path), encoded(lines));
        QByteArrayList companion{"/MUSIC/A/1", "/MUSIC/A/2", "/MUSIC/A/3", "/MUSIC/A/4"};
        // Companion files have no header, so row at becomes index at - 3. With at = 5 the two
        // lines go in at index 2, giving 1, 2, x, y, 3, 4. The player's line takes the spelling
        // Music from the drive, while the card's line gets a prefix for the card and keeps MUSIC.
        companion.insert(at - 3, "/<microSD1>/MUSIC/C/y.mp3");
        companion.insert(at - 3, "/Music/B/x.mp3");
        QCOMPARE(TestTree::read(m3u8), companion.join('\n') + '\n');
    }

    // A new playlist opens empty and is saved where none was, its folder made, with a companion when
    // Rockbox playlists are on.
    void newPlaylist_data()
    {
        QTest::addColumn<bool>("rockbox");
        QTest::newRow("alone") << false;
        QTest::newRow("with its companion") << true;
    }
    void newPlaylist()
    {
        // The playlists folder does not exist yet when the dialog opens; saving has to make it.
        QFETCH(bool, rockbox);
        const QString drive = m_cases.path(u"fresh"_qs);
        TestTree::make(drive, {u"MUSIC/A/"_qs});
        const QString path = drive + u"/playlists/Road Trip.pla"_qs;
        TfrmEditPlayList dialog;
        // Must be set before open(): without it, a path with no file gives the open error and a
        // disabled btOK, as in the row "missing" of unreadableFileCannotBeReplaced().
        dialog.setNewPlaylist(true);
        dialog.setTrackSources(QString(), {u"mp3"_qs}, false, rockbox);
        open(dialog, path);
        // An empty playlist still has its three header lines and the closing line, so the track
        // inserted next goes in between them.
        QCOMPARE(dialog.lines(), TestTree::playlistFor({}));
        dialog.insertTracks({u"HARP, MUSIC\\.\\A\\1.mp3"_qs});
        BoxAnswerer boxes({u"&Yes"_qs});
        QTest::mouseClick(button(dialog, "btOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TestTree::read(path), encoded(TestTree::playlistFor({u"HARP, MUSIC\\A\\1.mp3"_qs})));
        // A playlist made in the dialog is recorded as the user's own, by its file name without
        // the folder.
        QCOMPARE(OwnPlaylists::decode(TestTree::read(drive + u"/playlists/"_qs + OwnPlaylists::recordName)),
                 QStringList{u"Road Trip.pla"_qs});
        QCOMPARE(QFileInfo::exists(drive + u"/playlists/Road Trip.m3u8"_qs), rockbox);
        if (rockbox)
            QCOMPARE(TestTree::read(drive + u"/playlists/Road Trip.m3u8"_qs), QByteArray("/MUSIC/A/1.mp3\n"));
    }
};

// Supplies main() with the application object that widgets need, and runs the private slots in the
// order they are declared. A slot whose name ends in _data fills the table for the test of the
// same name. The moc file is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestEditDialog)
#include "tst_editdialog.moc"
