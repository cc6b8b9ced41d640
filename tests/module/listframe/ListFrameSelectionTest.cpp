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

// A row the owner refuses shows an unchecked, disabled box even while it is selected.
TEST_F(ListFrameSelectionTest, ARefusedRowShowsADisabledUncheckedBox) {
    Click(name, 0, Qt::ControlModifier);
    Click(name, 1, Qt::ControlModifier); // {1} -> {} -> {2} -> {2, 1}
    Click(name, 0, Qt::ControlModifier);
    ASSERT_EQ(Selected(), (QStringList{"2", "1"}));
    frame->OnCanSelect = [](const QVariant& NodeID, bool& CanSelect) {
        CanSelect = NodeID.toList().value(0).toInt() != 2;
    };
    const QImage shot = Grid()->viewport()->grab().toImage();
    const auto box = [&](qint64 row) {
        const QRect cell = Grid()->CellRect(frame->GetColumn(select, false), row);
        return QRect(cell.left() + (cell.width() - 13) / 2, cell.top() + (cell.height() - 13) / 2, 13, 13);
    };
    EXPECT_EQ(shot.pixelColor(box(0).left(), box(0).center().y()), QColor(0x40, 0x40, 0x40)) << "enabled";
    EXPECT_EQ(shot.pixelColor(box(1).left(), box(1).center().y()), QColor(0xA0, 0xA0, 0xA0)) << "disabled";
    const auto inked = [&](qint64 row) {
        int dark = 0;
        const QRect inside = box(row).adjusted(2, 2, -2, -2);
        for (int x = inside.left(); x <= inside.right(); ++x)
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                dark += shot.pixelColor(x, y).lightness() < 128;
        return dark;
    };
    EXPECT_GT(inked(0), 0) << "row 1 is checked";
    EXPECT_EQ(inked(1), 0) << "row 2 is selected but refused: unchecked";
}

TEST_F(ListFrameSelectionTest, ClicksOnTheTitleOrIndicatorLeaveTheSelection) {
    Click(name, 3);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(Cell(name, 0).x(), 2));
    EXPECT_EQ(Selected(), QStringList{"4"});
}

} // namespace
