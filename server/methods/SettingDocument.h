#pragma once

#include "methods/SettingValues.h"

namespace server {

class Params;
struct CallContext;

// The save document of Add_YHCKJX_Item and Edit_YHCKJX_Item: every attribute read and checked
// on its own, then the whole against the fund account set it is saved to (codes of the
// dictionaries, leaf accounts of its ledger, its system parameters).
namespace SettingDocument {

SettingKey readKey(const Params& params);
SettingValues readValues(const Params& params);
void checkAgainstFund(const CallContext& context, int ztbh, const SettingValues& values);

} // namespace SettingDocument

} // namespace server
