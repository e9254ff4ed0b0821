/*
 * Checks how the program decides on a window, a video driver and sound, without looking at the
 * machine it runs on. The functions under test read variables through a lookup made by
 * environment(), and the sound check also takes a root folder, here a temporary tree in place of
 * the real one.
 */
#include "platform/desktop_devices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// An environment of the given variables only.
EnvironmentLookup environment(const std::map<std::string, std::string>& variables) {
  // The map is captured by value because callers pass temporaries; the returned pointers point
  // into that copy and last no longer than the lookup. An unset variable gives nullptr, one set to
  // nothing gives "".
  return [variables](const char* name) -> const char* {
    const auto it = variables.find(name);
    return it == variables.end() ? nullptr : it->second.c_str();
  };
}

TEST(DesktopDevices, AWindowNeedsADisplayOrAVideoDriverChosenByHand) {
  struct Case {
    std::map<std::string, std::string> env;
    bool window;
    std::optional<std::string> driver;
  };
  // An empty variable counts as unset. One display names its driver; with both displays, or with
  // SDL_VIDEODRIVER set, no driver is preferred.
  for (const Case& c : {
           Case{{}, false, {}},
           Case{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false, {}},
           Case{{{"DISPLAY", ":0"}}, true, "x11"},
           Case{{{"WAYLAND_DISPLAY", "wayland-0"}}, true, "wayland"},
           Case{{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true, {}},
           Case{{{"SDL_VIDEODRIVER", "kmsdrm"}}, true, {}},
           Case{{{"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true, {}},
       }) {
    const EnvironmentLookup env = environment(c.env);
    const std::optional<std::string> reason = missingDisplayReason(env);
    EXPECT_EQ(!reason, c.window) << c.env.size();
    if (reason) {
      EXPECT_EQ(*reason, "no display: DISPLAY and WAYLAND_DISPLAY are not set");
    }
    EXPECT_EQ(preferredVideoDriver(env), c.driver);
  }
}

TEST(DesktopDevices, OnlyDesktopVideoDriversCountUnlessChosenByHand) {
  const EnvironmentLookup none = environment({});
  for (const char* driver : {"x11", "wayland"}) EXPECT_TRUE(isWindowVideoDriver(driver, none));
  for (const char* driver : {"offscreen", "dummy", "KMSDRM", "evdev", ""}) {
    EXPECT_FALSE(isWindowVideoDriver(driver, none)) << driver;
  }
  EXPECT_TRUE(isWindowVideoDriver("offscreen", environment({{"SDL_VIDEODRIVER", "offscreen"}})));
}

TEST(DesktopDevices, AudioIsTriedOnlyWhereASoundDeviceMayAnswer) {
  const fs::path root = test::freshTempFolder("sound_devices");
  fs::create_directories(root / "dev/snd");
  fs::create_directories(root / "home");
  fs::create_directories(root / "run/pulse");
  std::ofstream(root / "dev/snd/controlC0") << "";  // a card without a PCM device
  std::ofstream(root / "dev/snd/timer") << "";
  const std::map<std::string, std::string> session = {{"HOME", (root / "home").string()},
                                                      {"XDG_RUNTIME_DIR", (root / "run").string()}};
  EXPECT_FALSE(soundDeviceExpected(environment(session), root));
  // Without HOME and XDG_RUNTIME_DIR there are fewer places to look, which must not be an error.
  EXPECT_FALSE(soundDeviceExpected(environment({}), root));
  EXPECT_TRUE(soundDeviceExpected(environment({{"SDL_AUDIODRIVER", "dummy"}}), root));
  // A variable naming a driver or a server is enough, with no device file in the tree.
  EXPECT_TRUE(soundDeviceExpected(environment({{"PULSE_SERVER", "tcp:host"}}), root));

  // Each of these alone is a device that may answer.
  for (const fs::path& file :
       {root / "dev/snd/pcmC0D0p", root / "etc/asound.conf", root / "home/.asoundrc",
        root / "run/pulse/native", root / "run/pipewire-0"}) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "";
    EXPECT_TRUE(soundDeviceExpected(environment(session), root)) << file;
    // Removed again so that the next file is tested alone; a PCM device left behind would make the
    // later checks pass by itself.
    fs::remove(file);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace qv
