/*
 * Keeps settings in a hash map and mirrors them to one SQLite table. Opening a store fills the map
 * from the table, setters and deletes change the map and note the key's name in a dirty set, and
 * Flush replays those names against the map: a name still present is upserted, a missing one is
 * deleted. A wipe flag makes the flush empty the table first. When the database could not be
 * opened, Flush tries again and merges the disk's values under the ones written meanwhile. A list
 * of live stores decides which one Current returns.
 */
#include "platform/store/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

// A function-local static exists from first use, so a store built during static initialisation can
// register too. Order is construction order, newest last.
std::vector<SettingsStore*>& LiveStores() {
  static std::vector<SettingsStore*> stores;
  return stores;
}

// SQLite keeps the primary code in the low byte and detail above it: SQLITE_CORRUPT_VTAB is 267,
// and 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Whether anything, a dangling or looping link included, has this name (exists() follows links).
bool NameTaken(const std::filesystem::path& p) {
  // With an error code this call does not throw. A lookup that fails for another reason than
  // absence yields a type other than not_found, so the name counts as taken.
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

// One connection with the statements a flush needs, prepared once.
struct SettingsStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;

  // Statements go before their connection. Both SQLite calls accept null, so a Db left half built
  // by a failed TryOpen is torn down the same way.
  ~Db() {
    for (sqlite3_stmt* s : {upsert, remove, removeAll, begin, commit}) sqlite3_finalize(s);
    sqlite3_close_v2(handle);
  }
  // The text describes the latest call on this connection, so read it before making another one.
  std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
  int Exec(const char* sql) const { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
  int Prepare(const char* sql, sqlite3_stmt** out) const {
    return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
  }
  // Resetting and clearing after every step, failed or not, readies the statement for the next key
  // and drops its pointers into the caller's strings. A returned row counts as done, so callers
  // compare with one value.
  static int Run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
  }
};

SettingsStore::SettingsStore() : SettingsStore(SettingsStoreOptions{}) {}

// Registration comes before opening, so the store becomes Current even when its file cannot be
// opened. The path stays empty for a memory-only store.
SettingsStore::SettingsStore(SettingsStoreOptions opts) : options(std::move(opts)) {
  LiveStores().push_back(this);
  if (!options.directory.empty()) {
    path = options.directory / options.fileName;
    Open();
  }
}

// The store is removed by value from wherever it stands in the list, so stores may be destroyed in
// any order and Current falls back to the newest one left.
SettingsStore::~SettingsStore() {
  if (IsDirty()) Flush();
  Close();
  auto& live = LiveStores();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

SettingsStore& SettingsStore::Current() {
  auto& live = LiveStores();
  if (!live.empty()) return *live.back();
  // Reads and writes before any store is opened still behave; they just do not persist.
  static SettingsStore* fallback = [] {
    // The constructor registers the fallback like any store. The list was empty on this path, so
    // clearing it removes just that entry, and HasCurrent stays false. The object is never
    // deleted, so references to it last until exit.
    auto* s = new SettingsStore();
    LiveStores().clear();  // the fallback never shadows a real store
    return s;
  }();
  return *fallback;
}

bool SettingsStore::HasCurrent() { return !LiveStores().empty(); }

// SQLite can open a write-protected file read-only even when asked for write access; such a store
// has its values loaded but is not persistent.
bool SettingsStore::IsPersistent() const { return db && db->handle && !sqlite3_db_readonly(db->handle, "main"); }

// ---- reads and writes ----------------------------------------------------------------------

template <class T>
const T* SettingsStore::Find(std::string_view key) const {
  // The transparent hash lets a string_view be looked up without building a string. The pointer
  // leads into the map, and is null for another type: after SetInt("volume", 3),
  // GetFloat("volume", 0.5f) returns 0.5.
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}
float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}
// The TryGet forms tell a stored value that equals the default from an absent one.
std::optional<int> SettingsStore::TryGetInt(std::string_view key) const {
  const int* v = Find<int>(key);
  return v ? std::optional<int>(*v) : std::nullopt;
}
std::optional<float> SettingsStore::TryGetFloat(std::string_view key) const {
  const float* v = Find<float>(key);
  return v ? std::optional<float>(*v) : std::nullopt;
}
std::optional<std::string> SettingsStore::TryGetString(std::string_view key) const {
  const std::string* v = Find<std::string>(key);
  return v ? std::optional<std::string>(*v) : std::nullopt;
}

std::vector<std::string> SettingsStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values.size());
  for (const auto& [k, v] : values) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool SettingsStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::optional<StoreValueType> SettingsStore::TypeOf(std::string_view key) const {
  const auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  // The variant's alternatives stand in the same order as StoreValueType, so a float has index 1,
  // which is Float. The same number is written to the type column, so reordering either list would
  // misread existing databases.
  return static_cast<StoreValueType>(it->second.index());
}

// Only the name is kept, so several writes to a key between flushes cost one row, holding the
// latest value.
void SettingsStore::MarkDirty(std::string_view key) {
  if (dirty.find(key) == dirty.end()) dirty.emplace(key);
}

// Equality covers the type as well: replacing int 1 with float 1.0 is a change. Going from 5 to 6
// and back to 5 before a flush leaves the key dirty, and 5 is written again.
void SettingsStore::Put(std::string_view key, Value value) {
  const auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), std::move(value));
  } else {
    if (it->second == value) return;  // unchanged: nothing to write
    it->second = std::move(value);
  }
  MarkDirty(key);
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// A dirty name with no entry in the map is how Flush recognises a deletion, so the erase and the
// mark belong together.
void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  MarkDirty(key);
}

void SettingsStore::DeleteAll() {
  values.clear();
  // Pending names are covered by the wipe. Keys set afterwards are added again and written once
  // the table has been emptied.
  dirty.clear();
  wipe = true;
  dirty.emplace();  // keeps the store dirty until the wipe reaches the disk
}

// ---- disk ----------------------------------------------------------------------------------

void SettingsStore::Open() {
  std::error_code ec;
  std::filesystem::create_directories(options.directory, ec);
  if (ec) {
    Log::Error("Settings store: cannot create the folder " + options.directory.string() + " (" + ec.message() +
               "); settings are kept in memory only");
    openFailed = true;
    return;
  }
  std::string error;
  bool corrupt = false;
  // The database gets a second attempt only after a damaged file has been moved out of the way.
  // MoveAside sets openFailed when it cannot do that and has then logged the reason, so the
  // message below is skipped.
  if (TryOpen(error, corrupt)) return;
  if (corrupt) {
    MoveAside();
    if (!openFailed && TryOpen(error, corrupt)) return;
  }
  if (!openFailed)
    Log::Error("Settings store: cannot open " + path.string() + " (" + error + "); settings are kept in memory only");
  openFailed = true;
  Close();
}

bool SettingsStore::Reopen() {
  std::error_code ec;
  std::filesystem::create_directories(options.directory, ec);
  if (ec) return false;
  // TryOpen clears and refills the map, so the session's values are set aside first and put back
  // if it fails.
  Map written = std::move(values);
  std::string error;
  bool corrupt = false;
  if (!TryOpen(error, corrupt)) {
    values = std::move(written);
    return false;
  }
  // What is on disk, overlaid with everything written (or deleted) since the start.
  if (wipe) values.clear();
  // With a=1 and b=2 on disk and a=5 set meanwhile, the result is a=5 and b=2; after a wipe it is
  // a=5 alone. The dirty set stays as it is, because the flush that called this still has to write
  // those keys.
  for (const std::string& key : dirty) {
    if (const auto it = written.find(key); it != written.end()) {
      values.insert_or_assign(key, it->second);
    } else {
      values.erase(key);
    }
  }
  openFailed = false;
  Log::Info("Settings store: opened " + path.string() + " after all");
  return true;
}

// The limit is kept in the options so a later reopen applies it too. Zero or less sends a very
// large number, which replaces a limit set earlier on this connection.
void SettingsStore::SetMaxPageCount(int pages) {
  options.maxPageCount = pages;
  if (db && db->handle) db->Exec(("PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 1073741823)).c_str());
}

// On success the map holds the disk's values and all five statements are ready. On failure the
// connection is closed and the map is empty, and corrupt says whether the file itself is to blame
// and may be moved aside.
bool SettingsStore::TryOpen(std::string& error, bool& corrupt) {
  corrupt = false;
  error.clear();
  Close();
  values.clear();
  db = std::make_unique<Db>();
  // A name that cannot even be looked at (a link to itself, a looping chain of links) counts
  // as an existing file that cannot be used: it is moved aside like a damaged one. The link
  // itself is renamed, never what it points at.
  const bool existed = NameTaken(path);
  // This call may create the file, which is why existence was checked before it.
  int rc = sqlite3_open_v2(path.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = db->Error();
    // A file that exists but cannot be opened is unreadable; a missing one means the folder
    // refuses new files.
    corrupt = existed || IsCorruption(rc);
    Close();
    return false;
  }
  // From here results can carry detail above the low byte, so comparisons with a primary error
  // code need the 0xff mask.
  sqlite3_extended_result_codes(db->handle, 1);
  // Waits up to half a second for another connection's lock before reporting busy.
  sqlite3_busy_timeout(db->handle, 500);
  // Rollback journal with full syncs: a committed flush survives a crash or power loss, and a
  // read-only folder still lets the values be read.
  db->Exec("PRAGMA journal_mode=DELETE");
  db->Exec("PRAGMA synchronous=FULL");
  if (options.maxPageCount > 0)
    db->Exec(("PRAGMA max_page_count=" + std::to_string(options.maxPageCount)).c_str());

  // Load also creates the table, which the statements below need in order to compile.
  if (!Load(corrupt, error)) {
    Close();
    values.clear();
    return false;
  }
  // The conflict clause compiles only if key is unique, so a foreign table without that constraint
  // is caught here and not at the first flush.
  rc = db->Prepare(
      "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
      &db->upsert);
  if (rc == SQLITE_OK) rc = db->Prepare("DELETE FROM settings WHERE key = ?1", &db->remove);
  if (rc == SQLITE_OK) rc = db->Prepare("DELETE FROM settings", &db->removeAll);
  // Takes the write lock at the start of the transaction, so a lock held elsewhere shows up before
  // any key is written.
  if (rc == SQLITE_OK) rc = db->Prepare("BEGIN IMMEDIATE", &db->begin);
  if (rc == SQLITE_OK) rc = db->Prepare("COMMIT", &db->commit);
  if (rc != SQLITE_OK) {
    // A database of some other shape is as useless to us as a damaged one.
    error = db->Error();
    corrupt = true;
    Close();
    values.clear();
    return false;
  }
  return true;
}

bool SettingsStore::Load(bool& corrupt, std::string& error) {
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db->handle, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    // A sound database answers with the single row "ok"; otherwise the first row describes a
    // problem, and it serves as the error text.
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (!text || std::string_view(text) != "ok") {
        corrupt = true;
        error = text ? text : "integrity check failed";
      }
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    error = db->Error();
    // Busy means another connection holds the lock. The file may be perfectly good, so it must not
    // be moved aside.
    corrupt = (rc & 0xff) != SQLITE_BUSY;  // not a database, or unreadable
    return false;
  }
  if (corrupt) return false;

  // The value column has no declared type, so SQLite keeps each value in the storage class it was
  // bound with, and the checks below compare that class with the type column. A read-only result
  // is let through, since an existing table can still be read.
  rc = db->Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) {
    error = db->Error();
    corrupt = IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR;
    return false;
  }

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db->handle, "SELECT key, type, value FROM settings", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    error = db->Error();
    corrupt = true;
    sqlite3_finalize(select);
    return false;
  }
  int skipped = 0, notText = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    // The byte count is asked for after the text, so it measures the UTF-8 form. Passing the
    // length keeps zero bytes inside a key.
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    // Keys and string values are text to everything downstream (JSON answers, recordings): one
    // flipped byte must cost that entry, not the start.
    if (!IsValidUtf8(key)) {
      ++notText;
      continue;
    }
    const int type = sqlite3_column_int(select, 1);
    const int stored = sqlite3_column_type(select, 2);
    if (type == static_cast<int>(StoreValueType::Int) && stored == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(select, 2);
      // A stored 3000000000 does not fit a 32-bit int and is skipped, not wrapped. Skipped rows
      // stay in the file until their key is set again or the store is wiped.
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        ++skipped;
        continue;
      }
      values.emplace(std::move(key), static_cast<int>(v));
    } else if (type == static_cast<int>(StoreValueType::Float) && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
      // An integer is accepted for a float, so a stored 2 loads as 2.0.
      values.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select, 2)));
    } else if (type == static_cast<int>(StoreValueType::String) && stored == SQLITE_TEXT) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      std::string text(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 2)));
      if (!IsValidUtf8(text)) {
        Log::Warning("Settings store: skipped the value of \"" + key + "\" in " + path.string() +
                     ": it is not valid UTF-8 text");
        continue;
      }
      values.emplace(std::move(key), std::move(text));
    } else {
      ++skipped;
    }
  }
  // The loop stopped before the end of the table, so the map is incomplete; TryOpen empties it.
  if (rc != SQLITE_DONE) {
    error = db->Error();
    corrupt = true;
  }
  sqlite3_finalize(select);
  if (corrupt) return false;
  if (skipped > 0)
    Log::Warning("Settings store: skipped " + std::to_string(skipped) + " malformed entries in " + path.string());
  if (notText > 0)
    Log::Warning("Settings store: skipped " + std::to_string(notText) + " entries whose key is not valid UTF-8 text in " +
                 path.string());
  return true;
}

void SettingsStore::MoveAside() {
  std::error_code ec;
  std::filesystem::path target;
  // Takes the first free number, so earlier copies are kept: with settings.db.corrupt-1 present,
  // the file becomes settings.db.corrupt-2.
  for (int n = 1;; ++n) {
    target = path;
    target += ".corrupt-" + std::to_string(n);
    if (!NameTaken(target)) break;
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    Log::Error("Settings store: " + path.string() + " is corrupt or unreadable and cannot be moved aside (" +
               ec.message() + "); settings are kept in memory only");
    openFailed = true;
    return;
  }
  // A journal left beside the damaged file belongs to it, not to the fresh database.
  const std::string suffix = target.string().substr(path.string().size());
  // Each companion gets the same ending as the database, such as settings.db-journal.corrupt-2.
  // Left in place, an old journal could be rolled back into the new file.
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path c = path;
    c += companion;
    if (NameTaken(c)) {
      std::filesystem::path moved = c;
      moved += suffix;
      std::filesystem::rename(c, moved, ec);
    }
  }
  Log::Error("Settings store: " + path.string() + " was corrupt or unreadable; moved aside to " + target.string() +
             ", starting with defaults");
}

void SettingsStore::Close() { db.reset(); }

bool SettingsStore::Flush() {
  if (dirty.empty()) return true;
  // A memory-only store has nowhere to write, so its marks are simply dropped and IsDirty turns
  // false.
  if (options.directory.empty()) {
    dirty.clear();
    wipe = false;
    return true;
  }
  // The open failed (logged once): the disk may have room or the folder may exist by now.
  if ((!db || !db->handle) && !Reopen()) return false;

  auto fail = [&](const std::string& what) {
    // The message is read before the rollback replaces it. The dirty set and the wipe flag are
    // left alone, so the next flush repeats the whole transaction.
    const std::string message = db->Error();
    db->Exec("ROLLBACK");
    if (!failing)
      Log::Error("Settings store: cannot write " + path.string() + " (" + what + ": " + message +
                 "); settings are kept in memory");
    failing = true;
    return false;
  };

  if (Db::Run(db->begin) != SQLITE_DONE) return fail("begin");
  // Emptying the table inside the transaction means a crash leaves either the old contents or the
  // complete new ones.
  if (wipe && Db::Run(db->removeAll) != SQLITE_DONE) return fail("clear");
  for (const std::string& key : dirty) {
    // After DeleteAll and SetInt("a", 1) the set holds "" and "a": the first is passed over, the
    // second upserted. A real value stored under the empty key is in the map, so it is still
    // written.
    if (wipe && key.empty() && values.find(key) == values.end()) continue;  // the wipe marker
    const auto it = values.find(key);
    int rc;
    if (it == values.end()) {
      // SQLITE_STATIC makes SQLite use these bytes without copying them. They stay put because
      // neither the set nor the map changes before Run clears the bindings.
      sqlite3_bind_text(db->remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      rc = Db::Run(db->remove);
    } else {
      sqlite3_stmt* s = db->upsert;
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(s, 2, static_cast<int>(it->second.index()));
      if (const int* i = std::get_if<int>(&it->second)) {
        sqlite3_bind_int(s, 3, *i);
      } else if (const float* f = std::get_if<float>(&it->second)) {
        // Every float is exactly representable as a double, so the value loads back unchanged.
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
      } else {
        const std::string& t = std::get<std::string>(it->second);
        sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
      }
      rc = Db::Run(s);
    }
    if (rc != SQLITE_DONE) return fail("write");
  }
  // A full disk can still surface at commit, so the marks below are cleared only once it has
  // succeeded.
  if (Db::Run(db->commit) != SQLITE_DONE) return fail("commit");
  if (failing) Log::Info("Settings store: writing " + path.string() + " again");
  failing = false;
  dirty.clear();
  wipe = false;
  return true;
}

}  // namespace rubble
