#pragma once

#include "services/HostServices.h"

#include <QHash>
#include <QString>
#include <memory>

namespace data {
class Recordset;
}

namespace host {

class ServiceConnection;

// The host's services for the libraries it loads, answered by the business-method service as the
// signed-in operator: business methods, rights per form and per fund account set, dictionaries and
// the database date; message boxes through the host's message dialog; the fund selection through
// qvCommon's window.
class AppHostServices : public IHostServices {
public:
    AppHostServices(ServiceConnection& connection, const QString& libraryFolder);

    int RunBussinessMethod(const QString& name, const QString& param, QVariant& result,
                           QString& errorText) override;
    int MessageBox(const QString& text, const QString& caption, int flags) override;
    int FormGrant(qintptr windowHandle) override;
    int BookGrant(int fundId) override;
    int CurrentUserID() override;
    QList<DictionaryEntry> Dictionary(const QString& name) override;
    QDateTime DatabaseDate() override;
    bool SelectFund(QString& selection, const QString& caption, int mode, const QString& bookType, int param1,
                    int param2, bool flag) override;
    QString ExecutablePath() override;
    QString LibraryFolder() override { return m_libraryFolder; }

    // A host query's record set; nullptr when the call failed (the reason is logged).
    std::unique_ptr<data::Recordset> query(const QString& method, const QString& param = {});

private:
    void loadGrants();

    ServiceConnection& m_connection;
    QString m_libraryFolder;
    // The rights of the operator they were read for; read again after a change of operator.
    int m_grantsOperator = 0;
    int m_formRights = 0;
    QHash<int, int> m_fundRights;
};

// A parameter text with one root element and the attributes given, values escaped.
QString paramText(const QString& root, const QList<std::pair<QString, QString>>& attributes);

} // namespace host
