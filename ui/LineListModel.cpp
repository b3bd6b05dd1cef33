// SPDX-License-Identifier: MIT
#include "LineListModel.h"

// Serves published lines to views by cutting each one out of a single shared string; lines added
// since stay unseen until publish() raises the row count.
QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return line(index.row());
}

void LineListModel::add(QStringView line)
{
    m_text.append(line);
    m_starts.push_back(m_text.size());
}

void LineListModel::publish()
{
    if (!hasUnpublished())
        return;
    beginInsertRows({}, m_shown, int(lineCount() - 1));
    m_shown = int(lineCount());
    endInsertRows();
}

void LineListModel::clear()
{
    beginResetModel();
    m_text.clear();
    m_starts.assign(1, 0);
    m_shown = 0;
    endResetModel();
}

QString LineListModel::line(qsizetype row) const
{
    // After adding "ab" and "cde", m_starts holds 0, 2, 5, so row 1 takes 3 characters from 2.
    const size_t at = size_t(row);
    return m_text.mid(m_starts[at], m_starts[at + 1] - m_starts[at]);
}
