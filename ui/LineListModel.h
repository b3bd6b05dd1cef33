// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

// Lines shown in a list view, added one at a time and shown in batches: a long run adds tens of
// thousands of lines, which a text document would lay out one block at a time. They are kept one after
// another in one string, so that adding a line allocates nothing of its own.
class LineListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_shown; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Adds a line, which views see at the next publish().
    void add(QStringView line);
    // Shows the lines added since the last call.
    void publish();
    void clear();
    bool hasUnpublished() const { return lineCount() > m_shown; }

private:
    qsizetype lineCount() const { return qsizetype(m_starts.size()) - 1; }
    QString line(qsizetype row) const;

    QString m_text;                     // every line, one after another
    std::vector<qsizetype> m_starts{0}; // where each line starts in m_text, and where the last one ends
    int m_shown = 0;
};
