/*
 * Answers requests from loaded libraries, mostly by sending named business methods over one
 * connection and turning the XML replies into values or record sets. RunBussinessMethod is the way
 * to the service; query builds on it, and rights, dictionaries and the database date build on
 * query, where a failure goes to the log and the caller gets a fallback value. Rights are cached
 * for one operator and read on first use.
 */
#include "app/AppHostServices.h"

#include "app/MessageDialog.h"
#include "app/ServiceConnection.h"
#include "app/SignInDialog.h"
#include "qvacLib/GetLibProcAddress.h"
#include "qvacLib/XmlToRecordSet.h"
#include "xml/XmlDocument.h"

#include <QCoreApplication>

namespace host {

namespace {

// The form whose rights the module's windows ask for.
const QString kSettingsForm = QStringLiteral("YHCKJX");

int integerField(const data::Recordset& rows, QStringView field) {
    return rows.Fields(field).toInt();
}

} // namespace

// The root name goes into the markup as it stands, so it must be a valid XML name; only the
// attribute values may be free text. "Param" with form = YHCKJX gives a Param element with that
// one attribute.
QString paramText(const QString& root, const QList<std::pair<QString, QString>>& attributes) {
    xml::XmlDocument document;
    document.loadXml(QStringLiteral("<%1/>").arg(root));
    for (const auto& [name, value] : attributes)
        document.root().setAttribute(name, value);
    return document.xml();
}

AppHostServices::AppHostServices(ServiceConnection& connection, const QString& libraryFolder)
    : m_connection(connection)
    , m_libraryFolder(libraryFolder) {}

int AppHostServices::RunBussinessMethod(const QString& name, const QString& param, QVariant& result,
                                        QString& errorText) {
    result.clear();
    errorText.clear();
    const CallReply reply = m_connection.call(name, param);
    // An ended session opens the sign-in window from here. Even after a successful sign-in the
    // call is not repeated and the negative code is still returned, so the caller sees a failure
    // and the operator starts the action again.
    if (reply.code >= 0)
        result = QString::fromUtf8(reply.xml);
    else if (m_connection.sessionEnded() && SignInDialog(m_connection).run())
        errorText = QStringLiteral("登录已失效，已重新登录；该操作未执行，请重新操作");
    else
        errorText = reply.error;
    return reply.code;
}

int AppHostServices::MessageBox(const QString& text, const QString& caption, int flags) {
    return MessageDialog::ask(text, caption, flags);
}

std::unique_ptr<data::Recordset> AppHostServices::query(const QString& method, const QString& param) {
    QVariant result;
    QString error;
    if (RunBussinessMethod(method, param, result, error) < 0) {
        qWarning("%s: %s", qUtf8Printable(method), qUtf8Printable(error));
        return nullptr;
    }
    std::unique_ptr<data::Recordset> rows = XmlToRecordSet(result.toString());
    if (!rows)
        qWarning("%s: the answer is not a record set", qUtf8Printable(method));
    return rows;
}

void AppHostServices::loadGrants() {
    const int operatorId = m_connection.operatorId();
    // The operator id starts at 0, so nothing is read and all rights stay 0 while the connection
    // reports operator 0.
    if (operatorId == m_grantsOperator)
        return;
    m_grantsOperator = operatorId;
    // The old rights go before the query, so a failed read cannot leave the new operator with
    // those of the previous one.
    m_formRights = 0;
    m_fundRights.clear();
    const std::unique_ptr<data::Recordset> rows = query(
        QStringLiteral("GetGrants_YHCKJX"), paramText(QStringLiteral("Param"), {{"form", kSettingsForm}}));
    if (!rows)
        return;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        const int fund = integerField(*rows, u"l_ztbh");
        const int rights = integerField(*rows, u"l_rights");
        // Fund 0 marks the row for the form itself. Rows (0, 3) and (12, 1) make FormGrant 3,
        // BookGrant(12) 1 and BookGrant(13) 0: a fund without a row does not inherit the form's
        // rights.
        if (fund == 0)
            m_formRights = rights;
        else
            m_fundRights.insert(fund, rights);
    }
}

int AppHostServices::FormGrant(qintptr) {
    loadGrants();
    return m_formRights;
}

int AppHostServices::BookGrant(int fundId) {
    loadGrants();
    return m_fundRights.value(fundId, 0);
}

int AppHostServices::CurrentUserID() {
    return m_connection.operatorId();
}

// An empty list can mean either an empty dictionary or a failed query; only the log tells them
// apart.
QList<IHostServices::DictionaryEntry> AppHostServices::Dictionary(const QString& name) {
    QList<DictionaryEntry> entries;
    const std::unique_ptr<data::Recordset> rows =
        query(QStringLiteral("GetDictionary_YHCKJX"), paramText(QStringLiteral("Param"), {{"name", name}}));
    if (!rows)
        return entries;
    entries.reserve(rows->RecordCount());
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
        entries.append({rows->Fields(u"vc_code").toString(), rows->Fields(u"vc_text").toString()});
    return entries;
}

// Falls back to the local clock when the query fails, returns no row or holds no valid date.
QDateTime AppHostServices::DatabaseDate() {
    const std::unique_ptr<data::Recordset> rows = query(QStringLiteral("GetDatabaseDate_YHCKJX"));
    if (rows && rows->RecordCount() > 0) {
        rows->MoveFirst();
        const QDateTime date = rows->Fields(u"d_date").toDateTime();
        if (date.isValid())
            return date;
    }
    return QDateTime::currentDateTime();
}

bool AppHostServices::SelectFund(QString& selection, const QString& caption, int mode,
                                 const QString& bookType, int param1, int param2, bool flag) {
    using SelectFundFormProc = bool (*)(QString & selection, const QString& caption, int mode,
                                        const QString& bookType, int param2, int param1, bool flag);
    const auto select =
        GetLibProc<SelectFundFormProc>(QStringLiteral("qvCommon.dll"), QStringLiteral("SelectFundForm"));
    // The library's function takes param2 before param1, the reverse of this method. If the
    // function cannot be found the answer is false, as if nothing had been selected.
    return select && select(selection, caption, mode, bookType, param2, param1, flag);
}

QString AppHostServices::ExecutablePath() {
    return QCoreApplication::applicationFilePath();
}

} // namespace host
