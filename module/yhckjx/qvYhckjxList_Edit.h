#pragma once

#include "frames/Base_DlgForm.h"

#include <QString>
#include <QVariant>
#include <array>
#include <memory>

class TBevel;
class TBitBtn;
class TButton;
class TCheckBox;
class TCurrencyEdit;
class TEdit;
class TLabel;
class TPanel;
class TRadioButton;
class TqvComboBook;
class TqvComboBoxValue;
class TqvEditButton;
class TqvfDateTimePicker;
namespace data {
class Recordset;
}
namespace Ui {
class TFrmYhckjxList_Edit;
}

// The launchers of the setting edit dialog, one per mode. Each creates the dialog with the
// application object as owner, fills it, shows it modally, frees it and returns true exactly when
// the operator closed it with OK. Keys is the node identity of a setting: a variant array
// [0] bh, [1] ztbh, each element read as text.

// Add mode for the fund account set Ztbh. On OK Keys is an array 0..2: [0] the new setting number
// (integer), [1] the fund account set of the saved setting (text), [2] unassigned; on cancel Null.
bool ShowAddSetting(const QString& Ztbh, QVariant& Keys);
bool ShowEditSetting(const QVariant& Keys);
bool ShowViewSetting(const QVariant& Keys);
// Also what the export dbsx runs for the host's list of pending tasks.
bool ShowVerifySetting(const QVariant& Keys);
bool ShowCopySetting(const QVariant& Keys);

// The modal dialog in which one accrual setting is viewed (mode 0), added (1), edited (2),
// verified (3) or copied (4): loading it (View_YHCKJX_Item, with both rows of a pending
// modification in verify mode), the rules between its controls, the ledger-account pickers
// (the host's "Select_KM") and the custody-account picker, the rate items behind btnnll, the
// checks of OK and the save calls. Reached through the launchers above.
class TFrmYhckjxList_Edit : public TBaseDialogForm {
    Q_OBJECT

public:
    enum TEditMode : int { emView = 0, emAdd = 1, emEdit = 2, emVerify = 3, emCopy = 4 };

    explicit TFrmYhckjxList_Edit(QObject* AOwner = nullptr);
    ~TFrmYhckjxList_Edit() override;

    // Modes, loading and saving.
    void SetMode(int Mode);
    bool LoadRecord();
    int NewID();
    void DeleteTempRates(int ID);
    int SaveRecord();
    bool BuildSaveParam(QString& Xml);
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void BBtnOKClick(TObject* Sender);
    void RadioButton2Click(TObject* Sender);

    // Field rules and ledger-account pickers.
    void RefreshAccountLists(quint8 Flags);
    void LoadAccountLists(const QString& FundID);
    void GetMultiAccountParam(const QString& FundID, QString& Value);
    bool SelectAccount(QString& Code, QString& Names, const QString& Jdfx, const QString& MultiSelected,
                       const QString& LeafOnly);
    void cbZtChange(TObject* Sender);
    void cbbJxlbChange(TObject* Sender);
    void cbbJxlbDropDown(TObject* Sender);
    void cbbLLLXChange(TObject* Sender);
    void chklxsdsClick(TObject* Sender);
    void dtpEndClick(TObject* Sender);
    void btnzhmcClick(TObject* Sender);
    void btnnllClick(TObject* Sender);
    void edtDykmButtonClick(TObject* Sender);
    void btndykmClick(TObject* Sender);
    void btnjfkmClick(TObject* Sender);
    void btndfkmClick(TObject* Sender);
    void btnLxdzkmClick(TObject* Sender);
    void btnlxsdskmClick(TObject* Sender);

    int Mode() const { return m_mode; }
    int ID() const { return m_id; }
    bool VerifyEnabled() const { return m_verifyEnabled; }

    TPanel* VerifyPanel = nullptr;
    TRadioButton* RadioButton1 = nullptr;
    TRadioButton* RadioButton2 = nullptr;
    TqvEditButton* btnSearchJYDS = nullptr;
    TqvComboBook* cbZt = nullptr;
    TEdit* edtZhmc = nullptr;
    TBitBtn* btnzhmc = nullptr;
    TEdit* edtZh = nullptr;
    TCurrencyEdit* edtJzts = nullptr;
    TqvfDateTimePicker* dtpBegin = nullptr;
    TqvfDateTimePicker* dtpEnd = nullptr;
    TCurrencyEdit* edtTs = nullptr;
    TqvComboBoxValue* cbbLLLX = nullptr;
    TqvComboBoxValue* cbbJzll = nullptr;
    TqvComboBoxValue* cbbJxlb = nullptr;
    TCurrencyEdit* edtLl = nullptr;
    TButton* btnnll = nullptr;
    TqvComboBoxValue* cbbdykm = nullptr;
    TqvEditButton* edtDykm = nullptr;
    TBitBtn* btndykm = nullptr;
    TqvComboBoxValue* cbbJFKM = nullptr;
    TBitBtn* btnjfkm = nullptr;
    TqvComboBoxValue* cbbDfkm = nullptr;
    TBitBtn* btndfkm = nullptr;
    TqvComboBoxValue* cbbLxdzkm = nullptr;
    TBitBtn* btnLxdzkm = nullptr;
    TCheckBox* chklxsds = nullptr;
    TqvComboBoxValue* cbblxsdskm = nullptr;
    TBitBtn* btnlxsdskm = nullptr;
    TLabel* lbl1 = nullptr;
    TLabel* lbl2 = nullptr;
    TLabel* lbl3 = nullptr;
    TLabel* lbl4 = nullptr;
    TLabel* lbl5 = nullptr;
    TLabel* lbl6 = nullptr;
    TLabel* lbl7 = nullptr;
    TLabel* lbl8 = nullptr;
    TLabel* lbl9 = nullptr;
    TLabel* lbl10 = nullptr;
    TLabel* lbl11 = nullptr;
    TLabel* lbl12 = nullptr;
    TLabel* lbl13 = nullptr;
    TLabel* lbl14 = nullptr;
    TLabel* lbl15 = nullptr;
    TLabel* lblSgrq = nullptr;
    TBevel* bvl1 = nullptr;

private:
    friend bool ShowAddSetting(const QString& Ztbh, QVariant& Keys);
    friend bool ShowEditSetting(const QVariant& Keys);
    friend bool ShowViewSetting(const QVariant& Keys);
    friend bool ShowVerifySetting(const QVariant& Keys);
    friend bool ShowCopySetting(const QVariant& Keys);

    static bool ShowLoaded(const QVariant& Keys, int Mode);
    bool IsEditingMode() const;
    // Takes [bh, ztbh] from a node identity into m_keys and m_id.
    void TakeKeys(const QVariant& Keys);
    // The account set's creation and closing dates, for a new setting.
    void LoadFundDates();
    void CopyRates();
    void AfterSaveRates();
    // The calculation type takes its rate from the dated rate items (btnnll), not from edtLl.
    static bool UsesRateItems(const QString& Jxlb);
    // Sets a picker's code and names, then the combo selects the code.
    void PickAccount(QString& Code, QString& Names, TqvComboBoxValue* Combo, const QString& Jdfx);
    // Loads the corresponding account, the tax account and the end date of the current row.
    void LoadAccountsAndEndDate(const data::Recordset& Recordset);
    void LoadEndDate(const QVariant& Value);
    QString MultiAccountParam();

    std::unique_ptr<Ui::TFrmYhckjxList_Edit> ui;
    int m_id = 0;
    bool m_verifyEnabled = false;
    int m_mode = emView;
    std::unique_ptr<data::Recordset> m_origin;
    bool m_loading = false;
    std::array<QString, 2> m_keys;
    QString m_dykm, m_jfkm, m_dfkm, m_lxdzkm, m_lxsdskm;
    QString m_dykmmc, m_jfkmmc, m_dfkmmc, m_lxdzkmmc, m_lxsdskmmc;
};
