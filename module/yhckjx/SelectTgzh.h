#pragma once

#include "frames/Base_DlgForm.h"

#include <QString>
#include <memory>

class TADODataSet;
class TBaseListFrame;
class TColumnEh;
class TDBGridEh;
class TLabel;
class TPanel;
namespace Ui {
class TSelectTgzh;
}

// Lets the operator pick one custody account of a fund account set. True when the operator
// confirmed (OK or a double click on the list); then Name, AccountNo and Dykm are vc_mc, vc_zh and
// dykm (the corresponding ledger account code) of the row current at that moment, empty texts when
// the list was empty. Otherwise false and all three empty.
bool SelectCustodyAccount(const QString& FundID, const QString& NameFilter, QString& Name, QString& AccountNo,
                          QString& Dykm);

// The custody-account picker: the custody accounts of one fund account set (TGZHSZ_YHCKJX) in an
// embedded list frame.
class TSelectTgzh : public TBaseDialogForm {
    Q_OBJECT

public:
    explicit TSelectTgzh(QObject* AOwner = nullptr);
    ~TSelectTgzh() override;

    void FormCreate(TObject* Sender);
    void LoadAccounts(const QString& FundID, const QString& NameFilter);
    void dsKmsxAfterScroll(TADODataSet* DataSet);
    void ListFrameDBGridEh1DblClick(TObject* Sender);

    TPanel* Panel3 = nullptr;
    TLabel* lb_Caption = nullptr;
    TLabel* lb_Content = nullptr;
    TPanel* Panel1 = nullptr;
    TBaseListFrame* ListFrame = nullptr;
    TADODataSet* dsKmsx = nullptr;

private:
    friend bool SelectCustodyAccount(const QString& FundID, const QString& NameFilter, QString& Name,
                                     QString& AccountNo, QString& Dykm);

    void DefineColumns();

    std::unique_ptr<Ui::TSelectTgzh> ui;
    QString m_fundID;
    QString m_nameFilter;
    QString m_selMc;
    QString m_selZh;
    QString m_selDykm;
};

// The first column of the grid that shows FieldName (ignoring case); nullptr when none does.
TColumnEh* FindColumn(TDBGridEh* Grid, const QString& FieldName);
