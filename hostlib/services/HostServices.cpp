/*
 * Keeps the one pointer through which host services are reached, with a built-in stand-by for when
 * it is null. Nothing here locks, so installing and calling belong on the same thread.
 */
#include "services/HostServices.h"

#include <QFileInfo>

namespace {

// Answers when no host installed its services: nothing is run or shown, nothing is granted.
class NoHostServices final : public IHostServices {
public:
    int RunBussinessMethod(const QString& name, const QString&, QVariant& result,
                           QString& errorText) override {
        // Clears what the caller's variant held, so an old answer cannot pass for a new one.
        result.clear();
        errorText = QStringLiteral("未连接主机服务，无法调用业务方法 %1").arg(name);
        return -1;
    }
    int MessageBox(const QString& text, const QString& caption, int) override {
        qWarning("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
        // Nobody can answer, so a question counts as refused: a caller that waits for OK does not
        // go ahead.
        return kCancel;
    }
    int FormGrant(qintptr) override { return 0; }
    int BookGrant(int) override { return 0; }
    int CurrentUserID() override { return 0; }
    QList<DictionaryEntry> Dictionary(const QString&) override { return {}; }
    QDateTime DatabaseDate() override { return QDateTime::currentDateTime(); }
    bool SelectFund(QString&, const QString&, int, const QString&, int, int, bool) override { return false; }
    QString ExecutablePath() override {
        // Linux's link to the running program, resolved to its real path.
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    }
    QString LibraryFolder() override { return QFileInfo(ExecutablePath()).absolutePath(); }

private:
    static constexpr int kCancel = 2;
};

IHostServices* installed = nullptr;

} // namespace

IHostServices* InstallHostServices(IHostServices* services) {
    IHostServices* previous = installed;
    installed = services;
    return previous;
}

// Looks the pointer up on each call; a reference kept across InstallHostServices would still mean
// the earlier services.
IHostServices& HostServices() {
    static NoHostServices fallback;
    return installed ? *installed : fallback;
}
