#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class TStrings;

// Host services several windows share: code lists from the host's dictionaries, the database and
// account dates, a fund account set's system parameters and the fund-account-set selection
// dialog. Routines of qvCommon are reached by name; when one is missing the wrapper degrades
// quietly (no entries, the local clock, no selection), without a message.

// Fills the code list `AKeys` and the text list `AItems` (either may be null) from the host
// dictionary `AName` through qvCommon's "FillDictionaryToItems"; neither list repaints during
// the fill. Returns the number of entries, 0 when the routine is missing (the lists untouched).
// With codes shown every text becomes code + "_" + text (also when `AKeys` is null). The form without
// `AShowCodes` shows them for the book-type dictionaries "用户账套", "基金账套" and "管理账套" only.
int FillDictionary(const QString& AName, TStrings* AKeys, TStrings* AItems);
int FillDictionary(const QString& AName, TStrings* AKeys, TStrings* AItems, bool AShowCodes);

// The database server's date and time (qvCommon's "GetDatabaseDate"); the local clock when the
// routine is missing.
QDateTime ReadDatabaseDate();

// The account date: the database date moved by the "AccountDateStep" days of section "SysInfo"
// in the host's settings file (the host executable's name with ".ini"), time of day dropped.
QDate GetAccountDate();

// Reads the system parameter `AName` (sent in upper case) of fund account set `AFundID` (0 for
// the whole system) through "Get_Account_SysParam". `AValue` is `ADefault` unless the call
// succeeds with rows: then the first column of the first row as text (empty for Null). A failure
// with an error text shows it under "获取参数".
void GetSysParam(int AFundID, const QString& AName, const QString& ADefault, QString& AValue);

// The host's fund-account-set selection dialog (qvCommon's "SelectFundForm"); false when the
// routine is missing. On true `ASelection` holds the chosen fund account set numbers joined by ",".
bool SelectFund(QString& ASelection, const QString& ACaption, int AMode, const QString& ABookType,
                int AParam1, int AParam2, bool AFlag);
