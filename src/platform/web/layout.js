// Where the page stands in the browser's window. Four layouts, chosen by the
// window's size and set as a class of #app (page.css places the parts):
//
//   layout-wide       the canvas at the left, the panel of moves and games
//                     at the right (a laptop, a tablet held sideways)
//   layout-tall       the canvas at the full width, everything else below
//                     (a tablet held upright)
//   layout-landscape  the canvas at the full height, the status and keys
//                     beside it (a phone held sideways)
//   layout-phone      a phone held upright: two views of the canvas instead
//                     of the canvas, the board part at the full width and
//                     the text panel below it, beside the keys
//
// The two views are canvases of their own, copied pixel for pixel from the
// program's canvas after each of its frames (QvLayout.redraw); a press, move
// or release on them is turned into page pixels and handed to the program
// as on the canvas itself.
"use strict";

var QvLayout = (function () {
  // The parts of the 640x350 page the views show (pixels of the page).
  var BOARD = { x: 8, y: 12, width: 388, height: 324 };  // letters, squares, digits
  var PANEL = { x: 404, y: 56, width: 236, height: 294 };  // text rows 5 to 25
  // The page is shown 4:3, its pixels taller than wide.
  var ASPECT = 480 / 350;
  // The panel view is made smaller before the page scrolls, down to text
  // cells 6.4 by 15.4 CSS pixels.
  var PANEL_MIN_SCALE = 0.8;

  var app, play, canvas, boardView, panelView, statusBox;
  var current = "";
  var running = true;  // the program fits the canvas while it runs
  var pointer = null;  // function(kind, x, y): the program's qv_pointer

  function choose(width, height) {
    if (width < 600 && height >= width) return "phone";
    if (height < 600 && width > height) return "landscape";
    if (width >= 960) return "wide";
    return "tall";
  }

  function px(value) { return Math.round(value) + "px"; }

  // The height of the keys laid out in a grid this wide (page.css: cells at
  // least 44 pixels wide, 40 high, 4 apart).
  function keysHeight(width, count) {
    var columns = Math.max(1, Math.floor((width - 8 + 4) / 48));
    return Math.ceil(count / columns) * 44 + 8;
  }

  // Sizes the views and the keys beside them for a window of this size: the
  // board view at the full width; the panel view as large as the window's
  // height leaves room for, beside it the keys.
  function fitPhone(width, height) {
    var scale = width / BOARD.width;
    var boardHeight = BOARD.height * scale * ASPECT;
    boardView.style.width = px(width);
    boardView.style.height = px(boardHeight);
    var free = height - boardHeight - statusBox.offsetHeight;
    var keys = document.querySelectorAll("#keypad button").length;
    var panelScale = PANEL_MIN_SCALE;
    for (var s = scale; s >= PANEL_MIN_SCALE; s -= 0.01) {
      var panelHeight = PANEL.height * s * ASPECT;
      if (Math.max(panelHeight, keysHeight(width - PANEL.width * s, keys)) <= free) {
        panelScale = s;
        break;
      }
    }
    var panelWidth = Math.round(PANEL.width * panelScale);
    panelView.style.width = px(panelWidth);
    panelView.style.height = px(PANEL.height * panelScale * ASPECT);
    play.style.gridTemplateColumns = panelWidth + "px minmax(0, 1fr)";
  }

  function fitLandscape(width, height) {
    var screen = document.getElementById("screen");
    var screenWidth = Math.min(height * 4 / 3, width - 220);
    screen.style.width = px(screenWidth);
    screen.style.height = px(screenWidth * 3 / 4);
  }

  // Chooses the layout for the window's size now.
  function fit() {
    var width = document.documentElement.clientWidth;
    var height = window.innerHeight;
    var layout = choose(width, height);
    if (layout != current) {
      if (current) app.classList.remove("layout-" + current);
      app.classList.add("layout-" + layout);
      current = layout;
      var phone = layout == "phone";
      boardView.hidden = !phone;
      panelView.hidden = !phone;
      // Sizes set for the previous layout go.
      var screen = document.getElementById("screen");
      [play, screen, boardView, panelView].forEach(function (element) {
        element.style.width = element.style.height = "";
      });
      play.style.gridTemplateColumns = "";
    }
    if (layout == "phone") fitPhone(width, height);
    if (layout == "landscape") fitLandscape(width, height);
    if (!running) fitCanvas();
    redraw();
  }

  // The canvas in its area in the 4:3 shape, as the program fits it while
  // it runs (once it has ended, the page does).
  function fitCanvas() {
    var screen = document.getElementById("screen");
    var width = screen.clientWidth, height = screen.clientHeight;
    if (width <= 0 || height <= 0) return;
    if (width * 3 > height * 4) width = Math.floor(height * 4 / 3);
    else height = Math.floor(width * 3 / 4);
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
  }

  // Copies the program's canvas into the views.
  function redraw() {
    if (current != "phone") return;
    [[boardView, BOARD], [panelView, PANEL]].forEach(function (pair) {
      var view = pair[0], part = pair[1];
      var context = view.qvContext || (view.qvContext = view.getContext("2d"));
      context.imageSmoothingEnabled = false;
      context.drawImage(canvas, part.x, part.y, part.width, part.height,
                        0, 0, part.width, part.height);
    });
  }

  // The page pixel under a point of a view, or null off the page.
  function pagePoint(view, part, event) {
    var rect = view.getBoundingClientRect();
    if (rect.width <= 0 || rect.height <= 0) return null;
    var x = part.x + Math.floor((event.clientX - rect.left) * part.width / rect.width);
    var y = part.y + Math.floor((event.clientY - rect.top) * part.height / rect.height);
    if (x < 0 || x >= 640 || y < 0 || y >= 350) return null;
    return [x, y];
  }

  function listen(view, part) {
    var down = null;  // the pointer being followed
    function send(kind, event) {
      if (!pointer) return;
      var point = pagePoint(view, part, event);
      if (point) pointer(kind, point[0], point[1]);
      else if (kind == 2) pointer(3, 0, 0);  // released off the page: a cancel
    }
    view.addEventListener("pointerdown", function (event) {
      if (down !== null || (event.pointerType == "mouse" && event.button != 0)) return;
      down = event.pointerId;
      try { view.setPointerCapture(event.pointerId); } catch (e) { /* not capturable */ }
      event.preventDefault();
      send(0, event);
    });
    view.addEventListener("pointermove", function (event) {
      if (event.pointerId === down) send(1, event);
    });
    view.addEventListener("pointerup", function (event) {
      if (event.pointerId !== down) return;
      down = null;
      send(2, event);
    });
    view.addEventListener("pointercancel", function (event) {
      if (event.pointerId !== down) return;
      down = null;
      if (pointer) pointer(3, 0, 0);
    });
  }

  function start() {
    app = document.getElementById("app");
    play = document.getElementById("play");
    canvas = document.getElementById("canvas");
    boardView = document.getElementById("board-view");
    panelView = document.getElementById("panel-view");
    statusBox = document.getElementById("status-box");
    boardView.width = BOARD.width;
    boardView.height = BOARD.height;
    panelView.width = PANEL.width;
    panelView.height = PANEL.height;
    listen(boardView, BOARD);
    listen(panelView, PANEL);
    window.addEventListener("resize", fit);
    window.addEventListener("orientationchange", fit);
    fit();
  }

  return {
    BOARD: BOARD,
    PANEL: PANEL,
    start: start,
    fit: fit,
    redraw: redraw,
    layout: function () { return current; },
    // The program's pointer entry, once it is running.
    setPointer: function (fn) { pointer = fn; },
    // The program has ended: the page fits the canvas from now on.
    programEnded: function () { running = false; pointer = null; fit(); }
  };
})();
