#pragma once

namespace rubble {

/// Adds the automation commands that read and seed the settings store:
///   {"cmd":"store_get","key":"Coins"}                      -> {"ok":true,"value":5000,"type":"int"}
///   {"cmd":"store_set","key":"Coins","value":300}           (int; "type":"float"/"string" to choose)
///   {"cmd":"store_delete","key":"Coins"}, {"cmd":"store_clear"}, {"cmd":"store_flush"}
void RegisterStoreCommands();

}  // namespace rubble
