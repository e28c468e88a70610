// Runs before the game starts: the game's data folders, and the settings store's folder on
// IndexedDB, read back from the browser before the game opens its store.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.RUBBLE_DATA = "/data";
  ENV.RUBBLE_GAME_DATA = "/data/game";
  var storage = { dir: "/persistent", persistent: false, busy: false, again: false };
  Module.rubbleStorage = storage;
  FS.mkdir(storage.dir);
  try {
    if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
    FS.mount(IDBFS, {}, storage.dir);
  } catch (e) {
    storage.error = String(e);
    return;
  }
  addRunDependency("rubble-storage");
  FS.syncfs(true, function (err) {
    // A browser that refuses storage (a private window) leaves the folder in memory only.
    storage.persistent = !err;
    if (err) storage.error = String(err);
    removeRunDependency("rubble-storage");
  });
});
