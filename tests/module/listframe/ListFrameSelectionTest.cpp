#include "module/listframe/ListFrameFixture.h"

namespace {

class ListFrameSelectionTest : public ListFrameFixture {
protected:
    void SetUp() override {
        Make(SettingsXml(CountedRows(8)));
        frame->SetMultiSelect(true);
    }
    const QString name = QStringLiteral("VC_NAME");
    const QString select = QStringLiteral("_Select");
};

TEST_F(ListFrameSelectionTest, SwitchingOnSelectsTheCurrentNode) {
    EXPECT_EQ(Selected(), QStringList{"1"});
    frame->SetMultiSelect(false);
    EXPECT_EQ(frame->SelectedNodes(), nullptr);
}

// Each step: a click (row, modifiers, button, column) and the selection after it.
TEST_F(ListFrameSelectionTest, ClicksWithAndWithoutCtrlAndShiftSelectAsAnOperatorExpects) {
    struct Step {
        qint64 row;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton button;
        bool onCheckBox;
        QStringList selected;
    } steps[] = {
        {1, {}, Qt::LeftButton, false, {"2"}},                               // plain: exactly that row
        {4, Qt::ShiftModifier, Qt::LeftButton, false, {"2", "3", "4", "5"}}, // span from the anchor
        {2, Qt::ShiftModifier, Qt::LeftButton, false, {"2", "3"}},           // re-spans from the anchor
        {6, Qt::ControlModifier, Qt::LeftButton, false, {"2", "3", "7"}},    // Ctrl adds, anchor moves
        {2, Qt::ControlModifier, Qt::LeftButton, false, {"2", "7"}},         // Ctrl on a selected row removes
        {0, Qt::ShiftModifier, Qt::LeftButton, false, {"1", "2", "3"}}, // span from the Ctrl anchor (row 3)
        {5, {}, Qt::RightButton, true, {"1", "2", "3", "6"}},           // any button on the check box toggles
        {5, {}, Qt::RightButton, false, {"1", "2", "3", "6"}},          // right click elsewhere: anchor gone
        {7, Qt::ShiftModifier, Qt::LeftButton, false, {"1", "2", "3", "6"}}, // so Shift only sets the anchor
        {4, Qt::ShiftModifier, Qt::LeftButton, false, {"5", "6", "7", "8"}},
    };
    for (const Step& step : steps) {
        Click(step.onCheckBox ? select : name, step.row, step.modifiers, step.button);
        EXPECT_EQ(Selected(), step.selected) << "click on row " << step.row;
        EXPECT_EQ(dataSet->RecNo(), step.row + 1);
    }
}

TEST_F(ListFrameSelectionTest, WithMultiSelectExPlainClicksToggleRowByRow) {
    frame->SetMultiSelectEx(true);
    Click(name, 2);
    Click(name, 4);
    EXPECT_EQ(Selected(), (QStringList{"1", "3", "5"}));
    Click(name, 0);
    EXPECT_EQ(Selected(), (QStringList{"3", "5"}));
}

TEST_F(ListFrameSelectionTest, ARefusedNodeCanNeitherBeSelectedNorDeselectedByAClick) {
    Click(name, 2); // {3}
    frame->OnCanSelect = [](const QVariant& NodeID, bool& CanSelect) {
        CanSelect = NodeID.toList().value(0).toInt() % 3 != 0;
    };
    Click(name, 2, Qt::ControlModifier);
    Click(name, 5); // plain click on a refused row keeps the selection
    EXPECT_EQ(Selected(), QStringList{"3"});
    Click(name, 0);
    Click(name, 7, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (QStringList{"1", "2", "4", "5", "7", "8"}));
}

TEST_F(ListFrameSelectionTest, TheSelectTitleSelectsEveryAllowedRowInOrderThenClearsWithoutMovingTheRow) {
    dataSet->SetSort(QStringLiteral("L_BH DESC"));
    dataSet->SetRecNo(3);
    frame->OnCanSelect = [](const QVariant& NodeID, bool& CanSelect) {
        CanSelect = NodeID.toList().value(0).toInt() != 4;
    };
    ClickTitle(select);
    EXPECT_EQ(Selected(), QStringList{}) << "a selection is cleared first";
    ClickTitle(select);
    EXPECT_EQ(Selected(), (QStringList{"8", "7", "6", "5", "3", "2", "1"}));
    EXPECT_EQ(dataSet->RecNo(), 3);
    // After select-all the anchor is gone: a Shift click only sets it.
    Click(name, 0, Qt::ShiftModifier);
    EXPECT_EQ(Selected().size(), 7);
}

TEST_F(ListFrameSelectionTest, AReloadDropsNodesThatAreGoneOrNoLongerAllowed) {
    ClickTitle(select); // clears {1}
    Click(name, 1, Qt::ControlModifier);
    Click(name, 4, Qt::ControlModifier);
    Click(name, 6, Qt::ControlModifier);
    Click(name, 7, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QStringList{"2", "5", "7", "8"}));
    QList<SettingRow> rows = CountedRows(8);
    rows.removeAt(4); // bh 5 is gone
    rowsXml = SettingsXml(rows);
    frame->OnCanSelect = [](const QVariant& NodeID, bool& CanSelect) {
        CanSelect = NodeID.toList().value(0).toInt() != 7;
    };
    frame->RefreshData();
    EXPECT_EQ(Selected(), (QStringList{"2", "8"}));
    EXPECT_EQ(dataSet->RecNo(), 7) << "the current node (bh 8) is found again";
    frame->SetLookField(QString());
    frame->RefreshData();
    EXPECT_EQ(Selected(), QStringList{});
}

// A row the owner refuses shows an unchecked box even while it is selected.
TEST_F(ListFrameSelectionTest, ARefusedRowShowsUncheckedEvenWhileSelected) {
    Click(name, 0, Qt::ControlModifier);
    Click(name, 1, Qt::ControlModifier); // {1} -> {} -> {2} -> {2, 1}
    Click(name, 0, Qt::ControlModifier);
    ASSERT_EQ(Selected(), (QStringList{"2", "1"}));
    frame->OnCanSelect = [](const QVariant& NodeID, bool& CanSelect) {
        CanSelect = NodeID.toList().value(0).toInt() != 2;
    };
    const QAbstractItemModel& model = *Grid()->Model();
    const int column = frame->GetColumn(select, false)->Index();
    const auto checkState = [&](int row) { return model.data(model.index(row, column), Qt::CheckStateRole); };
    EXPECT_EQ(checkState(0), Qt::Checked);
    EXPECT_EQ(checkState(1), Qt::Unchecked) << "selected but refused";
    EXPECT_EQ(checkState(2), Qt::Unchecked);
}

// Identities of another shape than LookField names (the key changed while rows were selected, or
// an owner passes a node of the wrong shape) name no row: pruning drops them and relocation falls
// back to the row number, reload after reload.
TEST_F(ListFrameSelectionTest, IdentitiesOfAnotherShapeNameNoRow) {
    Click(name, 2, Qt::ControlModifier);
    ASSERT_EQ(Selected(), (QStringList{"1", "3"}));
    frame->SetLookField(QStringLiteral("L_BH"));
    EXPECT_NO_THROW(frame->RefreshData());
    EXPECT_EQ(Selected(), QStringList{}) << "two-value identities name no row of one key field";
    EXPECT_NO_THROW(frame->RefreshData());
    Click(name, 4, Qt::ControlModifier);
    EXPECT_EQ(frame->SelectedNodes()->Items(0), QVariant(5));

    frame->SetLookField(QStringLiteral("L_BH;L_ZTBH"));
    dataSet->SetRecNo(6);
    for (const QVariant& wrongShape : {QVariant(3), VarArrayOf({3}), VarArrayOf({3, 10, 1})}) {
        EXPECT_NO_THROW(frame->RefreshData(wrongShape)) << VarToStr(wrongShape).toStdString();
        EXPECT_EQ(dataSet->RecNo(), 6) << "the fall-back position";
    }
    frame->RefreshData(Id(3));
    EXPECT_EQ(dataSet->RecNo(), 3);
}

TEST_F(ListFrameSelectionTest, ClicksOnTheTitleOrIndicatorLeaveTheSelection) {
    Click(name, 3);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(Cell(name, 0).x(), 2));
    EXPECT_EQ(Selected(), QStringList{"4"});
}

} // namespace
