/*
 * Turns a file on disk into a checked JSON object and hands its fields out one at a time. Bytes
 * come in through a size-capped read, are parsed without exceptions, and the object is then
 * wrapped in a DataFields, which keeps only a pointer to it, so the document must outlive the
 * reader. A field read looks the key up, tests type and range, and writes the output only when
 * both pass. A bad value goes through Fail to Report, which throws in a refusing reader but
 * returns in a warning reader, so the code after a report must still leave with a usable result.
 */
#include "platform/core/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace rubble {

using Json = nlohmann::json;

namespace {

// Reads errno, so it has to be called straight after the failing system call, before anything else
// can overwrite it.
std::string Unreadable() { return std::string("cannot be read (") + std::strerror(errno) + ")"; }

// The problem with a file of this kind, or empty for a regular file within the cap.
std::string KindProblem(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "is a directory, not a file";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  // The cap itself is allowed: 16777216 bytes pass, 16777217 do not.
  if (static_cast<std::uint64_t>(st.st_size) > kMaxDataFileBytes) return "is larger than 16 MiB";
  return {};
}

}  // namespace

// The text is either the whole file or empty, never a part of it. On success problem ends up empty
// too, because the result of the last kind check is stored in it.
bool ReadDataFile(const std::filesystem::path& file, std::string& text, std::string& problem) {
  text.clear();
  // Only regular files are opened: opening a device can block or have effects of its own.
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) {
    problem = errno == ENOENT ? "does not exist" : Unreadable();
    return false;
  }
  if (problem = KindProblem(st); !problem.empty()) return false;
  // The file may be swapped for a named pipe after the check: opened without blocking and
  // checked again once open, so a pipe is reported rather than waited on.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // "Does not exist" is tested a second time because the file can vanish between the stat above
    // and the open.
    problem = errno == ENOENT ? "does not exist" : errno == EISDIR ? "is a directory, not a file" : Unreadable();
    return false;
  }
  // This asks about the open descriptor and not the path, so the verdict holds for the very file
  // that is read below.
  bool ok = fstat(fd, &st) == 0;
  if (!ok) problem = Unreadable();
  else if (problem = KindProblem(st); !problem.empty()) ok = false;
  // A regular file may still grow while it is read (or report a size of 0, as kernel files
  // do): the cap holds for what is read, not only for the size stated.
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal arrived before any byte was delivered; trying again loses nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = Unreadable();
      ok = false;
    } else if (n == 0) {
      // A read of zero bytes is the end of the file and the only successful way out of the loop.
      break;
    } else if (text.size() + static_cast<std::size_t>(n) > kMaxDataFileBytes) {
      // The sum is tested before the append, so text never grows past the cap, not even by one
      // buffer.
      problem = "is larger than 16 MiB";
      ok = false;
    } else {
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  if (!ok) text.clear();
  return ok;
}

// On failure doc becomes an empty object, so a caller that carries on still holds something whose
// fields can be looked up. On success problem is left as it was.
bool ParseDataObject(const std::string& text, Json& doc, std::string& problem) {
  // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
  // before the type is.
  doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    problem = "is not valid JSON";
  } else if (!doc.is_object()) {
    // A file holding [1, 2] gives "must hold a JSON object, not array".
    problem = std::string("must hold a JSON object, not ") + doc.type_name();
  } else {
    return true;
  }
  doc = Json::object();
  return false;
}

bool ReadDataObject(const std::filesystem::path& file, Json& doc, std::string& problem) {
  std::string text;
  if (ReadDataFile(file, text, problem)) return ParseDataObject(text, doc, problem);
  // Parsing never ran, so doc is emptied here to give the same result as a failed parse.
  doc = Json::object();
  return false;
}

// Whole values below 1e15 fit a long long exactly and are printed as integers: 40 gives "40", not
// "40.0" or an exponent. Everything else, such as 0.1, takes the shortest text that reads back as
// the same double.
std::string DataNumberText(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  // The shortest form of a double needs at most 24 characters, so the conversion cannot run out of
  // room.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

namespace {

// Static, because readers keep a pointer to it and callers hold references long after this
// returns.
const Json& EmptyObject() {
  static const Json empty = Json::object();
  return empty;
}

const Json& EmptyList() {
  static const Json empty = Json::array();
  return empty;
}

// What was found, for a message: scalars as written (long texts cut), lists and objects by
// type only (their text may be huge or nested without end).
std::string Found(const Json& v) {
  if (v.is_array() || v.is_object()) return v.type_name();
  std::string text = JsonText(v);
  // Cut to 45 bytes plus three dots, so a shortened text is exactly 48 bytes long.
  if (text.size() > 48) text = text.substr(0, 45) + "...";
  return text;
}

// The first element of a list that fails the test, for the message; the list itself when every
// element passes (it was refused for its length) or it is no list.
template <class Test>
const Json& FirstNot(const Json& list, Test test) {
  // For the range 0 to 1 and the list [0.2, 5, 9] this returns 5, so the message names the
  // culprit. The test must be the one that refused the list, or the wrong element is blamed.
  if (list.is_array())
    for (const Json& e : list)
      if (!test(e)) return e;
  return list;
}

std::string Range(double lo, double hi) { return "from " + DataNumberText(lo) + " to " + DataNumberText(hi); }

// Both bounds are included, and JSON integers count as numbers, so 3 is fine where a fraction is
// also allowed.
bool Within(const Json& v, double lo, double hi) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return d >= lo && d <= hi;
}

}  // namespace

DataFields::DataFields(const Json& object, std::string where) : DataFields(object, std::move(where), nullptr) {}

DataFields::DataFields(const Json& object, std::string where, std::shared_ptr<const WarningTarget> warning)
    : object_(&object), where_(std::move(where)), isObject_(object.is_object()), warning_(std::move(warning)) {
  // isObject_ was already taken from the value given, so it stays false after the switch to the
  // empty object. The switch comes before Report because a warning reader lives on: its reads then
  // find every key absent and leave their outputs alone.
  if (!isObject_) {
    object_ = &EmptyObject();
    Report((where_.empty() ? std::string("the file") : where_) + " must be an object, not " + object.type_name());
  }
}

DataFields DataFields::Warning(const Json& object, std::string file, std::string consequence) {
  return DataFields(object, {}, std::make_shared<const WarningTarget>(std::move(file), std::move(consequence)));
}

// A null warning_ is what marks a refusing reader. Callers inside the class must expect this to
// return when it is set.
void DataFields::Report(const std::string& message) const {
  if (!warning_) throw DataFieldError(message);
  Log::Warning(warning_->first + ": " + message + "; " + warning_->second);
}

void DataFields::Fail(const std::string& message) const { Report(where_.empty() ? message : where_ + ": " + message); }

void DataFields::Bad(const char* key, const std::string& expected, const Json& found) const {
  Fail("\"" + std::string(key) + "\" must be " + expected + ", not " + Found(found));
}

bool DataFields::Has(const char* key) const { return object_->contains(key); }

// The pointer leads into the document and lasts only as long as the document is unchanged. A key
// that is present with a JSON null gives a non-null pointer, so it is treated as a wrong type and
// not as absent.
const Json* DataFields::Find(const char* key) const {
  const auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

// In a warning reader a missing field yields a JSON null after the message, so the caller gets a
// valid reference but must still check its type.
const Json& DataFields::Need(const char* key) const {
  if (const Json* v = Find(key)) return *v;
  Fail("missing \"" + std::string(key) + "\"");
  static const Json null;
  return null;
}

bool DataFields::Number(const char* key, double& out, double lo, double hi) const {
  const Json* v = Find(key);
  if (!v) return false;
  if (!Within(*v, lo, hi)) {
    Bad(key, "a number " + Range(lo, hi), *v);
    return false;
  }
  out = v->get<double>();
  return true;
}

// Goes through the double version so that the range is tested on the value as written, before it
// is narrowed to float.
bool DataFields::Number(const char* key, float& out, double lo, double hi) const {
  double d = out;
  if (!Number(key, d, lo, hi)) return false;
  out = static_cast<float>(d);
  return true;
}

bool DataWholeNumber(const Json& v, long long lo, long long hi, long long& out) {
  // The test is on how the number was written: 3 is stored as an integer, 3.0 as a floating value
  // and is refused.
  if (!v.is_number_integer()) return false;
  // Tested before any conversion: a large unsigned value must not come back wrapped.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::max(hi, 0LL))) return false;
  // An unsigned value that gets here is at most max(hi, 0), so the conversion keeps it. Without
  // the test above, 18446744073709551615 would turn into -1 and pass a range from -1 to 40. The
  // max with 0 stops a negative hi from becoming a huge unsigned bound.
  const long long n = v.get<long long>();
  if (n < lo || n > hi) return false;
  out = n;
  return true;
}

bool DataFields::Integer(const char* key, long long& out, long long lo, long long hi) const {
  const Json* v = Find(key);
  if (!v) return false;
  if (!DataWholeNumber(*v, lo, hi, out)) {
    Bad(key, "a whole number " + Range(static_cast<double>(lo), static_cast<double>(hi)), *v);
    return false;
  }
  return true;
}

bool DataFields::Vector(const char* key, Vec3& out, double lo, double hi) const {
  const Json* v = Find(key);
  if (!v) return false;
  // Type and size are tested before any element is touched, and all three elements before out is
  // written, so a bad third number never leaves a half-changed vector.
  if (!v->is_array() || v->size() != 3 || !Within((*v)[0], lo, hi) || !Within((*v)[1], lo, hi) || !Within((*v)[2], lo, hi)) {
    Bad(key, "three numbers " + Range(lo, hi), *v);
    return false;
  }
  out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
  return true;
}

bool DataFields::Colour(const char* key, Color& out) const {
  Vec3 c;
  if (!Vector(key, c, 0, 1)) return false;
  out = {c.x, c.y, c.z, 1};
  return true;
}

bool DataFields::Flag(const char* key, bool& out) const {
  const Json* v = Find(key);
  if (!v) return false;
  if (!v->is_boolean()) {
    Bad(key, "true or false", *v);
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool DataFields::Text(const char* key, std::string& out, bool nonEmpty) const {
  const Json* v = Find(key);
  if (!v) return false;
  // The string test has to come first: get_ref throws on any other type.
  if (!v->is_string() || (nonEmpty && v->get_ref<const std::string&>().empty())) {
    Bad(key, nonEmpty ? "a text that is not empty" : "a text", *v);
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool DataFields::NumberList(const char* key, std::vector<float>& out, double lo, double hi, std::size_t minCount) const {
  const Json* v = Find(key);
  if (!v) return false;
  bool ok = v->is_array() && v->size() >= minCount;
  for (std::size_t i = 0; ok && i < v->size(); ++i) ok = Within((*v)[i], lo, hi);
  if (!ok) {
    // One bad element is shown by itself; a list that is merely too short has none, so it is shown
    // as "array".
    Bad(key, std::string(minCount > 0 ? "a non-empty list" : "a list") + " of numbers " + Range(lo, hi),
        FirstNot(*v, [&](const Json& e) { return Within(e, lo, hi); }));
    return false;
  }
  // The old contents go only once the whole list has passed. An empty list with minCount 0
  // therefore clears out and returns true, whereas an absent key keeps the old list.
  out.clear();
  for (const Json& e : *v) out.push_back(e.get<float>());
  return true;
}

bool DataFields::IntegerList(const char* key, std::vector<int>& out, long long lo, long long hi, std::size_t minCount) const {
  const Json* v = Find(key);
  if (!v) return false;
  // The bounds are narrowed to int first, which makes the cast at the end lossless. A hi of
  // 4294967295 becomes 2147483647, and the message quotes that narrower range.
  lo = ClampToType<int>(lo);
  hi = ClampToType<int>(hi);
  auto whole = [&](const Json& e) {
    long long n = 0;
    return DataWholeNumber(e, lo, hi, n);
  };
  bool ok = v->is_array() && v->size() >= minCount;
  for (std::size_t i = 0; ok && i < v->size(); ++i) ok = whole((*v)[i]);
  if (!ok) {
    Bad(key,
        std::string(minCount > 0 ? "a non-empty list" : "a list") + " of whole numbers " +
            Range(static_cast<double>(lo), static_cast<double>(hi)),
        FirstNot(*v, whole));
    return false;
  }
  out.clear();
  for (const Json& e : *v) out.push_back(static_cast<int>(e.get<long long>()));
  return true;
}

// Names match exactly, including case, and the index follows the order of names, which Choice
// relies on to pick the paired value.
bool DataFields::ChoiceIndex(const char* key, const std::vector<const char*>& names, std::size_t& index) const {
  const Json* v = Find(key);
  if (!v) return false;
  if (v->is_string())
    for (std::size_t i = 0; i < names.size(); ++i)
      if (v->get_ref<const std::string&>() == names[i]) {
        index = i;
        return true;
      }
  std::string allowed;
  for (const char* n : names) allowed += (allowed.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  Bad(key, "one of " + allowed, *v);
  return false;
}

// An absent section is no fault: its reader works on the empty object and finds nothing. One that
// is present but of the wrong type is reported by the constructor under the joined place, such as
// "level 2.wind" for key "wind" in "level 2".
DataFields DataFields::Section(const char* key) const {
  const std::string where = where_.empty() ? std::string(key) : where_ + "." + key;
  const Json* v = Find(key);
  return DataFields(v ? *v : EmptyObject(), where, warning_);
}

DataFields DataFields::Nested(const Json& object, std::string where) const { return DataFields(object, std::move(where), warning_); }

// Callers can loop over the result without a test, since both an absent key and a reported wrong
// type give an empty list.
const Json& DataFields::List(const char* key) const {
  const Json* v = Find(key);
  if (!v) return EmptyList();
  if (!v->is_array()) {
    Fail("\"" + std::string(key) + "\" must be a list, not " + v->type_name());
    return EmptyList();
  }
  return *v;
}

// Unknown keys go through Fail, so a refusing reader throws at the first one, while a warning
// reader logs each and goes on.
void DataFields::OnlyKnown(std::initializer_list<const char*> names) const {
  for (const auto& item : object_->items()) {
    bool known = false;
    for (const char* n : names) known = known || item.key() == n;
    if (!known) Fail("\"" + item.key() + "\" is not a known setting");
  }
}

}  // namespace rubble
