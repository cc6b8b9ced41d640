/*
 * Pins down what a data source passes on from its data set: signals and OnDataChange while it is
 * enabled, nothing from the data set while it is disabled or after it has been switched to another
 * one. The tests move the data set directly and count what the source emits.
 */
#include "dataset/DataSource.h"

#include "dataset/ADODataSet.h"
#include "support/host/TestRowset.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<data::Recordset> threeRows() {
    return makeRecordset({fieldDef("A", data::FieldType::Integer)}, {{1}, {2}, {3}});
}

TEST(DataSource, RelaysTheDataSetWhileEnabled) {
    TADODataSet ds;
    ds.SetRecordset(threeRows());
    TDataSource source;
    QSignalSpy replaced(&source, &TDataSource::dataSetReplaced);
    QSignalSpy current(&source, &TDataSource::currentChanged);
    QSignalSpy deleted(&source, &TDataSource::rowDeleted);
    QSignalSpy reset(&source, &TDataSource::rowsReset);
    QSignalSpy disabled(&source, &TDataSource::controlsDisabledChanged);
    int dataChanges = 0;
    source.OnDataChange = [&](TDataSource* sender, TField* field) {
        EXPECT_EQ(sender, &source);
        EXPECT_EQ(field, nullptr);
        ++dataChanges;
    };
    source.SetDataSet(&ds);
    EXPECT_EQ(source.LinkedDataSet(), &ds);
    EXPECT_EQ(replaced.size(), 1);
    // Next goes to A = 2 and Delete removes that row, leaving A = 3 current, so both calls change
    // the current row.
    ds.Next();
    ds.Delete();
    ds.DisableControls();
    ds.First();
    ds.EnableControls();
    ds.SetSort("A DESC"); // the current row (A = 1) moves to the end
    // Next, the row after the delete, First (told at EnableControls), the sort
    EXPECT_EQ(current.size(), 4);
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(disabled.size(), 2);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(dataChanges, 6);

    source.SetEnabled(false);
    EXPECT_EQ(source.LinkedDataSet(), nullptr);
    EXPECT_EQ(replaced.size(), 2);
    // After the descending sort First really moves, from A = 1 to A = 3, so the unchanged counts
    // show that the link is cut.
    ds.First();
    EXPECT_EQ(current.size(), 4);
    EXPECT_EQ(dataChanges, 6);
    // Enabling again emits no currentChanged of its own: the fifth comes from Next.
    source.SetEnabled(true);
    ds.Next();
    EXPECT_EQ(current.size(), 5);
}

TEST(DataSource, ADestroyedDataSetLeavesTheSourceEmpty) {
    TDataSource source;
    QSignalSpy replaced(&source, &TDataSource::dataSetReplaced);
    {
        TADODataSet ds;
        ds.SetRecordset(threeRows());
        source.SetDataSet(&ds);
    }
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_EQ(source.LinkedDataSet(), nullptr);
    // One for the link made, one for the destruction of the data set.
    EXPECT_EQ(replaced.size(), 2);
    TADODataSet other;
    source.SetDataSet(&other);
    EXPECT_EQ(source.DataSet(), &other);
}

TEST(DataSource, SwitchingDataSetsStopsTheOldOne) {
    TADODataSet first;
    TADODataSet second;
    first.SetRecordset(threeRows());
    second.SetRecordset(threeRows());
    TDataSource source;
    source.SetDataSet(&first);
    source.SetDataSet(&second);
    // The spy starts after both links are made, so only row moves are counted.
    QSignalSpy current(&source, &TDataSource::currentChanged);
    first.Next();
    EXPECT_EQ(current.size(), 0);
    second.Next();
    EXPECT_EQ(current.size(), 1);
}

} // namespace
