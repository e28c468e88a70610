#pragma once
// The persistent key-value settings store: int, float and string values under string keys.
//
// Reads come from memory. Writes stay in memory (marked dirty) until Flush(), which writes every
// dirty key in one transaction. A key holding a value of another type reads as absent. The
// database file lives in the folder given at construction; an empty folder makes a store that
// never touches the disk.
//
// Failures never reach the caller: a corrupt or unreadable file is moved aside as
// "<file>.corrupt-<n>" and the store starts with defaults; a folder that cannot be written (read
// only, disk full) logs an error and keeps the values in memory, retrying on the next flush.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace rubble {

enum class StoreValueType : std::uint8_t { Int = 0, Float = 1, String = 2 };

struct SettingsStoreOptions {
  /// Folder of the database file; created when missing. Empty: memory only.
  std::filesystem::path directory;
  std::string fileName = "settings.db";
  /// Upper bound on the file size in database pages (0: none). Past it the store behaves as on
  /// a full disk; tests use it to reach that path.
  int maxPageCount = 0;
};

class SettingsStore {
 public:
  /// Opens (or creates) the database and loads every value into memory.
  explicit SettingsStore(SettingsStoreOptions options);
  /// Memory-only store.
  SettingsStore();
  /// Flushes what is dirty, then closes.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The most recently opened store that is still alive; a memory-only store when none is.
  static SettingsStore& Current();
  static bool HasCurrent();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  /// Nothing when the key is absent or holds another type.
  std::optional<int> TryGetInt(std::string_view key) const;
  std::optional<float> TryGetFloat(std::string_view key) const;
  std::optional<std::string> TryGetString(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// True when the key holds a value of any type.
  bool HasKey(std::string_view key) const;
  std::optional<StoreValueType> TypeOf(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes every dirty key in one transaction. True when nothing is left to write; false after
  /// an error (logged; the values stay in memory and dirty for the next attempt).
  bool Flush();
  bool IsDirty() const { return !dirty.empty(); }
  std::size_t DirtyCount() const { return dirty.size(); }
  std::size_t Size() const { return values.size(); }
  /// Every key, sorted (tools and the automation protocol).
  std::vector<std::string> Keys() const;

  /// The database file (empty for a memory-only store).
  const std::filesystem::path& FilePath() const { return path; }
  /// Whether the database is open for writing (false: memory only, or it could not be opened).
  bool IsPersistent() const;
  /// Changes the page limit of SettingsStoreOptions::maxPageCount from now on (0: none), so
  /// that tests can fill the disk and free it again.
  void SetMaxPageCount(int pages);

 private:
  using Value = std::variant<int, float, std::string>;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, Hash, std::equal_to<>>;

  template <class T>
  const T* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);
  void MarkDirty(std::string_view key);

  void Open();
  bool TryOpen(std::string& error, bool& corrupt);
  /// Opens the database again after a failed open, keeping what was written meanwhile.
  bool Reopen();
  void MoveAside();
  bool Load(bool& corrupt, std::string& error);
  void Close();

  struct Db;
  SettingsStoreOptions options;
  std::filesystem::path path;
  Map values;
  KeySet dirty;  // keys written or deleted since the last successful flush
  std::unique_ptr<Db> db;
  bool wipe = false;     // DeleteAll since the last successful flush
  bool failing = false;  // the last flush failed: log again only after a success
  bool openFailed = false;
};

}  // namespace rubble
