#pragma once

#include "app/MessageDialog.h"
#include "controls/TqvComboBook.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "qvYhckjx/qvYhckjx.h"
#include "stdctrls/ToolButton.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Action.h"
#include "vcl/Application.h"
#include "yhckjx/qvYhckjxList.h"
#include "yhckjx/qvYhckjxSet.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// One row of the settings list as Get_YHCKJX_List returns it.
struct SettingRow {
    int bh;
    int ztbh;
    int state;
    std::optional<QString> modifier;
    QString name = QStringLiteral("活期存款");
};

// The settings window as an operator works it: opened as the host opens it, rows picked with the
// mouse, buttons clicked.
class SettingsWindowDriver {
protected:
    // Saves a picture of a widget as <name>.png when YHCKJX_SHOT_DIR names a folder.
    static void Shot(QWidget* widget, const QString& name) {
        const QString folder = qEnvironmentVariable("YHCKJX_SHOT_DIR");
        if (!folder.isEmpty())
            widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // Saves a picture of a message box the module showed, as the reference host shows it.
    static void ShotMessage(const TestHost::MessageShown& message, const QString& name) {
        if (qEnvironmentVariableIsEmpty("YHCKJX_SHOT_DIR"))
            return;
        host::MessageDialog box(message.text, message.caption, message.flags);
        box.show();
        if (QTest::qWaitForWindowExposed(&box))
            Shot(&box, name);
    }

    // Opens the window as the host does (Show_YHCKJX, then shown) on fund account sets `books`.
    void OpenWindow(const QString& books) {
        int result = -1;
        window.reset(static_cast<TFrmYhckjxSet*>(Show_YHCKJX(QString(), 0, &result)));
        ASSERT_TRUE(window);
        EXPECT_EQ(result, 0);
        window->resize(900, 520);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        list = qobject_cast<TFramYhckjxList*>(window->SelectedFrame());
        ASSERT_TRUE(list);
        window->cbztbh->SetValue(books);
    }

    void Reload() { list->RefreshData(); }

    // Ticks the check box of grid row `row` (0-based), as an operator clicks it.
    void Tick(int row) {
        TColumnEh* select = list->GetColumn(QStringLiteral("_Select"), false);
        ASSERT_TRUE(select);
        list->DBGridEh1->ScrollToCurrent();
        const QRect cell = list->DBGridEh1->CellRect(select, row);
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(list->DBGridEh1->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Leaves exactly the rows given ticked.
    void Select(std::initializer_list<int> rowsToTick) { Select(QList<int>(rowsToTick)); }
    void Select(const QList<int>& rowsToTick) {
        list->DBGridEh1->setFocus();
        // a plain click on a row's text makes it the only selected row; a tick toggles
        TColumnEh* name = list->GetColumn(QStringLiteral("VC_YH"), false);
        const int first = rowsToTick.first();
        QTest::mouseClick(list->DBGridEh1->viewport(), Qt::LeftButton, {},
                          list->DBGridEh1->CellRect(name, first).center());
        for (int row : rowsToTick)
            if (row != first)
                Tick(row);
    }

    // Clicks a tool-bar button whose action is enabled.
    void Click(TToolButton* button) {
        ASSERT_TRUE(button->Action());
        button->Action()->Update();
        ASSERT_TRUE(button->Action()->Enabled()) << button->Name().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The owner's answer for an action word: the permitted [bh] in order; nullopt for Null.
    std::optional<QList<int>> Answer(const QString& act) {
        QVariant answer;
        list->MultiSelectAction(list, answer, act);
        if (answer.isNull() || answer.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        const QVariantList items = answer.toList();
        QList<int> permitted;
        for (int i = 1; i <= items.value(0).toInt(); ++i)
            permitted << items[i].toList().value(0).toInt();
        return permitted;
    }

    bool Enabled(TAction* action) {
        action->Update();
        return action->Enabled();
    }

    std::unique_ptr<TFrmYhckjxSet> window;
    TFramYhckjxList* list = nullptr;
};

// The settings window on the test host: fund account sets 1 甲, 2 乙, 3 丙 with rights the test
// sets, verification mode `verifyParam` ("JCSZ_YHCKJXSZSFFH"; nullopt: the parameter is missing),
// and the list answer of `rows`.
class SettingsFixture : public ::testing::Test, public SettingsWindowDriver {
protected:
    static QString ListXml(const QList<SettingRow>& rows) {
        TestRowset set({{QStringLiteral("L_BH"), QStringLiteral("i4")},
                        {QStringLiteral("L_ZTBH"), QStringLiteral("i4")},
                        {QStringLiteral("VC_YH")},
                        {QStringLiteral("VC_ZH")},
                        {QStringLiteral("VC_JXLB")},
                        {QStringLiteral("EN_NLL"), QStringLiteral("float")},
                        {QStringLiteral("D_BEGIN"), QStringLiteral("dateTime")},
                        {QStringLiteral("state"), QStringLiteral("i4")},
                        {QStringLiteral("VC_LLR")}});
        for (const SettingRow& row : rows)
            set.Row({QString::number(row.bh), QString::number(row.ztbh), row.name,
                     QStringLiteral("62220%1").arg(row.bh), QStringLiteral("01"), QStringLiteral("1.5"),
                     QStringLiteral("2024-01-01T00:00:00"), QString::number(row.state), row.modifier});
        return set.Xml();
    }

    void SetUp() override {
        host.SetDictionary(QStringLiteral("用户账套"), {{QStringLiteral("1"), QStringLiteral("甲基金")},
                                                        {QStringLiteral("2"), QStringLiteral("乙基金")},
                                                        {QStringLiteral("3"), QStringLiteral("丙基金")}});
        host.SetDictionary(QStringLiteral("用户列表"), {{QStringLiteral("7"), QStringLiteral("张三")},
                                                        {QStringLiteral("8"), QStringLiteral("李四")}});
        for (int ztbh : {1, 2, 3})
            host.SetBookGrant(ztbh, 7);
        host.SetCurrentUserID(7);
        host.AnswerMethod(QStringLiteral("Get_YHCKJX_List"),
                          [this](const QString&) { return TestHost::Rows(ListXml(rows)); });
    }

    void TearDown() override { window.reset(); }

    void SetVerifyParam(std::optional<QString> value) {
        host.AnswerMethod(QStringLiteral("Get_Account_SysParam"), [value](const QString& param) {
            if (!param.contains(QStringLiteral("JCSZ_YHCKJXSZSFFH")) || !value)
                return TestHost::Rows(TestRowset({{QStringLiteral("VALUE")}}).Xml());
            return TestHost::Rows(TestRowset({{QStringLiteral("VALUE")}}).Row({*value}).Xml());
        });
    }

    // Opens the window as the host does; the list selects fund account sets `books`.
    void Open(std::optional<QString> verifyParam = QStringLiteral("2"),
              const QString& books = QStringLiteral("1,2")) {
        SetVerifyParam(verifyParam);
        OpenWindow(books);
        host.ClearCalls();
    }

    TestHost host;
    QList<SettingRow> rows;
};
