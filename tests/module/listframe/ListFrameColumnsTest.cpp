/*
 * Checks how the list frame builds and changes its grid columns: columns made from spec texts, key
 * fields, and the special columns for serial numbers, selection and verification. The setup loads
 * two rows, so a test starts with the three columns L_BH, L_ZTBH and VC_NAME at positions 0 to 2.
 * Features are then switched on and off, and the column order, the frozen count and the visible
 * actions must follow, returning to the start when the features are off again.
 */
#include "module/listframe/ListFrameFixture.h"
#include "vcl/Classes.h"

namespace {

class ListFrameColumnsTest : public ListFrameFixture {
protected:
    void SetUp() override {
        // The rows carry 7 as modifier, so the dictionary lets a test expect the name 张三 instead
        // of the number. It is filled before the frame exists.
        host.SetDictionary(QStringLiteral("用户列表"), {{"7", "张三"}, {"8", "李四"}});
        Make(SettingsXml({{1, 10, 0}, {2, 10, 1}}));
    }
    // Names are listed in grid order, so a comparison checks position as well as presence.
    QStringList FieldNames() const {
        QStringList names;
        for (int i = 0; i < Grid()->Columns()->Count(); ++i)
            names << Grid()->Columns()->Items(i)->FieldName();
        return names;
    }
};

// Holds a spec and the full expected state of the column, so a setting the spec must not touch is
// checked against its default.
struct SpecCase {
    const char* spec;
    int width;
    const char* title;
    TAlignment alignment;
    bool wordWrap;
    bool checkboxes;
    bool autoFit;
    int index;
};

// A fresh column: width 64, title its field name "X" (which the table names), left, index 3.
TEST_F(ListFrameColumnsTest, AColumnSpecConfiguresTheColumnAndIgnoresWhatItCannotRead) {
    // The three fixture columns take positions 0 to 2, so the new column starts at 3 and index=99
    // is out of range.
    const SpecCase cases[] = {
        {"Width=30;Title=序号;Index=0", 30, "序号", taLeftJustify, false, false, false, 0},
        {"width=abc;title=name", 64, "NAME", taLeftJustify, false, false, false, 3},
        {"index=99;align=middle", 64, "X", taLeftJustify, false, false, false, 3},
        {"align=right", 64, "X", taRightJustify, false, false, false, 3},
        {"ALIGNMENT=taCenter", 64, "X", taCenter, false, false, false, 3},
        {"width=40,title=t,wordwrap=1", 40, "T", taLeftJustify, true, false, false, 3},
        {"width=41 checkbox=true autowidth=2", 41, "X", taLeftJustify, false, true, true, 3},
        {"\"title=a b\";checkboxs=false;wordwrap=maybe", 64, "A B", taLeftJustify, false, false, false, 3},
        {"width=;title;=5;index=1", 64, "X", taLeftJustify, false, false, false, 1},
    };
    for (const SpecCase& c : cases) {
        TColumnEh* column = frame->GetColumn(QStringLiteral("X"), true);
        frame->SetColumnSpec(column, QString::fromUtf8(c.spec));
        // The checks below do not mention the spec, so the trace adds it to their failure
        // messages.
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(column->Width(), c.width);
        EXPECT_EQ(column->Title()->Caption(), QString::fromUtf8(c.title));
        EXPECT_EQ(column->Alignment(), c.alignment);
        EXPECT_EQ(column->WordWrap(), c.wordWrap);
        EXPECT_EQ(column->Checkboxes(), c.checkboxes);
        EXPECT_EQ(column->AutoFitColWidth(), c.autoFit);
        EXPECT_EQ(column->Index(), c.index);
        // Without freeing it, the next round would find the same column X with its old settings
        // instead of a fresh one at position 3.
        column->Free();
    }
}

TEST_F(ListFrameColumnsTest, GetColumnFindsIgnoringCaseAndCreatesWithACentredTitle) {
    EXPECT_EQ(frame->GetColumn(QStringLiteral("vc_name"), false), Grid()->Columns()->Items(2));
    EXPECT_EQ(frame->GetColumn(QStringLiteral("D_BEGIN"), false), nullptr);
    TColumnEh* created = frame->GetColumn(QStringLiteral("D_BEGIN"), true);
    EXPECT_EQ(created->Index(), 3);
    EXPECT_EQ(created->Title()->Alignment(), taCenter);
    // An empty spec and a null column are both accepted and change nothing, so the width stays at
    // the default 64.
    frame->SetColumnSpec(created, QString()); // nothing happens
    frame->SetColumnSpec(nullptr, QStringLiteral("width=5"));
    EXPECT_EQ(created->Width(), 64);
}

TEST_F(ListFrameColumnsTest, LookFieldIsNormalisedAndNamesAnArrayIdentity) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"L_BH,L_ZTBH|", "L_BH;L_ZTBH"},
        {" ;L_BH|L_ZTBH; ", "L_BH;L_ZTBH"},
        {"L_BH", "L_BH"},
    };
    for (const auto& c : cases) {
        frame->SetLookField(QString::fromLatin1(c.given));
        EXPECT_EQ(frame->LookField(), QString::fromLatin1(c.stored)) << c.given;
    }
    // The last table row left a single key field, so the identity is the plain value 1. Two fields
    // give an array instead, here 1 and 10.
    EXPECT_EQ(frame->GetCurrentID(), QVariant(1));
    // Field names match without regard to case, so the lower-case names still read the row's key.
    frame->SetLookField(QStringLiteral("l_bh,l_ztbh|"));
    EXPECT_TRUE(VarEquals(frame->GetCurrentID(), Id(1)));
    frame->SetLookField(QStringLiteral("  "));
    EXPECT_TRUE(VarIsNull(frame->GetCurrentID())) << "an empty LookField: no identity";
}

TEST_F(ListFrameColumnsTest, SpecialColumnsComeAndGoWithTheirFeatures) {
    // Starting from zero makes the frozen count below equal to the special columns alone.
    Grid()->SetFrozenCols(0);
    frame->SetSortEnabled(true);
    frame->SetbShowSerialNO(true);
    frame->SetMultiSelect(true);
    frame->SetVerifyEnabled(true);
    // The three special columns stand in front whatever order they were switched on in, while the
    // columns for modifier and verifier go to the end.
    EXPECT_EQ(FieldNames(), (QStringList{"_SerialNO", "_Select", "state", "L_BH", "L_ZTBH", "VC_NAME",
                                         "VC_LLR", "VC_FHR"}));
    // Serial number, selection and state are frozen, one each.
    EXPECT_EQ(Grid()->FrozenCols(), 3);
    TColumnEh* serial = frame->GetColumn(QStringLiteral("_SerialNO"), false);
    EXPECT_EQ(serial->Title()->Caption(), QStringLiteral("序号"));
    serial->SetWidth(100);
    EXPECT_EQ(serial->Width(), 30) << "the serial column keeps its width";
    EXPECT_FALSE(Grid()->Options() & dgIndicator);
    // Sorting was enabled first, but serial numbers switch the title buttons off.
    EXPECT_FALSE(Grid()->TitleButtons());
    EXPECT_TRUE(frame->SortEnabled()) << "the property keeps its value although titles no longer sort";
    EXPECT_TRUE(frame->GetColumn(QStringLiteral("_Select"), false)->Checkboxes());
    TColumnEh* state = frame->GetColumn(QStringLiteral("state"), false);
    // The second row has state 1, which the column shows as a word.
    EXPECT_EQ(state->DisplayText(1), QStringLiteral("复核"));
    EXPECT_EQ(state->Title()->Caption(), QStringLiteral("状态"));
    EXPECT_EQ(frame->GetColumn(QStringLiteral("VC_LLR"), false)->DisplayText(0), QStringLiteral("张三"));
    EXPECT_EQ(frame->GetColumn(QStringLiteral("VC_FHR"), false)->Title()->Caption(),
              QStringLiteral("复核人"));

    // The features go off in another order than they came on, and the columns and the frozen count
    // must still return to the start.
    frame->SetVerifyEnabled(false);
    frame->SetbShowSerialNO(false);
    frame->SetMultiSelect(false);
    EXPECT_EQ(FieldNames(), (QStringList{"L_BH", "L_ZTBH", "VC_NAME"}));
    EXPECT_EQ(Grid()->FrozenCols(), 0);
    // A repeated switch-off must not lower the frozen count a second time.
    frame->SetMultiSelect(false); // unchanged: nothing
    EXPECT_EQ(Grid()->FrozenCols(), 0);
}

// Without a selection column the state column moves up to position 1, directly behind the serial
// numbers at 0.
TEST_F(ListFrameColumnsTest, StateColumnFollowsTheSerialColumnWithoutMultiSelection) {
    frame->SetbShowSerialNO(true);
    frame->SetVerifyEnabled(true);
    EXPECT_EQ(frame->GetColumn(QStringLiteral("state"), false)->Index(), 1);
}

TEST_F(ListFrameColumnsTest, VerificationActionsFollowVerifyEnabledAndVerifyModes) {
    // One digit each for verify, undo and unverify, in that order: "101" means that undo is
    // hidden.
    const auto visible = [this] {
        return QString("%1%2%3")
            .arg(frame->acVerify->Visible())
            .arg(frame->acUndo->Visible())
            .arg(frame->acUnVerify->Visible());
    };
    EXPECT_EQ(visible(), "000");
    frame->SetVerifyModes({vmUndo}); // ignored while verification is off
    // The default set holds vmUnVerify, and the attempt made while verification is off has not
    // replaced it.
    EXPECT_TRUE(frame->VerifyModes() == TVerifyModes{vmUnVerify});
    frame->SetVerifyEnabled(true);
    // Verify shows whenever verification is on; the modes decide just about undo and unverify.
    EXPECT_EQ(visible(), "101");
    frame->SetVerifyModes({vmUndo});
    EXPECT_EQ(visible(), "110");
    frame->SetVerifyModes({vmUndo, vmUnVerify});
    EXPECT_EQ(visible(), "111");
    // An empty set of modes turns verification itself off and takes the state column with it.
    frame->SetVerifyModes({});
    EXPECT_FALSE(frame->VerifyEnabled());
    EXPECT_EQ(visible(), "000");
    EXPECT_EQ(frame->GetColumn(QStringLiteral("state"), false), nullptr);
    frame->SetVerifyEnabled(true); // no modes: stays off
    EXPECT_FALSE(frame->VerifyEnabled());
}

} // namespace
