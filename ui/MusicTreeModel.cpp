// SPDX-License-Identifier: MIT
#include "MusicTreeModel.h"

#include "TrackOrder.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

// Offers the music folders of the player and the card to Qt views as a tree that is read folder by
// folder. setDrives() opens one walk for each drive and makes the top nodes; as a view opens a
// folder, fetchMore() lists it through its drive's walk and adds its children. entries() turns
// selected indexes back into track entries with the same walks, filter and order. Model indexes
// carry plain Node pointers, so nodes are only appended, and are destroyed only inside a model
// reset or with the model.
struct MusicTreeModel::Node
{
    enum class Kind { Root, Drive, Folder, Track };
    Kind kind = Kind::Root;
    Node *parent = nullptr;
    int row = 0;
    // Position of the drive's walk in m_walks, passed down to the nodes below it.
    int drive = 0;
    MusicWalk::Below below; // a drive's or folder's names below the music folder
    QString name;           // as shown
    QString path;           // on this computer, as people read it
    QString entry;          // a track's
    // Set once reading was tried, even if it failed.
    bool fetched = false;
    std::vector<std::unique_ptr<Node>> children;

    // Appends a child that starts with this node's drive and folder names; a caller adding a
    // folder must append that folder's own name to `below`. The returned pointer stays good when
    // the vector grows, since it holds pointers to the nodes. Callers announce the new rows to the
    // views themselves.
    Node *add(Kind childKind, const QString &childName)
    {
        auto child = std::make_unique<Node>();
        child->kind = childKind;
        child->parent = this;
        child->row = int(children.size());
        child->drive = drive;
        child->below = below;
        child->name = childName;
        children.push_back(std::move(child));
        return children.back().get();
    }
};

MusicTreeModel::MusicTreeModel(QObject *parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
    // The root's children come from setDrives(). Were it left unfetched, a view could call
    // fetchMore() on it, which would look up a walk in the still empty m_walks.
    m_root->fetched = true;
}

// Defined here because destroying m_root needs the complete Node, which the header only declares.
MusicTreeModel::~MusicTreeModel() = default;

bool MusicTreeModel::setDrives(const QString &player, const QString &card, const QStringList &extensions,
                               bool tagOrder, QString *errorText)
{
    // Has to precede the clearing below: indexes held by views point at the nodes about to be
    // destroyed.
    beginResetModel();
    m_walks.clear();
    m_root = std::make_unique<Node>();
    m_root->fetched = true;
    m_extensions = ExtensionFilter(extensions);
    m_tagOrder = tagOrder;
    bool opened = true;
    const auto addDrive = [&](const QString &root, TrackEntry::Drive drive, const char *label) {
        auto walk = std::make_unique<MusicWalk>();
        if (!walk->open(root, drive, errorText))
            return false;
        Node *node = m_root->add(Node::Kind::Drive, QString());
        // The walk is pushed only after this, so the size is its future position. If the player
        // fails to open and the card succeeds, the card gets 0.
        node->drive = int(m_walks.size());
        node->path = QDir::toNativeSeparators(FolderListing::shown(walk->musicFolder()));
        node->name = QCoreApplication::translate("MusicTreeModel", label).arg(node->path);
        m_walks.push_back(std::move(walk));
        return true;
    };
    opened = addDrive(player, TrackEntry::Drive::Player, QT_TRANSLATE_NOOP("MusicTreeModel", "Player: %1"));
    // A card that cannot be read shows no tracks; the player's still do.
    if (!card.isEmpty())
        addDrive(card, TrackEntry::Drive::Card, QT_TRANSLATE_NOOP("MusicTreeModel", "SD card: %1"));
    endResetModel();
    return opened;
}

MusicTreeModel::Node *MusicTreeModel::nodeOf(const QModelIndex &index) const
{
    // An invalid index stands for the invisible root; indexOf() is the reverse.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : m_root.get();
}

QModelIndex MusicTreeModel::indexOf(const Node *node) const
{
    return node == m_root.get() ? QModelIndex() : createIndex(node->row, 0, const_cast<Node *>(node));
}

QModelIndex MusicTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[size_t(row)].get());
}

QModelIndex MusicTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOf(nodeOf(child)->parent);
}

int MusicTreeModel::rowCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : int(nodeOf(parent)->children.size());
}

int MusicTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant MusicTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = nodeOf(index);
    if (role == Qt::DisplayRole)
        return node->name;
    if (role == Qt::ToolTipRole)
        return node->path;
    return {};
}

bool MusicTreeModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // A folder not read yet claims to have children, so that a view offers to open it; if it turns
    // out empty, the claim ends.
    return node->kind != Node::Kind::Track && (!node->fetched || !node->children.empty());
}

bool MusicTreeModel::canFetchMore(const QModelIndex &parent) const
{
    return !nodeOf(parent)->fetched;
}

bool MusicTreeModel::isTrack(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index)->kind == Node::Kind::Track;
}

void MusicTreeModel::fetchMore(const QModelIndex &parent)
{
    Node *node = nodeOf(parent);
    if (node->fetched)
        return;
    // Set before reading, so a folder that cannot be listed is not tried again until setDrives()
    // rebuilds the tree.
    node->fetched = true;
    MusicWalk &walk = *m_walks[size_t(node->drive)];
    QStringList folders;
    QStringList files;
    if (!walk.list(node->below, &folders, &files, nullptr))
        return;
    const QStringList tracks = walk.tracks(node->below, m_extensions, m_tagOrder, false);
    // Folders in the order of their names, as a run orders them.
    QStringList shownFolders;
    for (const QString &folder : std::as_const(folders))
        shownFolders.append(FolderListing::shown(folder));
    // Holds positions, not names, which keeps each shown name paired with its real one: folders B,
    // A give 1, 0.
    const std::vector<qsizetype> order = SortedOrder(shownFolders);
    const int count = int(tracks.size() + folders.size());
    // An empty range must not be announced: the last row would be -1, before the first.
    if (count == 0)
        return;
    beginInsertRows(parent, 0, count - 1);
    for (const QString &entry : tracks) {
        // The part after the last backslash: "A\x.mp3" gives "x.mp3". Without a backslash, -1 + 1
        // = 0 keeps the whole entry.
        Node *track = node->add(Node::Kind::Track, entry.mid(entry.lastIndexOf(u'\\') + 1));
        track->entry = entry;
        track->path = node->path + QDir::separator() + track->name;
    }
    for (qsizetype at : order) {
        Node *folder = node->add(Node::Kind::Folder, shownFolders.at(at));
        // The real name is what the walk needs to find the folder again; the shown one is for
        // reading only.
        folder->below.append(folders.at(at));
        folder->path = node->path + QDir::separator() + folder->name;
    }
    endInsertRows();
}

QStringList MusicTreeModel::entries(QModelIndexList indexes)
{
    // The path of rows from the top: the tree's order.
    const auto rows = [this](const QModelIndex &index) {
        std::vector<int> path;
        for (const Node *node = nodeOf(index); node != m_root.get(); node = node->parent)
            path.insert(path.begin(), node->row);
        return path;
    };
    // Row paths compare number by number, a shorter one first: {0,3} < {0,3,1} < {1}. A folder
    // thus comes before what lies in it, which the single pass below relies on.
    std::sort(indexes.begin(), indexes.end(),
              [&](const QModelIndex &a, const QModelIndex &b) { return rows(a) < rows(b); });
    QStringList result;
    std::vector<const Node *> taken;
    for (const QModelIndex &index : std::as_const(indexes)) {
        const Node *node = nodeOf(index);
        if (node == m_root.get() || index.column() != 0)
            continue;
        const auto below = [node](const Node *other) {
            for (const Node *up = node->parent; up; up = up->parent) {
                if (up == other)
                    return true;
            }
            return other == node;
        };
        // Drops a repeated index, and a track or folder whose parent folder at any level was taken
        // already.
        if (std::any_of(taken.begin(), taken.end(), below))
            continue;
        taken.push_back(node);
        // A folder's tracks come from the walk, not from its child nodes, so it need not have been
        // opened in the tree.
        if (node->kind == Node::Kind::Track)
            result.append(node->entry);
        else
            result += m_walks[size_t(node->drive)]->tracks(node->below, m_extensions, m_tagOrder);
    }
    return result;
}
