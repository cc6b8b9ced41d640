#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// The list of the host's pickers: entries with a code and a name, optionally nested, chosen one at
// a time (the current row) or several at once (check boxes); a filter by code or name shows the
// entries that match and the entries above them. Entries that cannot be chosen (a parent when
// only leaves may be picked) are shown grey and take neither selection nor check mark.
class PickerTree : public QTreeWidget {
    Q_OBJECT

public:
    struct Entry {
        QString code;
        QString name;
        int parent = -1; // index of the entry above, -1 at the top
        bool selectable = true;
    };

    explicit PickerTree(const QStringList& headers, QWidget* parent = nullptr);

    // Replaces the entries; parents must come before their children.
    void setEntries(const QList<Entry>& entries, bool checkable);
    const QList<Entry>& entries() const { return m_entries; }
    bool checkable() const { return m_checkable; }

    // Shows the entries whose code or name contains `text` (any case), with their parents; the
    // empty text shows everything.
    void filter(const QString& text);
    // Checks the entries of these codes (several), or makes the first of them current (one).
    void preselect(const QStringList& codes);
    // Checks or clears every shown entry that can be chosen.
    void setShownChecked(bool checked);
    // The chosen entries in entry order: the checked ones, or the current one.
    QList<int> chosen() const;

    // The row of an entry, for tests and for callers that scroll to it.
    QTreeWidgetItem* itemOf(int entry) const { return m_items.value(entry); }

signals:
    // A double click (or Enter) on an entry that can be chosen, in single-choice mode.
    void entryActivated(int entry);

private:
    static int entryOf(const QTreeWidgetItem* item);

    QList<Entry> m_entries;
    QList<QTreeWidgetItem*> m_items;
    bool m_checkable = false;
};
