// Whether this machine can show the window and play its tones, told from the
// environment before SDL is asked: SDL would otherwise fall back to an
// off-screen or console video driver (a program with no window that waits
// for ever) and its audio library prints pages of errors where there is no
// sound device.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// getenv, or a test's environment: the value of a variable, or null.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Why no window can be opened here, or nothing when one may: without a video
// driver chosen in SDL_VIDEODRIVER, a window needs DISPLAY (X11) or
// WAYLAND_DISPLAY.
std::optional<std::string> missingDisplayReason(const EnvironmentLookup& env);

// The video driver to ask SDL for, so that it does not try the others (and
// fall back to one that shows nothing): x11 with DISPLAY alone, wayland with
// WAYLAND_DISPLAY alone; nothing (SDL's own order) when both are set or
// SDL_VIDEODRIVER chose.
std::optional<std::string> preferredVideoDriver(const EnvironmentLookup& env);

// Whether the video driver SDL started shows a window on a desktop: x11 and
// wayland do; offscreen, dummy and the console drivers (KMSDRM, evdev) count
// only when SDL_VIDEODRIVER asked for them.
bool isWindowVideoDriver(std::string_view driver, const EnvironmentLookup& env);

// Whether opening audio may find a device: a driver chosen in SDL_AUDIODRIVER,
// a sound card (a PCM device under /dev/snd), a sound server's socket (the
// PulseAudio or PipeWire one in XDG_RUNTIME_DIR, or PULSE_SERVER), or an ALSA
// configuration of one's own (~/.asoundrc, /etc/asound.conf). `root` stands
// for / in the system paths.
bool soundDeviceExpected(const EnvironmentLookup& env, const std::filesystem::path& root = "/");

}  // namespace qv
