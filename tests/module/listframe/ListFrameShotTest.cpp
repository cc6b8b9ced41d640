/*
 * Builds a fourteen-row list, turns on titles, coded columns, serial numbers, multi-selection and
 * verification, then clicks rows and reads check states and display texts back through the grid
 * model. Those expectations run each time, while the picture of the form is written only when the
 * environment asks for it.
 */
#include "module/listframe/ListFrameFixture.h"
#include "vcl/Classes.h"

#include <QDir>

namespace {

class ListFrameShotTest : public ListFrameFixture {};

// A list with serial numbers, a multi-selection, the verification columns and coded columns, saved
// as ListFrame.png where YHCKJX_SHOT_DIR names a folder.
TEST_F(ListFrameShotTest, ShowsSerialNumbersSelectionVerificationAndCodedColumns) {
    host.SetDictionary(QStringLiteral("用户列表"), {{"7", "张三"}, {"8", "李四"}});
    TestRowset rowset({{"L_BH", "i4"},
                       {"L_ZTBH", "i4"},
                       {"VC_NAME"},
                       {"VC_JXLB"},
                       {"EN_NLL", "number", "numeric"},
                       {"state", "i4"},
                       {"VC_LLR"},
                       {"VC_FHR"}});
    const char* types[] = {"01", "02", "03", "04", "05", "06"};
    // The remainders make the expected cells predictable. Row 1 gets fund account set 10 + 1 % 2 =
    // 11 and type types[1] = "02"; row 2 gets set 10. VC_FHR is null except where i % 6 is 1, that
    // is in rows 1, 7 and 13, which are also the rows with state 1.
    for (int i = 1; i <= 14; ++i)
        rowset.Row({QString::number(i), QString::number(10 + i % 2), QStringLiteral("工商银行活期%1").arg(i),
                    QString::fromLatin1(types[i % 6]), QStringLiteral("%1.35").arg(i % 3),
                    QString::number(i % 6), QStringLiteral("7"),
                    i % 6 == 1 ? std::optional<QString>(QStringLiteral("8")) : std::nullopt});
    Make(rowset.Xml());
    form->resize(900, 380);
    frame->SetColumnSpec(frame->GetColumn(QStringLiteral("VC_NAME"), false),
                         QStringLiteral("width=140;title=存款账户名称;align=left"));
    TColumnEh* ztbh = frame->GetColumn(QStringLiteral("L_ZTBH"), false);
    frame->SetColumnSpec(ztbh, QStringLiteral("width=90;title=账套;align=left"));
    TBaseListFrame::SetColumnCodes(ztbh, QStringLiteral("10_基金甲,11_基金乙"), QStringLiteral("10,11"));
    TColumnEh* jxlb = frame->GetColumn(QStringLiteral("VC_JXLB"), true);
    frame->SetColumnSpec(jxlb, QStringLiteral("width=110;title=计息类别;align=left"));
    // Texts and codes pair up by position, so both lists must keep the same length and order: "02"
    // is the second code and shows the second text, 余额法.
    TBaseListFrame::SetColumnCodes(
        jxlb,
        QStringLiteral(
            "积数法,余额法,积数+分段,余额+累进分段,余额+非累进分段,余额+当日买入-当日卖出(积数法)"),
        QStringLiteral("01,02,03,04,05,06"));
    frame->SetColumnSpec(frame->GetColumn(QStringLiteral("EN_NLL"), true),
                         QStringLiteral("width=80;title=年利率(百元);align=right"));
    frame->SetbShowSerialNO(true);
    frame->SetMultiSelect(true);
    frame->SetVerifyEnabled(true);
    // Click counts rows from 0. Switching multi-selection on has already selected the current
    // first row, so these Ctrl clicks leave rows 0, 2 and 5 selected, and row 6 is added and
    // removed again.
    Click(QStringLiteral("VC_NAME"), 2, Qt::ControlModifier);
    Click(QStringLiteral("VC_NAME"), 5, Qt::ControlModifier);
    Click(QStringLiteral("VC_NAME"), 6, Qt::ControlModifier);
    Click(QStringLiteral("VC_NAME"), 6, Qt::ControlModifier); // toggled off again
    QApplication::processEvents();

    TDBGridEhModel* model = Grid()->Model();
    const int select = frame->GetColumn(QStringLiteral("_Select"), false)->Index();
    EXPECT_EQ(model->data(model->index(0, select), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model->data(model->index(2, select), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model->data(model->index(6, select), Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(model->data(model->index(0, jxlb->Index())).toString(), QStringLiteral("余额法"));
    // Model row 1 holds i = 2, whose raw value 10 is shown as its coded text.
    EXPECT_EQ(model->data(model->index(1, ztbh->Index())).toString(), QStringLiteral("10_基金甲"));
    EXPECT_EQ(
        model->data(model->index(0, frame->GetColumn(QStringLiteral("VC_LLR"), false)->Index())).toString(),
        QStringLiteral("张三"));

    const QByteArray folder = qgetenv("YHCKJX_SHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        // The folder is created first because saving a pixmap does not create missing directories.
        EXPECT_TRUE(form->grab().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("ListFrame.png"))));
    }
}

} // namespace
