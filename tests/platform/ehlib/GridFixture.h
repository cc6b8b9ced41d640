/*
 * Builds the form, data set, data source and grid that the grid tests share, with helpers that
 * turn cells into points and send clicks there. A test needs Open first, since the pointers are
 * null until then, and works on the pointers afterwards.
 */
#pragma once

#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "recordset/Recordset.h"
#include "support/host/TestRowset.h"
#include "vcl/Form.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A shown form with a grid over a data set of `rows` rows: l_id = 1..rows, vc_name = "name<id>",
// l_state cycling 0..5.
class GridFixture : public ::testing::Test {
protected:
    static std::shared_ptr<data::Recordset> Rows(int rows) {
        QList<QVariantList> values;
        values.reserve(rows);
        for (int i = 1; i <= rows; ++i)
            values.append({i, QStringLiteral("name%1").arg(i), (i - 1) % 6});
        return makeRecordset({fieldDef(QStringLiteral("l_id"), data::FieldType::Integer),
                              fieldDef(QStringLiteral("vc_name"), data::FieldType::WideString),
                              fieldDef(QStringLiteral("l_state"), data::FieldType::Integer)},
                             values);
    }

    // The grid is linked while the data set is still empty, so loading the rows has to reach it as
    // a change. The objects are created under the form; a second Open replaces that form, and
    // pointers kept from the first must not be used.
    void Open(int rows, QSize size = {400, 300}) {
        form = std::make_unique<TForm>();
        form->resize(size);
        dataSet = new TADODataSet(form.get());
        source = new TDataSource(form.get());
        source->SetDataSet(dataSet);
        grid = new TDBGridEh(form.get());
        grid->SetAlign(alClient);
        for (const char* field : {"l_id", "vc_name", "l_state"}) {
            TColumnEh* column = grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(field));
            column->SetWidth(120);
        }
        grid->SetDataSource(source);
        dataSet->SetRecordset(Rows(rows));
        form->show();
        // Clicks and cell rectangles need the window on screen at its real size. ASSERT leaves
        // only Open, so a test body that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QPoint CellCenter(int column, qint64 row) const {
        return grid->CellRect(grid->Columns()->Items(column), row).center();
    }

    // Clicks go to the viewport, in the same coordinates that CellRect gives.
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(grid->viewport(), button, modifiers, at);
    }

    std::unique_ptr<TForm> form;
    TADODataSet* dataSet = nullptr;
    TDataSource* source = nullptr;
    TDBGridEh* grid = nullptr;
};
