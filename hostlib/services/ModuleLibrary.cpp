/*
 * Opens a shared library, runs its start routine if it exports one, and closes the library again
 * when that routine throws. A constructed object thus holds an open handle until its destructor
 * closes it.
 */
#include "services/ModuleLibrary.h"

#include <QFile>
#include <dlfcn.h>
#include <exception>

namespace {

[[noreturn]] void RaiseLoadError(const QString& fileName, const QString& reason) {
    throw EModuleLoadError(QStringLiteral("%1: %2").arg(fileName, reason).toStdString());
}

} // namespace

TModuleLibrary::TModuleLibrary(const QString& fileName) {
    m_handle = ::dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        RaiseLoadError(fileName, QString::fromLocal8Bit(::dlerror()));
    const auto start = Entry<void (*)()>(QString::fromLatin1(kModuleStartRoutine));
    if (!start)
        return;
    // The text is copied out here because the exception object may belong to the library, which
    // dlclose is about to unload.
    QString failure;
    try {
        start();
        return;
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("the module's start raised an unknown exception");
    }
    ::dlclose(m_handle);
    m_handle = nullptr;
    RaiseLoadError(fileName, failure);
}

TModuleLibrary::~TModuleLibrary() {
    if (m_handle)
        ::dlclose(m_handle);
}

void* TModuleLibrary::Entry(const QString& name) const {
    return ::dlsym(m_handle, name.toUtf8().constData());
}
