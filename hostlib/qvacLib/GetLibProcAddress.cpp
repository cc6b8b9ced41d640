/*
 * Finds a routine by library and routine name: the library name becomes a file name in the host's
 * library folder, which is opened and searched for the symbol. Open handles are kept by full path
 * and never closed, so repeated lookups skip the loading.
 */
#include "qvacLib/GetLibProcAddress.h"

#include "services/HostServices.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <dlfcn.h>

namespace {

// "qvCommon.dll", "qvCommon" and "libqvCommon.so" all name libqvCommon.so.
QString SharedLibraryFileName(QString library) {
    // The .dll test ignores case, the other two do not: "QVCOMMON.DLL" becomes "libQVCOMMON.so".
    if (library.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        library.chop(4);
    if (!library.startsWith(QLatin1String("lib")))
        library.prepend(QLatin1String("lib"));
    if (!library.endsWith(QLatin1String(".so")))
        library.append(QLatin1String(".so"));
    return library;
}

void* LoadedLibrary(const QString& path) {
    static QHash<QString, void*> loaded;
    if (void* handle = loaded.value(path))
        return handle;
    // RTLD_NOW makes unresolved functions fail here rather than at a later call. A failed load is
    // not remembered, so the next request tries again.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qDebug("GetLibProcAddress: %s", ::dlerror());
        return nullptr;
    }
    loaded.insert(path, handle);
    return handle;
}

} // namespace

void* GetLibProcAddress(const QString& library, const QString& routine) {
    if (library.isEmpty() || routine.isEmpty() || library.contains(QLatin1Char('/')) ||
        library.contains(QLatin1Char('\\')))
        return nullptr;
    const QString path = QDir(HostServices().LibraryFolder()).filePath(SharedLibraryFileName(library));
    void* handle = LoadedLibrary(path);
    if (!handle)
        return nullptr;
    ::dlerror();
    void* entry = ::dlsym(handle, routine.toUtf8().constData());
    if (!entry)
        qDebug("GetLibProcAddress: %s has no routine %s", qUtf8Printable(path), qUtf8Printable(routine));
    return entry;
}
