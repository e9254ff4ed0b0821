/*
 * Judges from environment variables and a few well-known paths whether a display and a sound
 * device can be expected, without opening either. The environment comes in through a lookup and
 * the system paths hang below a given root, so both can be replaced by the caller. An explicit SDL
 * driver setting overrides the other display and sound checks.
 */
#include "platform/desktop_devices.h"

#include <system_error>

namespace qv {
namespace {

namespace fs = std::filesystem;

bool isSet(const EnvironmentLookup& env, const char* name) {
  const char* value = env(name);
  // A variable set to an empty text counts as not set.
  return value != nullptr && *value != '\0';
}

bool pathExists(const fs::path& path) {
  // With the error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code error;
  return fs::exists(path, error);
}

bool hasPcmDevice(const fs::path& dir) {
  std::error_code error;
  // A directory that is missing or fails while being read ends the loop, and the answer is no
  // device.
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("pcmC")) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> missingDisplayReason(const EnvironmentLookup& env) {
  if (isSet(env, "SDL_VIDEODRIVER") || isSet(env, "DISPLAY") || isSet(env, "WAYLAND_DISPLAY")) {
    return std::nullopt;
  }
  return "no display: DISPLAY and WAYLAND_DISPLAY are not set";
}

std::optional<std::string> preferredVideoDriver(const EnvironmentLookup& env) {
  if (isSet(env, "SDL_VIDEODRIVER")) return std::nullopt;
  const bool x11 = isSet(env, "DISPLAY");
  const bool wayland = isSet(env, "WAYLAND_DISPLAY");
  // With both or neither set there is no single candidate, so no driver is preferred.
  if (x11 == wayland) return std::nullopt;
  return x11 ? "x11" : "wayland";
}

bool isWindowVideoDriver(std::string_view driver, const EnvironmentLookup& env) {
  return driver == "x11" || driver == "wayland" || isSet(env, "SDL_VIDEODRIVER");
}

bool soundDeviceExpected(const EnvironmentLookup& env, const fs::path& root) {
  if (isSet(env, "SDL_AUDIODRIVER") || isSet(env, "PULSE_SERVER")) return true;
  if (hasPcmDevice(root / "dev/snd") || pathExists(root / "etc/asound.conf")) return true;
  // The test comes first because a path cannot be built from a null pointer.
  if (isSet(env, "HOME") && pathExists(fs::path(env("HOME")) / ".asoundrc")) return true;
  if (isSet(env, "XDG_RUNTIME_DIR")) {
    const fs::path runtime = env("XDG_RUNTIME_DIR");
    if (pathExists(runtime / "pulse/native") || pathExists(runtime / "pipewire-0")) return true;
  }
  return false;
}

}  // namespace qv
