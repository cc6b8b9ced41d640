// The host's library of custom windows, reached by name: "CustEntryFunc" runs the window a
// function name asks for. "Select_KM" is the ledger-account picker.
#include "CustForm/LedgerAccountPicker.h"
#include "qvacLib/BussinessMethod.h"
#include "qvacLib/XmlToRecordSet.h"
#include "xml/XmlDocument.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace {

bool isTrue(const QString& text) {
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.trimmed() == u'1';
}

// <Params KM="..." FundID="..." LeafOnly="True" MultiSelected="False" Ywlb="2000" Jdfx="0"/>
std::optional<LedgerAccountRequest> readRequest(const QString& param, QString& errorText) {
    xml::XmlDocument document;
    if (!document.loadXml(param)) {
        errorText = QStringLiteral("选取科目的参数不是有效的XML：%1").arg(document.errorText());
        return std::nullopt;
    }
    const xml::XmlElement root = document.root();
    LedgerAccountRequest request;
    bool ok = false;
    request.fundId = root.attribute(QStringLiteral("FundID")).trimmed().toInt(&ok);
    if (!ok) {
        errorText = QStringLiteral("请先选择账套");
        return std::nullopt;
    }
    request.codes = root.attribute(QStringLiteral("KM")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& code : request.codes)
        code = code.trimmed();
    request.leafOnly = isTrue(root.attribute(QStringLiteral("LeafOnly"), QStringLiteral("True")));
    request.several = isTrue(root.attribute(QStringLiteral("MultiSelected")));
    request.businessType = root.attribute(QStringLiteral("Ywlb")).trimmed();
    request.direction = root.attribute(QStringLiteral("Jdfx")).trimmed();
    return request;
}

// Every account of the fund account set and business type, parents included: the picker builds
// its tree and applies the direction itself.
std::optional<QList<LedgerAccount>> loadAccounts(const LedgerAccountRequest& request, QString& errorText) {
    xml::XmlDocument param;
    param.loadXml(QStringLiteral("<Params/>"));
    param.root().setAttribute(QStringLiteral("FundID"), QString::number(request.fundId));
    if (!request.businessType.isEmpty())
        param.root().setAttribute(QStringLiteral("Ywlb"), request.businessType);
    QVariant result;
    if (BussinessMethod(QStringLiteral("GetLedgerAccounts_YHCKJX"), param.xml(), result, errorText) < 0)
        return std::nullopt;
    const std::unique_ptr<data::Recordset> rows = XmlToRecordSet(result.toString());
    if (!rows) {
        errorText = QStringLiteral("服务返回的科目列表无法读取");
        return std::nullopt;
    }
    const int code = rows->fieldIndex(u"VC_CODE");
    const int name = rows->fieldIndex(u"vc_name");
    const int direction = rows->fieldIndex(u"l_jdfx");
    const int leaf = rows->fieldIndex(u"l_leaf");
    if (code < 0 || name < 0 || direction < 0 || leaf < 0) {
        errorText = QStringLiteral("服务返回的科目列表缺少字段");
        return std::nullopt;
    }
    QList<LedgerAccount> accounts;
    accounts.reserve(rows->RecordCount());
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext())
        accounts.append({rows->Fields(code).toString(), rows->Fields(name).toString(),
                         rows->Fields(direction).toInt(), rows->Fields(leaf).toInt() != 0});
    return accounts;
}

// Answers 1 with <Result Value="codes" ValueText="names"/> when the operator chose; 0 without an
// error text when they cancelled; -1 with the reason when the picker could not be shown.
int selectLedgerAccount(const QString& param, QVariant& output, QString& errorText) {
    const std::optional<LedgerAccountRequest> request = readRequest(param, errorText);
    if (!request)
        return -1;
    const std::optional<QList<LedgerAccount>> accounts = loadAccounts(*request, errorText);
    if (!accounts)
        return -1;
    const auto picker = std::make_unique<LedgerAccountPicker>(*request, *accounts);
    if (!picker->run())
        return 0;
    xml::XmlDocument answer;
    answer.loadXml(QStringLiteral("<Result/>"));
    answer.root().setAttribute(QStringLiteral("Value"), picker->codes());
    answer.root().setAttribute(QStringLiteral("ValueText"), picker->names());
    output = answer.xml();
    return 1;
}

} // namespace

// Runs the custom window named by `function` with its XML parameter text. Negative with
// `errorText` for an unknown function or a window that could not be shown.
extern "C" int CustEntryFunc(const QString& function, const QString& param, QVariant& output,
                             QString& errorText) {
    output.clear();
    errorText.clear();
    if (function.compare(QLatin1String("Select_KM"), Qt::CaseInsensitive) == 0)
        return selectLedgerAccount(param, output, errorText);
    errorText = QStringLiteral("主机没有名为“%1”的功能").arg(function);
    return -1;
}
