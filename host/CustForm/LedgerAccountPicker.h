#pragma once

#include "dialogs/HostDialog.h"
#include "dialogs/PickerTree.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;

// One ledger account of a fund account set, as the service lists it for the picker.
struct LedgerAccount {
    QString code;
    QString name;
    int direction = 0; // l_jdfx: 0 corresponding and interest received, 1 debit, 2 credit, 3 income tax
    bool leaf = true;
};

// What "Select_KM" is asked: the codes held now, the fund account set, whether only leaves may be
// picked, one or several, the business type and the direction (empty: any).
struct LedgerAccountRequest {
    QStringList codes;
    int fundId = 0;
    bool leafOnly = true;
    bool several = false;
    QString businessType;
    QString direction;
};

// The host's ledger-account picker: the fund account set's accounts as a tree by code levels
// (an account sits under the longest code of the list that begins its own), those of the asked
// direction to choose (the accounts above them shown for orientation), one or several, with a
// search by code or name.
class LedgerAccountPicker : public HostDialog {
    Q_OBJECT

public:
    LedgerAccountPicker(const LedgerAccountRequest& request, const QList<LedgerAccount>& accounts);

    // The chosen codes and names, each joined by ",".
    QString codes() const;
    QString names() const;

    QLineEdit* searchEdit() const { return m_search; }
    PickerTree* tree() const { return m_tree; }

    // The picker's entries: accounts sorted by code, each under its nearest ancestor by code;
    // accounts of another direction are kept only where accounts of the asked direction lie
    // below them, and can then not be chosen.
    static QList<PickerTree::Entry> entriesFor(const LedgerAccountRequest& request,
                                               const QList<LedgerAccount>& accounts);

protected:
    bool accept() override;

private:
    QLineEdit* m_search = nullptr;
    PickerTree* m_tree = nullptr;
};
