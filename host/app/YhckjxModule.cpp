#include "app/YhckjxModule.h"

#include "services/ModuleLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace host {

namespace {

// The loader's message names the file, and so does the system's: the reason is what follows.
QString reasonOf(QString message, const QString& fileName) {
    const QString prefix = fileName + QStringLiteral(": ");
    while (message.startsWith(prefix))
        message.remove(0, prefix.size());
    return message;
}

bool askProvider(void* data, QString& param) {
    return (*static_cast<YhckjxModule::ParameterProvider*>(data))(param);
}

} // namespace

std::unique_ptr<YhckjxModule> YhckjxModule::load(const QString& libraryFolder, QString* error) {
    const QString fileName = QDir(libraryFolder).filePath(QString::fromLatin1(kFileName));
    try {
        return std::unique_ptr<YhckjxModule>(new YhckjxModule(std::make_unique<TModuleLibrary>(fileName)));
    } catch (const EModuleLoadError& failure) {
        if (error)
            *error = QStringLiteral("无法加载模块“%1”：%2")
                         .arg(fileName, reasonOf(QString::fromLocal8Bit(failure.what()), fileName));
        return nullptr;
    }
}

YhckjxModule::YhckjxModule(std::unique_ptr<TModuleLibrary> library)
    : m_library(std::move(library))
    , m_showSettings(m_library->Entry<ShowSettingsProc>(QStringLiteral("Show_YHCKJX")))
    , m_showList(m_library->Entry<ShowListProc>(QStringLiteral("SHOW_YHCKJXSZ")))
    , m_verify(m_library->Entry<VerifyProc>(QStringLiteral("dbsx"))) {}

YhckjxModule::~YhckjxModule() = default;

TForm* YhckjxModule::createSettingsWindow() const {
    int result = 0;
    return m_showSettings ? m_showSettings(QString(), 0, &result) : nullptr;
}

TFrame* YhckjxModule::embedSettingsList(TWinControl* parent, ParameterProvider* provider) const {
    return m_showList ? m_showList(parent, 0, askProvider, provider) : nullptr;
}

bool YhckjxModule::verifySetting(qint64 bh, int ztbh) const {
    return m_verify && m_verify(0, QVariantList{QString::number(bh), QString::number(ztbh)}, 0, 0);
}

} // namespace host
