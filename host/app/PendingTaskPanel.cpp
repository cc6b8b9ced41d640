/*
 * Shows the pending tasks as rows that carry their own keys. A refresh queries the service and
 * rebuilds the rows; each row keeps the setting's two numbers as item data, which both the
 * selection signals and the verifier are given. Activating a row calls the verifier, and a
 * confirmed task leads back to a refresh, so the list is not patched by hand.
 */
#include "app/PendingTaskPanel.h"

#include "app/AppHostServices.h"
#include "recordset/Recordset.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace host {

namespace {

// The order must match the header labels set in the constructor, as these values are used as
// column indexes.
enum Column { cNumber, cFund, cState, cAccountName, cAccountNo, cModifier, cModified };
// Both keys are stored on the cNumber column, so they have to be read from that column too.
constexpr int kBhRole = Qt::UserRole;
constexpr int kZtbhRole = Qt::UserRole + 1;

QString stateText(int state) {
    switch (state) {
    case 0:
        return QStringLiteral("未复核");
    case 2:
        return QStringLiteral("新增");
    case 3:
        return QStringLiteral("修改");
    case 4:
        return QStringLiteral("删除");
    default:
        // A state without a text is shown as its number, so 1 appears as "1".
        return QString::number(state);
    }
}

QString text(const data::Recordset& rows, QStringView field) {
    return rows.Fields(field).toString();
}

} // namespace

PendingTaskPanel::PendingTaskPanel(AppHostServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    m_summary = new QLabel;
    m_refresh = new QPushButton(QStringLiteral("刷新"));
    bar->addWidget(m_summary, 1);
    bar->addWidget(m_refresh);
    layout->addLayout(bar);
    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("账套"), QStringLiteral("状态"),
                             QStringLiteral("账户名称"), QStringLiteral("账号"), QStringLiteral("修改人"),
                             QStringLiteral("修改时间")});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setToolTip(QStringLiteral("双击一项打开复核"));
    layout->addWidget(m_list, 1);
    connect(m_refresh, &QPushButton::clicked, this, &PendingTaskPanel::refresh);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openTask(m_list->indexOfTopLevelItem(item)); });
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](const QTreeWidgetItem* item) { emitSelection(item); });
}

void PendingTaskPanel::emitSelection(const QTreeWidgetItem* item) {
    // The item is null when the list no longer has a current one, for instance after it was
    // cleared.
    if (item)
        emit taskSelected(item->data(cNumber, kBhRole).toLongLong(), item->data(cNumber, kZtbhRole).toInt());
    else
        emit selectionCleared();
}

void PendingTaskPanel::refresh() {
    // Cleared before the query, so a failed read leaves an empty list beside the message and not
    // outdated tasks. If a task was current, clearing also emits selectionCleared.
    m_list->clear();
    const std::unique_ptr<data::Recordset> rows = m_services.query(QStringLiteral("GetPendingTasks_YHCKJX"));
    if (!rows) {
        m_summary->setText(QStringLiteral("待办事项读取失败"));
        return;
    }
    // The items have no owner until addTopLevelItems hands them to the list in one step.
    QList<QTreeWidgetItem*> items;
    // With no rows Eof holds at once and the summary below says that nothing is pending.
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        auto* item = new QTreeWidgetItem;
        item->setText(cNumber, text(*rows, u"L_BH"));
        item->setText(cFund, text(*rows, u"L_ZTBH") + QLatin1Char(' ') + text(*rows, u"VC_ZTMC"));
        item->setText(cState, stateText(rows->Fields(u"state").toInt()));
        item->setText(cAccountName, text(*rows, u"VC_YH"));
        item->setText(cAccountNo, text(*rows, u"VC_ZH"));
        item->setText(cModifier, text(*rows, u"VC_LLR"));
        // A missing or invalid time gives an empty cell.
        item->setText(cModified,
                      rows->Fields(u"D_XGSJ").toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        // Kept as numbers beside the displayed text, so opening a task does not depend on how the
        // cells are formatted.
        item->setData(cNumber, kBhRole, rows->Fields(u"L_BH").toLongLong());
        item->setData(cNumber, kZtbhRole, rows->Fields(u"L_ZTBH").toInt());
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    m_summary->setText(items.isEmpty() ? QStringLiteral("没有待复核的设置")
                                       : QStringLiteral("共 %1 项待复核").arg(items.size()));
}

void PendingTaskPanel::openTask(int row) {
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    // A row out of range, -1 included, gives a null item and is ignored.
    if (!item || !m_verifier)
        return;
    // The refresh deletes the item, so it must not be used afterwards. When the operator does not
    // confirm, the list and its selection stay as they are.
    if (m_verifier(item->data(cNumber, kBhRole).toLongLong(), item->data(cNumber, kZtbhRole).toInt()))
        refresh();
}

} // namespace host
