#pragma once

#include "support/host/testlibs/CustEntryHandler.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

// The host's ledger-account picker ("Select_KM" of libCustForm.so) as tests script it: each call
// of CustEntryFunc is logged and takes the next queued answer; a call with none left fails the
// test and is answered as cancelled. Constructing it installs it in the test build of the library
// (the one in TestHost::FullLibraries()); destroying it puts back what was there.
//
//   TestAccountPicker picker;
//   picker.Answer(TestAccountPicker::Pick("120401", "应收银行存款利息"));
//   ... press the picker button ...
//   EXPECT_EQ(picker.Params(), QStringList{R"(<Params KM="" FundID="1" ... Jdfx="1"/>)"});
class TestAccountPicker : public ICustEntryHandler {
public:
    struct Reply {
        int code = 0;
        QString output;
        QString error;
    };
    struct Call {
        QString function;
        QString param;
    };

    TestAccountPicker();
    ~TestAccountPicker() override;
    TestAccountPicker(const TestAccountPicker&) = delete;
    TestAccountPicker& operator=(const TestAccountPicker&) = delete;

    // A pick: 1 with <Result Value="codes" ValueText="names"/> (codes and names joined by ",").
    static Reply Pick(const QString& codes, const QString& names);
    // The operator closed the picker: 0, no answer, no error.
    static Reply Cancel();
    static Reply Failure(const QString& error, int code = -1);
    // Any answer text, for answers the module must cope with.
    static Reply Raw(int code, const QString& output) { return {code, output, {}}; }

    void Answer(const Reply& reply) { m_replies.push_back(reply); }
    const QList<Call>& Calls() const { return m_calls; }
    QStringList Params() const;
    int Pending() const { return int(m_replies.size()); }

    int CustEntry(const QString& function, const QString& param, QVariant& output,
                  QString& errorText) override;

private:
    void* m_library = nullptr;
    InstallCustEntryHandlerProc m_install = nullptr;
    ICustEntryHandler* m_previous = nullptr;
    std::deque<Reply> m_replies;
    QList<Call> m_calls;
};
