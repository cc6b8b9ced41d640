#pragma once

#include "stdctrls/ComboBox.h"

#include <QStringList>
#include <functional>
#include <memory>

class TADODataSet;
class TField;
class TStringList;
namespace data {
class Recordset;
}

// A combo box whose items carry a parallel list of values: the operator sees texts (names), the
// program reads and writes codes. Value i belongs to item i; an empty value means that the item's
// text is its value. ReadOnly keeps the control looking normal but refuses every change by the
// operator (Ctrl+C still copies, Alt+F4 still reaches the window); DropDownAutoWidth widens the
// open list to its longest item.
class TqvComboBoxValueW : public TCustomComboBox {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool DropDownAutoWidth READ DropDownAutoWidth WRITE SetDropDownAutoWidth)
    Q_PROPERTY(bool AutoDropDown READ AutoDropDown WRITE SetAutoDropDown)
    Q_PROPERTY(QStringList Values READ ValueList WRITE SetValueList)

public:
    explicit TqvComboBoxValueW(QObject* AOwner = nullptr);
    ~TqvComboBoxValueW() override;

    // Refills the items for a search text; here nothing to do.
    virtual bool FilterItems(const QString& Text);
    // The value of item Index: its value, else (empty value) its text, else the empty text.
    virtual QString GetValueAt(int Index) const;
    // The value of the current selection (for the edit styles: of the item the text names).
    virtual QString GetValue() const;
    // Selects the item whose value is Value (the current one when it has it, else the first);
    // none when no item has it. A changed selection raises OnChange.
    virtual void SetValue(const QString& Value);

    TStrings* Values() const;
    // Copies the given values (the combo keeps its own list).
    void SetValues(const TStrings& Value);
    QStringList ValueList() const;
    void SetValueList(const QStringList& Value);

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value);
    bool DropDownAutoWidth() const { return m_dropDownAutoWidth; }
    void SetDropDownAutoWidth(bool Value) { m_dropDownAutoWidth = Value; }
    // The list opens by itself when the operator types into the edit part.
    bool AutoDropDown() const { return m_autoDropDown; }
    void SetAutoDropDown(bool Value) { m_autoDropDown = Value; }

    // Clears the items and the values.
    void Clear() override;
    void Click() override;

protected:
    void Change() override;
    void DropDown() override;
    // An edit part made later (a change of style) is read-only too while the control is.
    void EditPartCreated(QLineEdit* Edit) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // Raises OnChange (the platform's change event) without the notification handling.
    void raiseChange() { TCustomComboBox::Change(); }
    // Keys of the read-only mode that still do what they do: true when the key may pass.
    bool readOnlyKeyPasses(const QKeyEvent& event) const;

    bool m_settingValue = false;
    bool m_updating = false;
    bool m_refillPending = false;

private:
    void valuesChanged();

    std::unique_ptr<TStringList> m_values;
    bool m_readOnly = false;
    bool m_dropDownAutoWidth = false;
    bool m_autoDropDown = false;
};

// A TqvComboBoxValueW whose items come from a data set: typing in the edit part searches (through
// the owner's OnQuery, or locally by a filter over DisplayFields) and refills the list with at
// most ViewRecordCount matching rows. Each item's value is the row's KeyField text, its text the
// DisplayFields texts joined by one blank.
class TqvComboBoxValueEn : public TqvComboBoxValueW {
    Q_OBJECT
    Q_PROPERTY(bool ConnecttDBQuery READ ConnecttDBQuery WRITE SetConnecttDBQuery)
    Q_PROPERTY(int ViewRecordCount READ ViewRecordCount WRITE SetViewRecordCount)

public:
    // Supplies the record set for a search text (ByValue false) or for one exact value (true).
    using TQueryEvent =
        std::function<void(const QString& Text, bool ByValue, std::shared_ptr<data::Recordset>& Recordset)>;

    explicit TqvComboBoxValueEn(QObject* AOwner = nullptr);
    ~TqvComboBoxValueEn() override;

    bool FilterItems(const QString& Text) override;
    // Nothing for the empty value; otherwise asks OnQuery for the row of that value (or, searching
    // locally, looks in the attached rows) and selects it, adding it to the list when missing.
    void SetValue(const QString& Value) override;
    // Selects the data set's row whose KeyField is Value, adding it as the first item if needed.
    void SelectValue(const QString& Value);
    // Rebuilds items and values from the data set's first ViewRecordCount rows.
    void RefillItems();

    // For local search: the rows searched and shown; until attached SetValue does nothing.
    void AttachLocalSource(std::shared_ptr<data::Recordset> Rows);
    bool LocalSourceAttached() const { return m_localSource; }

    TADODataSet* DataSet() const { return m_dataSet.get(); }
    QString KeyField;
    QStringList DisplayFields;
    bool ConnecttDBQuery() const { return m_connectDBQuery; }
    void SetConnecttDBQuery(bool Value) { m_connectDBQuery = Value; }
    int ViewRecordCount() const { return m_viewRecordCount; }
    void SetViewRecordCount(int Value) { m_viewRecordCount = Value; }
    TQueryEvent OnQuery;

    // The local filter for a search text: (F1 like '%T%') or (F2 like '%T%')...
    static QString LocalFilter(const QStringList& Fields, const QString& Text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void AfterPaste() override;
    void AfterCut() override;
    // Text an input method commits (ideographs, characters beyond the basic plane) is typed text.
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the operator types into the edit part, where the keys go, searches as keys typed into
    // the combo do; true when the event was taken.
    bool editPartEvent(QEvent& event);
    bool typedSearch(QKeyEvent& event);
    void backspace();
    void insertTyped(const QString& Typed);
    void search(int CaretPos);
    // After a paste or cut: a paste asks OnQuery for the rows of the new text; then the search's
    // refill, the open list and the text and caret as they were.
    void searchAfterEdit(bool Paste);
    // The data set's field of that name; rows that lack it raise the module's error, in Chinese.
    TField* rowField(const QString& Name) const;
    void enterInList();
    void query(const QString& Text, bool ByValue);
    QString displayText() const;

    std::unique_ptr<TADODataSet> m_dataSet;
    bool m_connectDBQuery = true;
    int m_viewRecordCount = 100;
    bool m_localSource = false;
};
