/*
 * Builds the host's colours by starting from the struct's defaults and replacing each one only
 * when the ini file holds a usable number, and derives the name of that file from the executable's
 * path.
 */
#include "app/HostSettings.h"

#include "qvLib/ReadIniValue.h"

#include <QDir>
#include <QFileInfo>

namespace host {

namespace {

void readColor(const QString& fileName, const QString& key, std::uint32_t& color) {
    int value = 0;
    // A colour has 24 bits, so 16777215 (0xFFFFFF) is taken, while 16777216 or -1 leaves the
    // default in place.
    if (ReadIniValue(fileName, QStringLiteral("Appearance"), key, value) && value >= 0 && value <= 0xFFFFFF)
        color = static_cast<std::uint32_t>(value);
}

} // namespace

HostSettings HostSettings::read(const QString& fileName) {
    HostSettings settings;
    readColor(fileName, QStringLiteral("GridRowColor"), settings.gridRow);
    readColor(fileName, QStringLiteral("GridAlternateRowColor"), settings.gridAlternateRow);
    readColor(fileName, QStringLiteral("GridSelectedRowColor"), settings.gridSelectedRow);
    readColor(fileName, QStringLiteral("UnverifiedFontColor"), settings.unverifiedFont);
    return settings;
}

QString HostSettings::fileFor(const QString& executablePath) {
    const QFileInfo executable(executablePath);
    // Only the last suffix is replaced: "host.v2.exe" gives "host.v2.ini" in the same folder.
    return executable.dir().filePath(executable.completeBaseName() + QStringLiteral(".ini"));
}

} // namespace host
