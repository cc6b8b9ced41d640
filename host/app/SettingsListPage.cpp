/*
 * Shows the module's settings list under a header that states the query it runs. The constructor
 * settles the account sets, the year and the verification switch once, then embeds the list with a
 * provider bound to this page. When the list asks for its query document, the provider has
 * queryDocument() write those values into it and keeps the result as m_lastParam. The tool bar
 * owns no commands: its buttons are tied to actions found inside the embedded frame, so it can
 * only be built after embedding.
 */
#include "app/SettingsListPage.h"

#include "app/AppHostServices.h"
#include "recordset/Recordset.h"
#include "stdctrls/ToolBar.h"
#include "stdctrls/ToolButton.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/Frame.h"
#include "vcl/Panel.h"
#include "xml/XmlDocument.h"

#include <QStringList>

namespace host {

namespace {

// "JCSZ_YHCKJXSZSFFH" of the whole system: 3 (also when missing or not a number) means off.
bool verificationOn(AppHostServices& services) {
    const std::unique_ptr<data::Recordset> rows = services.query(
        QStringLiteral("Get_Account_SysParam"),
        paramText(QStringLiteral("Param"),
                  {{"FundID", "0"}, {"Param", "JCSZ_YHCKJXSZSFFH"}, {"Default", "3"}, {"Desc", ""}}));
    // A failed query and an empty result both read as off.
    if (!rows || rows->RecordCount() == 0)
        return false;
    rows->MoveFirst();
    bool ok = false;
    const int mode = rows->Fields(0).toString().trimmed().toInt(&ok);
    // toInt() yields 0 for text that is not a number, and 0 differs from 3, so `ok` must be tested
    // as well. "1" gives true; "3", "" and "x" give false.
    return ok && mode != 3;
}

// The codes of the operator's account sets joined by commas: "1" and "2" become "1,2". No entries
// give an empty string, which the header shows as （无）.
QString operatorFunds(AppHostServices& services) {
    QStringList codes;
    for (const IHostServices::DictionaryEntry& fund : services.Dictionary(QStringLiteral("用户账套")))
        codes.append(fund.code);
    return codes.join(QLatin1Char(','));
}

} // namespace

SettingsListPage::SettingsListPage(const YhckjxModule& module, AppHostServices& services)
    : TForm(nullptr)
    , m_services(services)
    , m_funds(operatorFunds(services))
    , m_verify(verificationOn(services)) {
    // The whole calendar year around the database date, not the computer's clock: 2024-05-17 gives
    // 2024-01-01 to 2024-12-31.
    const int year = services.DatabaseDate().date().year();
    m_begin = QDate(year, 1, 1);
    m_end = QDate(year, 12, 31);
    SetCaption(QStringLiteral("银行存款计息列表"));
    SetBounds(0, 0, 900, 520);

    m_header = new TPanel(this);
    m_header->SetParent(this);
    m_header->SetAlign(alTop);
    m_header->SetBounds(0, 30, 900, 26); // below the tool bar
    m_header->SetBevelOuter(bvNone);
    m_header->SetAlignment(taLeftJustify);
    m_header->SetCaption(QStringLiteral("  账套：%1　　期间：%2 至 %3　　%4")
                             .arg(m_funds.isEmpty() ? QStringLiteral("（无）") : m_funds,
                                  m_begin.toString(QStringLiteral("yyyy-MM-dd")),
                                  m_end.toString(QStringLiteral("yyyy-MM-dd")),
                                  m_verify ? QStringLiteral("复核已启用") : QStringLiteral("未启用复核")));

    // `param` is both input and answer: the list's document comes in and the completed one goes
    // back. Returning true lets the operation go on.
    m_provider = [this](QString& param) {
        param = queryDocument(param);
        m_lastParam = param;
        return true;
    };
    // The list gets the address of the member, not a copy, so m_provider must be set before this
    // call and must not be a local variable.
    m_frame = module.embedSettingsList(this, &m_provider);
    // Without the list entry point there is no frame; the page keeps its header only, and the
    // steps below, which use m_frame, are skipped.
    if (!m_frame)
        return;
    m_frame->setProperty("VerifyEnabled", m_verify);
    addToolBar();
    if (TAction* refresh = frameAction(QStringLiteral("acRefresh")))
        refresh->Execute();
}

// Needs m_frame to be set. The first match wins; an unknown name gives nullptr.
TAction* SettingsListPage::frameAction(const QString& name) const {
    for (const TActionList* list : m_frame->findChildren<TActionList*>())
        for (int i = 0; i < list->ActionCount(); ++i)
            if (list->Actions(i)->Name().compare(name, Qt::CaseInsensitive) == 0)
                return list->Actions(i);
    return nullptr;
}

void SettingsListPage::addToolBar() {
    m_toolBar = new TToolBar(this);
    m_toolBar->SetParent(this);
    m_toolBar->SetAlign(alTop);
    m_toolBar->SetBounds(0, 0, 900, 30);
    m_toolBar->SetShowCaptions(true);
    m_toolBar->SetList(true);
    m_toolBar->SetFlat(true);
    m_toolBar->SetButtonWidth(60);
    m_toolBar->SetButtonHeight(26);
    QStringList actions{QStringLiteral("acOpen"), QStringLiteral("acAdd"), QStringLiteral("acEdit"),
                        QStringLiteral("acDel")};
    if (m_verify)
        actions << QStringLiteral("acVerify") << QStringLiteral("acUndo");
    actions << QStringLiteral("acRefresh");
    // A name the list does not publish gets no button.
    for (const QString& name : actions)
        if (TAction* action = frameAction(name)) {
            auto* button = new TToolButton(m_toolBar);
            // Drops the "ac" prefix: "acOpen" becomes "btnOpen".
            button->SetName(QStringLiteral("btn") + name.mid(2));
            button->SetAction(action);
        }
}

// Other attributes of the incoming document survive; the four set here are overwritten. Dates go
// without separators, such as 20240101, unlike the dashed form in the header.
QString SettingsListPage::queryDocument(const QString& param) const {
    xml::XmlDocument document;
    if (param.isEmpty() || !document.loadXml(param))
        document.loadXml(QStringLiteral("<param/>"));
    xml::XmlElement root = document.root();
    root.setAttribute(QStringLiteral("ztbh"), m_funds);
    root.setAttribute(QStringLiteral("begindate"), m_begin.toString(QStringLiteral("yyyyMMdd")));
    root.setAttribute(QStringLiteral("enddate"), m_end.toString(QStringLiteral("yyyyMMdd")));
    root.setAttribute(QStringLiteral("verify"), m_verify ? QStringLiteral("1") : QStringLiteral("0"));
    return document.xml();
}

} // namespace host
