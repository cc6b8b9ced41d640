#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <optional>

// The host's shared appearance block: a named block of 352 bytes, one per host instance, named
// after the host's application window handle. The module opens it at library start (creating it
// when the host has not) and only reads the colours below; it is unmapped and closed at unload.

inline constexpr std::size_t kGlobalMemorySize = 352;

// Byte offsets of the 32-bit colours (little-endian, 0x00BBGGRR) this module reads.
enum TGlobalColor : std::size_t {
    gcGridRow = 256,          // background of ordinary grid rows
    gcGridAlternateRow = 260, // background of alternate grid rows
    gcGridSelectedRow = 268,  // background of selected grid rows
    gcUnverifiedFont = 308,   // font colour of rows not yet verified
};

// "GlobalMemoryVariantOf" followed by the handle in decimal.
QString GlobalMemoryName(qintptr applicationHandle);

// Opens the block for this handle, or creates it; nothing when a block is already held. Raises
// std::system_error with the system's error when neither can be had or it cannot be mapped.
// A block this call creates gets default colours, so rows stay readable without a host.
void OpenGlobalMemory(qintptr applicationHandle);
// Unmaps and closes the block when held.
void CloseGlobalMemory();
bool GlobalMemoryMapped();

// The colour a block this module creates holds, and the colour used while no block is mapped.
std::uint32_t DefaultGlobalColor(TGlobalColor color);
// A colour of the mapped block; nullopt when no block is mapped.
std::optional<std::uint32_t> ReadGlobalColor(TGlobalColor color);
