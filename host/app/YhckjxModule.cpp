/*
 * Loads the accrual-settings library and wraps its exported functions in typed methods. load()
 * either returns a complete object or turns the loader's exception into a Chinese message. The
 * constructor looks up the three entry points once; each method tests its own pointer and returns
 * null or false when it is absent.
 */
#include "app/YhckjxModule.h"

#include "services/ModuleLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace host {

namespace {

// The loader's message names the file, and so does the system's: the reason is what follows.
QString reasonOf(QString message, const QString& fileName) {
    const QString prefix = fileName + QStringLiteral(": ");
    // The name can stand there more than once: "/m/a.so: /m/a.so: file too short" becomes "file
    // too short".
    while (message.startsWith(prefix))
        message.remove(0, prefix.size());
    return message;
}

// The system's reason in Chinese, with the system's own words after it.
QString describeFailure(const QString& reason) {
    struct Known {
        const char* words;
        const char16_t* meaning;
    };
    static const Known known[] = {
        {"No such file or directory", u"找不到文件"},
        {"invalid ELF header", u"不是有效的共享库"},
        {"file too short", u"不是有效的共享库"},
        {"wrong ELF class", u"共享库与本程序的体系结构不符"},
        {"undefined symbol", u"共享库与主机的库版本不符"},
        {"Permission denied", u"没有读取文件的权限"},
    };
    // The first entry found anywhere in the reason wins; a reason not in the table gets the
    // general message below.
    for (const Known& entry : known)
        if (reason.contains(QLatin1String(entry.words)))
            return QStringLiteral("%1（系统错误：%2）").arg(QString::fromUtf16(entry.meaning), reason);
    return QStringLiteral("模块无法启动（%1）").arg(reason);
}

// The module takes a plain function and a data pointer, which cannot carry a std::function. `data`
// must therefore be the ParameterProvider pointer given to embedSettingsList().
bool askProvider(void* data, QString& param) {
    return (*static_cast<YhckjxModule::ParameterProvider*>(data))(param);
}

} // namespace

std::unique_ptr<YhckjxModule> YhckjxModule::load(const QString& libraryFolder, QString* error) {
    const QString fileName = QDir(libraryFolder).filePath(QString::fromLatin1(kFileName));
    try {
        // The constructor is private, so std::make_unique could not call it.
        return std::unique_ptr<YhckjxModule>(new YhckjxModule(std::make_unique<TModuleLibrary>(fileName)));
    } catch (const EModuleLoadError& failure) {
        if (error)
            *error = QStringLiteral("无法加载模块“%1”：%2")
                         .arg(fileName,
                              describeFailure(reasonOf(QString::fromLocal8Bit(failure.what()), fileName)));
        return nullptr;
    }
}

// m_library is declared first and so is ready when the lookups run; keep that order in the class.
YhckjxModule::YhckjxModule(std::unique_ptr<TModuleLibrary> library)
    : m_library(std::move(library))
    , m_showSettings(m_library->Entry<ShowSettingsProc>(QStringLiteral("Show_YHCKJX")))
    , m_showList(m_library->Entry<ShowListProc>(QStringLiteral("SHOW_YHCKJXSZ")))
    , m_verify(m_library->Entry<VerifyProc>(QStringLiteral("dbsx"))) {}

// Defined here because the header only declares TModuleLibrary, and unique_ptr needs the full type
// to delete it.
YhckjxModule::~YhckjxModule() = default;

TForm* YhckjxModule::createSettingsWindow() const {
    int result = 0;
    return m_showSettings ? m_showSettings(QString(), 0, &result) : nullptr;
}

TFrame* YhckjxModule::embedSettingsList(TWinControl* parent, ParameterProvider* provider) const {
    return m_showList ? m_showList(parent, 0, askProvider, provider) : nullptr;
}

// The record is a list of two strings, number first: 12 and 1 become {"12", "1"}. False can mean a
// missing entry point as well as an unconfirmed dialog.
bool YhckjxModule::verifySetting(qint64 bh, int ztbh) const {
    return m_verify && m_verify(0, QVariantList{QString::number(bh), QString::number(ztbh)}, 0, 0);
}

} // namespace host
