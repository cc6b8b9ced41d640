/*
 * Tests the rate item editor alone: a scripted host answers the service methods and records calls
 * and messages, while queued lambdas act as the operator inside the modal dialog. New and Edit
 * queue the lambda, open the dialog and return whether it saved, so the checks on the sent
 * parameters come after them. The tests cover the layout for each item type, the checks made
 * before sending, the exact text of the parameters, and what stays open or unsaved after a
 * failure. Answers must be set before the dialog opens, and loops clear the recorded calls or
 * messages between their cases.
 */
#include "module/ckll/CkllFixture.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"

namespace {

const QString NoMessage;

class CkllSetTest : public CkllFixture {
protected:
    // Opens a new item of setting 7 (begin 2024-01-01, end 2024-12-31) and hands it to `operate`.
    bool New(const QString& jxlb, const std::function<void(TCkllSetForm&)>& operate) {
        // Capturing by reference holds because the dialog opens and closes within the call below,
        // while `operate` still exists.
        driver.Expect<TCkllSetForm>([&](TCkllSetForm& form) { Activate(form, operate); });
        // The end of the setting is passed before its begin.
        return NewCkllItem(newId, 7, jxlb, QStringLiteral("2024-12-31"), QStringLiteral("2024-01-01"));
    }

    // Opens the item [2000, 6, 2024-01-01, fdxx, wscl] as Get_Ckll_item answers `row`.
    bool Edit(const QString& jxlb, const RateRow& row, bool viewOnly,
              const std::function<void(TCkllSetForm&)>& operate) {
        // The same row serves as the service's answer and as the source of the identity, so what
        // the dialog loads agrees with what it was asked for.
        host.AnswerMethod(QStringLiteral("Get_Ckll_item"), TestHost::Rows(RateRowsXml(6, {row})));
        driver.Expect<TCkllSetForm>([&](TCkllSetForm& form) { Activate(form, operate); });
        // The five parts identify an item: ywlb, setting, start date, lower bound and tail digits.
        // The bound goes in as a Decimal, so row.fdxx must be a readable number; a row without
        // tail digits gives an empty text and thus 0.
        const QVariant id = VarArrayOf({2000, 6, QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                                        QVariant::fromValue(*data::Decimal::parse(row.fdxx)),
                                        row.wscl.value_or(QString()).toInt()});
        return EditCkllItem(id, jxlb, viewOnly);
    }

    // The operator works in the dialog: it is the active window.
    static void Activate(TCkllSetForm& form, const std::function<void(TCkllSetForm&)>& operate) {
        // Qt reports keyboard focus only within the active window, so the focus checks would fail
        // if the dialog were operated before it is active.
        form.activateWindow();
        EXPECT_TRUE(WaitFor([&] { return form.isActiveWindow(); }));
        operate(form);
    }

    static void Ok(TCkllSetForm& form) { QTest::mouseClick(form.BBtnOK, Qt::LeftButton); }
    static void Cancel(TCkllSetForm& form) { QTest::mouseClick(form.BBtnCancel, Qt::LeftButton); }

    // Types both dates of a dated item.
    static void TypeDates(TCkllSetForm& form, const QDate& start, const QDate& end) {
        TypeDate(form.dtpksrq, start);
        Tick(form.dtpdqRQ);
        TypeDate(form.dtpdqRQ, end);
    }

    // Requires both the ReadOnly flag and the grey background. The properties are read by name so
    // that date pickers and number edits can share one test; a control lacking either property
    // counts as not grey.
    static bool Grey(QWidget* control) {
        return control->property("ReadOnly").toBool() &&
               control->property("Color").value<TColor>() == clReadOnlyBackground;
    }

    QStringList Visible(TCkllSetForm& form) {
        QStringList names;
        // The names come out in this order whatever the layout, so the expected lists in the cases
        // must follow it.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.dtpksrq, form.dtpdqRQ, form.edtFdxx, form.edtFdsx, form.edtLL, form.ckbxws, form.edtws})
            if (control->isVisible())
                names << control->objectName();
        return names;
    }

    // Starts as Null, so a test can tell that a cancelled or refused dialog left it untouched. A
    // saved one fills it with the five parts of the new identity.
    QVariant newId = Null();
};

TEST_F(CkllSetTest, ANewItemShowsTheRowsOfItsTypeAndIsWrittenAsTyped) {
    const QStringList dated{"dtpksrq", "dtpdqRQ", "edtLL"};
    // Types 01, 02, 06 and 07 show dates and rate only, 03 adds the bounds, and 04 and 05 show
    // bounds without dates. The two bound rows take 69 pixels: the rate moves from 85 to 154 and
    // the height grows from 189 to 258. The tail rows of 04 add the same 69 to the 191 of 05.
    // Types without date rows are written with the setting's own dates, 2024-01-01 to 2024-12-31.
    const struct {
        const char* jxlb;
        QStringList rows;
        int rateTop;
        int clientHeight;
        // Where the bounds are left alone, the lower one is still sent as 0.0001 and the upper one
        // as "null". An empty ceiling, as in type 05, is typed and is sent as "null" too.
        const char* floor; // typed into the bounds; nullptr: left alone
        const char* ceiling;
        const char* param;
        const char* startOfId;
    } cases[] = {
        {"01", dated, 85, 189, nullptr, nullptr,
         R"(<Param ksrq="2024-03-01" dqrq="2024-06-30" ll="1.5" id="7" ywlb="2000" jxlb="01" fdxx="0.0001" wscl="0" fdsx="null"/>)",
         "2024-03-01"},
        {"02", dated, 85, 189, nullptr, nullptr,
         R"(<Param ksrq="2024-03-01" dqrq="2024-06-30" ll="1.5" id="7" ywlb="2000" jxlb="02" fdxx="0.0001" wscl="0" fdsx="null"/>)",
         "2024-03-01"},
        {"03",
         {"dtpksrq", "dtpdqRQ", "edtFdxx", "edtFdsx", "edtLL"},
         154,
         258,
         "1000",
         "50000.5",
         R"(<Param ksrq="2024-03-01" dqrq="2024-06-30" ll="1.5" id="7" ywlb="2000" jxlb="03" fdxx="1000" wscl="0" fdsx="50000.5"/>)",
         "2024-03-01"},
        {"04",
         {"edtFdxx", "edtFdsx", "edtLL", "ckbxws", "edtws"},
         87,
         260,
         "0",
         "100000",
         R"(<Param ksrq="2024-01-01" dqrq="2024-12-31" ll="1.5" id="7" ywlb="2000" jxlb="04" fdxx="0" wscl="0" fdsx="100000"/>)",
         "2024-01-01"},
        {"05",
         {"edtFdxx", "edtFdsx", "edtLL"},
         87,
         191,
         "100000",
         "",
         R"(<Param ksrq="2024-01-01" dqrq="2024-12-31" ll="1.5" id="7" ywlb="2000" jxlb="05" fdxx="100000" wscl="0" fdsx="null"/>)",
         "2024-01-01"},
        {"06", dated, 85, 189, nullptr, nullptr,
         R"(<Param ksrq="2024-03-01" dqrq="2024-06-30" ll="1.5" id="7" ywlb="2000" jxlb="06" fdxx="0.0001" wscl="0" fdsx="null"/>)",
         "2024-03-01"},
        {"07", dated, 85, 189, nullptr, nullptr,
         R"(<Param ksrq="2024-03-01" dqrq="2024-06-30" ll="1.5" id="7" ywlb="2000" jxlb="07" fdxx="0.0001" wscl="0" fdsx="null"/>)",
         "2024-03-01"},
    };
    // An add counts as saved on an answer of 1; an answer of 0 keeps the dialog open.
    host.AnswerMethod(QStringLiteral("Add_Ckll_Item"), TestHost::Success(1));
    for (const auto& c : cases) {
        const QString jxlb = QString::fromLatin1(c.jxlb);
        const bool saved = New(jxlb, [&](TCkllSetForm& form) {
            EXPECT_EQ(Visible(form), c.rows) << c.jxlb;
            EXPECT_EQ(form.edtLL->Top(), c.rateTop) << c.jxlb;
            // The rate edit moves with the item type, so the expected label position is worked out
            // from the edit's top and both heights instead of being listed per case.
            EXPECT_EQ(form.lblll->Top(), c.rateTop + (form.edtLL->Height() - form.lblll->Height()) / 2)
                << "the label stays centred on the rate";
            EXPECT_EQ(form.ClientHeight(), c.clientHeight) << c.jxlb;
            if (form.dtpksrq->isVisible())
                TypeDates(form, QDate(2024, 3, 1), QDate(2024, 6, 30));
            if (c.floor)
                TypeNumber(form.edtFdxx, QString::fromLatin1(c.floor));
            if (c.ceiling)
                TypeNumber(form.edtFdsx, QString::fromLatin1(c.ceiling));
            TypeNumber(form.edtLL, QStringLiteral("1.5"));
            Ok(form);
        });
        EXPECT_TRUE(saved) << c.jxlb;
        EXPECT_EQ(host.ParamsOf(QStringLiteral("Add_Ckll_Item")).value(0), QString::fromUtf8(c.param));
        const QVariantList id = newId.toList();
        // Stops the test here if the identity is short, since the lines below index into it.
        ASSERT_EQ(id.size(), 5);
        EXPECT_EQ(id[0].toInt(), 2000);
        EXPECT_EQ(id[1].toInt(), 7);
        EXPECT_EQ(id[2].toString(), QString::fromLatin1(c.startOfId)) << "the start date as written";
        // The lower bound in the identity is the written one: 1000 for type 03, but 0.0001 where
        // no bound was typed.
        EXPECT_EQ(VarToStr(id[3]),
                  c.floor && *c.floor ? QString::fromLatin1(c.floor) : QStringLiteral("0.0001"));
        EXPECT_EQ(id[4].toInt(), 0);
        // Without this, value(0) in the next round would still be the parameter of the first case.
        host.ClearCalls();
    }
}

TEST_F(CkllSetTest, OpensAsANewItemWithItsDesignedFrame) {
    New(QStringLiteral("04"), [](TCkllSetForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("存款利息设置_新建"));
        EXPECT_EQ(form.LabelTitle->Caption(), QStringLiteral("存款利息设置_新建"));
        EXPECT_EQ(form.LabelDesc->Caption(), QStringLiteral("维护存款利率信息"));
        EXPECT_EQ(form.ClientWidth(), 335);
        EXPECT_EQ(form.PanelFoot->Height(), 46);
        EXPECT_EQ(form.PanelFoot->Color(), TColor(0xF2F2F2));
        EXPECT_EQ(form.BBtnOK->Left(), 111);
        EXPECT_EQ(form.BBtnCancel->Left(), 223);
        // The stored default and the shown text differ: a new item that nobody edits is written
        // with 0.0001, not 0.
        EXPECT_EQ(form.edtFdxx->Text(), QStringLiteral("0")) << "0.0001 shows as 0";
        EXPECT_EQ(form.edtFdxx->Hint(), QStringLiteral("不包含本值"));
        EXPECT_EQ(form.edtFdsx->Hint(), QStringLiteral("不限制请留空"));
        EXPECT_EQ(form.edtLL->Hint(), QStringLiteral("税后计息利率"));
        EXPECT_EQ(form.edtLL->MaxValue(), 9999.999999);
        EXPECT_FALSE(form.ckbxws->Checked());
        // The tail digits stay locked until ckbxws is ticked.
        EXPECT_TRUE(Grey(form.edtws));
        // The picker is hidden for type 04 but still filled. It starts on the accounting date, not
        // on the setting's begin of 2024-01-01.
        EXPECT_EQ(form.dtpksrq->Date(), QDate(2024, 1, 15)) << "the accounting date";
        EXPECT_FALSE(form.dtpdqRQ->Checked());
        // A lone quote as the format blanks the date while the end date is unticked; an empty
        // format brings it back.
        EXPECT_EQ(form.dtpdqRQ->Format(), QStringLiteral("'"));
        EXPECT_EQ(form.edtws->TabOrder(), 5);
        EXPECT_EQ(form.ckbxws->TabOrder(), 6);
        Cancel(form);
    });
    EXPECT_TRUE(VarIsNull(newId)) << "a cancelled editor leaves the identity";
    // Opening a new item asks the service nothing, and neither does cancelling it.
    EXPECT_TRUE(host.Calls().isEmpty());
}

TEST_F(CkllSetTest, EveryCheckNamesItsFieldAndKeepsTheFormOpen) {
    // Each fill breaks one rule and satisfies the others, so the message can come from that rule
    // only. That is why the cases about dates, bounds and tail digits also type a rate.
    const struct {
        const char* jxlb;
        std::function<void(TCkllSetForm&)> fill;
        const char* message;
        const char* caption;
        const char* focus;
    } cases[] = {
        {"01",
         [](TCkllSetForm& f) {
             // 2024-02-29 is the day before the start, the nearest end date that is refused.
             TypeDates(f, QDate(2024, 3, 1), QDate(2024, 2, 29));
             TypeNumber(f.edtLL, "1");
         },
         "到期日应大于等于开始日，请重新选择", "日期验证", "dtpdqRQ"},
        {"03",
         [](TCkllSetForm& f) {
             TypeNumber(f.edtFdxx, "500");
             TypeNumber(f.edtFdsx, "499.99");
             TypeNumber(f.edtLL, "1");
         },
         "分段上限不能小于分段下限，请得新输入", "利率验证", "edtFdsx"},
        {"05", [](TCkllSetForm&) {}, "请输入利率", "日期验证", "edtLL"},
        {"04",
         [](TCkllSetForm& f) {
             // The digits are left at 0 after ticking, which is the value this check refuses.
             Tick(f.ckbxws);
             TypeNumber(f.edtLL, "1");
         },
         "启用尾数处理时，尾数处理位数不能小于等于0", "尾数处理", "edtws"},
        {"04",
         [](TCkllSetForm& f) {
             Tick(f.ckbxws);
             TypeNumber(f.edtws, "101");
             TypeNumber(f.edtLL, "1");
         },
         "启用尾数处理时，尾数处理位数不能大于100", "尾数处理", "edtws"},
    };
    for (const auto& c : cases) {
        New(QString::fromLatin1(c.jxlb), [&](TCkllSetForm& form) {
            c.fill(form);
            Ok(form);
            EXPECT_TRUE(form.isVisible()) << c.message;
            // A modal form closes once its ModalResult is set, so mrNone shows that OK was turned
            // down.
            EXPECT_EQ(form.ModalResult(), mrNone);
            ASSERT_FALSE(host.Messages().isEmpty()) << c.message;
            EXPECT_EQ(host.Messages().last().text, QString::fromUtf8(c.message));
            EXPECT_EQ(host.Messages().last().caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(host.Messages().last().flags, 48);
            // Having no focused widget at all gives an empty name, which then fails the comparison
            // instead of dereferencing null.
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                      QString::fromLatin1(c.focus));
            Cancel(form);
        });
        // Keeps a message of this case from satisfying the isEmpty check of the next one.
        host.ClearMessages();
    }
    // The checks run before anything is sent, so none of the refused forms reached the service.
    EXPECT_TRUE(host.Calls().isEmpty());
}

TEST_F(CkllSetTest, TheEdgesOfTheChecksPass) {
    host.AnswerMethod(QStringLiteral("Add_Ckll_Item"), TestHost::Success(1));
    // These are the nearest accepted neighbours of the refused values above: an end on the start
    // date, an upper bound equal to the lower one, and 100 digits where 101 is too many. fills[i]
    // belongs to types[i].
    const std::function<void(TCkllSetForm&)> fills[] = {
        [](TCkllSetForm& f) { TypeDates(f, QDate(2024, 3, 1), QDate(2024, 3, 1)); }, // end on the start
        [](TCkllSetForm& f) {
            TypeNumber(f.edtFdxx, "500");
            TypeNumber(f.edtFdsx, "500"); // equal bounds
        },
        [](TCkllSetForm& f) {
            Tick(f.ckbxws);
            TypeNumber(f.edtws, "100");
        },
    };
    const char* types[] = {"01", "03", "04"};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(New(QString::fromLatin1(types[i]), [&](TCkllSetForm& form) {
            fills[i](form);
            // Typed for all three, because a missing rate would be refused on its own.
            TypeNumber(form.edtLL, QStringLiteral("1"));
            Ok(form);
        })) << types[i];
    EXPECT_TRUE(host.Messages().isEmpty());
    const QStringList params = host.ParamsOf(QStringLiteral("Add_Ckll_Item"));
    ASSERT_EQ(params.size(), 3);
    EXPECT_TRUE(params[0].contains(QStringLiteral(R"(ksrq="2024-03-01" dqrq="2024-03-01")")))
        << params[0].toStdString();
    EXPECT_TRUE(params[1].contains(QStringLiteral(R"(fdxx="500" wscl="0" fdsx="500")")))
        << params[1].toStdString();
    // With the tail box ticked both bounds travel as 0, not as the 0.0001 and "null" of an
    // untouched form.
    EXPECT_TRUE(params[2].contains(QStringLiteral(R"(fdxx="0" wscl="100" fdsx="0")")))
        << params[2].toStdString();
}

TEST_F(CkllSetTest, TailHandlingAndTierBoundsExcludeEachOther) {
    New(QStringLiteral("04"), [](TCkllSetForm& form) {
        TypeNumber(form.edtFdxx, QStringLiteral("500"));
        TypeNumber(form.edtFdsx, QStringLiteral("1000"));
        // Ticking sets the typed 500 and 1000 to zero and locks both bounds, so an item holds
        // either a range or tail digits.
        Tick(form.ckbxws);
        EXPECT_TRUE(form.ckbxws->Checked());
        EXPECT_EQ(form.edtFdxx->DecimalValue(), data::Decimal());
        EXPECT_EQ(form.edtFdsx->DecimalValue(), data::Decimal());
        EXPECT_TRUE(Grey(form.edtFdxx));
        EXPECT_TRUE(Grey(form.edtFdsx));
        EXPECT_FALSE(Grey(form.edtws));
        TypeNumber(form.edtws, QStringLiteral("3"));
        // Tick works like a click, so the second one clears the box. The digits typed meanwhile go
        // back to zero and the bounds open again.
        Tick(form.ckbxws);
        EXPECT_EQ(form.edtws->DecimalValue(), data::Decimal());
        EXPECT_TRUE(Grey(form.edtws));
        EXPECT_FALSE(Grey(form.edtFdxx));
        EXPECT_FALSE(Grey(form.edtFdsx));
        // Grey is already false when only one of its two conditions fails, so the colour is
        // checked on its own.
        EXPECT_EQ(form.edtFdxx->Color(), clWindow);
        Cancel(form);
    });
}

TEST_F(CkllSetTest, AnUpperBoundOfZeroIsRefusedOnLeavingAndAnEmptyOneMeansNone) {
    New(QStringLiteral("03"), [](TCkllSetForm& form) {
        // A typed 0 is refused as soon as the field is left, without waiting for OK: the message
        // appears, the text is emptied and the focus returns. The focus is awaited because it need
        // not have settled when keyClick returns.
        TypeNumber(form.edtFdsx, QStringLiteral("0"));
        QTest::keyClick(form.edtFdsx, Qt::Key_Tab);
        EXPECT_TRUE(WaitFor([&] { return form.edtFdsx->hasFocus(); })) << "the focus comes back";
        EXPECT_TRUE(form.FdsxText.isEmpty());
        TypeNumber(form.edtFdsx, QString());
        QTest::keyClick(form.edtFdsx, Qt::Key_Tab);
        EXPECT_TRUE(WaitFor([&] { return form.edtLL->hasFocus(); }));
        // An empty upper bound has the value zero, and the format "#.##" shows zero as an empty
        // text. The operator thus sees "no limit" and not a 0.
        EXPECT_EQ(form.edtFdsx->DecimalValue(), data::Decimal());
        EXPECT_EQ(form.edtFdsx->DisplayFormat(), QStringLiteral("#.##"));
        EXPECT_EQ(form.edtFdsx->Text(), QString());
        TypeNumber(form.edtFdsx, QStringLiteral("2500"));
        QTest::keyClick(form.edtFdsx, Qt::Key_Tab);
        EXPECT_TRUE(WaitFor([&] { return form.edtLL->hasFocus(); }));
        EXPECT_EQ(form.edtFdsx->Text(), QStringLiteral("2,500"));
        Cancel(form);
    });
    // Three departures from the field, one message: only the typed 0 was refused, not the empty
    // text or 2500.
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("分段上限应大于0,不限制请留空"));
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("上限验证"));
    EXPECT_EQ(host.Messages()[0].flags, 48);
}

TEST_F(CkllSetTest, BoundsAndRatesTravelWithEveryDigit) {
    host.AnswerMethod(QStringLiteral("Add_Ckll_Item"), TestHost::Success(1));
    New(QStringLiteral("03"), [](TCkllSetForm& form) {
        // These bounds differ only past what a double can hold. At this size doubles lie 0.25
        // apart, so .7 and .78 would both become .75; the exact texts below show that the values
        // stay decimal all the way.
        TypeNumber(form.edtFdxx, QStringLiteral("1234567890123456.7"));
        TypeNumber(form.edtFdsx, QStringLiteral("1234567890123456.78"));
        TypeNumber(form.edtLL, QStringLiteral("9999.999999"));
        Ok(form);
    });
    // The dates were not touched, so the start is the accounting date and the unticked end date
    // travels as an empty text.
    EXPECT_EQ(
        host.ParamsOf(QStringLiteral("Add_Ckll_Item")).value(0),
        QStringLiteral(R"(<Param ksrq="2024-01-15" dqrq="" ll="9999.999999" id="7" ywlb="2000" jxlb="03" )"
                       R"(fdxx="1234567890123456.7" wscl="0" fdsx="1234567890123456.78"/>)"));
    EXPECT_EQ(VarToStr(newId.toList().value(3)), QStringLiteral("1234567890123456.7"));
}

TEST_F(CkllSetTest, AFailedOrRefusedAddKeepsTheFormOpen) {
    // Counts the calls, so that the first OK meets a failure and the second an answer of 0.
    int answer = 0;
    host.AnswerMethod(QStringLiteral("Add_Ckll_Item"), [&answer](const QString&) {
        return ++answer == 1 ? TestHost::Failure(QStringLiteral("已存在相同的存款利率条目"))
                             : TestHost::Success(0);
    });
    const bool saved = New(QStringLiteral("01"), [](TCkllSetForm& form) {
        TypeNumber(form.edtLL, QStringLiteral("1"));
        Ok(form);
        EXPECT_TRUE(form.isVisible());
        Ok(form); // answered 0: not saved, nothing to say
        EXPECT_TRUE(form.isVisible());
        Cancel(form);
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(VarIsNull(newId));
    // Both presses of OK reached the service, yet only the failure brought a message.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Add_Ckll_Item")).size(), 2);
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("已存在相同的存款利率条目"));
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("存款利率新增条目"));
    EXPECT_EQ(host.Messages()[0].flags, 48);
}

TEST_F(CkllSetTest, ChangingLoadsTheItemLocksItsIdentityAndSendsTheOldValues) {
    // Answers 0 on purpose: an add treats that as not saved, a change as done.
    host.AnswerMethod(QStringLiteral("Edit_Ckll_Item"), TestHost::Success(0));
    const RateRow item{"2024-01-01", QStringLiteral("2024-06-30"), "1.5", "500000", std::nullopt, "0"};
    const bool saved = Edit(QStringLiteral("03"), item, false, [](TCkllSetForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("存款利率设置_编辑"));
        EXPECT_EQ(form.LabelTitle->Caption(), QStringLiteral("存款利率设置_编辑"));
        EXPECT_EQ(form.dtpksrq->Date(), QDate(2024, 1, 1));
        // The start date and the lower bound are part of the identity, so they are locked while
        // the end date, upper bound and rate stay open.
        EXPECT_TRUE(Grey(form.dtpksrq));
        EXPECT_TRUE(form.dtpdqRQ->Checked());
        EXPECT_EQ(form.dtpdqRQ->Date(), QDate(2024, 6, 30));
        EXPECT_EQ(form.dtpdqRQ->Format(), QString());
        EXPECT_TRUE(Grey(form.edtFdxx));
        EXPECT_EQ(form.edtFdxx->Text(), QStringLiteral("500,000"));
        EXPECT_EQ(form.edtFdsx->Text(), QString()) << "no upper bound";
        EXPECT_FALSE(form.ckbxws->Checked());
        EXPECT_FALSE(form.ckbxws->isEnabled());
        TypeNumber(form.edtFdsx, QStringLiteral("800000"));
        TypeNumber(form.edtLL, QStringLiteral("1.75"));
        Ok(form);
    });
    EXPECT_TRUE(saved) << "0 is a success for a change";
    // The read sends the five parts of the identity, with the date cut to its day.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_Ckll_item")),
              QStringList{R"(<Param ywlb="2000" id="6" ksrq="2024-01-01" fdxx="500000" wscl="0"/>)"});
    // OldFdxx and OldWs carry the values as loaded, next to the current ones. Here they agree,
    // because the lower bound is locked and the tail digits did not change.
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Edit_Ckll_Item")),
              QStringList{
                  R"(<Param ksrq="2024-01-01" dqrq="2024-06-30" ll="1.75" id="6" ywlb="2000" fdxx="500000" )"
                  R"(jxlb="03" OldFdxx="500000" OldWs="0" wscl="0" fdsx="800000"/>)"});
}

TEST_F(CkllSetTest, ATailItemOpensTickedWithItsDigitsEditable) {
    host.AnswerMethod(QStringLiteral("Edit_Ckll_Item"), TestHost::Success(1));
    const RateRow item{"2024-01-01", std::nullopt, "0.35", "0", QStringLiteral("0"), "2"};
    Edit(QStringLiteral("04"), item, false, [](TCkllSetForm& form) {
        EXPECT_TRUE(form.ckbxws->Checked());
        EXPECT_FALSE(form.ckbxws->isEnabled());
        // The digits belong to the identity too but stay editable, unlike the lower bound. OldWs
        // keeps the loaded 2, so the change below sends OldWs="2" together with wscl="3".
        EXPECT_FALSE(Grey(form.edtws));
        EXPECT_TRUE(Grey(form.edtFdsx));
        EXPECT_EQ(form.OldWs, 2);
        TypeNumber(form.edtws, QStringLiteral("3"));
        Ok(form);
    });
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Edit_Ckll_Item")),
              QStringList{R"(<Param ksrq="2024-01-01" dqrq="" ll="0.35" id="6" ywlb="2000" fdxx="0" )"
                          R"(jxlb="04" OldFdxx="0" OldWs="2" wscl="3" fdsx="0"/>)"});
}

TEST_F(CkllSetTest, AFailedChangeTellsWhyAndKeepsTheFormOpen) {
    host.AnswerMethod(QStringLiteral("Edit_Ckll_Item"),
                      TestHost::Failure(QStringLiteral("未找到要修改的存款利率条目")));
    // OK is pressed without a change to the loaded row; the item is sent all the same, and the
    // service's own text becomes the message.
    const bool saved = Edit(QStringLiteral("01"), DatedRows()[1], false, [](TCkllSetForm& form) {
        Ok(form);
        EXPECT_TRUE(form.isVisible());
        Cancel(form);
    });
    EXPECT_FALSE(saved);
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("存款利率修改条目"));
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("未找到要修改的存款利率条目"));
}

TEST_F(CkllSetTest, ViewingGreysEveryFieldAndOffersOnlyClose) {
    const RateRow item{"2024-01-01", QStringLiteral("2024-06-30"), "1.2", "0", QStringLiteral("500000"), "0"};
    const bool saved = Edit(QStringLiteral("03"), item, true, [](TCkllSetForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("存款利率设置_查看"));
        for (QWidget* control : std::initializer_list<QWidget*>{form.dtpksrq, form.dtpdqRQ, form.edtFdxx,
                                                                form.edtFdsx, form.edtLL, form.edtws})
            EXPECT_TRUE(Grey(control)) << control->objectName().toStdString();
        EXPECT_FALSE(form.ckbxws->isEnabled());
        EXPECT_FALSE(form.BBtnOK->isVisible());
        EXPECT_EQ(form.BBtnCancel->Caption(), QStringLiteral("关闭"));
        EXPECT_TRUE(WaitFor([&] { return form.BBtnCancel->hasFocus(); }));
        // Escape is sent to the form itself and must end the dialog just as its button does.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(form.ModalResult(), mrCancel);
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(host.ParamsOf(QStringLiteral("Get_Ckll_item")).size(), 1);
    // The one call is the read that filled the form.
    EXPECT_EQ(host.Calls().size(), 1) << "viewing writes nothing";
}

TEST_F(CkllSetTest, AFailedReadOpensNothing) {
    // Two failing reads, one with a text and one without. No dialog is queued on the driver, as
    // neither may open one.
    for (const QString& error : {QStringLiteral("服务器忙"), QString()}) {
        host.AnswerMethod(QStringLiteral("Get_Ckll_item"), TestHost::Failure(error));
        const QVariant id = VarArrayOf({2000, 6, QStringLiteral("2024-01-01"), 0, 0});
        EXPECT_FALSE(EditCkllItem(id, QStringLiteral("01"), false));
    }
    EXPECT_TRUE(driver.Shown().isEmpty()) << "its defaults would be written over another item";
    ASSERT_EQ(host.Messages().size(), 1) << "an empty error text shows nothing";
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("存款利率编辑"));
    EXPECT_EQ(host.Messages()[0].flags, 48);
}

TEST_F(CkllSetTest, AnItemTheReadDoesNotFindOpensWithTheDefaults) {
    // The read succeeds but brings no row, which is handled unlike a failed read: the form opens
    // without a message, its start date and lower bound are not locked, and the rate is zero.
    host.AnswerMethod(QStringLiteral("Get_Ckll_item"), TestHost::Rows(RateRowsXml(6, {})));
    const QVariant id = VarArrayOf({2000, 6, QStringLiteral("2024-01-01"), 0, 0});
    driver.Expect<TCkllSetForm>([](TCkllSetForm& form) {
        EXPECT_FALSE(Grey(form.dtpksrq));
        EXPECT_FALSE(Grey(form.edtFdxx));
        EXPECT_EQ(form.edtLL->DecimalValue(), data::Decimal());
        Cancel(form);
    });
    EXPECT_FALSE(EditCkllItem(id, QStringLiteral("03"), false));
    EXPECT_TRUE(host.Messages().isEmpty());
}

TEST_F(CkllSetTest, EnterMovesOnPastReadOnlyEdits) {
    const RateRow item{"2024-01-01", QStringLiteral("2024-06-30"), "1.2", "0", QStringLiteral("500000"), "0"};
    Edit(QStringLiteral("03"), item, false, [](TCkllSetForm& form) {
        Focus(form.dtpdqRQ);
        // FormKeyPress takes the key by reference, and clearing it is how a VCL handler swallows a
        // key. Calling it directly lets the test look at the key afterwards.
        QChar key(13);
        form.FormKeyPress(&form, key);
        EXPECT_TRUE(key.isNull()) << "Enter is consumed";
        // From the end date the next field would be edtFdxx, which is locked for an existing item,
        // so Enter has to land on edtFdsx.
        EXPECT_TRUE(WaitFor([&] { return form.edtFdsx->hasFocus(); }))
            << "the read-only lower bound is passed over";
        key = QChar(u'5');
        form.FormKeyPress(&form, key);
        EXPECT_EQ(key, QChar(u'5')) << "other keys go through";
        Cancel(form);
    });
}

TEST_F(CkllSetTest, TickingTheEndDateShowsItAndClearingItBlanksIt) {
    New(QStringLiteral("01"), [](TCkllSetForm& form) {
        Tick(form.dtpdqRQ);
        EXPECT_TRUE(form.dtpdqRQ->Checked());
        EXPECT_EQ(form.dtpdqRQ->Format(), QString());
        EXPECT_EQ(form.dtpdqRQ->Date(), QDate(2024, 1, 15)) << "the accounting date";
        // The second tick unticks the box, and the display goes blank again through the format.
        Tick(form.dtpdqRQ);
        EXPECT_EQ(form.dtpdqRQ->Format(), QStringLiteral("'"));
        Cancel(form);
    });
}

} // namespace
