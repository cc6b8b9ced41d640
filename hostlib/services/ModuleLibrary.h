#pragma once

#include <QString>
#include <stdexcept>

// The routine a module library exports for its start: extern "C" void InitializeModule(). The
// loader calls it after every load; it raises an exception when the module cannot start.
inline constexpr char kModuleStartRoutine[] = "InitializeModule";

// Raised when a module library cannot be loaded; the message names the file and the reason (the
// loader's error, or the text of the exception the start routine raised).
class EModuleLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A module library loaded by the host, as the platform loads a library whose start can fail.
//
// An ELF library's constructors cannot make dlopen fail, so the start that may fail (opening the
// shared appearance block) is the exported start routine: the loader opens the library, calls
// the routine and, when it raises, unloads the library again and raises EModuleLoadError. The
// module's stop is its static destructors, which run when the last load of the library goes
// (dlclose of the last handle, or process exit), as a library's detach does.
class TModuleLibrary {
public:
    explicit TModuleLibrary(const QString& fileName);
    ~TModuleLibrary();
    TModuleLibrary(const TModuleLibrary&) = delete;
    TModuleLibrary& operator=(const TModuleLibrary&) = delete;

    // An exported routine of the module; nullptr when it has none of that name.
    void* Entry(const QString& name) const;
    template <class Function> Function Entry(const QString& name) const {
        return reinterpret_cast<Function>(Entry(name));
    }

private:
    void* m_handle = nullptr;
};
