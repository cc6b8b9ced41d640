#pragma once

#include <QString>
#include <cstdint>

namespace host {

// The host's settings file: the executable's path with ".ini" (the module reads "AccountDateStep"
// of section "SysInfo" from it itself). The host reads the colours it publishes to the modules
// from section "Appearance", as the platform's colour numbers (red + green * 256 + blue * 65536).
struct HostSettings {
    std::uint32_t gridRow = 0x00FFFFFF;          // white
    std::uint32_t gridAlternateRow = 0x00F7F3EE; // pale blue-grey
    std::uint32_t gridSelectedRow = 0x00F0D9C0;  // light blue
    std::uint32_t unverifiedFont = 0x000000FF;   // red, as the legend of the settings window shows

    // The settings of the file; keys that are missing or no number keep their defaults.
    static HostSettings read(const QString& fileName);
    // The settings file of an executable: its path with the extension replaced by ".ini".
    static QString fileFor(const QString& executablePath);
};

} // namespace host
