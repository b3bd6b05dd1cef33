// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QStringList>

// Lines shown in a list view, appended in batches: a long run adds tens of thousands of lines, which a
// text document would lay out one block at a time.
class LineListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void appendLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};
