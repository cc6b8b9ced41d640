/*
 * Builds a window in which the operator picks entries from a filterable list, and returns the
 * picked codes as one comma-joined string. The constructor fills the list before preselecting the
 * codes passed in, then connects the filter and the list. Activating an entry takes the same path
 * as the OK button, and accept() turns down an empty choice.
 */
#include "qvCommon/FundSelectionDialog.h"

#include "dialogs/PickerTree.h"
#include "qvLib/qvMsgBox.h"
#include "vcl/Button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FundSelectionDialog::FundSelectionDialog(const QString& caption,
                                         const QList<IHostServices::DictionaryEntry>& funds,
                                         const QString& selection, bool several)
    : HostDialog(caption) {
    SetBorderStyle(bsSizeable);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("筛选(&F)："));
    m_filter = new QLineEdit;
    m_filter->setPlaceholderText(QStringLiteral("账套编号或名称"));
    m_filter->setClearButtonEnabled(true);
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    body()->addLayout(filterRow);

    m_list = new PickerTree({QStringLiteral("账套编号"), QStringLiteral("账套名称")});
    QList<PickerTree::Entry> entries;
    for (const IHostServices::DictionaryEntry& fund : funds)
        entries.append({fund.code, fund.text, -1, true});
    m_list->setEntries(entries, several);
    // Needs the entries set above. Empty pieces are skipped, so "1,,3" preselects "1" and "3"; the
    // pieces are not trimmed.
    m_list->preselect(selection.split(QLatin1Char(','), Qt::SkipEmptyParts));
    body()->addWidget(m_list, 1);

    // With a single choice neither button is made, so allButton() and noneButton() return nullptr.
    if (several) {
        auto* choiceRow = new QHBoxLayout;
        m_all = new TButton(this);
        m_all->SetCaption(QStringLiteral("全选(&A)"));
        m_all->OnClick = [this](TObject*) { m_list->setShownChecked(true); };
        m_none = new TButton(this);
        m_none->SetCaption(QStringLiteral("全不选(&N)"));
        m_none->OnClick = [this](TObject*) { m_list->setShownChecked(false); };
        choiceRow->addWidget(m_all);
        choiceRow->addWidget(m_none);
        choiceRow->addStretch(1);
        body()->addLayout(choiceRow);
    }
    connect(m_filter, &QLineEdit::textChanged, m_list, &PickerTree::filter);
    // okButton() is looked up when an entry is activated, not here, so this connection may stand
    // before addButtons().
    connect(m_list, &PickerTree::entryActivated, this, [this] { okButton()->Click(); });
    addButtons();
    finishLayout(QSize(420, 360));
}

QString FundSelectionDialog::selection() const {
    QStringList codes;
    // chosen() yields positions in entries(), not codes: positions 0 and 2 of the codes 1, 2, 3
    // give "1,3".
    for (const int entry : m_list->chosen())
        codes.append(m_list->entries()[entry].code);
    return codes.join(QLatin1Char(','));
}

bool FundSelectionDialog::accept() {
    if (!m_list->chosen().isEmpty())
        return true;
    qvMsgBox(QStringLiteral("请选择账套"), Caption(), MB_ICONWARNING);
    return false;
}
