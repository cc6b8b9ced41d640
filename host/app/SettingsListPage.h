#pragma once

#include "app/YhckjxModule.h"
#include "vcl/Form.h"

#include <QDate>

class TAction;
class TFrame;
class TPanel;
class TToolBar;

namespace host {

class AppHostServices;

// 银行存款计息列表: a host page that embeds the module's settings list through SHOW_YHCKJXSZ and
// answers its parameter provider itself: every fund account set of the operator, the year of the
// database date, and verification as the system parameter "JCSZ_YHCKJXSZSFFH" says. Its tool bar
// runs the list's own actions, found by their names as the list publishes them.
class SettingsListPage : public TForm {
    Q_OBJECT

public:
    SettingsListPage(const YhckjxModule& module, AppHostServices& services);

    // The query document the list asked for last (empty before its first load).
    const QString& lastParam() const { return m_lastParam; }
    TFrame* frame() const { return m_frame; }
    TToolBar* toolBar() const { return m_toolBar; }

    // The provider's answer: the given document (or "<param/>") with "ztbh", "begindate",
    // "enddate" and "verify" set.
    QString queryDocument(const QString& param) const;

private:
    // The list's action of that name (names ignore case), from its action lists.
    TAction* frameAction(const QString& name) const;
    void addToolBar();

    AppHostServices& m_services;
    QString m_funds;
    QDate m_begin;
    QDate m_end;
    bool m_verify = false;
    QString m_lastParam;
    YhckjxModule::ParameterProvider m_provider;
    TPanel* m_header = nullptr;
    TToolBar* m_toolBar = nullptr;
    TFrame* m_frame = nullptr;
};

} // namespace host
