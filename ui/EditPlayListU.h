// SPDX-License-Identifier: MIT
#pragma once

#include "PlaylistLinesModel.h"

#include <QDialog>
#include <QListView>
#include <QPersistentModelIndex>

class QPushButton;
class TfrmEditPlayList;

// The playlist's lines; tracks are moved by dragging them, or with Ctrl+Up and Ctrl+Down, and the
// selected ones removed with Delete.
class PlaylistListView : public QListView
{
    Q_OBJECT

public:
    explicit PlaylistListView(TfrmEditPlayList &dialog);

    // The y of the line drawn between rows for a drop at `point` (viewport pixels): the place where the
    // dragged track would land. -1 when a drop there moves nothing.
    int dropLineAt(const QPoint &point) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void endDrag();

    TfrmEditPlayList &m_dialog;
    QPoint m_dragPoint; // where the drag is now, while one is over the list
    QPoint m_dragError; // Qt's idea of the list's place on the screen less the real one, from the last press
    bool m_dragOver = false;
};

// Reorders the tracks of one playlist and writes it back. The opener gives the playlist's path
// (setPlaylistPath) with a caption that shows it; a caption of "Edit " + the path alone also opens it.
class TfrmEditPlayList : public QDialog
{
    Q_OBJECT

public:
    static constexpr QSize preferredSize{854, 563};

    explicit TfrmEditPlayList(QWidget *parent = nullptr);

    QString PlaylistPath;
    // The playlist's own path, where its caption (a path as people read it) cannot give its bytes.
    void setPlaylistPath(const QString &path) { m_givenPath = path; }

    // The playlist's lines in their order now.
    const QStringList &lines() const;

    // A press in the list: the item under it is the one a drag from here moves, wherever the list
    // scrolls to before the drop.
    void lbEditPlayListMouseDown(const QPoint &point);
    // The row of the item pressed last; -1 for none (or when it is gone).
    int draggedRow() const;
    // A drag of the pressed item to the item under `dropPoint`.
    void lbEditPlayListDragDrop(const QPoint &dropPoint);
    // Moves item `from` to `to` (-1: no item there) unless the header would change. The closing empty
    // line stays last: a move of it or onto it does nothing.
    void moveTrack(int from, int to);
    // Whether moveTrack(from, to) would move an item.
    bool movesTrack(int from, int to) const;

    // Where Add Tracks finds tracks beside the playlist's own player: the card in use (empty: none), the
    // run's extensions and order; with `rockbox`, a companion is saved even where there is none yet.
    void setTrackSources(const QString &card, const QStringList &extensions, bool tagOrder, bool rockbox);
    // The next showing opens an empty playlist at the path given, to be saved there.
    void setNewPlaylist(bool on) { m_newPlaylist = on; }
    // Takes the selected track lines out; a header line or the closing line among them removes nothing.
    void removeSelected();
    // Adds the tracks of these entries (a run's) after the selected track line, or before the closing
    // line when no track line is selected.
    void insertTracks(const QStringList &entries);

public Q_SLOTS:
    // Lets the user pick tracks of the player and of its card, and adds them.
    void btAddTracksClick();
    void btOKClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormActivate();
    void showMessage(const QString &text);
    PlaylistListView *lbEditPlayList = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *m_addTracks = nullptr;
    QPushButton *m_remove = nullptr;
    QString m_card;
    QStringList m_extensions;
    bool m_tagOrder = false;
    bool m_rockbox = false;
    bool m_newPlaylist = false;
    QPersistentModelIndex m_pressed;       // the item a drag from the last press moves
    PlaylistLinesModel *m_lines = nullptr; // the document, shown by the list
    QString m_givenPath;
};
