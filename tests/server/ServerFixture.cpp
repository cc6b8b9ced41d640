/*
 * Gives each test a service on a fresh demo database and turns the service's answers into text
 * that tests can compare. SetUp has to finish first, since the other fixture methods use the
 * database and service it creates. An answer travels from call through rows and parseRows into a
 * record set, and cell, column and findRow read text from that. Issuing numbers and looking up
 * states use the same path, while setting a parameter writes through a separate connection.
 */
#include "server/ServerFixture.h"

#include "rowsetxml/RowsetXml.h"
#include "store/Database.h"

#include <QDateTime>
#include <QRegularExpression>

namespace server::test {

// Scans the pattern and never the result, so a "%s" inside a value stays as it is. With too few
// values the rest become empty: "a=%s b=%d" with the single value 1 gives "a=1 b=". Surplus values
// are ignored.
QString formatTemplate(const QString& pattern, const QStringList& values) {
    static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
    QString result;
    qsizetype from = 0;
    qsizetype next = 0;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += pattern.mid(from, match.capturedStart() - from);
        result += next < values.size() ? values[next++] : QString();
        from = match.capturedEnd();
    }
    // Adds the text after the last placeholder, or the whole pattern when it has none.
    return result + pattern.mid(from);
}

// Values are matched by position, so the list must keep the order of the 18 placeholders; swapping
// two would silently fill the wrong attributes. Nothing is escaped, and a value with markup
// characters must arrive already escaped.
QString SaveDocument::text() const {
    return formatTemplate(
        QStringLiteral(
            "<Param bh=\"%d\" verify=\"%s\" ztbh=\"%s\" d_begin=\"%s\" d_end=\"%s\" vc_zh=\"%s\" "
            "vc_dykm=\"%s\" vc_jfkm=\"%s\" vc_dfkm=\"%s\" vc_lxdzkm=\"%s\" en_nll=\"%s\" l_jxts=\"%d\" "
            "l_jzrq=\"%d\" vc_yh=\"%s\" vc_jxlb=\"%s\" vc_lxsdskm=\"%s\" l_lllb=\"%s\" vc_jzll=\"%s\"/>"),
        {bh, verify, ztbh, begin, end, accountNo, corresponding, debit, credit, interest, annualRate,
         daysPerYear, postingLag, accountName, accrualType, tax, rateType, benchmark});
}

void ServerFixture::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    // The reason is a C string, empty when the database can be used, so testing its first
    // character is enough. The skip ends this function only, and a derived SetUp must check
    // IsSkipped before it goes on.
    if (*TestDatabase::unavailable())
        GTEST_SKIP() << TestDatabase::unavailable();
    m_database = std::make_unique<TestDatabase>(m_dir.path());
    QString error;
    m_service = Service::open(m_database->locator(), &error);
    ASSERT_TRUE(m_service) << error.toStdString();
    ASSERT_TRUE(m_service->loadDemoData(&error)) << error.toStdString();
    // With a fixed time, checks on dates and on the age of issued numbers do not depend on the day
    // the tests run.
    m_service->setClock([] { return QDateTime(QDate(2024, 4, 1), QTime(10, 0)); });
}

CallResult ServerFixture::call(int operatorId, const QString& method, const QString& paramText) {
    return m_service->call(operatorId, method, paramText);
}

// An assertion that returns cannot be used in a function with a result, so a failed call is
// recorded and an empty record set returned. Callers may therefore use the pointer without testing
// it.
std::unique_ptr<data::Recordset> ServerFixture::rows(int operatorId, const QString& method,
                                                     const QString& paramText) {
    const CallResult result = call(operatorId, method, paramText);
    EXPECT_GE(result.code, 0) << method.toStdString() << ": " << result.error.toStdString();
    if (result.code < 0 || result.xml.isEmpty())
        return std::make_unique<data::Recordset>(QList<data::FieldDef>{});
    return parseRows(result);
}

// Deleting first makes this work whether or not the parameter is already there. The tests pass set
// 0 for a parameter of the whole system.
void ServerFixture::setParameter(int ztbh, const QString& name, const QString& value) {
    const std::unique_ptr<store::Database> admin = openDatabase();
    admin->prepare("DELETE FROM system_parameter WHERE ztbh = ? AND name = ?")
        .bind(1, ztbh)
        .bind(2, name)
        .run();
    admin->prepare("INSERT INTO system_parameter (ztbh, name, value) VALUES (?, ?, ?)")
        .bind(1, ztbh)
        .bind(2, name)
        .bind(3, value)
        .run();
}

// Each call uses up a number, issued to this operator by the service itself. A failed request
// gives an empty string.
QString ServerFixture::newNumber(int operatorId) {
    const std::unique_ptr<data::Recordset> answer = rows(operatorId, QStringLiteral("get_publicseq_YHCKJX"));
    return answer->RecordCount() == 1 ? cell(*answer, 0, QStringLiteral("nextid")) : QString();
}

std::unique_ptr<data::Recordset> ServerFixture::settingsList(int operatorId, const QString& verify) {
    return rows(
        operatorId, QStringLiteral("Get_YHCKJX_List"),
        QStringLiteral("<param ztbh=\"1,2,3\" begindate=\"20230101\" enddate=\"20241231\" verify=\"%1\"/>")
            .arg(verify));
}

// Looks through the maker's list with the default period. A list call that fails also ends in -1,
// but rows has then recorded a failure.
int ServerFixture::stateOf(int bh) {
    const std::unique_ptr<data::Recordset> list = settingsList();
    const qsizetype row = findRow(*list, QStringLiteral("L_BH"), QString::number(bh));
    return row < 0 ? -1 : cell(*list, row, QStringLiteral("state")).toInt();
}

std::unique_ptr<data::Recordset> parseRows(const CallResult& result) {
    data::RowsetXml::ReadResult read = data::RowsetXml::read(result.xml);
    EXPECT_TRUE(read.recordset) << read.error.toStdString();
    if (!read.recordset)
        return std::make_unique<data::Recordset>(QList<data::FieldDef>{});
    // The record set is a member of a local object, which a return does not move by itself, and a
    // unique_ptr cannot be copied.
    return std::move(read.recordset);
}

QString cell(const data::Recordset& rows, qsizetype row, const QString& field) {
    const int index = rows.fieldIndex(field);
    if (index < 0) {
        ADD_FAILURE() << "no field " << field.toStdString();
        return {};
    }
    const data::Bookmark bookmark = rows.rowAt(row);
    // Null is tested before the typed reads below. A text field that really holds "NULL" would
    // look the same.
    if (rows.isNull(bookmark, index))
        return QStringLiteral("NULL");
    switch (data::storageOf(rows.field(index).type)) {
    case data::StorageClass::Decimal:
        return rows.decimalAt(bookmark, index).toString();
    case data::StorageClass::DateTime: {
        const data::Timestamp value = rows.timestampAt(bookmark, index);
        const QString date = value.date().toString(QStringLiteral("yyyy-MM-dd"));
        // Midnight counts as having no time of day: 2024-04-01 00:00 gives "2024-04-01", and 10:00
        // gives "2024-04-01 10:00:00". Fractions of a second are not shown.
        return value.nanosOfDay == 0 ? date : date + value.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    default:
        return rows.valueAt(bookmark, index).toString();
    }
}

QStringList column(const data::Recordset& rows, const QString& field) {
    QStringList values;
    for (qsizetype row = 0; row < rows.RecordCount(); ++row)
        values.append(cell(rows, row, field));
    return values;
}

// Compares the text that cell produces, so a number must be given in that form: "1.5" finds a
// decimal, "1.50" does not. With duplicates the first row wins.
qsizetype findRow(const data::Recordset& rows, const QString& field, const QString& value) {
    for (qsizetype row = 0; row < rows.RecordCount(); ++row)
        if (cell(rows, row, field) == value)
            return row;
    return -1;
}

} // namespace server::test
