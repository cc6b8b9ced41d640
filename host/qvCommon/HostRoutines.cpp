// The host's common library, reached by name: dictionaries and the database date, answered from
// the host's services (the service the host is signed in to). The test build of the library shares
// these two routines.
#include "services/HostServices.h"
#include "vcl/Classes.h"

#include <QDateTime>
#include <QString>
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
