// The host's common library, reached by name: dictionaries, the database date and the
// fund-account-set selection window. Its data comes from the host's services (the service the
// host is signed in to).
#include "qvCommon/FundSelectionDialog.h"
#include "services/HostServices.h"
#include "vcl/Classes.h"

#include <QDateTime>
#include <QString>
#include <memory>

// Fills the lists given (either may be absent) with the dictionary's codes and texts, replacing
// what they held; the number of entries.
extern "C" int FillDictionaryToItems(const char* name, TStrings* codes, TStrings* texts) {
    const QList<IHostServices::DictionaryEntry> entries = HostServices().Dictionary(QString::fromUtf8(name));
    for (TStrings* list : {codes, texts})
        if (list)
            list->Clear();
    for (const IHostServices::DictionaryEntry& entry : entries) {
        if (codes)
            codes->Add(entry.code);
        if (texts)
            texts->Add(entry.text);
    }
    return static_cast<int>(entries.size());
}

extern "C" QDateTime GetDatabaseDate() {
    return HostServices().DatabaseDate();
}

// Shows the selection window over the fund account sets of `bookType` (a host dictionary, such as
// "用户账套"); `selection` holds the numbers ticked at the start and, on OK, the chosen ones joined
// by ",". Mode 0 picks one fund account set, any other mode several. The two integers and the
// flag are the host framework's and change nothing here.
extern "C" bool SelectFundForm(QString& selection, const QString& caption, int mode, const QString& bookType,
                               int, int, bool) {
    const auto dialog = std::make_unique<FundSelectionDialog>(caption, HostServices().Dictionary(bookType),
                                                              selection, mode != 0);
    if (!dialog->run())
        return false;
    selection = dialog->selection();
    return true;
}
