// The games kept by the page: one record per game, under the game's id, in
// IndexedDB (database "quorvantel"): the store "games" holds what the list
// shows (the title's facts and the time of the last change), the store
// "files" the game's CHESS.LOG, GAME.SAV and GAME.PGN. Each tab writes only
// the record of the game it plays, and holds a Web Lock named after that
// game while it plays it, so that no other tab takes the same game.
//
// Where IndexedDB is missing or fails, the same calls keep the games in
// memory for the life of the tab (QvStore.open resolves with such a store
// and its `lasting` false).
"use strict";

var QvStore = (function () {
  var DB_NAME = "quorvantel";
  var DB_VERSION = 1;
  var KEEP = 30;  // games kept; older ones are dropped as new ones are stored
  var FILES = ["CHESS.LOG", "GAME.SAV", "GAME.PGN"];
  var LOCK_PREFIX = "quorvantel-game-";

  function newId() {
    return Date.now().toString(36) + "-" + Math.random().toString(36).slice(2, 8);
  }

  function request(req) {
    return new Promise(function (resolve, reject) {
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error || new Error("IndexedDB request failed")); };
    });
  }

  function done(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = function () { resolve(); };
      tx.onabort = tx.onerror = function () {
        reject(tx.error || new Error("IndexedDB transaction failed"));
      };
    });
  }

  // Newest first (the older ones are the ones to drop).
  function byChange(games) {
    return games.slice().sort(function (a, b) { return b.changed - a.changed; });
  }

  function IdbStore(db) {
    this.db = db;
    this.lasting = true;
  }
  IdbStore.prototype.list = function () {
    var tx = this.db.transaction("games", "readonly");
    return request(tx.objectStore("games").getAll()).then(byChange);
  };
  IdbStore.prototype.get = function (id) {
    var tx = this.db.transaction(["games", "files"], "readonly");
    return Promise.all([request(tx.objectStore("games").get(id)),
                        request(tx.objectStore("files").get(id))]).then(function (found) {
      if (!found[0]) return null;
      return { game: found[0], files: (found[1] && found[1].files) || {} };
    });
  };
  IdbStore.prototype.put = function (game, files) {
    var tx = this.db.transaction(["games", "files"], "readwrite");
    tx.objectStore("games").put(game);
    tx.objectStore("files").put({ id: game.id, files: files });
    return done(tx);
  };
  IdbStore.prototype.remove = function (ids) {
    if (!ids.length) return Promise.resolve();
    var tx = this.db.transaction(["games", "files"], "readwrite");
    ids.forEach(function (id) {
      tx.objectStore("games").delete(id);
      tx.objectStore("files").delete(id);
    });
    return done(tx);
  };

  function MemoryStore() {
    this.games = {};
    this.files = {};
    this.lasting = false;
  }
  MemoryStore.prototype.list = function () {
    var games = this.games;
    return Promise.resolve(byChange(Object.keys(games).map(function (id) { return games[id]; })));
  };
  MemoryStore.prototype.get = function (id) {
    var game = this.games[id];
    return Promise.resolve(game ? { game: game, files: this.files[id] || {} } : null);
  };
  MemoryStore.prototype.put = function (game, files) {
    this.games[game.id] = game;
    this.files[game.id] = files;
    return Promise.resolve();
  };
  MemoryStore.prototype.remove = function (ids) {
    var self = this;
    ids.forEach(function (id) { delete self.games[id]; delete self.files[id]; });
    return Promise.resolve();
  };

  // Resolves with the store: IndexedDB, or memory when that cannot be
  // opened (no IndexedDB, storage refused, or no answer within a few
  // seconds); `problem` then says why.
  function open() {
    return new Promise(function (resolve) {
      var settled = false;
      function memory(why) {
        if (settled) return;
        settled = true;
        var store = new MemoryStore();
        store.problem = String(why);
        resolve(store);
      }
      var timer = setTimeout(function () { memory("IndexedDB did not answer"); }, 5000);
      var req;
      try {
        if (!window.indexedDB) throw new Error("this browser has no IndexedDB");
        req = window.indexedDB.open(DB_NAME, DB_VERSION);
      } catch (e) {
        clearTimeout(timer);
        memory(e && e.message || e);
        return;
      }
      req.onupgradeneeded = function () {
        var db = req.result;
        if (!db.objectStoreNames.contains("games")) db.createObjectStore("games", { keyPath: "id" });
        if (!db.objectStoreNames.contains("files")) db.createObjectStore("files", { keyPath: "id" });
      };
      req.onsuccess = function () {
        clearTimeout(timer);
        if (settled) { req.result.close(); return; }
        settled = true;
        var db = req.result;
        // A newer page in another tab wants to upgrade: let it.
        db.onversionchange = function () { db.close(); };
        resolve(new IdbStore(db));
      };
      req.onerror = function () {
        clearTimeout(timer);
        memory(req.error && req.error.message || "IndexedDB could not be opened");
      };
      req.onblocked = function () {};
    });
  }

  // The ids of the games other tabs hold (an empty list without Web Locks).
  function heldElsewhere(ownId) {
    if (!navigator.locks || !navigator.locks.query) return Promise.resolve([]);
    return navigator.locks.query().then(function (state) {
      return (state.held || []).map(function (lock) { return lock.name; })
        .filter(function (name) { return name.indexOf(LOCK_PREFIX) == 0; })
        .map(function (name) { return name.slice(LOCK_PREFIX.length); })
        .filter(function (id) { return id != ownId; });
    }, function () { return []; });
  }

  // Holds the lock of one game until release() is called; resolves with
  // that function, or null when another tab holds it (after waiting up to
  // waitMs, for the page this tab showed before a reload to let it go).
  // Without Web Locks every game is free.
  function hold(id, waitMs) {
    if (!navigator.locks || !navigator.locks.request) {
      return Promise.resolve(function () {});
    }
    return new Promise(function (resolve) {
      var answered = false;
      var release;
      var held = new Promise(function (r) { release = r; });
      var options = {};
      var controller = null;
      if (waitMs > 0 && window.AbortController) {
        controller = new AbortController();
        options.signal = controller.signal;
        setTimeout(function () { if (!answered) controller.abort(); }, waitMs);
      } else {
        options.ifAvailable = true;
      }
      navigator.locks.request(LOCK_PREFIX + id, options, function (lock) {
        answered = true;
        if (!lock) { resolve(null); return null; }
        resolve(release);
        return held;
      }).catch(function () {
        if (!answered) { answered = true; resolve(null); }
      });
    });
  }

  // The ids to drop so that at most KEEP games stay: the oldest, never
  // `keepId` nor a game another tab holds.
  function surplus(games, keepId, held) {
    var drop = [];
    var kept = 0;
    byChange(games).forEach(function (game) {
      if (game.id == keepId || held.indexOf(game.id) >= 0 || kept < KEEP) {
        ++kept;
      } else {
        drop.push(game.id);
      }
    });
    return drop;
  }

  return {
    FILES: FILES,
    KEEP: KEEP,
    newId: newId,
    open: open,
    hold: hold,
    heldElsewhere: heldElsewhere,
    surplus: surplus,
    MemoryStore: MemoryStore
  };
})();
