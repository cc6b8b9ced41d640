/*
 * Builds the shared settings on first call, so even static initialisers can use them.
 */
#include "format/FormatSettings.h"

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}
