#include "platform/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/disk_files.h"
#include "platform/web_keys.h"
#include "platform/window_layout.h"

// The page's side of the platform. index.html sets up Module.canvas, the
// element #screen the canvas is fitted into, Module.qvAudio (the AudioContext,
// made on the first key or click) and the text box #fen, and may define
// Module.qvStore, qvGameStarted, qvStatus and qvFrame (docs/web-page.md).

// Hands the browser its turn: after waitMs milliseconds at most, or at once
// (a message to ourselves, which unlike a zero timeout is not slowed down
// when it repeats). An input event ends a wait early (qv_wake).
EM_JS(void, qv_wait, (int waitMs), {
  Asyncify.handleSleep(function(wakeUp) {
    var done = false;
    var wake = function() {
      if (done) return;
      done = true;
      Module.qvWake = null;
      wakeUp();
    };
    if (waitMs > 0) {
      Module.qvWake = wake;
      setTimeout(wake, waitMs);
    } else {
      var channel = Module.qvChannel || (Module.qvChannel = new MessageChannel());
      channel.port1.onmessage = wake;
      channel.port2.postMessage(0);
    }
  });
});

// Ends a wait of qv_wait once the running event handler has returned.
// Module.qvIdle tells the page (and its tests) that the program waits for a
// key with every key and click taken.
EM_JS(void, qv_wake, (), {
  Module.qvIdle = false;
  var wake = Module.qvWake;
  if (wake) Promise.resolve().then(wake);
});

EM_JS(void, qv_idle, (), { Module.qvIdle = true; });

// Draws the frame into the canvas; then the page may redraw its other views
// of it (Module.qvFrame).
EM_JS(void, qv_draw_page, (const std::uint8_t* rgba, int width, int height), {
  var canvas = Module.canvas;
  var context = canvas.qvContext || (canvas.qvContext = canvas.getContext("2d"));
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  context.putImageData(new ImageData(pixels, width, height), 0, 0);
  if (!Module.qvFirstFrame) {
    Module.qvFirstFrame = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
  if (Module.qvFrame) Module.qvFrame();
});

// The canvas's place on the screen in CSS pixels, for pointer events taken
// on the document (a press on the canvas may be released anywhere).
EM_JS(double, qv_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, qv_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });

// The player's status (a JSON object) for the page's status line.
EM_JS(void, qv_status, (const char* json), {
  if (Module.qvStatus) Module.qvStatus(UTF8ToString(json));
});

// A game that replaces the one in progress begins: the page keeps the
// previous one's record and gives the new game an id of its own.
EM_JS(void, qv_game_started, (), {
  if (Module.qvGameStarted) Module.qvGameStarted();
});

// The size in CSS pixels of the area the canvas is fitted into.
EM_JS(int, qv_area_width, (), {
  var area = document.getElementById("screen");
  return area ? area.clientWidth : window.innerWidth;
});
EM_JS(int, qv_area_height, (), {
  var area = document.getElementById("screen");
  return area ? area.clientHeight : window.innerHeight;
});

EM_JS(int, qv_audio_rate, (), {
  var audio = Module.qvAudio;
  return audio && audio.state == "running" ? audio.sampleRate : 0;
});

// Seconds of tones still queued.
EM_JS(double, qv_audio_queued, (), {
  var audio = Module.qvAudio;
  if (!audio) return 0;
  return Math.max(0, (Module.qvToneEnd || 0) - audio.currentTime);
});

// Queues mono 16-bit samples after the tones already queued; counts the
// seconds of sound queued in Module.qvToneSeconds.
EM_JS(void, qv_audio_play, (const std::int16_t* samples, int count), {
  var audio = Module.qvAudio;
  if (!audio || count <= 0) return;
  var buffer = audio.createBuffer(1, count, audio.sampleRate);
  var channel = buffer.getChannelData(0);
  for (var i = 0; i < count; ++i) channel[i] = HEAP16[(samples >> 1) + i] / 32768;
  var source = audio.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.destination);
  var start = Math.max(audio.currentTime, Module.qvToneEnd || 0);
  source.start(start);
  Module.qvToneEnd = start + count / audio.sampleRate;
  Module.qvToneSeconds = (Module.qvToneSeconds || 0) + count / audio.sampleRate;
});

// The text FEN.IN reads: the page's hidden #fen, which holds the visible
// box's text while it is a position (malloc'd; the caller frees).
EM_JS(char*, qv_fen_box_text, (), {
  var box = document.getElementById("fen");
  var text = box ? box.value : "";
  var size = lengthBytesUTF8(text) + 1;
  var memory = _malloc(size);
  stringToUTF8(text, memory, size);
  return memory;
});

// Copies the game's files from the working folder into the browser's storage
// (index.html keeps the writes one at a time).
EM_JS(void, qv_persist, (), {
  if (Module.qvStore) Module.qvStore();
});

EM_JS(void, qv_show_message, (const char* text), {
  if (Module.onMessage) Module.onMessage(UTF8ToString(text));
});

EM_JS(void, qv_program_ended, (), {
  if (Module.onProgramEnd) Module.onProgramEnd();
});

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr double kFrameMs = 16;
constexpr double kSearchYieldMs = 25;
constexpr int kKeyWaitMs = 16;

constexpr const char* kFenFile = "FEN.IN";

// The pointer's sources: the mouse, each finger by its identifier, and the
// page's other views of the canvas (qv_pointer).
constexpr std::int64_t kMouseSource = -1;
constexpr std::int64_t kViewSource = -2;
constexpr std::int64_t kFingerSource = 0;

// The platform the page's exported calls reach: the one taking the page's
// events, while it lives. The page's calls come without a context of their
// own, so this is the one place that holds it.
WebPlatform* pageEventsTarget = nullptr;

// The disk file service on the page's file system, which stores every
// written file in the browser, and reads FEN.IN from the page's text box.
class WebFileService : public FileService {
 public:
  WebFileService()
      : disk_(makeDiskFileService(FileLocations{kWebWorkingDir, {fs::path(kWebDataDir)}})) {}

  std::vector<std::string> readTextLines(const std::string& name, FileKind kind,
                                         std::size_t maxBytes) override {
    if (name == kFenFile) takeFenBox();
    return disk_->readTextLines(name, kind, maxBytes);
  }
  void writeTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    disk_->writeTextLines(name, lines);
    qv_persist();
  }
  void appendTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    disk_->appendTextLines(name, lines);
    qv_persist();
  }
  std::unique_ptr<RecordFile> openRecordFile(const std::string& name, int recordLength,
                                             FileKind kind) override {
    return disk_->openRecordFile(name, recordLength, kind);
  }
  std::vector<std::uint8_t> readBinaryFile(const std::string& name, FileKind kind,
                                           std::size_t maxBytes) override {
    return disk_->readBinaryFile(name, kind, maxBytes);
  }
  void writeBinaryFiles(const std::vector<NamedBytes>& files) override {
    disk_->writeBinaryFiles(files);
    qv_persist();
  }
  bool exists(const std::string& name, FileKind kind) override {
    if (name == kFenFile) takeFenBox();
    return disk_->exists(name, kind);
  }

 private:
  // The box's text becomes FEN.IN; an empty box means there is none.
  void takeFenBox() {
    char* raw = qv_fen_box_text();
    const std::string text = raw ? raw : "";
    std::free(raw);
    const fs::path path = fs::path(kWebWorkingDir) / kFenFile;
    std::error_code ec;
    fs::remove(path, ec);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    // A file that cannot be written is missing, as the command then says.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (text.back() != '\n') out << '\n';
  }

  std::unique_ptr<FileService> disk_;
};

}  // namespace

struct WebPlatform::Events {
  // Where the events go (the base's input queue and pointer).
  WebPlatform& platform;
  double lastYield = 0;
  int areaWidth = -1;
  int areaHeight = -1;

  explicit Events(WebPlatform& owner) : platform(owner) {}

  void pushKey(std::string key) {
    platform.postKey(std::move(key));
    qv_wake();
  }

  // The canvas in CSS pixels from its own top-left corner.
  static PixelRect canvasArea() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    return PixelRect{0, 0, static_cast<int>(std::lround(width)),
                     static_cast<int>(std::lround(height))};
  }

  // A pointer's event at a point of the canvas, in CSS pixels from its
  // top-left corner: a press on the canvas, or a move or release of a press,
  // which may have wandered off it.
  void pointerAt(PointerPhase phase, double x, double y, std::int64_t source) {
    platform.pointerAt(phase, canvasArea(), x, y, source);
    qv_wake();
  }

  // Fits the canvas into its area in the 4:3 shape whenever the area changed.
  void layout() {
    const int width = qv_area_width();
    const int height = qv_area_height();
    if (width == areaWidth && height == areaHeight) return;
    areaWidth = width;
    areaHeight = height;
    const PixelRect rect = letterbox(width, height, displayShape(false));
    emscripten_set_element_css_size("#canvas", rect.width, rect.height);
  }

  static EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    std::string text = webKeyText(event->key, event->ctrlKey, event->altKey, event->metaKey);
    if (text.empty()) return EM_FALSE;
    static_cast<Events*>(data)->pushKey(std::move(text));
    return EM_TRUE;
  }

  // The mouse: pressed on the canvas; moved and released anywhere on the
  // document, so that a drag may leave the canvas.
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    Events& events = *static_cast<Events*>(data);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      if (event->button != 0) return EM_FALSE;
      events.pointerAt(PointerPhase::Press, event->targetX, event->targetY, kMouseSource);
      return EM_TRUE;
    }
    if (!events.platform.pointerHold()) return EM_FALSE;
    const double x = event->clientX - qv_canvas_left();
    const double y = event->clientY - qv_canvas_top();
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
      events.pointerAt(PointerPhase::Move, x, y, kMouseSource);
    } else if (event->button == 0) {
      events.pointerAt(PointerPhase::Release, x, y, kMouseSource);
    }
    return EM_FALSE;
  }

  // A touch: each finger by its identifier; the events keep coming to the
  // canvas where the finger went down.
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    Events& events = *static_cast<Events*>(data);
    const PointerPhase kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerPhase::Press
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerPhase::Move
                              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? PointerPhase::Release
                                                                   : PointerPhase::Cancel;
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      if (touch.isChanged) {
        events.pointerAt(kind, touch.targetX, touch.targetY, kFingerSource + touch.identifier);
      }
    }
    // Taken here, so that the browser neither scrolls nor makes a mouse
    // click of it too.
    return EM_TRUE;
  }

  static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<Events*>(data)->layout();
    return EM_FALSE;
  }
};

WebPlatform::WebPlatform()
    : Platform(std::make_unique<WebFileService>(), std::make_unique<SystemClock>()),
      events_(std::make_unique<Events>(*this)) {
  // The page has filled the working folder with the game to resume, if any.
  std::error_code ec;
  fs::create_directories(fs::path(kWebWorkingDir), ec);
  Events* events = events_.get();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, events, EM_FALSE,
                                  &Events::onKey);
  emscripten_set_mousedown_callback("#canvas", events, EM_FALSE, &Events::onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, events, EM_FALSE,
                                    &Events::onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, events, EM_FALSE,
                                  &Events::onMouse);
  emscripten_set_touchstart_callback("#canvas", events, EM_FALSE, &Events::onTouch);
  emscripten_set_touchmove_callback("#canvas", events, EM_FALSE, &Events::onTouch);
  emscripten_set_touchend_callback("#canvas", events, EM_FALSE, &Events::onTouch);
  emscripten_set_touchcancel_callback("#canvas", events, EM_FALSE, &Events::onTouch);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, events, EM_FALSE,
                                 &Events::onResize);
  pageEventsTarget = this;
  present();
}

WebPlatform::~WebPlatform() {
  if (pageEventsTarget == this) pageEventsTarget = nullptr;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

void WebPlatform::pointerFromView(int phase, PagePoint point) {
  if (phase < 0 || phase > static_cast<int>(PointerPhase::Cancel)) return;
  // The views send page pixels: the page stands at its own size.
  pointerAt(static_cast<PointerPhase>(phase), PixelRect{0, 0, Page::kWidth, Page::kHeight}, point.x,
            point.y, kViewSource);
  qv_wake();
}

void WebPlatform::gameStarted() {
  qv_game_started();
}

void WebPlatform::statusShown(const PlayerStatus& status) {
  qv_status(statusJson(status).c_str());
}

void WebPlatform::yieldToBrowser(int waitMs) {
  present();
  qv_wait(waitMs);
  events_->lastYield = emscripten_get_now();
}

void WebPlatform::pumpEvents(PumpFor moment) {
  const double sinceYield = emscripten_get_now() - events_->lastYield;
  switch (moment) {
    case PumpFor::KeyRead:
      if (!inputPending()) {
        qv_idle();
        yieldToBrowser(kKeyWaitMs);
      } else if (sinceYield >= kFrameMs) {
        yieldToBrowser(0);
      }
      break;
    case PumpFor::KeepAlive:
      if (sinceYield >= kSearchYieldMs) yieldToBrowser(0);
      break;
    case PumpFor::ClickRead:
      // The page's events come in by themselves; a click read takes what
      // is there.
      break;
  }
}

void WebPlatform::showFrame(std::span<const std::uint8_t> rgba, bool changed) {
  events_->layout();
  if (changed) qv_draw_page(rgba.data(), Page::kWidth, Page::kHeight);
}

Platform::AudioOutput WebPlatform::audioOutput() {
  const int rate = qv_audio_rate();
  if (rate <= 0) return {};
  return {rate, qv_audio_queued()};
}

void WebPlatform::queueSamples(std::span<const std::int16_t> samples) {
  qv_audio_play(samples.data(), static_cast<int>(samples.size()));
}

void WebPlatform::showError(const std::string& message) {
  Platform::showError(message);
  present();
  qv_show_message(message.c_str());
}

void WebPlatform::showEnded() {
  present();
  qv_program_ended();
}

}  // namespace qv

// The page's calls (Module.ccall): the classic look on or off, and a
// pointer's event on one of the page's other views of the canvas, in page
// pixels (kind 0 press, 1 move, 2 release, 3 cancel).
extern "C" {

EMSCRIPTEN_KEEPALIVE void qv_set_classic(int on) {
  if (qv::pageEventsTarget) qv::pageEventsTarget->setClassic(on != 0);
}

EMSCRIPTEN_KEEPALIVE void qv_pointer(int kind, int x, int y) {
  if (qv::pageEventsTarget) qv::pageEventsTarget->pointerFromView(kind, qv::PagePoint{x, y});
}

}  // extern "C"
