#pragma once

#include "base/Variants.h"
#include "ckll/CkllSet.h"
#include "ckll/Cklllist.h"
#include "controls/TqvfDateTimePicker.h"
#include "dataset/ADODataSet.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "qvLib/qvMsgBox.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/ToolButton.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Action.h"
#include "vcl/Application.h"

#include <QCheckBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// One rate item as Get_CKLL_list and Get_Ckll_item answer it; nullopt is NULL.
struct RateRow {
    QString ksrq;
    std::optional<QString> dqrq;
    QString ll;
    QString fdxx;
    std::optional<QString> fdsx;
    std::optional<QString> wscl;
};

inline QString RateRowsXml(int id, const QList<RateRow>& rows) {
    TestRowset rowset({{"L_YWLB", "i4"},
                       {"L_ID", "i4"},
                       {"VC_KSRQ", "dateTime"},
                       {"VC_DQRQ", "dateTime"},
                       {"EN_LL", "number", "numeric"},
                       {"EN_FDXX", "number", "numeric"},
                       {"EN_FDSX", "number", "numeric"},
                       {"L_WSCL", "i4"}});
    const auto stamp = [](const std::optional<QString>& date) {
        return date ? std::optional<QString>(*date + QStringLiteral("T00:00:00")) : std::nullopt;
    };
    for (const RateRow& row : rows)
        rowset.Row({QStringLiteral("2000"), QString::number(id), stamp(row.ksrq), stamp(row.dqrq), row.ll,
                    row.fdxx, row.fdsx, row.wscl});
    return rowset.Xml();
}

// A dated item without tiers, stored with the lower bound a new item gets.
inline RateRow Dated(const QString& ksrq, const std::optional<QString>& dqrq, const QString& ll) {
    return {ksrq, dqrq, ll, QStringLiteral("0.0001"), std::nullopt, QStringLiteral("0")};
}

// A tier (fdxx, fdsx] from 2024-01-01 on.
inline RateRow Tier(const QString& ll, const QString& fdxx, const std::optional<QString>& fdsx,
                    const QString& wscl = QStringLiteral("0")) {
    return {QStringLiteral("2024-01-01"), std::nullopt, ll, fdxx, fdsx, wscl};
}

// Three tiers of a type 04 setting, the last without an upper bound, then a tail-digit item.
inline QList<RateRow> TierRows() {
    return {Tier("0.35", "0", QStringLiteral("100000")), Tier("1.1", "100000", QStringLiteral("1000000")),
            Tier("1.35", "1000000", std::nullopt), Tier("0.35", "0", QStringLiteral("0"), "2")};
}

// Two dated items of a type 01 setting.
inline QList<RateRow> DatedRows() {
    return {Dated("2023-01-01", QStringLiteral("2023-12-31"), "1.2"), Dated("2024-01-01", std::nullopt, "1")};
}

// Puts the keyboard focus on a control of an active window, as a click into it does.
inline void Focus(QWidget* control) {
    control->activateWindow();
    control->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(WaitFor([control] { return control->hasFocus(); })) << control->objectName().toStdString();
}

// Selects what a numeric edit shows and types over it, as an operator does.
inline void TypeNumber(QWidget* edit, const QString& text) {
    Focus(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Types a date over a picker's date, as "yyyyMMdd" digits.
inline void TypeDate(TqvfDateTimePicker* picker, const QDate& date) {
    Focus(picker);
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, date.toString(QStringLiteral("yyyyMMdd")));
}

inline void Tick(TqvfDateTimePicker* picker) {
    QTest::mouseClick(picker->CheckBox(), Qt::LeftButton);
}

// Clicks a check box on its box, where an operator clicks.
inline void Tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// A list of setting `id` (in both ids) in `mode` for calculation type `jxlb`.
inline std::unique_ptr<TCklllistForm> MakeList(int mode, const QString& jxlb, int id = 7) {
    std::unique_ptr<TCklllistForm> list(TForm::Create<TCklllistForm>(Application));
    list->NewSettingID = id;
    list->SettingID = id;
    list->Mode = mode;
    list->Jxlb = jxlb;
    list->BeginDate = QStringLiteral("2024-04-01");
    return list;
}

// Shows the list modally; `operate` works on it as the operator, then "关闭" closes it.
inline void RunList(TestModalDriver& driver, TCklllistForm& list,
                    const std::function<void(TCklllistForm&)>& operate) {
    driver.Expect<TCklllistForm>([&](TCklllistForm& shown) {
        operate(shown);
        QTest::mouseClick(shown.tsClose, Qt::LeftButton);
    });
    list.ShowModal();
}

// Clicks a row of the list's grid.
inline void ClickRow(TCklllistForm& list, qint64 row) {
    TDBGridEh* grid = list.frmckll->DBGridEh1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->CellRect(list.frmckll->GetColumn(QStringLiteral("EN_LL"), false), row).center());
}

// Whether an action is enabled, after its enabling rule ran.
inline bool Enabled(TAction* action) {
    action->Update();
    return action->Enabled();
}

// The scripted host and the modal driver.
class CkllFixture : public ::testing::Test {
protected:
    void RunList(TCklllistForm& list, const std::function<void(TCklllistForm&)>& operate) {
        ::RunList(driver, list, operate);
    }

    TestHost host;
    TestModalDriver driver;
};
