/*
 * Turns a flat list of accounts into a tree of choices and hands back what the operator picked as
 * comma-joined text. entriesFor sorts and filters the accounts; the constructor gives the result
 * to the tree, marks the codes held so far and connects the search box to the tree's filter. From
 * then on the tree holds the state: accept, codes and names read its chosen entries afresh on each
 * call.
 */
#include "CustForm/LedgerAccountPicker.h"

#include "qvLib/qvMsgBox.h"
#include "vcl/Button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Text that is not a number, or a number outside 0 to 3, gives an empty name, which hintFor then
// leaves out: "1" gives 借方科目, "" and "4" give nothing.
QString directionName(const QString& direction) {
    static const QStringList names{QStringLiteral("对应科目"), QStringLiteral("借方科目"),
                                   QStringLiteral("贷方科目"), QStringLiteral("所得税科目")};
    bool ok = false;
    const int index = direction.toInt(&ok);
    return ok && index >= 0 && index < names.size() ? names[index] : QString();
}

QString hintFor(const LedgerAccountRequest& request) {
    QString hint = QStringLiteral("账套%1").arg(request.fundId);
    if (const QString name = directionName(request.direction); !name.isEmpty())
        hint += QStringLiteral("，") + name;
    if (request.leafOnly)
        hint += QStringLiteral("，只能选择明细科目");
    hint += request.several ? QStringLiteral("，可以选择多个") : QStringLiteral("，选择一个");
    return hint;
}

} // namespace

QList<PickerTree::Entry> LedgerAccountPicker::entriesFor(const LedgerAccountRequest& request,
                                                         const QList<LedgerAccount>& accounts) {
    QList<LedgerAccount> sorted = accounts;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LedgerAccount& a, const LedgerAccount& b) { return a.code < b.code; });
    // Decides whether an account may be chosen, not whether it is shown; an empty direction
    // accepts any account.
    const auto wanted = [&](const LedgerAccount& account) {
        const bool direction =
            request.direction.isEmpty() || QString::number(account.direction) == request.direction.trimmed();
        return direction && (account.leaf || !request.leafOnly);
    };

    // In code order an account's ancestors come before it: a stack of the open ancestors finds
    // each account's parent in one pass.
    QList<int> parents(sorted.size(), -1);
    QList<bool> kept(sorted.size(), false);
    QList<int> open;
    // With 1002, 100201, 100202 and 2001: 100201 finds 1002 on the stack; 100202 pops 100201 and
    // also lands under 1002; 2001 pops everything and becomes a root.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        while (!open.isEmpty() && !sorted[i].code.startsWith(sorted[open.last()].code))
            open.removeLast();
        parents[i] = open.isEmpty() ? -1 : open.last();
        open.append(int(i));
        kept[i] = wanted(sorted[i]);
    }
    // A parent has a lower index than its children, so walking backwards carries the mark up a
    // whole chain of ancestors in one pass.
    for (qsizetype i = sorted.size() - 1; i >= 0; --i)
        if (kept[i] && parents[i] >= 0)
            kept[parents[i]] = true;

    QList<int> entryIndex(sorted.size(), -1);
    QList<PickerTree::Entry> entries;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (!kept[i])
            continue;
        // A kept account's parent is kept too, so it already has its entry.
        const int parent = parents[i] >= 0 ? entryIndex[parents[i]] : -1;
        entryIndex[i] = int(entries.size());
        // Tested again because kept also covers ancestors that are present only to hold their
        // branch.
        entries.append({sorted[i].code, sorted[i].name, parent, wanted(sorted[i])});
    }
    return entries;
}

LedgerAccountPicker::LedgerAccountPicker(const LedgerAccountRequest& request,
                                         const QList<LedgerAccount>& accounts)
    : HostDialog(QStringLiteral("选取科目")) {
    SetBorderStyle(bsSizeable);
    body()->addWidget(new QLabel(hintFor(request)));
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("查找(&S)："));
    m_search = new QLineEdit;
    m_search->setPlaceholderText(QStringLiteral("科目代码或名称"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    body()->addLayout(searchRow);

    m_tree = new PickerTree({QStringLiteral("科目代码"), QStringLiteral("科目名称")});
    m_tree->setEntries(entriesFor(request, accounts), request.several);
    m_tree->preselect(request.codes);
    body()->addWidget(m_tree, 1);

    connect(m_search, &QLineEdit::textChanged, m_tree, &PickerTree::filter);
    // Activating an entry goes through the OK button, so it meets the same check in accept. The
    // button is looked up at that moment, which lets this connection precede addButtons().
    connect(m_tree, &PickerTree::entryActivated, this, [this] { okButton()->Click(); });
    addButtons();
    finishLayout(QSize(460, 420));
}

QString LedgerAccountPicker::codes() const {
    QStringList codes;
    for (const int entry : m_tree->chosen())
        codes.append(m_tree->entries()[entry].code);
    return codes.join(QLatin1Char(','));
}

// Walks the chosen entries the same way as codes(), so a name's position matches that of its code.
QString LedgerAccountPicker::names() const {
    QStringList names;
    for (const int entry : m_tree->chosen())
        names.append(m_tree->entries()[entry].name);
    return names.join(QLatin1Char(','));
}

bool LedgerAccountPicker::accept() {
    if (!m_tree->chosen().isEmpty())
        return true;
    qvMsgBox(QStringLiteral("请选择科目"), Caption(), MB_ICONWARNING);
    return false;
}
