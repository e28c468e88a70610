#pragma once
// Numbers as a player reads them: thousands grouped with commas ("12,500", "-1,000").
#include <cstdint>
#include <string>

namespace rubble {

std::string GroupedNumber(std::int64_t value);

}  // namespace rubble
