/*
 * Wraps host services for the module's windows: dictionary lists, dates, system parameters and the
 * fund selection dialog. Most wrappers look up a routine of the common library by name on each
 * call and fall back to a plain result when it is not found; the system parameter goes through a
 * business method instead. The function types declared here must match the library's routines
 * exactly, since a lookup by name checks neither argument types nor their order.
 */
#include "common/qvPubUtils.h"

#include "common/BussinessCall.h"
#include "qvLib/ReadIniValue.h"
#include "qvacLib/GetLibProcAddress.h"
#include "services/HostServices.h"
#include "vcl/Classes.h"

#include <QFileInfo>

namespace {

const QString kCommonLibrary = QStringLiteral("qvCommon.dll");

using FillDictionaryToItemsProc = int (*)(const char* name, TStrings* codes, TStrings* texts);
using GetDatabaseDateProc = QDateTime (*)();
using SelectFundFormProc = bool (*)(QString& selection, const QString& caption, int mode,
                                    const QString& bookType, int param2, int param1, bool flag);

bool IsBookDictionary(const QString& name) {
    return name == QStringLiteral("用户账套") || name == QStringLiteral("基金账套") ||
           name == QStringLiteral("管理账套");
}

// Begins an update of a list that may be absent and ends it on every path.
class TUpdateScope {
public:
    explicit TUpdateScope(TStrings* list)
        : m_list(list) {
        // Either list of a fill may be null, so both ends of the scope test for it.
        if (m_list)
            m_list->BeginUpdate();
    }
    ~TUpdateScope() {
        if (m_list)
            m_list->EndUpdate();
    }
    // A copy would end the same update twice.
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
    TStrings* m_list;
};

void PrefixCodes(const TStrings& codes, TStrings& texts) {
    // Pairs codes and texts by index and stops at the shorter list. Code "01" with text "Cash"
    // becomes "01_Cash".
    const int count = std::min(codes.Count(), texts.Count());
    for (int i = 0; i < count; ++i)
        texts.Put(i, codes.Strings(i) + QLatin1Char('_') + texts.Strings(i));
}

// The host executable's file name with its extension replaced by ".ini" (added when it has none).
QString HostSettingsFile() {
    const QFileInfo executable(HostServices().ExecutablePath());
    const QString suffix = executable.suffix();
    QString path = executable.filePath();
    // The suffix excludes its dot, hence the extra 1. Only the last extension goes: "host.v2.exe"
    // becomes "host.v2.ini".
    if (!suffix.isEmpty())
        path.chop(suffix.size() + 1);
    return path + QStringLiteral(".ini");
}

} // namespace

int FillDictionary(const QString& AName, TStrings* AKeys, TStrings* AItems) {
    return FillDictionary(AName, AKeys, AItems, IsBookDictionary(AName));
}

int FillDictionary(const QString& AName, TStrings* AKeys, TStrings* AItems, bool AShowCodes) {
    const auto fill =
        GetLibProc<FillDictionaryToItemsProc>(kCommonLibrary, QStringLiteral("FillDictionaryToItems"));
    if (!fill)
        return 0;
    // Codes shown without a code list of the caller's: they are fetched into a list of our own.
    TStringList ownCodes;
    // The own list stands in only when codes are to be shown, the caller gave no code list and
    // there are texts to prefix. In every other case AKeys is passed on, null included.
    TStrings* codes = AKeys || !AShowCodes || !AItems ? AKeys : &ownCodes;
    // The scopes open only once the routine is found, and they close after the prefixing, so the
    // list shows the finished texts in one step.
    TUpdateScope keysUpdate(AKeys);
    TUpdateScope itemsUpdate(AItems);
    // The UTF-8 bytes are a temporary that lives until this statement ends, so the routine may use
    // the name only during the call.
    const int filled = fill(AName.toUtf8().constData(), codes, AItems);
    if (filled > 0 && AShowCodes && codes && AItems)
        PrefixCodes(*codes, *AItems);
    return filled;
}

QDateTime ReadDatabaseDate() {
    const auto databaseDate =
        GetLibProc<GetDatabaseDateProc>(kCommonLibrary, QStringLiteral("GetDatabaseDate"));
    return databaseDate ? databaseDate() : QDateTime::currentDateTime();
}

QDate GetAccountDate() {
    int accountDateStep = 0;
    ReadIniValue(HostSettingsFile(), QStringLiteral("SysInfo"), QStringLiteral("AccountDateStep"),
                 accountDateStep);
    // The step counts calendar days and may be negative: with -1, a database date of 1 March gives
    // the last day of February.
    return ReadDatabaseDate().date().addDays(accountDateStep);
}

void GetSysParam(int AFundID, const QString& AName, const QString& ADefault, QString& AValue) {
    // Set first, so that a failed call and an answer without rows both leave the default in place.
    AValue = ADefault;
    const QString param = BmFormat(u"<Param FundID=\"%d\" Param=\"%s\" Default=\"%s\" Desc=\"\"/>",
                                   {AFundID, AName.toUpper(), ADefault});
    TBmAnswer answer = CallBussinessMethod(QStringLiteral("Get_Account_SysParam"), param,
                                           TBmFailure::ShowIfAny(QStringLiteral("获取参数")));
    if (!answer.Succeeded)
        return;
    if (const auto value = answer.FirstText(0))
        AValue = *value;
}

bool SelectFund(QString& ASelection, const QString& ACaption, int AMode, const QString& ABookType,
                int AParam1, int AParam2, bool AFlag) {
    const auto select = GetLibProc<SelectFundFormProc>(kCommonLibrary, QStringLiteral("SelectFundForm"));
    if (!select)
        return false;
    // The routine takes the second parameter before the first, so this swap is needed to match
    // SelectFundFormProc.
    return select(ASelection, ACaption, AMode, ABookType, AParam2, AParam1, AFlag);
}
