#pragma once

#include "frames/Base_ListFrame.h"
#include "qvYhckjx/qvYhckjx.h"

#include <QString>
#include <QVariant>
#include <memory>

class TADODataSet;

namespace Ui {
class TFramYhckjxList;
}

// The grid of accrual settings: the base list frame with the settings' columns and code lists,
// loaded through Get_YHCKJX_List with the parameters its provider gives; add, open, edit and copy
// through the edit dialog's launchers; batch delete, undo and verify of the nodes its owner permits
// (MultiSelectAction, asked with "delete", "undo", "verify"); copy to other fund account sets; and
// export to an Excel file. A node identity is [L_BH, L_ZTBH].
class TFramYhckjxList : public TBaseListFrame {
    Q_OBJECT
    Q_PROPERTY(TAction* acExcel READ acExcel)
    Q_PROPERTY(TAction* acCopy READ acCopy)
    Q_PROPERTY(TAction* acCopyto READ acCopyto)

public:
    explicit TFramYhckjxList(QObject* AOwner = nullptr);
    ~TFramYhckjxList() override;

    TADODataSet* ADODataSet1;
    TAction* actExcel;
    TAction* actPrint;
    TAction* actCopy;
    TAction* actCopyto;
    TMenuItem* N1;
    TMenuItem* N2;

    TAction* acExcel() const { return actExcel; }
    TAction* acCopy() const { return actCopy; }
    TAction* acCopyto() const { return actCopyto; }

    // The parameter provider (SHOW_YHCKJXSZ).
    void SetGetParam(TGetParamEvent AGetParam) { m_getParam = AGetParam; }

    // Node event handlers.
    void LoadList(TADODataSet*& ADataSet);
    bool AddSetting(QVariant& NodeID);
    bool OpenSetting(const QVariant& NodeID);
    bool EditSetting(const QVariant& NodeID);
    bool DeleteSettings(const QVariant& NodeID);
    bool VerifySettings(const QVariant& NodeID);
    bool UndoSettings(const QVariant& NodeID);

    void actCopyExecute(TObject* Sender);
    void actCopyToExecute(TObject* Sender);
    void actExcelExecute(TObject* Sender);

    // The fund account set's "ZZYQ_LXJSDYKM" ("1": several corresponding accounts allowed);
    // empty when the call fails or returns no row.
    QString GetMultiAccountParam(const QString& ztbh);

    // The file name of the export of fund account set(s) `ztbh` named `name` (may be empty) over
    // the dates `begindate` and `enddate` (YYYYMMDD).
    static QString ExportFileName(const QString& ztbh, const QString& name, const QString& begindate,
                                  const QString& enddate);

private:
    struct CopyRun;

    TAction* MakeAction(const char* name, const QString& caption, TNotifyEvent onExecute);
    void CreateColumns();
    // Asks the parameter provider; false without one or when it refuses.
    bool AskParam(QString& AParam);
    // The owner's answer for `act`: [N, identity 1, ..., identity N]; empty for none.
    QVariantList PermittedNodes(const QString& act);
    // Asks before a batch (several permitted) or a single operation; true on OK.
    bool Confirm(int count, const QString& batchText, const QString& batchCaption, const QString& singleText,
                 const QString& singleCaption);
    // Sends permitted records 1..N one after the other from one "<Params/>" document; stops at the
    // first failure; true when at least one succeeded.
    bool SendEach(const QVariantList& permitted, const QString& method, const QString& failureCaption,
                  bool withVerify);

    std::unique_ptr<Ui::TFramYhckjxList> ui;
    TGetParamEvent m_getParam;
};
