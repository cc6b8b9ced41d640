#pragma once

#include "frames/Base_DlgForm.h"
#include "recordset/Decimal.h"

#include <QString>
#include <QVariant>
#include <memory>

class TCheckBox;
class TWinControl;
class TCurrencyEdit;
class TLabel;
class TPanel;
class TqvfDateTimePicker;
namespace data {
class Recordset;
}
namespace Ui {
class TCkllSetForm;
}

// Edits one rate item: its start and end dates, tier bounds, rate and tail handling. The rows
// shown follow the setting's calculation type; OK checks the input and writes the item
// (Add_Ckll_Item or Edit_Ckll_Item) before the form closes. Opened through NewCkllItem and
// EditCkllItem below. Bounds and rates go out as the exact decimals the edits hold.
class TCkllSetForm : public TBaseDialogForm {
    Q_OBJECT

public:
    explicit TCkllSetForm(QObject* AOwner = nullptr);
    ~TCkllSetForm() override;

    void FormCreate(TObject* Sender);
    // Shows the rows the calculation type uses and fits the window to them.
    void FormShow(TObject* Sender);
    // Enter moves to the next control, passing over read-only edits.
    void FormKeyPress(TObject* Sender, QChar& Key);
    void BtnOkClick(TObject* Sender);
    void edtFdsxChange(TObject* Sender);
    void edtFdsxExit(TObject* Sender);
    void dtpdqRQClick(TObject* Sender);
    void ckbxwsClick(TObject* Sender);

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TqvfDateTimePicker* dtpksrq = nullptr;
    TLabel* Label2 = nullptr;
    TqvfDateTimePicker* dtpdqRQ = nullptr;
    TLabel* lblFdxx = nullptr;
    TCurrencyEdit* edtFdxx = nullptr;
    TLabel* lblFdsx = nullptr;
    TCurrencyEdit* edtFdsx = nullptr;
    TLabel* lblll = nullptr;
    TCurrencyEdit* edtLL = nullptr;
    TCheckBox* ckbxws = nullptr;
    TLabel* lbws = nullptr;
    TCurrencyEdit* edtws = nullptr;

    int SettingID = 0;
    // The item's business category when changing.
    int ItemYwlb = 0;
    // Tail digits and lower bound when the item was opened.
    int OldWs = 0;
    data::Decimal OldFdxx;
    QString Jxlb;
    // The last text typed into edtFdsx.
    QString FdsxText;
    // The setting's dates, host date texts.
    QString BeginDate;
    QString EndDate;

private:
    friend bool NewCkllItem(QVariant&, int, const QString&, const QString&, const QString&);
    friend bool EditCkllItem(const QVariant&, const QString&, bool);

    // False after showing why the input cannot be saved.
    bool CheckInput();
    // False after showing the failed check's message, with the focus on its control.
    bool Refuse(const QString& Message, const QString& Caption, QWidget* Control);
    QString BuildAddParam() const;
    QString BuildEditParam() const;
    QString UpperBoundText() const;
    // The start date written for the item: the setting's begin date for types without own dates
    // when adding, else the start date picker's.
    QString StartDateText() const;
    QString EndDateText() const;
    bool ReadItem(const QVariant& NodeID);
    void ShowReadOnly();
    void PlaceRows();
    // Moves a row's control and its label (centred on it) to a new top.
    static void MoveRow(TWinControl* Control, TLabel* Label, int Top);
    // The integer part of the tail digits.
    int TailDigits() const;
    void LoadItem(data::Recordset& Item);

    std::unique_ptr<Ui::TCkllSetForm> ui;
};

// A new rate item of setting SettingID: true when saved; NodeID then holds its identity.
bool NewCkllItem(QVariant& NodeID, int SettingID, const QString& Jxlb, const QString& EndDate,
                 const QString& BeginDate);
// Changes (ViewOnly false) or shows (ViewOnly true) the item of NodeID: true when saved.
bool EditCkllItem(const QVariant& NodeID, const QString& Jxlb, bool ViewOnly);
