// SPDX-License-Identifier: MIT
#include "HelpPanel.h"

#include "SafeRead.h"
#include "Version.h"

#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>

// Shows the program's help as a text widget laid over its parent area. The constructor fills in
// the built-in text and leaves the panel hidden; loadFile() can replace the text, and showOver()
// sizes, shows and focuses the panel. From then on the event filter follows the area's size and
// hides the panel on a click or a typed key. The built-in text is nested: builtInHelp() ends with
// moreCommands(), which has sendingMusic() set into it.
HelpPanel::HelpPanel(QWidget *area) : QPlainTextEdit(area)
{
    // It lies over everything else while it is shown, so it is outside the layout.
    setObjectName(QStringLiteral("Memo3"));
    setAccessibleName(tr("Help"));
    // The help breaks its lines by hand and indents them with spaces, which line up in a
    // fixed-pitch font.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setPlainText(builtInHelp());
    // Qt shows child widgets along with their parent unless they were hidden explicitly; without
    // this the help would open with the window.
    hide();
    // Keys arrive at the panel itself, mouse presses at its viewport and size changes at the area,
    // so the filter goes on all three.
    installEventFilter(this);
    viewport()->installEventFilter(this);
    area->installEventFilter(this);
}

void HelpPanel::loadFile(const QString &path)
{
    // A help text is a few pages; anything else (a FIFO, a huge file that happens to have the name) leaves
    // the built-in help, rather than holding up the window or filling memory.
    constexpr qint64 maxBytes = 1024 * 1024;
    QByteArray bytes;
    // When the read fails, the text already set stays. Line ends are converted before decoding:
    // "a\r\nb" becomes "a\nb".
    if (readRegularFile(path, maxBytes, &bytes, nullptr))
        setPlainText(QString::fromUtf8(bytes.replace("\r\n", "\n")));
}

void HelpPanel::showOver()
{
    // The filter ignores resizes while the panel is hidden, so its size may be out of date here.
    setGeometry(parentWidget()->rect());
    show();
    raise();
    // Keys go to the widget with the focus; without it the filter would see none and a key could
    // not close the help.
    setFocus();
}

bool HelpPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Tested first, so that a press on the area itself does not close the help; returning false
    // lets the area handle its events as usual.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && isVisible())
            setGeometry(parentWidget()->rect());
        return false;
    }
    const bool click = event->type() == QEvent::MouseButtonPress;
    // text() is empty for keys such as Page Up and Page Down, which therefore go on to the text
    // widget and scroll; a letter, Space or Escape has text and closes the help.
    const bool typed =
        event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty();
    if (click || typed) {
        hide();
        // Ends the event here, so the closing key is not also typed into the text.
        return true;
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

QString HelpPanel::builtInHelp()
{
    // The joined literals are one translation key: changing a single letter makes an existing
    // translation miss, and the English text shows instead.
    return tr("Trackwright %1\n"
              "\n"
              "1. Connect your player and start Trackwright (or copy it to the player's main drive and start "
              "it\n"
              "   from there). It finds the player by itself: the Player list at the top shows it. With "
              "several\n"
              "   players connected, choose yours there; Choose Folder... takes any folder that holds "
              "MUSIC.\n"
              "\n"
              "2. A Sansa E200 series player must be set to its mass-storage (MSC) mode so that it shows up "
              "as a\n"
              "   drive. Other players have not been tried.\n"
              "\n"
              "3. Copy your tracks into folders inside the MUSIC folder of the main drive and, if you have "
              "one,\n"
              "   of the SD card, before you make the playlists.\n"
              "\n"
              "4. One playlist is made for every top-level folder inside MUSIC, and the tracks of its "
              "sub-folders\n"
              "   are included in order. For example \\MUSIC\\Top Folder holding \\MUSIC\\Top Folder\\Disk 1 "
              "and\n"
              "   \\MUSIC\\Top Folder\\Disk 2 gives one playlist, Top Folder.pla. Numbers in names are "
              "compared\n"
              "   by value, so 9, 10 and 11 come in that order and not as 10, 11, 9.\n"
              "\n"
              "5. With an SD card, tick Use SD Drive and select its drive in the list. Audio files other "
              "than MP3\n"
              "   and WMA need their extensions (without the dot) in the Include File Extensions list.\n"
              "\n"
              "6. Click Create Play Lists. The tracks taken are shown in the list on the left, the "
              "playlists\n"
              "   created in the list on the right. If you also run Rockbox on the player, tick Also write\n"
              "   Rockbox playlists: each playlist then gets a .m3u8 beside it, which Rockbox plays.\n"
              "\n"
              "7. To change the order of a playlist's tracks, double-click its name in the right-hand list. "
              "An\n"
              "   editor opens in which you drag tracks up or down (or move the selected one with Ctrl+Up "
              "and\n"
              "   Ctrl+Down); OK saves the playlist.\n"
              "\n"
              "8. When you are done, click Safely Remove Player before you unplug it: everything written is\n"
              "   then on the player, which rebuilds its library once unplugged.\n"
              "\n"
              "9. Trackwright comes without any guarantee; you use it at your own risk.\n"
              "\n"
              "Click here to close this message.")
               .arg(QStringLiteral(TRACKWRIGHT_VERSION)) +
           QStringLiteral("\n\n") + moreCommands();
}

// The %1 stands in the place of a list item, right before an empty line, so sendingMusic() has to
// return text that begins with "- " and ends with a newline.
QString HelpPanel::moreCommands()
{
    // The commands that came after the steps above, told as briefly.
    return tr("More commands\n"
              "\n"
              "- New Playlist... makes a playlist of your own: give it a name, then pick tracks or folders "
              "of "
              "the\n"
              "  player with Add Tracks... in the editor; Remove (or the Delete key) takes the selected "
              "tracks "
              "out.\n"
              "- Import Playlist... turns the M3U, M3U8, PLS or XSPF playlists of a music manager into "
              "playlists\n"
              "  of the player, finding their tracks on it, and tells which it did not find.\n"
              "- Playlists you made with New Playlist or by an import, or changed in the editor, are your "
              "own: "
              "when\n"
              "  a run deletes its old playlists, yours are kept unless you also tick \"Also delete my own\n"
              "  playlists\", and a run asks before it replaces one of them.\n"
              "- During a run, Create Play Lists reads Stop: it, or the Escape key, stops the run at its "
              "next "
              "folder,\n"
              "  and nothing is written.\n"
              "- Order tracks by their tags puts each folder's tracks in the order of their disc and track "
              "numbers,\n"
              "  as read from the files; tracks without a number follow by name.\n"
              "%1"
              "\n"
              "The mouse wheel and the Page Up and Page Down keys scroll this text; a click or another key "
              "closes it.")
        .arg(sendingMusic());
}

// TRACKWRIGHT_SEND picks the text when the program is built; there is an item in either case, so
// moreCommands() needs no case of its own.
QString HelpPanel::sendingMusic()
{
#ifdef TRACKWRIGHT_SEND
    return tr("- Send Music... copies folders of music (an album, or an artist with albums below) into "
              "MUSIC on\n"
              "  the player or its card, under names the player takes, and makes MP3s of what it cannot "
              "play;\n"
              "  folders dropped on the window do the same. Then it makes the playlists.\n");
#else
    return tr("- Sending music: Trackwright does not copy music to the player. Copy your folders into MUSIC "
              "with\n"
              "  your file manager first, then make the playlists.\n");
#endif
}
