/*
 * Tests the item model of the grid over a real form and a data set of twelve rows: row counts,
 * cell text and check states must follow the data set and the column settings. The tests change
 * the data set or a column and then read the model, which finds rows by their position in the
 * view.
 */
#include "platform/ehlib/GridFixture.h"
#include "vcl/Classes.h"

#include <QAbstractItemModelTester>

namespace {

class DBGridEhModelTest : public GridFixture {
protected:
    // l_id runs from 1 to 12 and l_state runs twice through 0 to 5; the expected counts and texts
    // below rest on this.
    void SetUp() override { Open(12); }

    QString Text(int row, int column) const {
        return grid->Model()->data(grid->Model()->index(row, column)).toString();
    }
};

// Every change of the data set reaches the model as a consistent reset or removal, which the
// tester checks against what the model reports before and after.
TEST_F(DBGridEhModelTest, StaysConsistentThroughEveryChangeOfTheDataSet) {
    // The tester watches the model from here on, so it must be made before the first change. Fatal
    // ends the run at the first inconsistency.
    QAbstractItemModelTester tester(grid->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    TDBGridEhModel* model = grid->Model();
    EXPECT_EQ(model->rowCount(), 12);
    EXPECT_EQ(model->columnCount(), 3);

    dataSet->SetRecNo(5);
    dataSet->Delete();
    EXPECT_EQ(model->rowCount(), 11);
    // l_id 5 is gone, so model row 4 now shows 6.
    EXPECT_EQ(Text(4, 0), QStringLiteral("6"));

    dataSet->SetFilter(QStringLiteral("l_state = 1"));
    dataSet->SetFiltered(true);
    // l_state is 1 for l_id 2 and 8 only.
    EXPECT_EQ(model->rowCount(), 2);
    dataSet->SetFiltered(false);
    EXPECT_EQ(model->rowCount(), 11);

    dataSet->DisableControls();
    dataSet->SetRecordset(Rows(3));
    EXPECT_EQ(model->rowCount(), 3); // a new record set is announced even while controls are off
    EXPECT_TRUE(model->data(model->index(0, 0)).isNull()) << "nothing is read while controls are disabled";
    dataSet->EnableControls();
    EXPECT_EQ(Text(2, 1), QStringLiteral("name3"));

    grid->Columns()->Add()->SetFieldName(QStringLiteral("nothing"));
    EXPECT_EQ(model->columnCount(), 4);
    // The data set has no field of that name: the column exists, but its cells are empty.
    EXPECT_EQ(Text(0, 3), QString());

    dataSet->Close();
    EXPECT_EQ(model->rowCount(), 0);
    source->SetDataSet(nullptr);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(DBGridEhModelTest, ReadsCellsByPositionInViewOrderWithoutMovingTheDataSet) {
    dataSet->SetRecNo(3);
    dataSet->SetSort(QStringLiteral("l_id DESC"));
    // Taken after the sort, because sorting moves l_id 3 from position 3 to 10; it is the reads
    // below that must not move the cursor.
    const qint64 recNo = dataSet->RecNo();
    EXPECT_EQ(Text(0, 1), QStringLiteral("name12"));
    EXPECT_EQ(Text(11, 0), QStringLiteral("1"));
    EXPECT_EQ(dataSet->RecNo(), recNo);
    EXPECT_EQ(grid->Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("vc_name"));
}

TEST_F(DBGridEhModelTest, ShowsTheTextOfACodedValueAndAnUnknownCodeAsStored) {
    TColumnEh* state = grid->Columns()->Items(2);
    // Keys and texts pair up by position: state 1 matches the second key and shows the second
    // text.
    state->KeyList()->Assign({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    state->PickList()->Assign({QStringLiteral("未复核"), QStringLiteral("复核"), QStringLiteral("新增")});
    EXPECT_EQ(state->GetColumnType(), ctKeyPickList);
    EXPECT_EQ(Text(0, 2), QStringLiteral("未复核"));
    EXPECT_EQ(Text(1, 2), QStringLiteral("复核"));
    EXPECT_EQ(Text(4, 2), QStringLiteral("4")) << "a code missing from the key list";
    // Lists filled again are read again.
    state->PickList()->Put(1, QStringLiteral("已复核"));
    EXPECT_EQ(Text(1, 2), QStringLiteral("已复核"));
}

TEST_F(DBGridEhModelTest, CheckBoxCellsFollowTheFieldOrTheColumnsHandler) {
    TColumnEh* state = grid->Columns()->Items(2);
    state->SetCheckboxes(true);
    TDBGridEhModel* model = grid->Model();
    EXPECT_EQ(model->data(model->index(0, 2), Qt::CheckStateRole), QVariant(Qt::Unchecked)); // 0
    EXPECT_EQ(model->data(model->index(1, 2), Qt::CheckStateRole), QVariant(Qt::Checked));   // 1
    EXPECT_TRUE(model->flags(model->index(1, 2)) & Qt::ItemIsUserCheckable);
    // The handler wins over the field: its answers are the reverse of the stored 0 and 1.
    state->OnGetCheckState = [](TColumnEh*, qint64 row) { return row == 0; };
    EXPECT_EQ(model->data(model->index(0, 2), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model->data(model->index(1, 2), Qt::CheckStateRole), QVariant(Qt::Unchecked));
}

} // namespace
