/*
 * Holds one program-wide driver pointer without owning it; installing hands back the previous one
 * for restoring.
 */
#include "vcl/ModalDriver.h"

#include <utility>

namespace {

ModalDriver* installed = nullptr;

} // namespace

ModalDriver* InstallModalDriver(ModalDriver* Driver) {
    return std::exchange(installed, Driver);
}

ModalDriver* InstalledModalDriver() {
    return installed;
}
