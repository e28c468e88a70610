#pragma once
// Reading designer data files. Every loader reads its file and its fields through here, so a
// designer sees the same words for the same fault in every file.
//
// The file: "does not exist", "is a directory, not a file", "is not a regular file" (a device,
// a named pipe or a socket is never opened for reading, so nothing endless is read and nothing
// blocks), "is larger than 16 MiB", "cannot be read (<reason>)", "is not valid JSON",
// "must hold a JSON object, not <type>".
//
// A field: each read names the field and what it must be, with its range, and the value found
// (lists and objects by their type only):
//   level 2, building 1: "floors" must be a whole number from 1 to 40, not 4294967301
//   "speed" must be a number from 0.1 to 200, not "fast"
// A field that is absent keeps the value it had.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/color.h"
#include "platform/math/vec3.h"

namespace rubble {

/// Largest data file read (bytes).
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

/// Reads the file into text. On failure returns false and sets problem to one of the file
/// phrases above (without the file name).
bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& problem);

/// Parses text that must hold one JSON object; on failure false with the problem.
bool ParseDataObject(const std::string& text, nlohmann::json& doc, std::string& problem);

/// ReadDataFile, then ParseDataObject.
bool ReadDataObject(const std::filesystem::path& file, nlohmann::json& doc, std::string& problem);

/// A field that a refusing reader cannot use; what() is the message (without the file name).
struct DataFieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The fields of one JSON object of a data file, each read against its own range.
///
/// A refusing reader (the plain constructor) throws DataFieldError at the first bad field: for
/// files that are used whole or not at all. A warning reader (Warning()) logs
/// "<file>: <message>; <consequence>" for each bad field and leaves that field as it was.
class DataFields {
 public:
  /// where: the place of the object in the file ("level 2, building 1"), empty for the top.
  explicit DataFields(const nlohmann::json& object, std::string where = {});
  static DataFields Warning(const nlohmann::json& object, std::string file, std::string consequence);

  bool Has(const char* key) const;
  /// The raw value, or null when absent.
  const nlohmann::json* Find(const char* key) const;
  /// The value of a field that must be present.
  const nlohmann::json& Need(const char* key) const;

  // Each read returns true when it took the field's value.
  bool Number(const char* key, float& out, double lo, double hi) const;
  bool Number(const char* key, double& out, double lo, double hi) const;
  /// Whole numbers only, never wrapped or truncated (4294967301 is not 5).
  bool Integer(const char* key, long long& out, long long lo, long long hi) const;
  template <class I>
  bool Integer(const char* key, I& out, long long lo, long long hi) const {
    long long v = 0;
    if (!Integer(key, v, ClampToType<I>(lo), ClampToType<I>(hi))) return false;
    out = static_cast<I>(v);
    return true;
  }
  /// Three numbers, each within [lo, hi].
  bool Vector(const char* key, Vec3& out, double lo, double hi) const;
  /// Three numbers from 0 to 1 (red, green, blue); alpha 1.
  bool Colour(const char* key, Color& out) const;
  bool Flag(const char* key, bool& out) const;
  bool Text(const char* key, std::string& out, bool nonEmpty = false) const;
  /// A list of minCount or more numbers, each within [lo, hi].
  bool NumberList(const char* key, std::vector<float>& out, double lo, double hi, std::size_t minCount = 0) const;
  bool IntegerList(const char* key, std::vector<int>& out, long long lo, long long hi, std::size_t minCount = 0) const;
  /// One of the given names.
  template <class E>
  bool Choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) const {
    std::vector<const char*> list;
    for (const auto& n : names) list.push_back(n.first);
    std::size_t index = 0;
    if (!ChoiceIndex(key, list, index)) return false;
    out = (names.begin() + index)->second;
    return true;
  }

  /// The object under key (an empty one when absent), read with the same policy; its place is
  /// "<where>.<key>".
  DataFields Section(const char* key) const;
  /// Another object of the file (a list element), read with the same policy.
  DataFields Nested(const nlohmann::json& object, std::string where) const;
  /// The list under key (an empty one when absent).
  const nlohmann::json& List(const char* key) const;

  /// Reports a fault the field reads cannot see (a cross-field rule): throws or warns as a
  /// field fault does. The message is placed like a field's.
  void Fail(const std::string& message) const;
  /// Warns about each key that is not one of names.
  void OnlyKnown(std::initializer_list<const char*> names) const;

  const std::string& Where() const { return where_; }
  /// The object read (an empty one when what was given is no object).
  const nlohmann::json& Object() const { return *object_; }
  bool IsObject() const { return isObject_; }

 private:
  using WarningTarget = std::pair<std::string, std::string>;  // file, consequence
  DataFields(const nlohmann::json& object, std::string where, std::shared_ptr<const WarningTarget> warning);
  template <class I>
  static constexpr long long ClampToType(long long v) {
    constexpr long long lo = static_cast<long long>(std::numeric_limits<I>::min());
    constexpr long long hi = std::numeric_limits<I>::max() > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                 ? std::numeric_limits<long long>::max()
                                 : static_cast<long long>(std::numeric_limits<I>::max());
    return v < lo ? lo : v > hi ? hi : v;
  }
  bool ChoiceIndex(const char* key, const std::vector<const char*>& names, std::size_t& index) const;
  void Bad(const char* key, const std::string& expected, const nlohmann::json& found) const;
  void Report(const std::string& message) const;

  const nlohmann::json* object_;
  std::string where_;
  bool isObject_ = false;
  std::shared_ptr<const WarningTarget> warning_;  // set for a warning reader, shared by its sections
};

/// The whole number of a JSON value when it is one within [lo, hi]; never wrapped (a value past
/// 64 bits, or 4294967301 for a 32-bit range, is refused rather than cut down).
bool DataWholeNumber(const nlohmann::json& value, long long lo, long long hi, long long& out);

/// A number for messages: whole values without a fraction, others in their shortest form.
std::string DataNumberText(double value);

}  // namespace rubble
