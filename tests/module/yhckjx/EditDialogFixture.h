#pragma once

#include "support/gui/OperatorInput.h"
#include "support/gui/TestModalDriver.h"
#include "support/host/TestAccountPicker.h"
#include "support/host/TestHost.h"
#include "yhckjx/qvYhckjxList_Edit.h"

#include <QComboBox>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// One setting as View_YHCKJX_Item answers it; the defaults are a verified setting of type 02 of
// fund account set 1.
struct SettingRow {
    QString ztbh = "1";
    QString yh = "稳健收益债券基金托管户";
    QString zh = "0200001009012345678";
    QString jxlb = "02";
    QString nll = "1.15";
    QString jxts = "360";
    QString jzrq = "0";
    QString begin = "2024-01-01T00:00:00";
    std::optional<QString> end = std::nullopt;
    QString dykm = "100201";
    QString dykmmc = "工商银行活期存款";
    QString jfkm = "120401";
    QString dfkm = "601101";
    QString lxdzkm = "100202";
    QString lxsdskm = "";
    QString lllb = "99";
    QString jzll = "";
    QString xgbz = "1";
};

// The answer of View_YHCKJX_Item with these rows, in this order.
QString ViewRows(std::initializer_list<SettingRow> rows);
// The value of an attribute of a parameter text's root element.
QString ParamAttribute(const QString& param, const QString& name);

// A click as the operator gives it (typing and choosing: support/gui/OperatorInput.h).
void Click(QWidget* Control);

// The setting edit dialog against a scripted host: the dictionaries, the ledger accounts, custody
// accounts and system parameters of three fund account sets as the demo data has them, a new
// setting number 100, and every write succeeding, unless a test scripts otherwise.
class EditDialogTest : public ::testing::Test {
protected:
    using Dialog = TFrmYhckjxList_Edit;

    EditDialogTest();

    // Scripts a business method and keeps the script in `scripts`, so that a test that replaces it
    // can put it back or hand calls on to it.
    void Script(const QString& Method, TestHost::MethodScript Answer);
    void Script(const QString& Method, const TestHost::MethodAnswer& Answer);
    // The next edit dialog shown runs Handler.
    void Expect(std::function<void(Dialog&)> Handler);
    // The business methods called, in order.
    QStringList Methods() const;
    // The parameter of the only call of Method; fails the test for none or several.
    QString OnlyParam(const QString& Method) const;

    static void PressOK(Dialog& D);
    static void PressCancel(Dialog& D);

    static QVariant Keys(int bh, int ztbh);

    TestHost host;
    TestModalDriver driver;
    TestAccountPicker picker;
    QHash<QString, TestHost::MethodScript> scripts;
    // Per fund account set: "ZZYQ_LXJSDYKM" ("1": several corresponding accounts) and
    // "PTSZ_HSZCSRSJ" ("0": no interest income tax).
    QHash<QString, QString> multiAccount{{"1", "2"}, {"2", "2"}, {"3", "2"}};
    QHash<QString, QString> taxAllowed{{"1", "1"}, {"2", "1"}, {"3", "0"}};
    QString viewAnswer = ViewRows({SettingRow{}});
};
