#pragma once

#include "recordset/Recordset.h"

#include <cstdint>
#include <memory>

// A settings list as the accrual-settings business method returns it: the list's columns plus L_BH,
// state and VC_FHR, filled with realistic values (Chinese bank and ledger-account names of their
// usual lengths, NULLs where settings leave fields open).
namespace settingsrows {

// The 20 columns; withChangeFlag adds l_xgbz (1..4) as a 21st, as the single-setting view has it.
QList<data::FieldDef> fields(bool withChangeFlag = false);

// Appends `rows` rows; rawBytes (when given) receives the size of the raw values: 2 bytes per UTF-16
// unit of every non-NULL text, 8 bytes per non-NULL number or date.
std::unique_ptr<data::Recordset> build(std::int64_t rows, std::int64_t* rawBytes = nullptr,
                                       bool withChangeFlag = false);

// Column numbers used by the benchmarks.
inline constexpr int bankName = 1;       // VC_YH
inline constexpr int settingNumber = 17; // L_BH
inline constexpr int changeFlag = 20;    // l_xgbz

} // namespace settingsrows
