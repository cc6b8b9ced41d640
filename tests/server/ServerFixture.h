#pragma once

#include "methods/CallResult.h"
#include "recordset/Recordset.h"
#include "server/TestDatabase.h"
#include "store/Database.h"
#include "support/gui/QtPrinters.h"
#include "transport/Service.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace server::test {

// The demo operators (server/README.md): 1 modify and delete, 2 verify, 3 every right.
inline constexpr int kMaker = 1;
inline constexpr int kChecker = 2;
inline constexpr int kAllRights = 3;

// Fills a parameter template the way the module formats it: each %s or %d in turn takes the
// next value, as it stands.
QString formatTemplate(const QString& pattern, const QStringList& values);

// The save document of Add_YHCKJX_Item / Edit_YHCKJX_Item, from its template.
struct SaveDocument {
    QString bh = QStringLiteral("100");
    QString verify = QStringLiteral("1");
    QString ztbh = QStringLiteral("1");
    QString begin = QStringLiteral("2024-04-01");
    QString end;
    QString accountNo = QStringLiteral("6222020200001234");
    QString corresponding = QStringLiteral("100202");
    QString debit = QStringLiteral("120401");
    QString credit = QStringLiteral("601101");
    QString interest = QStringLiteral("100202");
    QString annualRate = QStringLiteral("0.35");
    QString daysPerYear = QStringLiteral("360");
    QString postingLag = QStringLiteral("1");
    QString accountName = QStringLiteral("测试存款户");
    QString accrualType = QStringLiteral("02");
    QString tax;
    QString rateType = QStringLiteral("99");
    QString benchmark;

    QString text() const;
};

// A service on a fresh demo database (an SQLite file in a temporary folder, or a PostgreSQL
// schema: TestDatabase), its clock fixed at 2024-04-01 10:00.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;

    CallResult call(int operatorId, const QString& method, const QString& paramText = {});
    // A call that must succeed; its record set (empty when the method returns none).
    std::unique_ptr<data::Recordset> rows(int operatorId, const QString& method,
                                          const QString& paramText = {});
    // Sets a system parameter behind the service's back, as an administrator would.
    void setParameter(int ztbh, const QString& name, const QString& value);
    // A new setting number for the operator.
    QString newNumber(int operatorId);

    // The settings list of the demo period over all three fund account sets.
    std::unique_ptr<data::Recordset> settingsList(int operatorId = kMaker,
                                                  const QString& verify = QStringLiteral("1"));
    // The state of a setting as the list shows it, -1 when it is not listed.
    int stateOf(int bh);

    QString databaseFile() const { return m_dir.filePath(QStringLiteral("service.db")); }
    // A connection of its own to the test's database, as an administrator's.
    std::unique_ptr<store::Database> openDatabase() const { return m_database->open(); }

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Service> m_service;
};

// Reading record sets.
std::unique_ptr<data::Recordset> parseRows(const CallResult& result);
// A cell as canonical text: NULL as "NULL", decimals without trailing zeros, dates "yyyy-MM-dd"
// (with " HH:mm:ss" when there is a time of day).
QString cell(const data::Recordset& rows, qsizetype row, const QString& field);
QStringList column(const data::Recordset& rows, const QString& field);
// The row whose field has that text; -1 when none.
qsizetype findRow(const data::Recordset& rows, const QString& field, const QString& value);

} // namespace server::test
