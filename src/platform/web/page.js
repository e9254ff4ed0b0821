// The page around the program (quorvantel.js and its .wasm and .data, built
// with emscripten): it downloads the program with a progress bar, keeps the
// games (store.js), lays the canvas out (layout.js), shows the player's
// status and the moves the program reports, and hands the program keys,
// the FEN box's text and the classic switch. docs/web-page.md says how the
// page and the program talk.
"use strict";

(function () {
  var $ = function (id) { return document.getElementById(id); };
  var SAVE = "/save";
  var PROGRAM = ["quorvantel.js", "quorvantel.wasm", "quorvantel.data"];
  var bench = /[?&]bench\b/.test(location.search);

  var play = $("play");
  var canvas = $("canvas");
  var fenBox = $("fen-box");

  // ------------------------------------------------------------ small helpers

  function session(value) {
    try {
      if (value === undefined) return sessionStorage.getItem("qv-game");
      if (value === null) sessionStorage.removeItem("qv-game");
      else sessionStorage.setItem("qv-game", value);
    } catch (e) { /* no session storage: each load is a fresh tab */ }
    return null;
  }

  function setting(name, value) {
    try {
      if (value === undefined) return localStorage.getItem(name);
      localStorage.setItem(name, value);
    } catch (e) { /* settings are not kept */ }
    return null;
  }

  function colour(name) { return name == "white" ? "White" : "Black"; }

  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }

  function dateText(ms) {
    var d = new Date(ms);
    return d.toLocaleDateString(undefined, { day: "numeric", month: "short", year: "numeric" }) +
      " " + d.toLocaleTimeString(undefined, { hour: "2-digit", minute: "2-digit" });
  }

  function stamp(ms) {
    var d = new Date(ms);
    var two = function (n) { return (n < 10 ? "0" : "") + n; };
    return d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()) + "-" +
      two(d.getHours()) + two(d.getMinutes());
  }

  function saveDownload(bytes, name, type) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: type || "text/plain" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function saved(name) {
    var FS = window.Module && Module.FS;
    return !!FS && FS.analyzePath(SAVE + "/" + name).exists;
  }

  function readSaved(name) {
    return saved(name) ? Module.FS.readFile(SAVE + "/" + name) : null;
  }

  function programHas(name) {
    return !!(window.Module && Module.qvRunning && typeof Module["_" + name] == "function");
  }

  // -------------------------------------------------------- the on-screen keys

  // The keys a phone has none of; each types what its label says, as the
  // keyboard would. A long label has a short one for narrow layouts.
  var more = ["Q", "R", "B", "N", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".",
              "Enter", "Backspace", "Space", "Esc"];
  var keyOf = { Enter: "Enter", Backspace: "Backspace", Esc: "Escape", Space: " " };
  var shortOf = { Enter: "\u23ce", Backspace: "\u232b", Space: "\u2423" };
  more.forEach(function (label) {
    var button = document.createElement("button");
    button.dataset.label = label;
    if (shortOf[label]) {
      button.innerHTML = '<span class="long"></span><span class="short" aria-hidden="true"></span>';
      button.firstChild.textContent = label;
      button.lastChild.textContent = shortOf[label];
      button.setAttribute("aria-label", label);
      button.title = label;
    } else {
      button.textContent = label;
    }
    if (keyOf[label]) button.dataset.key = keyOf[label];
    else button.dataset.text = label;
    $("keys-more").appendChild(button);
  });

  // ---------------------------------------------------- the keys and the focus

  // The program reads keys from the document. They reach it only while the
  // game area (or nothing else) has the focus: a focused button, the FEN box
  // or a switch takes its own keys, and Tab always moves the focus. Keys
  // typed before the program listens are kept and given to it when it does.
  var listening = false;
  var earlyKeys = [];
  var EARLY_KEYS_MAX = 40;

  function inGame(element) {
    return !element || element === document.body || element === play ||
      element === canvas || element === $("board-view") || element === $("panel-view");
  }

  function isGameKey(key) {
    return key.length == 1 || key == "Enter" || key == "Backspace" || key == "Escape";
  }

  function showEarlyKeys() {
    var shown = earlyKeys.map(function (key) {
      return key == "Enter" ? "\u23ce" : key == "Backspace" ? "\u232b" : key == "Escape" ? "Esc" :
        key == " " ? "\u2423" : key;
    }).join("");
    $("loading-keys").textContent = "Typed: " + shown + " \u2014 given to the game once it has loaded";
    $("loading-keys").hidden = !earlyKeys.length;
  }

  function keepEarlyKey(key) {
    if (earlyKeys.length >= EARLY_KEYS_MAX) return;
    earlyKeys.push(key);
    showEarlyKeys();
  }

  function pressKey(key) {
    if (!listening) { keepEarlyKey(key); return; }
    document.dispatchEvent(new KeyboardEvent("keydown", { key: key, bubbles: true, cancelable: true }));
  }

  function focusGame() {
    if (document.activeElement !== play) play.focus({ preventScroll: true });
  }

  window.addEventListener("keydown", function (event) {
    if (!event.isTrusted) return;  // the on-screen keys
    var active = document.activeElement;
    if (event.key == "Tab") {
      $("app").classList.add("tabbing");
      event.stopPropagation();
      return;
    }
    if (!inGame(active)) {
      event.stopPropagation();
      if (event.key == "Escape" && active === fenBox) focusGame();
      return;
    }
    if (active !== play) focusGame();
    if (!listening) {
      event.stopPropagation();
      if (isGameKey(event.key) && !event.ctrlKey && !event.metaKey && !event.altKey) {
        event.preventDefault();
        keepEarlyKey(event.key);
      }
    }
  }, true);

  // A press in the game area (not on its buttons) gives it the focus; the
  // program takes the canvas's presses before the browser would.
  ["mousedown", "touchstart"].forEach(function (type) {
    play.addEventListener(type, function (event) {
      if (!event.target.closest("button")) focusGame();
    }, { capture: true, passive: true });
  });

  // A button or switch clicked or tapped gives the keys back to the game,
  // so that the next key typed is the game's and does not press the button
  // again; one pressed from the keyboard keeps the focus.
  document.addEventListener("click", function (event) {
    if (event.detail > 0 && event.target.closest("#side button, #side label, #side input")) {
      if (!event.target.closest("textarea")) focusGame();
    }
  });

  document.querySelectorAll(".keys button").forEach(function (button) {
    // A click leaves the focus where it was (the game's keys stay the game's).
    button.addEventListener("mousedown", function (e) { e.preventDefault(); });
    button.addEventListener("click", function (event) {
      if (button.dataset.key) pressKey(button.dataset.key);
      else button.dataset.text.split("").forEach(pressKey);
      // A tap or click (not Enter on the focused key) leaves the keys to the game.
      if (event.detail > 0) focusGame();
    });
  });

  // --------------------------------------------------------------- the sound

  // Browsers let a page start sound only in answer to a key, a click or the
  // end of a tap (not its start).
  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.Module) return;
    if (!Module.qvAudio) {
      Module.qvAudio = new Context();
      // A silent sound, which some phones want before they play any.
      var silence = Module.qvAudio.createBuffer(1, 1, Module.qvAudio.sampleRate);
      var source = Module.qvAudio.createBufferSource();
      source.buffer = silence;
      source.connect(Module.qvAudio.destination);
      source.start(0);
    }
    if (Module.qvAudio.state != "running") Module.qvAudio.resume();
  }
  ["keydown", "mousedown", "pointerup", "touchend", "click"].forEach(function (type) {
    window.addEventListener(type, startAudio, { capture: true, passive: true });
  });

  // ---------------------------------------------------------------- the status

  var status = null;         // the program's last qvStatus
  var noticeMoves = -1;      // the move count when the notice was shown

  function statusLine(s) {
    if (s.phase == "benchmark") return "The benchmark is running";
    if (s.phase == "over") {
      var text = s.resultText || (s.result == "1/2-1/2" ? "Draw" : "The game is over");
      if (s.result == "1/2-1/2") return text + " \u2014 a draw";
      if (s.you != "none" && (s.result == "1-0" || s.result == "0-1")) {
        var winner = s.result == "1-0" ? "white" : "black";
        text += winner == s.you ? " \u2014 you win" : " \u2014 the engine wins";
      }
      return text;
    }
    var side = colour(s.toMove);
    if (s.you == "none") {
      var auto = "The engine plays both colours \u2014 ";
      return auto + (s.phase == "prompt" ? "answer on the board's panel" : side + " to move");
    }
    var who = "You play " + colour(s.you) + " \u2014 ";
    switch (s.phase) {
      case "your-move": return who + "your move";
      case "thinking": return who + "the engine is thinking";
      case "book": return who + "the engine plays from its book";
      case "prompt": return who + "answer on the board's panel";
      default: return who + side + " to move";
    }
  }

  function thinkingLine(s) {
    if (s.phase != "thinking" || !s.depth) return "";
    return "Depth " + s.depth + (s.searching ? ", looking at " + s.searching : "");
  }

  // The board's text alternative: whose move, and the last move.
  function boardText(s) {
    var parts = [];
    if (s.you != "none") parts.push("You play " + colour(s.you) + ".");
    if (s.phase == "over") parts.push((s.resultText || "The game is over") + ".");
    else parts.push(colour(s.toMove) + " to move.");
    if (s.lastMove) {
      var mover = s.toMove == "white" ? "Black" : "White";
      parts.push("Last move: " + mover + " " + (s.lastMove.san || "") + ", " +
                 s.lastMove.from + " to " + s.lastMove.to + ".");
    }
    return "Chess board. " + parts.join(" ");
  }

  // The number of the first move and whether black makes it, from the
  // game's start position.
  function firstMove(s) {
    var number = 1, black = false;
    if (s && s.startFen) {
      var fields = s.startFen.trim().split(/\s+/);
      black = fields[1] == "b";
      var n = parseInt(fields[5], 10);
      if (n > 0) number = n;
    }
    return { number: number, black: black };
  }

  // "1. e4 e5 2. Nf3" for the first `count` half-moves.
  function movesText(s, count) {
    var start = firstMove(s);
    var words = [];
    var moves = (s && s.moves) || [];
    for (var i = 0; i < moves.length && i < count; ++i) {
      var ply = i + (start.black ? 1 : 0);
      var number = start.number + Math.floor(ply / 2);
      if (ply % 2 == 0) words.push(number + ".");
      else if (i == 0) words.push(number + "...");
      words.push(moves[i]);
    }
    return words.join(" ");
  }

  function showMoves(s) {
    var list = $("moves");
    var moves = (s && s.moves) || [];
    var start = firstMove(s);
    list.textContent = "";
    var row = null;
    for (var i = 0; i < moves.length; ++i) {
      var ply = i + (start.black ? 1 : 0);
      if (!row || ply % 2 == 0) {
        row = document.createElement("li");
        var number = document.createElement("span");
        number.className = "number";
        number.textContent = (start.number + Math.floor(ply / 2)) + ".";
        row.appendChild(number);
        if (ply % 2 == 1) {
          var gap = document.createElement("span");
          gap.className = "move";
          gap.textContent = "\u2026";
          row.appendChild(gap);
        }
        list.appendChild(row);
      }
      var move = document.createElement("span");
      move.className = "move" + (i == moves.length - 1 ? " last" : "");
      move.textContent = moves[i];
      row.appendChild(move);
    }
    $("moves-empty").hidden = moves.length > 0;
    list.scrollTop = list.scrollHeight;
  }

  function showStatus(s) {
    var line = statusLine(s);
    if ($("status").textContent != line) $("status").textContent = line;
    $("thinking").textContent = thinkingLine(s);
    var moveCount = (s.moves || []).length;
    if (s.notice) {
      $("notice").textContent = s.notice;
      $("notice").hidden = false;
      noticeMoves = moveCount;
    } else if (noticeMoves >= 0 && moveCount != noticeMoves) {
      $("notice").hidden = true;
      noticeMoves = -1;
    }
    var text = boardText(s);
    canvas.setAttribute("aria-label", text);
    $("board-view").setAttribute("aria-label", text);
    $("board-text").textContent = text;
    showMoves(s);
  }

  function qvStatus(json) {
    var s;
    try { s = JSON.parse(json); } catch (e) { console.warn("a status that is not JSON: " + json); return; }
    var movesBefore = status && status.moves ? status.moves.length : -1;
    status = s;
    Module.qvLastStatus = json;  // for the page's tests
    var height = $("status-box").offsetHeight;
    showStatus(s);
    if ($("status-box").offsetHeight != height) QvLayout.fit();
    $("download-pgn").disabled = !saved("GAME.PGN");
    // A move made or taken back changes the game's title in the list.
    if ((s.moves || []).length != movesBefore) games.touch();
  }

  // --------------------------------------------------------------- the games

  var games = (function () {
    var store = null;
    var gameId = null;        // the game this tab plays
    var created = 0;
    var release = null;       // lets go of the game's lock
    var ended = false;
    var dirty = false;        // files written and not yet copied
    var pending = 0;          // copies on their way to the store
    var queue = Promise.resolve();
    var firstPut = {};        // ids stored once already in this tab
    var channel = window.BroadcastChannel ? new BroadcastChannel("quorvantel") : null;
    var listTimer = 0;

    function busy() { Module.qvStoring = dirty || pending > 0; }

    function note(text) {
      $("storage-note").textContent = text;
      $("storage-note").hidden = !text;
    }

    function notKept(why) {
      note("Games cannot be kept in this browser (" + why + "): this game will not be kept " +
           "after the tab is closed.");
    }

    function own(id) {
      gameId = id;
      created = Date.now();
      ended = false;
      session(id);
      if (release) release();
      release = null;
      QvStore.hold(id, 0).then(function (letGo) {
        if (gameId === id) release = letGo;
        else if (letGo) letGo();
      });
    }

    // The facts the list shows, from the game's last status.
    function facts(id, files) {
      var s = status;
      return {
        id: id,
        created: created,
        changed: Date.now(),
        you: s ? s.you : "",
        result: s ? s.result : "*",
        resultText: s ? s.resultText : "",
        startFen: s && s.startFen ? s.startFen : "",
        moves: s && s.moves ? s.moves.slice() : null,
        hasSave: !!files["GAME.SAV"],
        ended: ended
      };
    }

    function enqueue(work) {
      ++pending;
      busy();
      queue = queue.then(work).catch(function (error) {
        console.warn("the game could not be stored: " + error);
        if (store && store.lasting) {
          // Storage that fails: the games of this tab live on in memory.
          store = new QvStore.MemoryStore();
          notKept(error && error.message || error);
          return work();
        }
      }).then(function () {
        --pending;
        busy();
      });
      return queue;
    }

    // Copies the files of /save into the store under this tab's game.
    function flush() {
      if (!dirty || !store) return;
      dirty = false;
      if (!gameId) own(QvStore.newId());
      var files = {};
      QvStore.FILES.forEach(function (name) {
        var bytes = readSaved(name);
        if (bytes) files[name] = new Uint8Array(bytes);
      });
      var game = facts(gameId, files);
      var isNew = !firstPut[game.id];
      firstPut[game.id] = true;
      enqueue(function () {
        return store.put(game, files).then(function () {
          Module.qvStored = (Module.qvStored || 0) + 1;
          if (channel) channel.postMessage({ changed: game.id });
          if (isNew) return prune();
        });
      });
      showListSoon();
    }

    function prune() {
      return Promise.all([store.list(), QvStore.heldElsewhere(gameId)]).then(function (found) {
        return store.remove(QvStore.surplus(found[0], gameId, found[1]));
      });
    }

    function stored() {
      if (!store) return;
      dirty = true;
      busy();
      Promise.resolve().then(flush);
    }

    // The program begins a game that replaces this one: what is written
    // from now on is the new game's. A game left without a move is not kept.
    function started() {
      flush();
      var previous = gameId;
      var unplayed = empty(status);
      status = null;
      own(QvStore.newId());
      if (previous && unplayed && store) enqueue(function () { return store.remove([previous]); });
      showListSoon();
    }

    function programEnded() {
      ended = true;
      if (gameId) { dirty = true; flush(); }
    }

    function touch() { if (gameId) stored(); }

    // Opens the store and chooses the game to play: this tab's after a
    // reload, else the one last played (unless another tab plays it); a new
    // one when that game is over, was left with QUIT or has no saved state.
    // Resolves with the files to put into /save.
    function choose() {
      return QvStore.open().then(function (opened) {
        store = opened;
        if (!store.lasting) notKept(store.problem);
        return migrate();
      }).then(function () {
        var wanted = session();
        if (wanted == "new") return null;
        if (wanted) {
          return store.get(wanted).then(function (found) {
            if (!found || !resumable(found.game, true)) return null;
            return QvStore.hold(wanted, 2000).then(function (letGo) { return letGo ? [found, letGo] : null; });
          });
        }
        return Promise.all([store.list(), QvStore.heldElsewhere(null)]).then(function (seen) {
          var last = seen[0][0];
          if (!last || !resumable(last, true) || seen[1].indexOf(last.id) >= 0) return null;
          return QvStore.hold(last.id, 0).then(function (letGo) {
            if (!letGo) return null;
            return store.get(last.id).then(function (found) { return found ? [found, letGo] : null; });
          });
        });
      }).then(function (chosen) {
        if (!chosen) { session(null); return {}; }
        var found = chosen[0];
        gameId = found.game.id;
        created = found.game.created;
        release = chosen[1];
        firstPut[gameId] = true;
        session(gameId);
        return found.files;
      }).catch(function (error) {
        console.warn("no game to resume: " + error);
        return {};
      });
    }

    function resumable(game, byItself) {
      return game.hasSave && game.result == "*" && !(byItself && game.ended);
    }

    // CHESS.LOG and the log of the visit before it, as an earlier page kept
    // them (a whole folder in IndexedDB), become games of the list once.
    function migrate() {
      if (!store.lasting || !indexedDB.databases) return Promise.resolve();
      return indexedDB.databases().then(function (all) {
        return all.some(function (db) { return db.name == SAVE; }) ? migrateFrom() : null;
      }, function () {});
    }

    function migrateFrom() {
      return new Promise(function (resolve) {
        var req;
        try { req = indexedDB.open(SAVE); } catch (e) { resolve(); return; }
        var fresh = false;
        req.onupgradeneeded = function () { fresh = true; };
        req.onerror = function () { resolve(); };
        req.onsuccess = function () {
          var db = req.result;
          var found = [];
          function finish() {
            db.close();
            var deleting = indexedDB.deleteDatabase(SAVE);
            deleting.onsuccess = deleting.onerror = deleting.onblocked = function () { resolve(); };
          }
          if (fresh || !db.objectStoreNames.contains("FILE_DATA")) { finish(); return; }
          var tx = db.transaction("FILE_DATA", "readonly");
          var files = tx.objectStore("FILE_DATA");
          ["LASTVISIT.LOG", "CHESS.LOG"].forEach(function (name) {
            var get = files.get(SAVE + "/" + name);
            get.onsuccess = function () { if (get.result && get.result.contents) found.push(get.result); };
          });
          tx.oncomplete = function () {
            Promise.all(found.map(function (file, i) {
              var when = file.timestamp ? +new Date(file.timestamp) : Date.now() - 1000 + i;
              var game = { id: QvStore.newId() + i, created: when, changed: when, you: "",
                           result: "*", resultText: "", startFen: "", moves: null,
                           hasSave: false, ended: true };
              return store.put(game, { "CHESS.LOG": new Uint8Array(file.contents) });
            })).then(finish, finish);
          };
          tx.onerror = tx.onabort = finish;
        };
      });
    }

    // ---- the list on the page

    function title(game) {
      if (game.result && game.result != "*") return game.resultText || game.result;
      if (!game.hasSave && !game.moves) return "CHESS.LOG of " + dateText(game.changed);
      var who = game.you == "white" || game.you == "black" ? "You play " + colour(game.you) :
        game.you == "none" ? "The engine plays both colours" : "A game";
      return (game.startFen ? "From a position: " + who.charAt(0).toLowerCase() + who.slice(1) :
              who) + (game.ended ? ", left" : ", in progress");
    }

    function detail(game) {
      if (!game.moves || !game.moves.length) return "";
      var shown = movesText({ moves: game.moves, startFen: game.startFen }, 6);
      var count = game.moves.length;
      return shown + (count > 6 ? " \u2026 (" + count + " half-moves)" : "");
    }

    function button(text, action, label) {
      var b = document.createElement("button");
      b.textContent = text;
      if (label) b.setAttribute("aria-label", label);
      b.addEventListener("click", action);
      return b;
    }

    function download(id, name, fileName) {
      store.get(id).then(function (found) {
        if (found && found.files[name]) saveDownload(found.files[name], fileName,
                                                     name == "GAME.PGN" ? "application/x-chess-pgn" : "text/plain");
      });
    }

    // A game not yet begun: nothing in it to keep.
    function empty(s) {
      return !!(s && s.moves && s.moves.length == 0 && !s.startFen);
    }

    function resume(id) {
      flush();
      if (gameId && empty(status)) {
        var unplayed = gameId;
        enqueue(function () { return store.remove([unplayed]); });
      }
      queue.then(function () {
        session(id);
        if (release) release();
        location.reload();
      });
    }

    function showList() {
      listTimer = 0;
      if (!store) return;
      Promise.all([store.list(), QvStore.heldElsewhere(gameId)]).then(function (found) {
        var list = $("games");
        var held = found[1];
        list.textContent = "";
        found[0].forEach(function (game) {
          if (game.id != gameId && empty(game)) return;  // another tab's, not begun
          var item = document.createElement("li");
          item.dataset.id = game.id;
          if (game.id == gameId) item.className = "current";
          var name = document.createElement("span");
          name.className = "title";
          name.textContent = title(game);
          item.appendChild(name);
          var moves = detail(game);
          if (moves) {
            var line = document.createElement("span");
            line.className = "moves-line";
            line.textContent = moves;
            item.appendChild(line);
          }
          var when = document.createElement("span");
          when.className = "when";
          when.textContent = dateText(game.changed) +
            (held.indexOf(game.id) >= 0 ? " \u2014 open in another tab" : "");
          item.appendChild(when);
          var what = title(game) + ", " + dateText(game.changed);
          if (game.id != gameId && held.indexOf(game.id) < 0 && resumable(game, false)) {
            item.appendChild(button("Resume", function () { resume(game.id); }, "Resume " + what));
          }
          if (game.moves || game.hasSave) {
            item.appendChild(button("PGN", function () {
              download(game.id, "GAME.PGN", "quorvantel-" + stamp(game.created) + ".pgn");
            }, "Download the PGN of " + what));
          }
          item.appendChild(button("CHESS.LOG", function () {
            download(game.id, "CHESS.LOG", "CHESS-" + stamp(game.created) + ".LOG");
          }, "Download the CHESS.LOG of " + what));
          list.appendChild(item);
        });
        $("games-box").hidden = found[0].length == 0;
      });
    }

    function showListSoon() {
      if (!listTimer) listTimer = setTimeout(showList, 300);
    }

    if (channel) channel.onmessage = showListSoon;
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState == "visible") showListSoon();
    });
    window.addEventListener("pagehide", flush);

    return {
      choose: choose,
      stored: stored,
      started: started,
      programEnded: programEnded,
      touch: touch,
      showList: showList,
      created: function () { return created || Date.now(); }
    };
  })();

  // ----------------------------------------------------------- the FEN box

  // The program reads the hidden #fen as FEN.IN when FEN is typed; it holds
  // the box's text only while that is a position a game can start from, so
  // that the program never sees one it would have to make sense of.
  function fenProblem(text) {
    if (!text.trim()) return "Type or paste a position";
    if (!programHas("qv_fen_problem")) return null;  // checked once the game has loaded
    var size = Module.lengthBytesUTF8(text) + 1;
    var argument = Module._malloc(size);
    Module.stringToUTF8(text, argument, size);
    var answer = Module._qv_fen_problem(argument);
    Module._free(argument);
    var problem = Module.UTF8ToString(answer);
    Module._free(answer);
    return problem;
  }

  function checkFen() {
    var problem = fenProblem(fenBox.value);
    var line = $("fen-problem");
    var empty = !fenBox.value.trim();
    $("fen").value = problem === "" ? fenBox.value : "";
    fenBox.setAttribute("aria-invalid", problem && !empty ? "true" : "false");
    line.className = problem === "" ? "fine" : problem && !empty ? "problem" : "";
    if (problem === "") line.textContent = "A position to play from: type FEN or press the FEN key";
    else if (problem === null) line.textContent = "The position is checked once the game has loaded";
    else line.textContent = empty ? problem : "Not a position to play from: " + problem;
  }
  fenBox.addEventListener("input", checkFen);

  // --------------------------------------------------------- buttons, switches

  $("fullscreen").addEventListener("click", function () {
    var app = $("app");
    if (document.fullscreenElement) document.exitFullscreen();
    else if (app.requestFullscreen) app.requestFullscreen();
    else if (app.webkitRequestFullscreen) app.webkitRequestFullscreen();
  });

  $("download").addEventListener("click", function () {
    var bytes = readSaved("CHESS.LOG");
    if (bytes) saveDownload(bytes, "CHESS.LOG");
  });
  $("download-pgn").addEventListener("click", function () {
    var bytes = readSaved("GAME.PGN");
    if (bytes) saveDownload(bytes, "quorvantel-" + stamp(games.created()) + ".pgn",
                            "application/x-chess-pgn");
  });
  $("again").addEventListener("click", function () {
    session("new");
    location.reload();
  });

  var classic = setting("qv-classic") == "1";
  $("classic").checked = classic;
  $("classic").addEventListener("change", function () {
    classic = $("classic").checked;
    setting("qv-classic", classic ? "1" : "0");
    if (programHas("qv_set_classic")) Module._qv_set_classic(classic ? 1 : 0);
  });

  // ------------------------------------------------------------ the program

  var loaded = {};      // name: the bytes downloaded
  var sizes = null;     // name: the size the build says it has
  var progress = {};    // name: [bytes so far, bytes in all]

  var failed = false;   // the download failed: its message stays

  function showProgress() {
    if (failed) return;
    var have = 0, total = 0, known = true;
    PROGRAM.forEach(function (name) {
      var p = progress[name] || [0, 0];
      have += p[0];
      if (p[1] > 0) total += p[1];
      else known = false;
    });
    var bar = $("loading-bar");
    if (known && total > 0) {
      bar.max = total;
      bar.value = Math.min(have, total);
      $("loading-text").textContent = "Loading the game: " + megabytes(have) + " of " +
        megabytes(total) + " MB";
    } else {
      bar.removeAttribute("value");
      $("loading-text").textContent = "Loading the game: " + megabytes(have) + " MB";
    }
  }

  function LoadError(name, why) {
    this.message = name + " could not be downloaded (" + why + ")";
  }

  // One file of the program, its progress shown as it comes.
  function fetchFile(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new LoadError(name, "HTTP " + response.status + " " + response.statusText);
      var size = sizes && sizes[name];
      if (!size && !response.headers.get("Content-Encoding")) {
        size = +response.headers.get("Content-Length") || 0;
      }
      progress[name] = [0, size || 0];
      showProgress();
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          progress[name] = [buffer.byteLength, buffer.byteLength];
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var length = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var bytes = new Uint8Array(length);
            var at = 0;
            chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.length; });
            progress[name] = [length, length];
            showProgress();
            return bytes.buffer;
          }
          chunks.push(part.value);
          length += part.value.length;
          progress[name][0] = length;
          showProgress();
          return next();
        });
      }
      return next();
    }, function (error) {
      // fetch says no more than "Failed to fetch" (a TypeError) for any failure of the network
      throw new LoadError(name, "no answer from the server");
    });
  }

  function loadFailed(error) {
    failed = true;
    $("loading-text").textContent = "The game could not be loaded: " +
      (error && error.message ? error.message : error) + ".";
    $("loading-bar").hidden = true;
    $("retry").hidden = false;
    $("retry").focus();
  }

  function download() {
    failed = false;
    $("retry").hidden = true;
    $("loading-bar").hidden = false;
    showProgress();
    var sizesKnown = sizes ? Promise.resolve() : fetch("build.json").then(function (r) {
      return r.ok ? r.json() : null;
    }).then(function (build) { sizes = build && build.files; }, function () {});
    return sizesKnown.then(function () {
      PROGRAM.forEach(function (name) {
        var size = sizes && sizes[name] || 0;
        progress[name] = loaded[name] ? [size, size] : [0, size];
      });
      showProgress();
      return Promise.all(PROGRAM.map(function (name) {
        if (loaded[name]) return loaded[name];
        return fetchFile(name).then(function (buffer) { loaded[name] = buffer; return buffer; });
      }));
    });
  }

  function programArguments() {
    if (bench) return ["bench"];
    return classic ? ["--classic"] : [];
  }

  function start(files) {
    window.Module = {
      canvas: canvas,
      arguments: programArguments(),
      wasmBinary: loaded["quorvantel.wasm"],
      getPreloadedPackage: function () { return loaded["quorvantel.data"]; },
      locateFile: function (path) { return new URL(path, location.href).href; },
      preRun: [function () {
        var FS = Module.FS;
        FS.mkdir(SAVE);
        Object.keys(files).forEach(function (name) {
          FS.writeFile(SAVE + "/" + name, files[name]);
        });
      }],
      qvStore: games.stored,
      qvGameStarted: games.started,
      qvStatus: qvStatus,
      qvFrame: function () {
        Module.qvFrames = (Module.qvFrames || 0) + 1;
        QvLayout.redraw();
      },
      print: function (text) {
        console.log(text);
        if (bench) $("output").textContent += text + "\n";
      },
      printErr: function (text) { console.warn(text); },
      onAbort: function (what) {
        $("message").textContent = "The program stopped: " + what;
        loadFailed(new Error("the program stopped: " + what));
        $("loading").hidden = false;
      },
      onFirstFrame: function () {
        $("loading").hidden = true;
        Module.qvRunning = true;
        listening = true;
        QvLayout.setPointer(function (kind, x, y) {
          if (programHas("qv_pointer")) Module._qv_pointer(kind, x, y);
        });
        if (!bench) checkFen();
        if (earlyKeys.length) {
          var keys = earlyKeys;
          earlyKeys = [];
          showEarlyKeys();
          setTimeout(function () { keys.forEach(pressKey); }, 0);
        }
        games.showList();
        registerWorker();
        copyUntilFrames();
      },
      onMessage: function (text) { $("message").textContent = text; },
      onProgramEnd: function () {
        Module.qvEnded = true;
        games.programEnded();
        QvLayout.programEnded();
        $("keypad").querySelectorAll("button").forEach(function (b) { b.disabled = true; });
        $("ended").hidden = false;
        $("again").focus();
      }
    };
    var script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([loaded["quorvantel.js"]], { type: "text/javascript" }));
    document.body.appendChild(script);
  }

  // Until the program reports its frames (qvFrame), the phone's views are
  // copied once an animation frame.
  function copyUntilFrames() {
    if (Module.qvFrames) return;
    QvLayout.redraw();
    requestAnimationFrame(copyUntilFrames);
  }

  function load() {
    var chosen = bench ? Promise.resolve({}) : games.choose();
    Promise.all([download(), chosen]).then(function (ready) { start(ready[1]); }, loadFailed);
  }
  $("retry").addEventListener("click", function () {
    if (window.Module) location.reload();  // the program itself failed
    else load();
  });

  // ------------------------------------------------------- offline, installed

  function registerWorker() {
    if (!("serviceWorker" in navigator) || bench) return;
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("the page will not work offline: " + error);
    });
  }

  // ------------------------------------------------------------------ start

  if (bench) {
    $("keypad").hidden = true;
    $("status-box").hidden = true;
    $("side").querySelectorAll("section").forEach(function (s) { s.hidden = true; });
  }
  QvLayout.start();
  focusGame();
  load();
})();
