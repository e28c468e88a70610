#pragma once
// Automation commands over the SDK stand-ins, as free functions for the automation protocol to
// register (until the game draws full-screen ads and the consent form, scripts drive them here):
//   {"cmd":"ad_screen"}                     -> {"showing":true,"kind":"rewarded","unit":"...","remaining":3.2,
//                                               "watchedToEnd":false,"banners":[{"unit":"...","position":"top"}]}
//   {"cmd":"ad_screen","action":"close"}    (or "click")  -> the state afterwards, with "done"
//   {"cmd":"consent_form","agree":true}     -> {"answered":true,"status":"obtained"}
//   {"cmd":"network","reachable":false}     -> {"reachable":false} (no "reachable": just reads it)
#include "platform/core/reflection.h"

namespace rubble {

Json AdScreenCommand(const Json& request);
Json ConsentFormCommand(const Json& request);
Json NetworkCommand(const Json& request);

}  // namespace rubble
