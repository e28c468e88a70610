#pragma once
// The settings store's folder in the browser's persistent storage. The page mounts the folder
// on IndexedDB and reads it back before the game starts (web/pre.js); the store then works on it
// as on any disk. A file written there lives only in memory until it is copied to IndexedDB, so
// after each of the store's flushes (seen as a change of its file) the folder is copied out once
// more: progress survives a reload or a closed tab as it survives a crash on the desktop.
//
// A browser that refuses the page its storage (private windows of some browsers) still runs
// the game: the store keeps its values for the session, and the log says so once.
#include <filesystem>

namespace rubble {

class BrowserStorage {
 public:
  /// The folder the page mounted for the store.
  static std::filesystem::path Folder();
  /// storeFile: the store's database file in Folder(). Logs a warning when nothing will persist.
  explicit BrowserStorage(std::filesystem::path storeFile);
  /// Whether the browser keeps what is written (read once at start).
  bool Persistent() const { return persistent; }
  /// Starts a copy to IndexedDB when the store's file changed since the last one (call after
  /// every frame and every automation command; cheap when nothing changed).
  void AfterChanges();
  /// True while a change is written to memory but not yet to IndexedDB.
  bool Pending() const;

 private:
  std::filesystem::path file;
  bool persistent;
  long long seenStamp = -1;  // modification time and size of the file at the last copy
};

}  // namespace rubble
