/*
 * Builds a form whose grid is bound to generated rows, for tests that print or export what a list
 * shows. A test calls Open with a row count first; it turns the XML from Rows into a record set
 * and wires data set, data source and grid together. Until then the grid and data set pointers are
 * null. The temporary folder receives the output files.
 */
#pragma once

#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "qvacLib/XmlToRecordSet.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Classes.h"
#include "vcl/Form.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A form with a grid as a list shows it: columns in an order of their own, one hidden, a coded
// column, a check-box column without a field, a number with a display format, dates, booleans.
class ReportFixture : public ::testing::Test {
protected:
    static QString Rows(int count) {
        TestRowset rows({{QStringLiteral("L_ID"), QStringLiteral("i4")},
                         {QStringLiteral("VC_NAME")},
                         {QStringLiteral("EN_JE"), QStringLiteral("number"), QStringLiteral("numeric")},
                         {QStringLiteral("D_BEGIN"), QStringLiteral("dateTime")},
                         {QStringLiteral("L_FLAG"), QStringLiteral("boolean")},
                         {QStringLiteral("VC_JXLB")},
                         {QStringLiteral("VC_SECRET")}});
        // Values vary with the row number: row 1 has the amount 1234.5, row 2 has NULL, and odd
        // rows carry True and code 01. The day is i % 28 + 1, so row 27 gives 28 and row 28 wraps
        // to 01, which keeps the dates valid in January.
        for (int i = 1; i <= count; ++i)
            rows.Row({QString::number(i), QStringLiteral("账户<%1>&").arg(i),
                      i == 2 ? std::nullopt : std::optional(QString::number(i) + QStringLiteral("234.5")),
                      QStringLiteral("2024-01-%1T00:00:00").arg(i % 28 + 1, 2, 10, QChar(u'0')),
                      i % 2 ? QStringLiteral("True") : QStringLiteral("False"),
                      i % 2 ? QStringLiteral("01") : QStringLiteral("02"), QStringLiteral("x")});
        return rows.Xml();
    }

    void Open(int count) {
        form = std::make_unique<TForm>();
        form->resize(700, 400);
        // The raw pointers kept here belong to components created with the form as owner, so they
        // are valid only as long as that form lives.
        dataSet = new TADODataSet(form.get());
        dataSet->SetRecordset(std::shared_ptr<data::Recordset>(XmlToRecordSet(Rows(count))));
        source = new TDataSource(form.get());
        source->SetDataSet(dataSet);
        grid = new TDBGridEh(form.get());
        grid->SetAlign(alClient);
        // The rows have no field _Select, which makes this the column without data behind it.
        AddColumn(QStringLiteral("_Select"), QStringLiteral("选择"), 30)->SetCheckboxes(true);
        AddColumn(QStringLiteral("VC_NAME"), QStringLiteral("存款账户名称"), 120);
        AddColumn(QStringLiteral("L_ID"), QStringLiteral("序号"), 60);
        AddColumn(QStringLiteral("EN_JE"), QStringLiteral("金额"), 100);
        AddColumn(QStringLiteral("D_BEGIN"), QStringLiteral("开始日期"), 80);
        AddColumn(QStringLiteral("L_FLAG"), QStringLiteral("标志"), 40);
        TColumnEh* coded = AddColumn(QStringLiteral("VC_JXLB"), QStringLiteral("计息类别"), 100);
        // Keys and texts pair up by position: 01 shows 积数法 and 02 shows 余额法, so both lists must
        // keep the same order and length.
        coded->KeyList()->Assign({QStringLiteral("01"), QStringLiteral("02")});
        coded->PickList()->Assign({QStringLiteral("积数法"), QStringLiteral("余额法")});
        AddColumn(QStringLiteral("VC_SECRET"), QStringLiteral("隐藏"), 50)->SetVisible(false);
        grid->SetDataSource(source);
        dataSet->FieldByName(u"EN_JE")->SetDisplayFormat(QStringLiteral(",0.00"));
        // A failed ASSERT returns from the enclosing function, which therefore has to return void;
        // the calling test goes on running.
        ASSERT_TRUE(folder.isValid());
    }

    TColumnEh* AddColumn(const QString& field, const QString& title, int width) {
        TColumnEh* column = grid->Columns()->Add();
        column->SetFieldName(field);
        column->Title()->SetCaption(title);
        column->SetWidth(width);
        return column;
    }

    QString InFolder(const QString& name) const { return folder.filePath(name); }
    // Files left in the folder, scratch files included.
    QStringList FolderEntries() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order, so the form with its components goes before the
    // folder and the scripted host.
    TestHost host;
    QTemporaryDir folder;
    std::unique_ptr<TForm> form;
    TADODataSet* dataSet = nullptr;
    TDataSource* source = nullptr;
    TDBGridEh* grid = nullptr;
};
