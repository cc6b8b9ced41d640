/*
 * Checks the rate list window through its buttons, grid and actions, with a fake host answering
 * its requests. A test sets the reply for the list, queues a handler for each window or message
 * that will follow, then shows the list and acts inside the callback. Afterwards it reads the
 * recorded requests, messages and windows. The number of list requests serves as the measure of
 * reloading: one comes from showing the window, and more come from a refresh or a change that
 * succeeded.
 */
#include "ckll/Intrduction.h"
#include "module/ckll/CkllFixture.h"
#include "stdctrls/CoolBar.h"
#include "stdctrls/ToolBar.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"

namespace {

class CklllistTest : public CkllFixture {
protected:
    // Sets the rows for the list request, whatever its parameter. Loops call it again before each
    // list is made, so every pass gets its own rows.
    void AnswerList(int id, const QList<RateRow>& rows) {
        host.AnswerMethod(QStringLiteral("Get_CKLL_list"), TestHost::Rows(RateRowsXml(id, rows)));
    }

    // Collects the captions in grid order and skips hidden columns, so a comparison covers both
    // which columns show and their sequence.
    static QStringList VisibleTitles(TCklllistForm& list) {
        QStringList titles;
        TDBGridColumnsEh* columns = list.frmckll->DBGridEh1->Columns();
        for (int i = 0; i < columns->Count(); ++i)
            if (columns->Items(i)->Visible())
                titles << columns->Items(i)->Title()->Caption();
        return titles;
    }

    // Returns the text as the grid shows it, after formatting, not the stored value. Rows count
    // from 0, while RecNo counts from 1.
    static QString Cell(TCklllistForm& list, const char* field, qint64 row) {
        return list.frmckll->GetColumn(QString::fromLatin1(field), false)->DisplayText(row);
    }
};

TEST_F(CklllistTest, ShowsTheColumnsOfEachCalculationType) {
    const QStringList dated{"开始日期", "到期日期", "利率(%)"};
    const struct {
        const char* jxlb;
        QStringList titles;
    } cases[] = {
        {"01", dated},
        {"02", dated},
        {"03", {"开始日期", "到期日期", "分段下限", "分段上限", "利率(%)"}},
        {"04", {"分段下限", "分段上限", "利率(%)", "尾数处理"}},
        {"05", {"分段下限", "分段上限", "利率(%)"}},
        {"06", dated},
        {"07", dated},
    };
    // The same tier rows serve each type, so a difference in titles can come only from the type
    // code given to the list.
    for (const auto& c : cases) {
        AnswerList(7, TierRows());
        const auto list = MakeList(1, QString::fromLatin1(c.jxlb));
        RunList(*list, [&](TCklllistForm& shown) { EXPECT_EQ(VisibleTitles(shown), c.titles) << c.jxlb; });
    }
    // Seven cases give seven equal requests: the parameter carries the setting id alone, and the
    // calculation type is not sent to the host.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_CKLL_list")),
              QStringList(7, QStringLiteral("<param id=\"7\"/>")));
}

TEST_F(CklllistTest, LaysOutItsBarAndFrameAsDesigned) {
    AnswerList(7, {});
    const auto list = MakeList(1, QStringLiteral("04"));
    RunList(*list, [](TCklllistForm& shown) {
        EXPECT_EQ(shown.Caption(), QStringLiteral("存款利率设置"));
        EXPECT_EQ(QSize(shown.ClientWidth(), shown.ClientHeight()), QSize(547, 456));
        EXPECT_FALSE(shown.PanelHead->isVisible());
        EXPECT_FALSE(shown.PanelFoot->isVisible());
        EXPECT_EQ(shown.CoolBar1->Height(), 57);
        EXPECT_EQ(shown.frmckll->Top(), 57) << "the list fills what the bar leaves";
        QStringList captions;
        for (TToolButton* button :
             {shown.ToolButton2, shown.tsAdd, shown.tsEdit, shown.tsDel, shown.tsRefresh, shown.tsClose}) {
            captions << button->Caption();
            EXPECT_EQ(button->size(), QSize(43, 53));
        }
        EXPECT_EQ(captions, QStringList({"查看", "新建", "编辑", "删除", "刷新", "关闭"}));
        EXPECT_EQ(shown.LabelSM->Caption(), QStringLiteral("利率设置说明 "));
        EXPECT_EQ(shown.LabelSM->Font()->Color(), clBlue);
        EXPECT_TRUE(shown.LabelSM->Font()->Style().testFlag(fsUnderline));
        // Both positions are mapped to the form because the label and the tool bar may have
        // different parents, which makes their own x values incomparable.
        EXPECT_GT(shown.LabelSM->mapTo(&shown, QPoint()).x(),
                  shown.ToolBar1->mapTo(&shown, QPoint()).x() + 258)
            << "the link stands right of the tool bar";
        EXPECT_FALSE(shown.frmckll->acFind->Visible());
        EXPECT_EQ(shown.frmckll->acFind->ShortCut(), scNone);
        EXPECT_EQ(shown.frmckll->LookField(), QStringLiteral("L_YWLB;L_ID;VC_KSRQ;EN_FDXX;L_WSCL"));
        EXPECT_TRUE(shown.frmckll->SortEnabled());
    });
}

TEST_F(CklllistTest, ReadsTheItemsOfTheNewIdInMode1AndOfTheSettingOtherwise) {
    for (const int mode : {1, 2, 3}) {
        AnswerList(0, {});
        const auto list = MakeList(mode, QStringLiteral("04"));
        // The two ids differ on purpose, so the request reveals which one was used: mode 1 sends
        // 100, modes 2 and 3 send 5.
        list->NewSettingID = 100;
        list->SettingID = 5;
        RunList(*list, [](TCklllistForm&) {});
    }
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_CKLL_list")),
              QStringList({"<param id=\"100\"/>", "<param id=\"5\"/>", "<param id=\"5\"/>"}));
}

TEST_F(CklllistTest, ShowsBoundsWithGroupsAndTwoDecimalsAndNoUpperBoundAsEmpty) {
    AnswerList(7, TierRows());
    const auto list = MakeList(1, QStringLiteral("04"));
    RunList(*list, [](TCklllistForm& shown) {
        // Stops here if rows are missing, because the checks below read cells up to row 3.
        ASSERT_EQ(shown.adockll->RecordCount(), 4);
        EXPECT_EQ(Cell(shown, "en_fdxx", 2), QStringLiteral("1,000,000.00"));
        EXPECT_EQ(Cell(shown, "en_fdsx", 0), QStringLiteral("100,000.00"));
        EXPECT_EQ(Cell(shown, "en_fdsx", 2), QString()) << "no upper bound";
        // The rate keeps its own decimals: 1.1 is not padded to 1.10, unlike the bounds, where
        // 100000 becomes 100,000.00.
        EXPECT_EQ(Cell(shown, "EN_LL", 1), QStringLiteral("1.1"));
        EXPECT_EQ(Cell(shown, "l_wscl", 3), QStringLiteral("2"));
    });
}

TEST_F(CklllistTest, AFailedLoadTellsWhyAndKeepsTheRowsShown) {
    int loads = 0;
    // The first load returns two rows, the second fails with a text and the third fails with an
    // empty one. The counter is captured by reference so that it can be checked after the window
    // has closed.
    host.AnswerMethod(QStringLiteral("Get_CKLL_list"), [&loads](const QString&) {
        ++loads;
        if (loads == 2)
            return TestHost::Failure(QStringLiteral("服务器忙"));
        if (loads == 3)
            return TestHost::Failure(QString());
        return TestHost::Rows(RateRowsXml(7, DatedRows()));
    });
    const auto list = MakeList(1, QStringLiteral("01"));
    // Showing the window makes load 1 and the two clicks make loads 2 and 3. The count of 2 after
    // each click shows that a failed load does not empty the data set.
    RunList(*list, [](TCklllistForm& shown) {
        QTest::mouseClick(shown.tsRefresh, Qt::LeftButton);
        EXPECT_EQ(shown.adockll->RecordCount(), 2);
        QTest::mouseClick(shown.tsRefresh, Qt::LeftButton);
        EXPECT_EQ(shown.adockll->RecordCount(), 2);
    });
    EXPECT_EQ(loads, 3);
    ASSERT_EQ(host.Messages().size(), 1) << "an empty error text shows nothing";
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("服务器忙"));
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("获取存款利率列表"));
    EXPECT_EQ(host.Messages()[0].flags, 48);
}

TEST_F(CklllistTest, OnlyModes1And2AllowChangesAndEditAndDeleteNeedRows) {
    // Adding depends on the mode alone, so modes 1 and 2 allow it even on an empty list. Editing
    // and deleting need the mode and a current row: mode 2 with rows gives true for all three,
    // mode 2 without rows leaves only add. Modes 0, 3 and 4 refuse all three even when rows exist.
    const struct {
        int mode;
        bool rows;
        bool add, edit, del;
    } cases[] = {
        {0, true, false, false, false}, {1, true, true, true, true},    {2, true, true, true, true},
        {3, true, false, false, false}, {4, true, false, false, false}, {1, false, true, false, false},
        {2, false, true, false, false},
    };
    for (const auto& c : cases) {
        AnswerList(7, c.rows ? DatedRows() : QList<RateRow>{});
        const auto list = MakeList(c.mode, QStringLiteral("01"));
        RunList(*list, [&c](TCklllistForm& shown) {
            EXPECT_EQ(Enabled(shown.frmckll->acAdd), c.add) << "mode " << c.mode;
            EXPECT_EQ(Enabled(shown.frmckll->acEdit), c.edit) << "mode " << c.mode << " rows " << c.rows;
            EXPECT_EQ(Enabled(shown.frmckll->acDel), c.del) << "mode " << c.mode << " rows " << c.rows;
            EXPECT_EQ(Enabled(shown.frmckll->acOpen), c.rows) << "viewing follows the frame's rule";
            EXPECT_TRUE(shown.frmckll->acOpen->Visible());
            EXPECT_TRUE(Enabled(shown.frmckll->acRefresh));
        });
    }
}

TEST_F(CklllistTest, DeletesTheCurrentItemAfterAskingAndReloads) {
    AnswerList(7, TierRows());
    host.AnswerMethod(QStringLiteral("Del_Ckll_YHCKJX"), TestHost::Success(1));
    // The answers are used in the order given, so the first click on delete is cancelled and the
    // second is confirmed.
    host.AnswerMessages({IDCANCEL, IDOK});
    const auto list = MakeList(2, QStringLiteral("04"));
    RunList(*list, [](TCklllistForm& shown) {
        ClickRow(shown, 1);
        QTest::mouseClick(shown.tsDel, Qt::LeftButton); // cancelled
        QTest::mouseClick(shown.tsDel, Qt::LeftButton);
    });
    ASSERT_EQ(host.Messages().size(), 2);
    for (const auto& question : host.Messages()) {
        EXPECT_EQ(question.text, QStringLiteral("请确认是否删除所选的条目"));
        EXPECT_EQ(question.caption, QStringLiteral("确认删除"));
        EXPECT_EQ(question.flags, 289);
    }
    // Two questions but one request: cancelling sends nothing. The key comes from the clicked row,
    // the second tier, whose lower bound is 100000; the bound goes out as a plain number, without
    // the grouping that the grid shows.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Del_Ckll_YHCKJX")),
              QStringList{"<param id=\"7\" ywlb=\"2000\" ksrq=\"2024-01-01\" fdxx=\"100000\" wscl=\"0\" />"});
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_CKLL_list")).size(), 2)
        << "loaded on show and after the delete";
}

TEST_F(CklllistTest, DeletesARowWithoutTailValueWithTailZero) {
    // The fields are start date, end date, rate, lower bound, upper bound and tail. The missing
    // tail must go out as wscl 0, since it is part of the key in the request, while the lower
    // bound 0.5 keeps its fraction.
    AnswerList(7, {{"2024-01-01", std::nullopt, "1.5", "0.5", std::nullopt, std::nullopt}}); // L_WSCL NULL
    host.AnswerMethod(QStringLiteral("Del_Ckll_YHCKJX"), TestHost::Success(1));
    host.AnswerMessages({IDOK});
    const auto list = MakeList(1, QStringLiteral("03"));
    RunList(*list, [](TCklllistForm& shown) { QTest::mouseClick(shown.tsDel, Qt::LeftButton); });
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Del_Ckll_YHCKJX")),
              QStringList{"<param id=\"7\" ywlb=\"2000\" ksrq=\"2024-01-01\" fdxx=\"0.5\" wscl=\"0\" />"});
}

TEST_F(CklllistTest, AFailedDeleteTellsWhyAndKeepsTheRow) {
    AnswerList(7, DatedRows());
    host.AnswerMethod(QStringLiteral("Del_Ckll_YHCKJX"), TestHost::Failure(QStringLiteral("条目已被复核")));
    host.AnswerMessages({IDOK});
    const auto list = MakeList(1, QStringLiteral("01"));
    RunList(*list, [](TCklllistForm& shown) {
        QTest::mouseClick(shown.tsDel, Qt::LeftButton);
        EXPECT_EQ(shown.adockll->RecordCount(), 2);
    });
    ASSERT_EQ(host.Messages().size(), 2);
    // Message 0 is the question before the delete; the host's error text follows as message 1
    // under its own caption.
    EXPECT_EQ(host.Messages()[1].text, QStringLiteral("条目已被复核"));
    EXPECT_EQ(host.Messages()[1].caption, QStringLiteral("删除存款利率条目"));
    EXPECT_EQ(host.Messages()[1].flags, 48);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_CKLL_list")).size(), 1) << "no reload after a failure";
}

TEST_F(CklllistTest, AddsThroughTheEditorAndMovesToTheNewItem) {
    // Both replies share these rows: a successful add appends the July item, so the reload that
    // follows returns three rows instead of two. Without that link the move to the new item could
    // not be seen.
    QList<RateRow> rows = DatedRows();
    host.AnswerMethod(QStringLiteral("Get_CKLL_list"),
                      [&rows](const QString&) { return TestHost::Rows(RateRowsXml(100, rows)); });
    host.AnswerMethod(QStringLiteral("Add_Ckll_Item"), [&rows](const QString&) {
        rows.append(Dated("2024-07-01", std::nullopt, "2.5"));
        return TestHost::Success(1);
    });
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) {
        EXPECT_EQ(editor.SettingID, 100);
        TypeDate(editor.dtpksrq, QDate(2024, 7, 1));
        TypeNumber(editor.edtLL, QStringLiteral("2.5"));
        QTest::mouseClick(editor.BBtnOK, Qt::LeftButton);
    });
    // Two handlers are queued for the two clicks on add: the first editor saves, the second
    // cancels.
    driver.Expect<TCkllSetForm>(
        [](TCkllSetForm& editor) { QTest::mouseClick(editor.BBtnCancel, Qt::LeftButton); });
    const auto list = MakeList(1, QStringLiteral("01"));
    list->NewSettingID = 100;
    list->SettingID = 100;
    RunList(*list, [](TCklllistForm& shown) {
        QTest::mouseClick(shown.tsAdd, Qt::LeftButton);
        EXPECT_EQ(shown.adockll->RecordCount(), 3);
        // The reload would otherwise say nothing about position; record 3 is the appended row,
        // found again by the key of the item just saved.
        EXPECT_EQ(shown.adockll->RecNo(), 3) << "the new item is current";
        QTest::mouseClick(shown.tsAdd, Qt::LeftButton); // cancelled
    });
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Add_Ckll_Item")).size(), 1);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_CKLL_list")).size(), 2) << "a cancelled add does not reload";
}

TEST_F(CklllistTest, ChangesAndViewsTheCurrentItemThroughTheEditor) {
    AnswerList(7, TierRows());
    // The editor asks for its item by key instead of using the list's row, so the reply holds just
    // the second tier, the one clicked below.
    host.AnswerMethod(QStringLiteral("Get_Ckll_item"), TestHost::Rows(RateRowsXml(7, {TierRows()[1]})));
    host.AnswerMethod(QStringLiteral("Edit_Ckll_Item"), TestHost::Success(1));
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) {
        EXPECT_EQ(editor.Caption(), QStringLiteral("存款利率设置_编辑"));
        TypeNumber(editor.edtLL, QStringLiteral("1.2"));
        QTest::mouseClick(editor.BBtnOK, Qt::LeftButton);
    });
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) {
        EXPECT_EQ(editor.Caption(), QStringLiteral("存款利率设置_查看"));
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    const auto list = MakeList(2, QStringLiteral("04"));
    RunList(*list, [](TCklllistForm& shown) {
        ClickRow(shown, 1);
        QTest::mouseClick(shown.tsEdit, Qt::LeftButton);
        // Saving reloads the list, and the current record must still be the second one, so that
        // the view that follows opens the same item.
        EXPECT_EQ(shown.adockll->RecNo(), 2) << "back on the changed item";
        QTest::mouseClick(shown.ToolButton2, Qt::LeftButton);
    });
    const QString read =
        QStringLiteral("<Param ywlb=\"2000\" id=\"7\" ksrq=\"2024-01-01\" fdxx=\"100000\" wscl=\"0\"/>");
    // Editing and viewing send the same key because the rate, the only value typed, is not part of
    // it.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_Ckll_item")), QStringList({read, read}));
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Edit_Ckll_Item")).size(), 1);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_CKLL_list")).size(), 2) << "viewing does not reload";
}

TEST_F(CklllistTest, AReadOnlyListStillViewsItems) {
    AnswerList(7, DatedRows());
    host.AnswerMethod(QStringLiteral("Get_Ckll_item"), TestHost::Rows(RateRowsXml(7, {DatedRows()[0]})));
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) {
        EXPECT_FALSE(editor.BBtnOK->isVisible());
        QTest::mouseClick(editor.BBtnCancel, Qt::LeftButton);
    });
    const auto list = MakeList(3, QStringLiteral("01"));
    // Clicks on the three disabled buttons must do nothing. Only one editor is expected, so a
    // window opened by edit or add would show up in the driver's list, and a delete would leave a
    // question among the messages.
    RunList(*list, [](TCklllistForm& shown) {
        QTest::mouseClick(shown.tsEdit, Qt::LeftButton);
        QTest::mouseClick(shown.tsDel, Qt::LeftButton);
        QTest::mouseClick(shown.tsAdd, Qt::LeftButton);
        QTest::mouseClick(shown.ToolButton2, Qt::LeftButton);
    });
    EXPECT_EQ(driver.Shown(), QStringList({"TCklllistForm", "TCkllSetForm"}));
    EXPECT_TRUE(host.Messages().isEmpty());
}

TEST_F(CklllistTest, TheLinkOpensTheExplanation) {
    AnswerList(7, {});
    // Queued before the list is shown, since the dialog opens from within the list's own callback.
    driver.Expect<Tintroduction_ll>(
        [](Tintroduction_ll& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    const auto list = MakeList(1, QStringLiteral("04"));
    RunList(*list, [](TCklllistForm& shown) { QTest::mouseClick(shown.LabelSM, Qt::LeftButton); });
    EXPECT_EQ(driver.Shown(), QStringList({"TCklllistForm", "Tintroduction_ll"}));
}

} // namespace
