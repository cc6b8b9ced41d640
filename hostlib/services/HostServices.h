#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// What a host application gives the libraries it loads. The host implements this interface and
// installs its implementation once at start (InstallHostServices); hostlib's routines
// (BussinessMethod, qvMsgBox, GetFormGrantFunc, CurrentUserID, GetLibProcAddress...) and the host's
// libraries reached by name (qvCommon) answer through it. Module code never calls it directly.
//
// Everything runs on the user-interface thread.
class IHostServices {
public:
    // One entry of a host dictionary: the stored code and the text shown for it.
    struct DictionaryEntry {
        QString code;
        QString text;
        bool operator==(const DictionaryEntry&) const = default;
    };

    virtual ~IHostServices() = default;

    // Runs a named business method on the server with an XML parameter text. Returns the
    // method's signed result (negative = failure, with errorText filled); on success `result`
    // holds the returned XML text.
    virtual int RunBussinessMethod(const QString& name, const QString& param, QVariant& result,
                                   QString& errorText) = 0;

    // The host's message box; flags as the platform's message-box flags (48 warning, 16 error,
    // 289 OK/Cancel question with Cancel as default). Returns the button pressed (1 = OK).
    virtual int MessageBox(const QString& text, const QString& caption, int flags) = 0;

    // The operator's rights on the window with this handle: bits 1 modify, 2 delete, 4 verify.
    virtual int FormGrant(qintptr windowHandle) = 0;
    // The operator's rights on one fund account set (same bits).
    virtual int BookGrant(int fundId) = 0;
    virtual int CurrentUserID() = 0;

    // The entries of a host dictionary ("用户账套", "用户列表", "10238"...), in the host's order;
    // empty for an unknown dictionary.
    virtual QList<DictionaryEntry> Dictionary(const QString& name) = 0;
    // The database server's current date and time.
    virtual QDateTime DatabaseDate() = 0;
    // The host's fund-account-set selection dialog. On true `selection` holds the chosen fund
    // account set numbers joined by ",".
    virtual bool SelectFund(QString& selection, const QString& caption, int mode, const QString& bookType,
                            int param1, int param2, bool flag) = 0;

    // Full path of the host executable; its settings file is this path with ".ini".
    virtual QString ExecutablePath() = 0;
    // The folder where the libraries reached by name (libqvCommon.so, libqvSkin.so...) live.
    virtual QString LibraryFolder() = 0;
};

// Installs the host's services and returns the ones installed before (nullptr for none). The
// host keeps ownership; it installs nullptr (or the previous services) before destroying them.
IHostServices* InstallHostServices(IHostServices* services);

// The installed services. Without any, a fallback answers: business methods fail with a message
// saying that no host is connected, message boxes answer Cancel, rights and operator are 0,
// dictionaries empty, the database date is the local clock, and the executable and library
// folder are the running program's.
IHostServices& HostServices();
