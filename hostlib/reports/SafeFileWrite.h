#pragma once

#include <QString>
#include <functional>

// Writes a file so that a failure leaves nothing half written under its name: `write` writes the
// whole content to a scratch file beside `path` (same folder, hidden name) and returns the empty
// text or why it failed; only a complete file is renamed over `path`, in one step, so an existing
// file stays untouched until then and no scratch file remains afterwards. Returns the empty text on
// success, else a message for the operator naming the file and the reason (Chinese).
QString WriteFileSafely(const QString& path, const std::function<QString(const QString& scratchPath)>& write);

// A name for a file that the operator's data cannot turn into a path elsewhere: folder separators
// and control characters become "_".
QString SafeFileName(QString name);
