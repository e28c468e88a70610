#pragma once
// Automation commands over the current settings store, as free functions for the automation
// protocol to register:
//   {"cmd":"store_get","keys":["Coins","Sound"]}  -> {"values":{"Coins":{"type":"int","value":5000},"Sound":null}}
//   {"cmd":"store_get"}                           -> every key
//   {"cmd":"store_set","key":"Coins","int":10}    ("float" or "string" instead of "int")
//   {"cmd":"store_delete","key":"Coins"}
//   {"cmd":"store_flush"}                         -> {"flushed":true}
#include "platform/core/reflection.h"

namespace rubble {

Json StoreGetCommand(const Json& request);
Json StoreSetCommand(const Json& request);
Json StoreDeleteCommand(const Json& request);
Json StoreFlushCommand(const Json& request);

}  // namespace rubble
