#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class TForm;
class TFrame;
class TModuleLibrary;
class TWinControl;

namespace host {

// The accrual-settings module, loaded from the host's library folder, and its entry points. An
// entry point the library lacks is simply not offered (the host leaves out its menu entry).
class YhckjxModule {
public:
    // The query document of an embedded settings list, asked before every load, add and export;
    // false makes the list do nothing for that operation.
    using ParameterProvider = std::function<bool(QString& param)>;

    static constexpr const char* kFileName = "libqvYhckjx.so";

    // Loads the module; null, with a message naming the file and the system's reason, when it
    // is missing or does not start.
    static std::unique_ptr<YhckjxModule> load(const QString& libraryFolder, QString* error);
    ~YhckjxModule();

    bool hasSettingsWindow() const { return m_showSettings != nullptr; }
    bool hasSettingsList() const { return m_showList != nullptr; }
    bool hasVerification() const { return m_verify != nullptr; }

    // Show_YHCKJX: a new, hidden settings window owned by the application object.
    TForm* createSettingsWindow() const;
    // SHOW_YHCKJXSZ: the settings list inside `parent`, filling it; it asks `provider` for its
    // query document, which must outlive the list.
    TFrame* embedSettingsList(TWinControl* parent, ParameterProvider* provider) const;
    // dbsx: the verify dialog of one pending setting; true when the operator confirmed.
    bool verifySetting(qint64 bh, int ztbh) const;

private:
    // The entry points' forms, as the module exports them.
    using ShowSettingsProc = TForm* (*)(const QString& AParam, int AReserved, int* AResult);
    using GetParamCode = bool (*)(void* AData, QString& AParam);
    using ShowListProc = TFrame* (*)(TWinControl* AParent, int AId, GetParamCode ACode, void* AData);
    using VerifyProc = bool (*)(int AReserved1, QVariant ARecord, int AReserved2, int AReserved3);

    explicit YhckjxModule(std::unique_ptr<TModuleLibrary> library);

    std::unique_ptr<TModuleLibrary> m_library;
    ShowSettingsProc m_showSettings = nullptr;
    ShowListProc m_showList = nullptr;
    VerifyProc m_verify = nullptr;
};

} // namespace host
