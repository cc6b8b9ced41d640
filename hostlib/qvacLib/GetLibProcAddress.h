#pragma once

#include <QString>

// An entry point of a host library reached by name. `library` is the name the host framework
// uses ("qvCommon.dll"); it is looked up as the shared library "libqvCommon.so" in the host's
// library folder (only a bare name: a text with a folder in it finds nothing). Returns nullptr,
// without any message, when the library or the routine is missing. A library once found stays
// loaded, so a routine returned stays callable.
void* GetLibProcAddress(const QString& library, const QString& routine);

// The same, typed: GetLibProc<int (*)(const char*)>("qvCommon.dll", "FillDictionaryToItems").
template <class Function> Function GetLibProc(const QString& library, const QString& routine) {
    return reinterpret_cast<Function>(GetLibProcAddress(library, routine));
}
