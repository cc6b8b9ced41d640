// Test build of the host's common library: its routines answer from the installed host services,
// so tests script dictionaries, the database date and the fund selection through the test host.
#include "services/HostServices.h"
#include "vcl/Classes.h"

#include <QDateTime>
#include <QString>

// Clears the lists given and fills them with the dictionary's codes and texts; the entry count.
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

extern "C" bool SelectFundForm(QString& selection, const QString& caption, int mode, const QString& bookType,
                               int first, int second, bool flag) {
    return HostServices().SelectFund(selection, caption, mode, bookType, first, second, flag);
}
