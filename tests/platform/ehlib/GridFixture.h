#pragma once

#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "recordset/Recordset.h"
#include "vcl/Form.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A shown form with a grid over a data set of `rows` rows: l_id = 1..rows, vc_name = "name<id>",
// l_state cycling 0..5.
class GridFixture : public ::testing::Test {
protected:
    static std::shared_ptr<data::Recordset> Rows(int rows) {
        data::FieldDef id;
        id.name = QStringLiteral("l_id");
        id.type = data::FieldType::Integer;
        data::FieldDef name;
        name.name = QStringLiteral("vc_name");
        data::FieldDef state;
        state.name = QStringLiteral("l_state");
        state.type = data::FieldType::Integer;
        auto recordset = std::make_shared<data::Recordset>(QList<data::FieldDef>{id, name, state});
        recordset->reserve(rows);
        for (int i = 1; i <= rows; ++i) {
            const data::Bookmark row = recordset->appendRow();
            recordset->setInt(row, 0, i);
            recordset->setText(row, 1, QStringLiteral("name%1").arg(i));
            recordset->setInt(row, 2, (i - 1) % 6);
        }
        return recordset;
    }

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    QPoint CellCenter(int column, qint64 row) const {
        return grid->CellRect(grid->Columns()->Items(column), row).center();
    }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(grid->viewport(), button, modifiers, at);
    }

    std::unique_ptr<TForm> form;
    TADODataSet* dataSet = nullptr;
    TDataSource* source = nullptr;
    TDBGridEh* grid = nullptr;
};
