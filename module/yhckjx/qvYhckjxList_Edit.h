#pragma once

#include <QString>
#include <QVariant>

// The launchers of the setting edit dialog, one per mode. Each creates the dialog with the
// application object as owner, fills it, shows it modally, frees it and returns true exactly when
// the operator closed it with OK. Keys is the node identity of a setting: a variant array
// [0] bh, [1] ztbh, each element read as text.

// Add mode for the fund account set Ztbh. On OK Keys is an array 0..2: [0] the new setting number
// (integer), [1] the fund account set of the saved setting (text), [2] unassigned; on cancel Null.
bool ShowAddSetting(const QString& Ztbh, QVariant& Keys);
bool ShowEditSetting(const QVariant& Keys);
bool ShowViewSetting(const QVariant& Keys);
// Also what the export dbsx runs for the host's list of pending tasks.
bool ShowVerifySetting(const QVariant& Keys);
bool ShowCopySetting(const QVariant& Keys);
