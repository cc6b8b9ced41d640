/*
 * Connects the scripted host to a real service on a temporary database. Calls that no script takes
 * go to the service under the current operator's number, and its code, XML and error text come
 * back as the host's answer. Signing in uses the same path to fetch rights and dictionaries, then
 * stores them in the base host, which serves them to the module from there.
 */
#include "support/host/ServiceBackedHost.h"

#include "qvacLib/XmlToRecordSet.h"
#include "recordset/Recordset.h"
#include "transport/Service.h"

#include <gtest/gtest.h>

namespace {

// Reads one field of a row as text, whatever type the record set holds it in.
QString Text(const data::Recordset& rows, data::Bookmark row, const char* field) {
    return rows.valueAt(row, rows.fieldIndex(QString::fromLatin1(field))).toString();
}

} // namespace

ServiceBackedHost::ServiceBackedHost(const QDateTime& now) {
    QString error;
    m_service = server::Service::open(m_folder.filePath(QStringLiteral("service.db")), &error);
    // An open failure and a demo data failure both end here, before anyone is signed in; only the
    // first leaves the service null.
    if (!m_service || !m_service->loadDemoData(&error)) {
        ADD_FAILURE() << "no demo database for the test host: " << error.toStdString();
        return;
    }
    // Clock and database date are set before signing in, so even the first service calls run at
    // the fixed moment.
    m_service->setClock([now] { return now; });
    SetDatabaseDate(now);
    SignIn(Maker);
}

// Defined here because the header only forward-declares the service, and deleting it needs the
// full type. The folder member is declared first, so it is removed only after the service is gone.
ServiceBackedHost::~ServiceBackedHost() = default;

// Goes straight to the service, past the scripts and the call log, so the calls made by Rows and
// SignIn do not appear in Calls().
TestHost::MethodAnswer ServiceBackedHost::ServiceAnswer(const QString& method, const QString& param) {
    if (!m_service)
        return Failure(QStringLiteral("没有可用的演示数据库"));
    const server::CallResult result = m_service->call(CurrentUserID(), method, param);
    return {result.code, QString::fromUtf8(result.xml), result.error};
}

TestHost::MethodAnswer ServiceBackedHost::UnscriptedMethod(const QString& name, const QString& param) {
    return ServiceAnswer(name, param);
}

std::unique_ptr<data::Recordset> ServiceBackedHost::Rows(const QString& method, const QString& param) {
    const MethodAnswer answer = ServiceAnswer(method, param);
    EXPECT_GE(answer.code, 0) << method.toStdString() << ": " << answer.error.toStdString();
    std::unique_ptr<data::Recordset> rows = answer.xml.isEmpty() ? nullptr : XmlToRecordSet(answer.xml);
    // An answer without XML, or one that gives no record set, becomes a set without fields or
    // rows, so callers can loop without a null check.
    return rows ? std::move(rows) : std::make_unique<data::Recordset>(QList<data::FieldDef>{});
}

void ServiceBackedHost::SignIn(int operatorId) {
    // Must come first: the calls below are made as the current operator.
    SetCurrentUserID(operatorId);
    const std::unique_ptr<data::Recordset> grants = Rows(QStringLiteral("GetGrants_YHCKJX"));
    // Clears the previous operator's form rights, in case the new one has no row for account set
    // 0.
    SetFormGrant(0);
    for (std::int64_t i = 0; i < grants->RecordCount(); ++i) {
        const data::Bookmark row = grants->rowAt(i);
        const int ztbh = Text(*grants, row, "l_ztbh").toInt();
        const int rights = Text(*grants, row, "l_rights").toInt();
        // Account set 0 stands for the settings form; other numbers are fund account sets.
        if (ztbh == 0)
            SetFormGrant(rights);
        else
            SetBookGrant(ztbh, rights);
    }
    for (const char* name : {"用户账套", "用户列表", "10238", "10266"}) {
        const QString dictionary = QString::fromUtf8(name);
        // The name goes into the XML attribute unescaped, so names in this list must hold no
        // quotes, ampersands or angle brackets.
        const std::unique_ptr<data::Recordset> entries = Rows(
            QStringLiteral("GetDictionary_YHCKJX"), QStringLiteral("<Param name=\"%1\"/>").arg(dictionary));
        QList<DictionaryEntry> list;
        for (std::int64_t i = 0; i < entries->RecordCount(); ++i) {
            const data::Bookmark row = entries->rowAt(i);
            list.append({Text(*entries, row, "vc_code"), Text(*entries, row, "vc_text")});
        }
        SetDictionary(dictionary, list);
    }
}
