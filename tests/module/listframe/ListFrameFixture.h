/*
 * Builds a real, shown form with a list frame, feeds it rows from XML text and offers helpers that
 * turn a field and row into mouse input. A test calls Make first, since the frame and data set are
 * null until then; later it changes rowsXml and refreshes to simulate new data. The form owns the
 * frame and the data set, and loads counts the calls of the fixture's refresh handler.
 */
#pragma once

#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "qvacLib/XmlToRecordSet.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Form.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Settings rows as the settings list shows them: key [L_BH, L_ZTBH], a name, the state and the
// modifier. Rows are given as (bh, ztbh, state).
struct SettingRow {
    int bh;
    int ztbh;
    int state;
};

inline QString SettingsXml(const QList<SettingRow>& rows) {
    TestRowset rowset({{"L_BH", "i4"}, {"L_ZTBH", "i4"}, {"VC_NAME"}, {"state", "i4"}, {"VC_LLR"}});
    // The name is made from the first key, so key 2 reads 设置2; the modifier is 7 in every row.
    for (const SettingRow& row : rows)
        rowset.Row({QString::number(row.bh), QString::number(row.ztbh), QStringLiteral("设置%1").arg(row.bh),
                    QString::number(row.state), QStringLiteral("7")});
    return rowset.Xml();
}

// Keys count up from 1 and states run through 0 to 5 and start over, so the seventh row has state
// 0 again.
inline QList<SettingRow> CountedRows(int count) {
    QList<SettingRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({i, 10, (i - 1) % 6});
    return rows;
}

// A shown form holding a list frame whose OnRefresh loads `rowsXml` into `dataSet`.
class ListFrameFixture : public ::testing::Test {
protected:
    void Make(const QString& xml, const QString& lookField = QStringLiteral("L_BH,L_ZTBH")) {
        rowsXml = xml;
        // Calling Make again replaces the form and frees the earlier one with its frame and data
        // set; loads goes on counting.
        form = std::make_unique<TForm>();
        form->resize(700, 400);
        frame = new TBaseListFrame(form.get());
        frame->SetAlign(alClient);
        dataSet = new TADODataSet(form.get());
        frame->OnRefresh = [this](TADODataSet*& ADataSet) {
            ++loads;
            dataSet->SetRecordset(std::shared_ptr<data::Recordset>(XmlToRecordSet(rowsXml)));
            ADataSet = dataSet;
        };
        for (const char* field : {"L_BH", "L_ZTBH", "VC_NAME"})
            frame->SetColumnSpec(frame->GetColumn(QString::fromLatin1(field), true),
                                 QStringLiteral("width=80"));
        frame->SetLookField(lookField);
        // The window is shown and exposed before the first load, as clicks and grabs need a
        // laid-out grid. That load sets the counter to 1.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        frame->RefreshData();
    }

    TDBGridEh* Grid() const { return frame->DBGridEh1; }

    // Rows count from 0 here while record numbers count from 1, so row 1 is record 2. The column
    // must exist.
    QPoint Cell(const QString& field, qint64 row) const {
        return Grid()->CellRect(frame->GetColumn(field, false), row).center();
    }

    void Click(const QString& field, qint64 row, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Grid()->viewport(), button, modifiers, Cell(field, row));
    }

    void ClickTitle(const QString& field) {
        const QPoint at(Cell(field, 0).x(), Grid()->TitleHeight() / 2);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    }

    // The selection as "bh" texts of two-field identities, in selection order.
    QStringList Selected() const {
        QStringList result;
        // The list may be null, which counts as nothing selected.
        const TVariantList* selects = frame->SelectedNodes();
        for (int i = 0; selects && i < selects->Count(); ++i)
            result << VarToStr(selects->Items(i).toList().value(0));
        return result;
    }

    static QVariant Id(int bh, int ztbh = 10) { return VarArrayOf({bh, ztbh}); }

    // Declared before the form so that it is destroyed after it.
    TestHost host;
    std::unique_ptr<TForm> form;
    TBaseListFrame* frame = nullptr;
    TADODataSet* dataSet = nullptr;
    QString rowsXml;
    int loads = 0;
};
