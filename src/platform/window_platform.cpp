/*
 * Runs the program in a desktop window through SDL: it opens the window, turns SDL events into key
 * texts and pointer events for the base class, and draws frames and queues sound. Devices holds
 * the SDL handles and the flags that the event code sets and pumpEvents acts on. Events are not
 * handled on a thread of their own but when pumpEvents is called, so the program has to keep
 * calling it. A request to close only sets a flag; pumpEvents then leaves the program by throwing
 * ProgramExit.
 */
#include "platform/window_platform.h"

#include <SDL.h>
#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <span>

#include "common/service_error.h"
#include "platform/desktop_devices.h"
#include "platform/error_box.h"
#include "platform/window_keys.h"
#include "platform/window_layout.h"

namespace qv {
namespace {

constexpr Uint64 kPresentIntervalMs = 16;
constexpr Uint64 kSearchPumpIntervalMs = 10;
// The longest sleep of one key read; an event ends it sooner.
constexpr int kKeyWaitMs = 4;
constexpr int kErrorBoxWaitMs = 50;
constexpr int kSampleRate = 44100;
// The pointer's sources: the mouse, and each finger by its number.
constexpr std::int64_t kMouseSource = -1;
// A finger's number is added to this, so numbers from 0 up never meet the mouse's -1.
constexpr std::int64_t kFingerSource = 0;

const char* environment(const char* name) {
  return std::getenv(name);
}

[[noreturn]] void noWindowHere(const std::string& reason) {
  throw ServiceError("no window can be opened here (" + reason +
                     "); quorvantel --headless plays without one");
}

// The message takes SDL's error text before the throw unwinds the constructor and destroys the
// devices.
[[noreturn]] void sdlFailure(const std::string& what) {
  throw ServiceError("cannot open the window: " + what + " (" + SDL_GetError() +
                     "); without a display, run quorvantel --headless");
}

// The UTF-8 text of a text-input event as key texts: ASCII and Latin-1
// characters one key each (Latin-1 as its byte, which the font shows),
// others dropped.
void appendTypedText(const char* text, std::deque<std::string>& keys) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (std::size_t i = 0; bytes[i] != 0;) {
    unsigned code = bytes[i];
    std::size_t length = 1;
    // The lead byte tells the length of the sequence. For the bytes C3 A9 the code is (3 << 6) |
    // 0x29 = 0xE9, which is then posted as that single byte.
    if (code >= 0xF0) {
      length = 4;
    } else if (code >= 0xE0) {
      length = 3;
    } else if (code >= 0xC0) {
      length = 2;
      if (bytes[i + 1] != 0) code = ((code & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
    }
    if (length <= 2 && ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF))) {
      keys.emplace_back(1, static_cast<char>(code));
    }
    // Steps over the whole sequence, kept or dropped, but stops at the closing zero if the text
    // ends in the middle of one.
    for (std::size_t k = 0; k < length && bytes[i] != 0; ++k) ++i;
  }
}

// The window's title is UTF-8 text, which the X window system takes only
// in a UTF-8 character type: the user's, or else C.UTF-8. Only the
// character type changes; numbers and messages keep the C locale.
void useUtf8CharacterType() {
  // nl_langinfo reports on the locale just set, so this call has to come first.
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C");
}

}  // namespace

// Owns the SDL handles. The constructor fills them one after the other, so each may still be null
// or 0 when the destructor runs.
struct WindowPlatform::Devices {
  // Where the events go (the base's input queue).
  WindowPlatform& platform;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // 0 means that there is no sound device; audioOutput and hasAudio go by this.
  SDL_AudioDeviceID audio = 0;
  int audioRate = kSampleRate;
  DisplayShape shape{640, 480};
  // Asks for a redraw even though the page is the same, as after a resize.
  bool needsPresent = true;
  bool closed = false;
  Uint64 lastPresent = 0;
  Uint64 lastPump = 0;
  // Not owned; null when the caller watches no signals.
  const ExitSignals* exitSignals = nullptr;
  // The title last given to the window. It starts as the text the window is created with, so
  // statusShown can skip a title that is already there.
  std::string title = "Quorvantel";

  explicit Devices(WindowPlatform& owner) : platform(owner) {}

  // Takes things down in the reverse order of their making: the texture belongs to the renderer
  // and the renderer to the window, and SDL itself goes last.
  ~Devices() {
    if (audio != 0) SDL_CloseAudioDevice(audio);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // Sound is optional: each failure here just returns with audio at 0, and the program runs on
  // without it.
  void openAudio() {
    if (!soundDeviceExpected(environment)) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    // The final 0 allows no deviation from the wanted format, so SDL converts where the device
    // differs and queueSamples can hand over mono 16-bit samples as they are.
    audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio == 0) return;
    audioRate = obtained.freq;
    // SDL opens a device paused.
    SDL_PauseAudioDevice(audio, 0);
  }

  void toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needsPresent = true;
  }

  // A pointer's event at a point of the window (in window coordinates,
  // which differ from the renderer's pixels on a high-density display): a
  // press on the page (none on the black bars), or a move or release of a
  // press, which may have wandered off the page.
  void pointerAt(PointerPhase phase, double windowX, double windowY, std::int64_t source) {
    int windowWidth = 0;
    int windowHeight = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (windowWidth <= 0 || windowHeight <= 0) return;
    // Scales to renderer pixels, in which letterbox places the page. With a window 800 wide and a
    // renderer output 1600 wide, a press at 400 lands at 800.
    platform.pointerAt(phase, letterbox(width, height, shape), windowX * width / windowWidth,
                       windowY * height / windowHeight, source);
  }

  // A finger's event, in the window's coordinates from 0 to 1.
  void fingerAt(PointerPhase phase, const SDL_TouchFingerEvent& finger) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    pointerAt(phase, double{finger.x} * windowWidth, double{finger.y} * windowHeight,
              kFingerSource + finger.fingerId);
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
        // A press held when the window loses the pointer ends nowhere.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) platform.pointerCancelled();
        // Set for window events of each kind, since the picture may have been uncovered or
        // resized.
        needsPresent = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode code = event.key.keysym.sym;
        const Uint16 mod = event.key.keysym.mod;
        const bool enter = code == SDLK_RETURN || code == SDLK_KP_ENTER;
        if (code == SDLK_F11 || (enter && (mod & KMOD_ALT))) {
          // Key repeat is ignored, or holding the key would flip the mode back and forth. The
          // break also keeps the Enter of Alt+Enter from reaching the program.
          if (!event.key.repeat) toggleFullScreen();
          break;
        }
        // Printable keys give an empty text here and arrive as SDL_TEXTINPUT instead, so no key is
        // posted twice.
        if (std::string text = keyPressText(code, (mod & KMOD_NUM) != 0); !text.empty()) {
          platform.postKey(std::move(text));
        }
        break;
      }
      // A touch comes as finger events; SDL's mouse copy of it is left out.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
          pointerAt(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press : PointerPhase::Release,
                    event.button.x, event.button.y, kMouseSource);
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
          pointerAt(PointerPhase::Move, event.motion.x, event.motion.y, kMouseSource);
        }
        break;
      case SDL_FINGERDOWN:
        fingerAt(PointerPhase::Press, event.tfinger);
        break;
      case SDL_FINGERMOTION:
        fingerAt(PointerPhase::Move, event.tfinger);
        break;
      case SDL_FINGERUP:
        fingerAt(PointerPhase::Release, event.tfinger);
        break;
      case SDL_TEXTINPUT: {
        std::deque<std::string> typed;
        appendTypedText(event.text.text, typed);
        for (std::string& key : typed) platform.postKey(std::move(key));
        break;
      }
      default:
        break;
    }
  }

  // Empties SDL's queue, then turns a received exit signal into the same flag that closing the
  // window sets.
  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    if (exitSignals && exitSignals->received()) closed = true;
    lastPump = SDL_GetTicks64();
  }

  // The page on the screen: the texture takes the frame when it changed,
  // and the renderer shows it between black bars.
  void show(std::span<const std::uint8_t> rgba, bool changed) {
    // The last argument is the length of a row in bytes, four per pixel. An unchanged frame is
    // still in the texture and only needs drawing again.
    if (changed) SDL_UpdateTexture(texture, nullptr, rgba.data(), Page::kWidth * 4);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const PixelRect rect = letterbox(width, height, shape);
    const SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Clears the whole output, which also paints the black bars.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    needsPresent = false;
    lastPresent = SDL_GetTicks64();
  }
};

WindowPlatform::WindowPlatform(WindowOptions options, std::unique_ptr<FileService> files)
    : Platform(std::move(files), std::make_unique<SystemClock>()) {
  if (const std::optional<std::string> reason = missingDisplayReason(environment)) {
    noWindowHere(*reason);
  }
  // The hints come before SDL_Init and the making of the window and texture, because SDL reads
  // them at those points.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // Keeps SDL from installing its own handlers for interrupt and terminate signals, which would
  // compete with the caller's.
  if (options.exitSignals) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (const std::optional<std::string> driver = preferredVideoDriver(environment)) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver->c_str());
  }
  useUtf8CharacterType();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // Copied before SDL_Quit, which may discard the error text. Devices does not exist yet, so SDL
    // has to be shut down by hand.
    const std::string reason = SDL_GetError();
    SDL_Quit();
    noWindowHere(reason);
  }
  // SDL_Init can succeed with a driver that shows nothing on a desktop, so the driver actually
  // chosen is checked too.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !driver || !isWindowVideoDriver(driver, environment)) {
    const std::string name = driver ? driver : "none";
    SDL_Quit();
    noWindowHere("no desktop display, only SDL's " + name + " video driver");
  }
  // From here on a throw destroys devices_, whose destructor frees what has been made and quits
  // SDL.
  devices_ = std::make_unique<Devices>(*this);
  Devices& d = *devices_;
  d.exitSignals = options.exitSignals;
  d.shape = displayShape(options.squarePixels);
  // These values stand if SDL cannot tell the desktop's size.
  SDL_Rect desktop{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &desktop);
  const PixelRect size = initialWindowSize(desktop.w, desktop.h, d.shape);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  d.window = SDL_CreateWindow("Quorvantel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              size.width, size.height, flags);
  if (!d.window) sdlFailure("no window");
  SDL_SetWindowMinimumSize(d.window, d.shape.width / 2, d.shape.height / 2);
  d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  // Falls back to drawing in software when no default renderer can be made.
  if (!d.renderer) d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
  if (!d.renderer) sdlFailure("no renderer");
  d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                Page::kWidth, Page::kHeight);
  if (!d.texture) sdlFailure("no texture");
  // Without this SDL need not send the text events that carry the printable keys.
  SDL_StartTextInput();
  d.openAudio();
  setClassic(options.classic);
  present();
}

WindowPlatform::~WindowPlatform() = default;

// A keep-alive within 10 ms of the last pump returns at once, so a busy search can call this often
// at little cost. A key read with nothing pending sleeps briefly, so that polling for a key does
// not keep a core busy.
void WindowPlatform::pumpEvents(PumpFor moment) {
  Devices& d = *devices_;
  if (moment == PumpFor::KeepAlive && SDL_GetTicks64() - d.lastPump < kSearchPumpIntervalMs) {
    return;
  }
  d.pump();
  if (moment == PumpFor::KeyRead && !inputPending() && !d.closed) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kKeyWaitMs)) {
      // The wait has already taken this event off the queue, so it is handled here before the rest
      // are drained.
      d.handle(event);
      d.pump();
    }
  }
  // At most one drawing per 16 ms from here; a change that comes too soon stays marked and is
  // drawn by a later call.
  if ((d.needsPresent || pageChanged()) && SDL_GetTicks64() - d.lastPresent >= kPresentIntervalMs) {
    present();
  }
  // The flag is never cleared, so later calls that get this far throw again.
  if (d.closed) throw ProgramExit{};
}

void WindowPlatform::showFrame(std::span<const std::uint8_t> rgba, bool changed) {
  devices_->show(rgba, changed);
}

void WindowPlatform::statusShown(const PlayerStatus& status) {
  const std::string title = windowTitle(status);
  if (title == devices_->title) return;
  devices_->title = title;
  SDL_SetWindowTitle(devices_->window, title.c_str());
}

Platform::AudioOutput WindowPlatform::audioOutput() {
  const Devices& d = *devices_;
  if (d.audio == 0) return {};
  // Bytes to seconds at two bytes a sample: 88200 bytes at 44100 Hz are 1 second.
  return {d.audioRate, SDL_GetQueuedAudioSize(d.audio) / 2.0 / d.audioRate};
}

void WindowPlatform::queueSamples(std::span<const std::int16_t> samples) {
  SDL_QueueAudio(devices_->audio, samples.data(), static_cast<Uint32>(samples.size() * 2));
}

// Waits until a key or press dismisses the box. Closing the window or an exit signal also ends the
// wait, but does not throw here; the next full pumpEvents does.
void WindowPlatform::showError(const std::string& message) {
  Devices& d = *devices_;
  // The box goes on a copy: the page itself (and a screenshot of it) stays
  // as the program left it.
  Page shown = page();
  drawErrorBox(shown, message);
  presentPage(shown);
  // Keys and clicks made before the box was there do not close it.
  SDL_PumpEvents();
  // The range covers key, text and mouse events. Quit and window events have lower numbers and
  // stay queued for the loop below.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  while (!d.closed && !(d.exitSignals && d.exitSignals->received())) {
    SDL_Event event;
    // The timeout lets the loop look at the exit signals even when no event comes.
    if (!SDL_WaitEventTimeout(&event, kErrorBoxWaitMs)) continue;
    switch (event.type) {
      case SDL_KEYDOWN:
        // A key still held from before the box repeats, and must not dismiss it.
        if (!event.key.repeat) return;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_FINGERDOWN:
        return;
      case SDL_QUIT:
        d.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) d.closed = true;
        // Draws the copy again, as present() would show the page without the box.
        presentPage(shown);
        break;
      default:
        break;
    }
  }
}

bool WindowPlatform::hasAudio() const {
  return devices_->audio != 0;
}

}  // namespace qv
