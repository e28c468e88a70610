#pragma once
// Counting sort of points into a serpentine grid of bins, so that consecutive points of the sorted
// order are spatial neighbours.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace rubble::fracture {

struct BinSort {
  /// Bin of row i, column j in an n x n grid: left to right on even rows, right to left on odd.
  static constexpr std::int32_t GetBinNumber(std::int32_t i, std::int32_t j, std::int32_t n) {
    return (i % 2 == 0) ? i * n + j : (i + 1) * n - j - 1;
  }

  /// Stable sort of the first min(size, lastIndex) entries by their `bin`; later entries follow
  /// unchanged. With fewer than 2 bins the input comes back as it is.
  template <typename T>
  static std::vector<T> Sort(const std::vector<T>& input, std::int32_t lastIndex, std::int32_t binCount) {
    if (binCount < 2) return input;
    const std::size_t count = std::min(input.size(), static_cast<std::size_t>(std::max(lastIndex, 0)));
    std::vector<std::int32_t> start(static_cast<std::size_t>(binCount) + 1, 0);
    for (std::size_t i = 0; i < count; ++i) ++start[static_cast<std::size_t>(input[i].bin) + 1];
    for (std::int32_t b = 0; b < binCount; ++b) start[b + 1] += start[b];
    std::vector<T> output(input.size());
    // Place from last to first against the bin ends: stable.
    for (std::size_t i = count; i-- > 0;) {
      const std::size_t b = static_cast<std::size_t>(input[i].bin) + 1;
      output[static_cast<std::size_t>(--start[b])] = input[i];
    }
    std::copy(input.begin() + static_cast<std::ptrdiff_t>(count), input.end(),
              output.begin() + static_cast<std::ptrdiff_t>(count));
    return output;
  }
};

}  // namespace rubble::fracture
