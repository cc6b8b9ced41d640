/*
 * Shows the recorded actions on one setting as a flat list with a summary line above it.
 * showSetting asks the service for the records, turns the answer into a record set and builds one
 * row per record through itemOf. The summary label carries the outcome: the record count, the
 * reason for a failure, or the prompt to select something.
 */
#include "app/HistoryPanel.h"

#include "app/AppHostServices.h"
#include "qvacLib/XmlToRecordSet.h"
#include "recordset/Recordset.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace host {

namespace {

const QString kNoSelection = QStringLiteral("在待办事项中选择一项，查看其历史");

QString text(const data::Recordset& rows, QStringView field) {
    return rows.Fields(field).toString();
}

// The column numbers must stay in step with the header labels set in the constructor. The caller
// owns the returned item until a tree takes it.
QTreeWidgetItem* itemOf(const data::Recordset& rows) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, rows.Fields(u"D_TIME").toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Trimming removes the separating space when the number or the name is empty, so a record
    // without a name shows just "7".
    item->setText(1, (text(rows, u"L_CZY") + QLatin1Char(' ') + text(rows, u"VC_CZYMC")).trimmed());
    item->setText(2, text(rows, u"VC_CZ"));
    const int code = rows.Fields(u"L_CODE").toInt();
    // A negative code marks a failed action and is added to the result text: code -5 gives the
    // text followed by （-5）, while 0 and above show the text alone.
    item->setText(3, code >= 0 ? text(rows, u"VC_JG")
                               : QStringLiteral("%1（%2）").arg(text(rows, u"VC_JG")).arg(code));
    item->setText(4, text(rows, u"VC_ADDRESS"));
    return item;
}

} // namespace

HistoryPanel::HistoryPanel(AppHostServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_summary = new QLabel(kNoSelection);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("操作员"), QStringLiteral("操作"),
                             QStringLiteral("结果"), QStringLiteral("地址")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_list, 1);
}

// The list is emptied first, so a failed read cannot leave another setting's rows under the error
// message. The call may open the sign-in window if the session has ended; the summary then shows
// the request to repeat the action.
void HistoryPanel::showSetting(qint64 bh, int ztbh) {
    m_list->clear();
    QVariant result;
    QString error;
    const QString param =
        paramText(QStringLiteral("Param"), {{QStringLiteral("bh"), QString::number(bh)},
                                            {QStringLiteral("ztbh"), QString::number(ztbh)}});
    if (m_services.RunBussinessMethod(QStringLiteral("Get_YHCKJX_History"), param, result, error) < 0) {
        m_summary->setText(QStringLiteral("历史读取失败：%1").arg(error));
        return;
    }
    const std::unique_ptr<data::Recordset> rows = XmlToRecordSet(result.toString());
    if (!rows) {
        m_summary->setText(QStringLiteral("历史读取失败：业务服务器的回答不是记录集"));
        return;
    }
    QList<QTreeWidgetItem*> items;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
        items.append(itemOf(*rows));
    // The tree takes ownership of the items here. An empty record set is no failure: the list
    // stays empty and the summary reports 0 records.
    m_list->addTopLevelItems(items);
    m_summary->setText(
        QStringLiteral("设置 %1（账套 %2）：共 %3 条记录").arg(bh).arg(ztbh).arg(items.size()));
}

void HistoryPanel::clear() {
    m_list->clear();
    m_summary->setText(kNoSelection);
}

} // namespace host
