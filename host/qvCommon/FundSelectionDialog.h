#pragma once

#include "dialogs/HostDialog.h"
#include "services/HostServices.h"

#include <QList>
#include <QString>

class PickerTree;
class QLineEdit;
class TButton;

// The host's fund-account-set selection window: the operator's fund account sets of one book type
// with check boxes (or one to pick), select all / none, a filter by number or name. The chosen
// numbers come back joined by ",", in the dictionary's order.
class FundSelectionDialog : public HostDialog {
    Q_OBJECT

public:
    FundSelectionDialog(const QString& caption, const QList<IHostServices::DictionaryEntry>& funds,
                        const QString& selection, bool several);

    QString selection() const;

    QLineEdit* filterEdit() const { return m_filter; }
    PickerTree* list() const { return m_list; }
    TButton* allButton() const { return m_all; }
    TButton* noneButton() const { return m_none; }

protected:
    bool accept() override;

private:
    QLineEdit* m_filter = nullptr;
    PickerTree* m_list = nullptr;
    TButton* m_all = nullptr;
    TButton* m_none = nullptr;
};
