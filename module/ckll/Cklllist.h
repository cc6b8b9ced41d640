#pragma once

#include "frames/Base_DlgForm.h"

#include <QString>
#include <QVariant>
#include <memory>

class TADODataSet;
class TBaseListFrame;
class TCoolBar;
class TLabel;
class TPanel;
class TToolBar;
class TToolButton;
namespace Ui {
class TCklllistForm;
}

// The rate items (存款利率) of one accrual setting in a grid, to view, add, change and delete.
// Every read and write is a business method; the items live on the server under the setting's
// id, independently of saving the setting itself.
//
// The caller creates the form, sets its fields, shows it modally and frees it:
//
//   std::unique_ptr<TCklllistForm> list(TForm::Create<TCklllistForm>(Application));
//   list->NewSettingID = FID;
//   list->SettingID = FID;
//   list->Mode = editing ? 1 : 3;              // 1 or 2 allow changes, anything else views only
//   list->Jxlb = cbbJxlb->Value();            // the setting's calculation type code
//   list->BeginDate = qvDateToStr(dtpBegin->Date());
//   list->EndDate = dtpEnd->Checked() ? qvDateToStr(dtpEnd->Date()) : QString();
//   list->ShowModal();                        // the modal result is not used
//
// A row's node identity is [L_YWLB, L_ID, VC_KSRQ, EN_FDXX, L_WSCL]; the tier bounds keep every
// digit (the data set reads decimals exactly).
class TCklllistForm : public TBaseDialogForm {
    Q_OBJECT

public:
    explicit TCklllistForm(QObject* AOwner = nullptr);
    ~TCklllistForm() override;

    // The setting's id: the first is used in mode 1, the second otherwise.
    int NewSettingID = 0;
    int SettingID = 0;
    // 1 or 2: the items may be changed; any other value: view only.
    int Mode = 0;
    // The setting's calculation type code ("01" to "07"), which decides the columns shown.
    QString Jxlb;
    // The setting's begin date and end date (empty when it has none) as host date texts.
    QString BeginDate;
    QString EndDate;

    void FormCreate(TObject* Sender);
    // Shows the columns the calculation type uses, then loads.
    void FormShow(TObject* Sender);
    void frmckllacAddUpdate(TObject* Sender);
    void frmckllacEditUpdate(TObject* Sender);
    void frmckllacDelUpdate(TObject* Sender);
    void LabelSMClick(TObject* Sender);

    // The list frame's events.
    void frmckllRefresh(TADODataSet*& ADataSet);
    bool frmckllAddNode(QVariant& NodeID);
    bool frmckllEditNode(const QVariant& NodeID);
    bool frmckllOpenNode(const QVariant& NodeID);
    bool frmckllDelNode(const QVariant& NodeID);

    TCoolBar* CoolBar1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TToolButton* tsAdd = nullptr;
    TToolButton* tsEdit = nullptr;
    TToolButton* tsDel = nullptr;
    TToolButton* tsRefresh = nullptr;
    TToolButton* tsClose = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* LabelSM = nullptr;
    TBaseListFrame* frmckll = nullptr;
    TADODataSet* adockll = nullptr;

private:
    void CreateColumns();
    // The id the items are read and written under: NewSettingID in mode 1, else SettingID.
    int ItemSettingID() const;
    bool ChangesAllowed() const;

    std::unique_ptr<Ui::TCklllistForm> ui;
};
