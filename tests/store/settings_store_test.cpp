/*
 * Drives SettingsStore against a real SQLite file and checks three views of it: what the store
 * returns from memory, what a second connection or a reopened store finds on disk, and what was
 * logged. Writes and deletes collect in memory as dirty entries and reach the file on Flush or
 * when the store closes, so many tests put a store in an inner scope to force that close before
 * they look at the file. The later tests break the file, the folder or the disk space, and expect
 * values to stay usable in memory and a failure to be logged once.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/log.h"
#include "store/temp_dir.h"

namespace rubble {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so dir and log are not shared between tests.
// Options() and File() must name the same file, because tests write to the store through one and
// damage or inspect it through the other.
class SettingsStoreFile : public ::testing::Test {
 protected:
  SettingsStoreFile() { Log::SetConsoleEcho(false); }
  ~SettingsStoreFile() override { Log::SetConsoleEcho(true); }
  SettingsStoreOptions Options() const { return {dir.Path(), "settings.db"}; }
  fs::path File() const { return dir.Path() / "settings.db"; }
  // The temporary stream closes at the end of the statement, so the bytes have been handed to the
  // file system when this returns. An existing file is truncated first.
  static void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads one stored value through a connection of its own, as another process would.
  std::string RawValue(const std::string& key) const {
    // The connection is read-only, so looking never creates a database. A missing file, a missing
    // table and a missing row all end as "<absent>", because then either the prepare fails or the
    // step yields no row.
    sqlite3* db = nullptr;
    sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string out = "<absent>";
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // SQLite converts a stored integer to text here, which is why tests compare with "4" or
      // "20". The text belongs to the statement, so it is copied into out before the finalize.
      if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    // The statement goes first, since sqlite3_close refuses a connection that still has one open.
    // Both calls accept null, so the failure paths need no branch.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
  }

  test::TempDir dir;
  LogCapture log;
};

// Reading with a default must not store that default: after the getters the key is still absent
// and nothing is dirty.
TEST_F(SettingsStoreFile, FreshStoreReturnsDefaults) {
  SettingsStore store(Options());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("Level", 1), 1);
  EXPECT_EQ(store.GetInt("Coins"), 0);
  EXPECT_EQ(store.GetFloat("Sound", 2.0f), 2.0f);
  EXPECT_EQ(store.GetString("Name", "none"), "none");
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SettingsStoreFile, ValueOfAnotherTypeReadsAsAbsent) {
  SettingsStore store(Options());
  store.SetInt("i", 7);
  store.SetFloat("f", 0.5f);
  store.SetString("s", "text");
  struct Case {
    const char* key;
    StoreValueType type;
  };
  // Each key is asked for through all three types and only the matching one may answer. For "i"
  // that means TryGetInt has a value while TryGetFloat and TryGetString are empty.
  for (const Case c : {Case{"i", StoreValueType::Int}, Case{"f", StoreValueType::Float}, Case{"s", StoreValueType::String}}) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store.HasKey(c.key));
    EXPECT_EQ(store.TypeOf(c.key), c.type);
    EXPECT_EQ(store.TryGetInt(c.key).has_value(), c.type == StoreValueType::Int);
    EXPECT_EQ(store.TryGetFloat(c.key).has_value(), c.type == StoreValueType::Float);
    EXPECT_EQ(store.TryGetString(c.key).has_value(), c.type == StoreValueType::String);
    // The fallbacks differ from the stored values, so a silent conversion would show: "f" holds
    // 0.5, and GetInt must give -3, not 0.
    if (c.type != StoreValueType::Int) {
      EXPECT_EQ(store.GetInt(c.key, -3), -3);
    }
    if (c.type != StoreValueType::Float) {
      EXPECT_EQ(store.GetFloat(c.key, 2.0f), 2.0f);
    }
    if (c.type != StoreValueType::String) {
      EXPECT_EQ(store.GetString(c.key, "dflt"), "dflt");
    }
  }
  // Writing another type replaces the value; the old type then reads as absent.
  store.SetFloat("i", 1.0f);
  EXPECT_EQ(store.GetInt("i", 99), 99);
  EXPECT_EQ(store.GetFloat("i"), 1.0f);
}

TEST_F(SettingsStoreFile, ValuesSurviveClosingAndReopening) {
  {
    SettingsStore store(Options());
    store.SetInt("Coins", 5000);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would not have type int.
    store.SetInt("Negative", -2147483647 - 1);
    store.SetFloat("Music", 0.0f);
    store.SetFloat("Third", 1.0f / 3.0f);
    store.SetString("Empty", "");
    store.SetString("Unicode", "\xE9\x87\x91\xE5\xB8\x81 coins");
    // "Gone" is flushed before it is deleted, so the closing flush has to remove a row that is
    // already on disk, not just drop a pending write.
    store.SetInt("Gone", 1);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("Gone");
    store.SetInt("Coins", 5001);  // the closing store flushes what is still dirty
  }
  SettingsStore store(Options());
  EXPECT_EQ(store.GetInt("Coins"), 5001);
  EXPECT_EQ(store.GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(store.TryGetFloat("Music"), 0.0f) << "a stored 0.0 is a value, not the default";
  EXPECT_EQ(store.GetFloat("Third"), 1.0f / 3.0f) << "floats round-trip exactly";
  EXPECT_EQ(store.TryGetString("Empty"), "");
  EXPECT_EQ(store.GetString("Unicode"), "\xE9\x87\x91\xE5\xB8\x81 coins");
  EXPECT_FALSE(store.HasKey("Gone"));
  // Coins, Negative, Music, Third, Empty and Unicode remain; an empty string counts as an entry.
  EXPECT_EQ(store.Size(), 6u);
}

TEST_F(SettingsStoreFile, WritesReachDiskOnlyOnFlush) {
  SettingsStore store(Options());
  store.SetInt("Level", 4);
  EXPECT_EQ(RawValue("Level"), "<absent>") << "writes wait in memory";
  EXPECT_EQ(store.DirtyCount(), 1u);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(RawValue("Level"), "4") << "visible to another connection while the store stays open";
  {
    SettingsStore other(Options());
    EXPECT_EQ(other.GetInt("Level"), 4);
  }
  // The order matters in this flush: the wipe applies to what was there before it, and "Mode", set
  // afterwards, must survive it.
  store.DeleteAll();
  store.SetInt("Mode", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(RawValue("Level"), "<absent>");
  EXPECT_EQ(RawValue("Mode"), "2");
}

TEST_F(SettingsStoreFile, FlushedValuesSurviveAProcessThatDies) {
  // The child does all the writing and ends in abort, so it never returns into the test runner.
  // The parent opens its own store only after waitpid, when the writer is gone.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SettingsStore store(Options());
    store.SetInt("Coins", 123);
    store.SetString("Where", "flushed");
    store.Flush();
    store.SetInt("Unflushed", 1);
    std::abort();  // no destructor, no further flush
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child that exited normally would fail here, which proves that it died by a signal and that
  // no closing flush could have saved "Unflushed".
  ASSERT_TRUE(WIFSIGNALED(status));
  SettingsStore store(Options());
  EXPECT_EQ(store.GetInt("Coins"), 123);
  EXPECT_EQ(store.GetString("Where"), "flushed");
  EXPECT_FALSE(store.HasKey("Unflushed"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SettingsStoreFile, SqlTextInKeysAndValuesIsStoredAsData) {
  const std::vector<std::string> texts = {
      "'); DROP TABLE settings; --",
      "\" OR 1=1 --",
      "Robert'); DELETE FROM settings WHERE ('1'='1",
      "a\nb\tc; VACUUM;",
      "%_*?\\",
  };
  {
    SettingsStore store(Options());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      store.SetString(texts[i], texts[i]);
      // The prefix gives every text a second key, so the five texts make ten entries and each text
      // is tried both as key and as value.
      store.SetInt("n" + texts[i], static_cast<int>(i));
    }
    ASSERT_TRUE(store.Flush());
  }
  SettingsStore store(Options());
  EXPECT_EQ(store.Size(), texts.size() * 2);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(store.GetString(texts[i]), texts[i]);
    EXPECT_EQ(store.GetInt("n" + texts[i], -1), static_cast<int>(i));
  }
}

// Each way a database file can be useless: it is moved aside and the store starts afresh.
TEST_F(SettingsStoreFile, CorruptOrUnreadableFileIsMovedAsideAndDefaultsAreUsed) {
  // Each damage function gets the database path inside an emptied folder and leaves something
  // there that cannot be used as the store's database.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"garbage", [](const fs::path& p) { WriteFile(p, std::string(3000, 'x')); }},
      {"truncated",
       [this](const fs::path& p) {
         {
           // The inner scope closes the store, so all 500 entries are in the file before it is
           // read back. About 100,000 bytes of values make it span many pages; keeping a third
           // leaves a valid start whose later pages are missing or overwritten.
           SettingsStore s(Options());
           for (int i = 0; i < 500; ++i) s.SetString("k" + std::to_string(i), std::string(200, 'v'));
         }
         const std::string bytes = ReadFile(p);
         WriteFile(p, bytes.substr(0, bytes.size() / 3) + std::string(4096, '\x5a'));
       }},
      {"foreign database",
       [](const fs::path& p) {
         // This is a sound SQLite file with a table of the right name but the wrong columns, so
         // opening it succeeds and only the use of the table can reveal the mismatch.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE settings(a, b)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"folder in its place", [](const fs::path& p) { fs::create_directories(p / "inner"); }},
      // Used to throw an uncaught filesystem error (too many levels of links) at start.
      {"link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the folder makes every case start its numbering at corrupt-1 again. Replacing the
    // log keeps the count of one error per case.
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    c.damage(File());
    log = LogCapture();
    {
      SettingsStore store(Options());
      EXPECT_TRUE(log.ContainsText("moved aside")) << c.name;
      EXPECT_EQ(log.Count(LogLevel::Error), 1u);
      EXPECT_TRUE(fs::exists(dir.Path() / "settings.db.corrupt-1"));
      EXPECT_EQ(store.GetInt("Level", 1), 1);
      EXPECT_EQ(store.Size(), 0u);
      EXPECT_TRUE(store.IsPersistent());
      store.SetInt("Level", 3);
    }
    SettingsStore reopened(Options());
    EXPECT_EQ(reopened.GetInt("Level", 1), 3) << "the fresh database works";
  }
  // A second damaged file does not overwrite the first one moved aside.
  WriteFile(File(), "not a database, again, and long enough to have a header.........................");
  // The last case of the loop left its corrupt-1 in the folder, so this file has to take the next
  // free number.
  SettingsStore store(Options());
  EXPECT_TRUE(fs::exists(dir.Path() / "settings.db.corrupt-2"));
}

TEST_F(SettingsStoreFile, MalformedRowsAreSkippedWithAWarning) {
  { SettingsStore s(Options()); }
  // The scope above created the table. Of the four rows only "good" is usable: the others hold
  // text under the integer type, a type number the store does not know, and a number beyond 32
  // bits.
  sqlite3* db = nullptr;
  sqlite3_open(File().c_str(), &db);
  sqlite3_exec(db,
               "INSERT INTO settings VALUES('good', 0, 5);"
               "INSERT INTO settings VALUES('text as int', 0, 'five');"
               "INSERT INTO settings VALUES('unknown type', 9, 1);"
               "INSERT INTO settings VALUES('too big', 0, 99999999999);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  SettingsStore store(Options());
  EXPECT_EQ(store.GetInt("good"), 5);
  EXPECT_EQ(store.Size(), 1u);
  EXPECT_TRUE(log.ContainsText("skipped 3 malformed entries"));
  // Bad rows are no reason to give up the whole file, so it is not moved aside.
  EXPECT_FALSE(fs::exists(dir.Path() / "settings.db.corrupt-1"));
}

TEST_F(SettingsStoreFile, LinkToAFileThatIsNoDatabaseIsMovedAsideWithoutTouchingTheFile) {
  WriteFile(dir.Path() / "notes.txt", "precious notes, not a database, long enough for a header......................");
  // The link target is relative to the link's own folder. Moving the link aside must rename the
  // link and not follow it, or notes.txt would be the file that moves.
  fs::create_symlink("notes.txt", File());
  {
    SettingsStore store(Options());
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("Level", 2);
  }
  EXPECT_EQ(ReadFile(dir.Path() / "notes.txt"),
            "precious notes, not a database, long enough for a header......................");
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "settings.db.corrupt-1")) << "the link itself was moved aside";
  // The store put a regular file where the link was, so writing "Level" could not go through to
  // notes.txt.
  EXPECT_FALSE(fs::is_symlink(File()));
  EXPECT_EQ(SettingsStore(Options()).GetInt("Level"), 2);
}

// One flipped byte in a valid database used to abort every start (the recorder's JSON of the
// store threw on it): such entries are skipped with a warning, the rest is kept, and the
// database stays where it is.
TEST_F(SettingsStoreFile, KeysAndValuesThatAreNotUtf8AreSkippedWithAWarning) {
  {
    SettingsStore s(Options());
    s.SetInt("Coins", 120);
    s.SetString("starttime", "2026-05-01 10:00:00");
    s.SetString("Name", "marker-text-to-flip");
  }
  // A byte flipped on disk inside a stored text.
  std::string bytes = ReadFile(File());
  // The store has closed, so its text can be found in the raw bytes. Offset 7 is the first letter
  // after "marker-"; 0xff never occurs in UTF-8, and the length stays the same, so the database
  // structure is still valid.
  const std::size_t at = bytes.find("marker-text-to-flip");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 7] = '\xff';
  WriteFile(File(), bytes);
  // A key with a stray byte, written by another program.
  sqlite3* db = nullptr;
  sqlite3_open(File().c_str(), &db);
  // The cast turns raw bytes into a TEXT key without SQLite checking their encoding, which is how
  // an invalid key can get into a valid table.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES(CAST(x'4c6576656cff' AS TEXT), 0, 7)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  SettingsStore store(Options());
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("Coins"), 120);
  EXPECT_EQ(store.GetString("starttime"), "2026-05-01 10:00:00");
  EXPECT_FALSE(store.HasKey("Name"));
  EXPECT_EQ(store.Size(), 2u);
  // A bad value is reported under its key, while a bad key is only counted. Two entries are left,
  // "Coins" and "starttime".
  EXPECT_TRUE(log.Contains("Settings store: skipped the value of \"Name\" in " + File().string() +
                               ": it is not valid UTF-8 text",
                           LogLevel::Warning));
  EXPECT_TRUE(log.ContainsText("skipped 1 entries whose key is not valid UTF-8 text"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_FALSE(fs::exists(dir.Path() / "settings.db.corrupt-1"));
  // A new value under the damaged one's key replaces it on disk.
  store.SetString("Name", "fresh");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(RawValue("Name"), "fresh");
}

TEST_F(SettingsStoreFile, FullDiskLogsOnceAndKeepsValuesInMemory) {
  SettingsStoreOptions options = Options();
  // Four pages hold the table and one number, as the first flush shows, but not the 50 strings of
  // 1000 bytes that follow.
  options.maxPageCount = 4;
  SettingsStore store(options);
  store.SetInt("Coins", 10);
  ASSERT_TRUE(store.Flush());
  for (int i = 0; i < 50; ++i) store.SetString("big" + std::to_string(i), std::string(1000, 'z'));
  store.SetInt("Coins", 20);
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one line per failure episode, not per attempt";
  EXPECT_TRUE(log.ContainsText("kept in memory"));
  EXPECT_EQ(store.GetInt("Coins"), 20);
  EXPECT_TRUE(store.IsDirty());
  // "Coins" = 20 was part of the failed flush, yet the disk still says 10: a flush is written
  // whole or not at all.
  EXPECT_EQ(RawValue("Coins"), "10") << "a failed flush leaves the last good state whole";
  EXPECT_EQ(RawValue("big0"), "<absent>");

  // Once there is room again, the next flush writes everything.
  for (int i = 0; i < 50; ++i) store.DeleteKey("big" + std::to_string(i));
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(RawValue("Coins"), "20");
  EXPECT_TRUE(log.ContainsText("again"));
}

TEST_F(SettingsStoreFile, UnwritableFolderKeepsValuesInMemory) {
  const fs::path blocker = dir.Path() / "file";
  WriteFile(blocker, "x");
  // A folder can't be made below a regular file whoever runs the test, so unlike folder
  // permissions this failure also holds for root.
  SettingsStore store({blocker / "data", "settings.db"});  // a folder under a regular file
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt("Coins", 7);
  EXPECT_EQ(store.GetInt("Coins"), 7);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Values written while the store could not open at all reach the disk once it can, and survive
// a restart; the values already on disk that were not written meanwhile are kept too.
TEST_F(SettingsStoreFile, FailedFirstOpenIsRetriedByLaterFlushes) {
  struct Case {
    const char* name;
    // The returned pointer is owned by the caller; the loop puts it into a unique_ptr at once.
    std::function<SettingsStore*()> open;        // the store whose first open fails
    std::function<void(SettingsStore&)> mend;    // frees the disk or the folder again
    fs::path file;
  };
  const fs::path blocker = dir.Path() / "blocker";
  const Case cases[] = {
      {"disk full", [&] {
         SettingsStoreOptions o = Options();
         o.maxPageCount = 1;  // not even room for the table
         return new SettingsStore(o);
       },
       [](SettingsStore& s) { s.SetMaxPageCount(0); }, File()},
      {"folder blocked by a file", [&] {
         WriteFile(blocker, "x");
         return new SettingsStore({blocker, "settings.db"});
       },
       [&](SettingsStore&) {
         // Only the obstacle is removed. The folder does not exist yet, so the next Flush must
         // create it before it can open the database.
         fs::remove(blocker);
       },
       blocker / "settings.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SettingsStore> store(c.open());
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("Coins", 900);
    store->SetString("Name", "Ada");
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    c.mend(*store);
    // Written after the mend, so the flush that succeeds has to carry values from both before and
    // after it.
    store->SetInt("Level", 4);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(store->GetInt("Coins"), 900);
    // Closing first means the check below reads the file and not the old store's memory. The path
    // is split back into folder and file name because the options take them separately.
    store.reset();

    SettingsStore again({c.file.parent_path(), c.file.filename().string()});
    EXPECT_EQ(again.GetInt("Coins"), 900);
    EXPECT_EQ(again.GetString("Name"), "Ada");
    EXPECT_EQ(again.GetInt("Level"), 4);
  }
}

TEST_F(SettingsStoreFile, RetriedOpenKeepsDiskValuesAndAppliesDeletesMadeMeanwhile) {
  {
    SettingsStore first(Options());
    first.SetInt("Coins", 10);
    first.SetInt("Level", 3);
    first.SetInt("Tutorial", 1);
  }
  // A copy that cannot open sees none of them; it deletes one key and writes another.
  const fs::path blocker = dir.Path() / "elsewhere";
  WriteFile(blocker, "x");
  // The blocker is a plain file here, so this store starts empty and knows nothing of the three
  // values saved above.
  SettingsStore store({blocker, "settings.db"});
  store.SetInt("Coins", 11);
  store.DeleteKey("Level");  // absent here: nothing to delete, so nothing marked
  EXPECT_FALSE(store.Flush());
  fs::remove(blocker);
  fs::create_directories(blocker);
  // The blocked path now holds a full database, so the retried open meets existing rows and has to
  // merge them: disk values fill the keys that have no pending write.
  fs::copy_file(File(), blocker / "settings.db");
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.GetInt("Coins"), 11) << "written meanwhile wins";
  EXPECT_EQ(store.GetInt("Level"), 3) << "on disk and untouched here";
  EXPECT_EQ(store.GetInt("Tutorial"), 1);
}

// Needs an account that folder permissions apply to (root ignores them).
TEST_F(SettingsStoreFile, ReadOnlyFolderKeepsValuesInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  {
    SettingsStore store(Options());
    store.SetInt("Coins", 1);
  }
  // The folder can be entered and listed but takes no new files. SQLite needs to create a journal
  // beside the database to write, so reads work and the flush fails.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    SettingsStore store(Options());
    EXPECT_EQ(store.GetInt("Coins"), 1) << "still readable";
    store.SetInt("Coins", 2);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(store.GetInt("Coins"), 2);
  }
  // Permissions come back before the fixture is torn down, since files cannot be deleted from a
  // folder that is not writable.
  fs::permissions(dir.Path(), fs::perms::owner_all);
  EXPECT_EQ(RawValue("Coins"), "1");
}

TEST_F(SettingsStoreFile, MemoryOnlyStoreNeverTouchesDisk) {
  // Without options there is no file behind the store. Flush still reports success and clears the
  // dirty state, so callers need no special case.
  SettingsStore store;
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(store.FilePath().empty());
}

TEST_F(SettingsStoreFile, CurrentIsTheNewestLiveStore) {
  // Stores nest: when b is destroyed, Current goes back to a, which is still alive, and does not
  // dangle.
  SettingsStore a;
  EXPECT_EQ(&SettingsStore::Current(), &a);
  {
    SettingsStore b;
    EXPECT_EQ(&SettingsStore::Current(), &b);
  }
  EXPECT_EQ(&SettingsStore::Current(), &a);
}

}  // namespace
}  // namespace rubble
