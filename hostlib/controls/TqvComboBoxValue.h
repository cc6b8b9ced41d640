#pragma once

#include "stdctrls/ComboBox.h"

// The host's value combo box: items shown by text, each with a parallel value (a code) that the
// program reads and writes.
//
// Items() and Values() are the complete pair of lists; the widget shows the entries of the
// complete pair whose text contains Filter (ignoring case; all for the empty filter): the shown
// pair, ShownItems() and ShownValues(), to which ItemIndex refers. Writing the complete lists
// (e.g. a dictionary fill inside BeginUpdate/EndUpdate) refreshes the shown pair once the update
// ends; Refresh() does it on demand. A refresh keeps the selected value selected when it is still
// shown. An empty value stands for the item's own text.
//
// Value() is the value of the selection (for the styles with an edit part, of the item whose text
// is typed); SetValue selects the first shown entry with that value, or none, and raises OnChange
// when the selection changed. ReadOnly refuses every change by the operator (typing, the list, the
// arrow keys, F4, the wheel) and keeps the normal look; Tab and Ctrl+C still work.
class TqvComboBoxValue : public TCustomComboBox {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(QStringList Items READ ItemList WRITE SetItemList)
    Q_PROPERTY(QStringList Values READ ValueList WRITE SetValueList)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)

public:
    explicit TqvComboBoxValue(QObject* AOwner = nullptr);
    ~TqvComboBoxValue() override;

    TStrings* Items() const { return m_allItems; }
    TStrings* Values() const { return m_allValues; }
    QStringList ItemList() const { return m_allItems->ToStringList(); }
    void SetItemList(const QStringList& Value) { m_allItems->Assign(Value); }
    QStringList ValueList() const { return m_allValues->ToStringList(); }
    void SetValueList(const QStringList& Value) { m_allValues->Assign(Value); }
    TStrings* ShownItems() const { return TCustomComboBox::Items(); }
    TStrings* ShownValues() const { return m_shownValues; }

    // Appends an entry to the complete pair (and to the shown pair when it passes the filter).
    void AddItemValue(const QString& Text, const QString& Value);
    // The value of shown entry Index; the empty text out of range.
    QString ValueAt(int Index) const;
    QString Value() const;
    void SetValue(const QString& AValue);

    QString Filter() const { return m_filter; }
    void SetFilter(const QString& Value);
    void Refresh();
    // Empties both pairs and the selection.
    void Clear() override;

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void EditPartCreated(QLineEdit* Edit) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool Shows(int Index) const;
    void CompleteListChanged();
    bool RefusedKey(const QKeyEvent* event) const;

    TStringList* m_allItems;
    TStringList* m_allValues;
    TStringList* m_shownValues;
    QString m_filter;
    bool m_readOnly = false;
    bool m_adding = false;
};
