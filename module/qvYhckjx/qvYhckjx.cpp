// The library's start, called by the host's loader after it loads the library (see
// hostlib/ModuleLibrary.h). Its stop is the appearance block's release when the library unloads.
#include "qvYhckjx/GlobalMemory.h"
#include "vcl/Application.h"

#include <stdexcept>

// Opens the shared appearance block of the host's application window; raises the system error
// (std::system_error) when the block cannot be had, which makes the load fail.
extern "C" void InitializeModule() {
    if (!Application)
        throw std::logic_error("qvYhckjx: the host has no application object");
    OpenGlobalMemory(Application->Handle());
}
