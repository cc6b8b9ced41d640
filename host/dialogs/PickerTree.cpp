/*
 * Shows a list of entries as tree rows and reports choices as entry indexes. m_entries and m_items
 * run in parallel, and each row also stores its index, so a row leads to its entry and back.
 * setEntries() rebuilds both lists; filtering only hides rows, so indexes and check marks survive
 * it. The checkable flag decides whether check marks or the current row make the choice.
 */
#include "dialogs/PickerTree.h"

#include <QHeaderView>

PickerTree::PickerTree(const QStringList& headers, QWidget* parent)
    : QTreeWidget(parent) {
    setHeaderLabels(headers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int entry = entryOf(item);
        if (!m_checkable && entry >= 0 && m_entries[entry].selectable)
            emit entryActivated(entry);
    });
}

// No item gives -1, which callers must test before indexing m_entries.
int PickerTree::entryOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void PickerTree::setEntries(const QList<Entry>& entries, bool checkable) {
    // Deletes the old rows, so the pointers in m_items are dangling until that list is cleared
    // too.
    clear();
    m_entries = entries;
    m_items.clear();
    m_items.reserve(entries.size());
    m_checkable = checkable;
    bool nested = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // value() gives nullptr for an index not built yet, so a child listed before its parent
        // would land at the top level.
        QTreeWidgetItem* above = entry.parent >= 0 ? m_items.value(entry.parent) : nullptr;
        auto* item = above ? new QTreeWidgetItem(above) : new QTreeWidgetItem(this);
        nested = nested || above;
        item->setText(0, entry.code);
        item->setText(1, entry.name);
        item->setData(0, Qt::UserRole, int(i));
        // Entries that cannot be chosen stay enabled and are only coloured grey, because disabling
        // a tree item would disable its children as well.
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (entry.selectable) {
            flags |= Qt::ItemIsSelectable;
            if (checkable) {
                flags |= Qt::ItemIsUserCheckable;
                item->setCheckState(0, Qt::Unchecked);
            }
        } else {
            for (int column = 0; column < columnCount(); ++column)
                item->setForeground(column, palette().brush(QPalette::Disabled, QPalette::Text));
        }
        item->setFlags(flags);
        m_items.append(item);
    }
    // Expand arrows take up room, so a flat list goes without them.
    setRootIsDecorated(nested);
    expandAll();
}

void PickerTree::filter(const QString& text) {
    const QString wanted = text.trimmed();
    // Children come after their parents: walking backwards, a shown child has already marked its
    // parent by the time the parent is reached.
    QList<bool> shown(m_entries.size(), false);
    // With "A" (0) and its children "A1" (1) and "A2" (2), the filter "a1" skips 2, shows 1 and
    // marks 0, leaving 0 and 1 visible. A match does not pull in its children: they need to match
    // themselves.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const Entry& entry = m_entries[i];
        if (wanted.isEmpty() || entry.code.contains(wanted, Qt::CaseInsensitive) ||
            entry.name.contains(wanted, Qt::CaseInsensitive))
            shown[i] = true;
        if (shown[i] && entry.parent >= 0)
            shown[entry.parent] = true;
    }
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i]->setHidden(!shown[i]);
    expandAll();
}

// In check-box mode marks are added and existing ones stay. In single mode the first match in
// entry order wins, whatever the order of `codes`.
void PickerTree::preselect(const QStringList& codes) {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].selectable || !codes.contains(m_entries[i].code))
            continue;
        if (m_checkable) {
            m_items[i]->setCheckState(0, Qt::Checked);
            continue;
        }
        setCurrentItem(m_items[i]);
        scrollToItem(m_items[i]);
        return;
    }
}

// Rows hidden by the filter keep their marks, so several filters can be used in turn to build up
// one choice.
void PickerTree::setShownChecked(bool checked) {
    if (!m_checkable)
        return;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_entries[i].selectable && !m_items[i]->isHidden())
            m_items[i]->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> PickerTree::chosen() const {
    QList<int> result;
    if (!m_checkable) {
        const int entry = entryOf(currentItem());
        // A current row need not be selected, so both are required; otherwise a row that merely
        // has the focus would count as chosen.
        if (entry >= 0 && m_entries[entry].selectable && currentItem()->isSelected())
            result.append(entry);
        return result;
    }
    // Checked rows count even while the filter hides them.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i]->checkState(0) == Qt::Checked)
            result.append(int(i));
    return result;
}
