/*
 * Checks that, with DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER all unset, no display is found,
 * and that checkDisplay fails with a message naming the program and the --render option. An SDL
 * driver set to "offscreen" must not count as a display either. EnvironmentOverride puts every
 * changed variable back when the test ends.
 */
#include "platform/DisplayCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace quill {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvironmentOverride {
public:
    void set(const char* name, const char* value) {
        // Only the first change of a name saves its value, so later changes cannot overwrite the
        // original.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvironmentOverride() {
        // Variables that were unset before the test are unset again, not set to an empty string.
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DisplayCheckTest, WithoutADisplayTheProgramSaysSoAndPointsToRender) {
    EnvironmentOverride environment;
    environment.set("DISPLAY", nullptr);
    environment.set("WAYLAND_DISPLAY", nullptr);
    environment.set("SDL_VIDEODRIVER", nullptr);
    EXPECT_FALSE(displayAvailable());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(checkDisplay("quilloscope"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("quilloscope: no display"), std::string::npos) << said;
    EXPECT_NE(said.find("--render"), std::string::npos) << said;

    // SDL's invisible drivers do not count as a display.
    environment.set("SDL_VIDEODRIVER", "offscreen");
    EXPECT_FALSE(displayAvailable());
}

} // namespace
} // namespace quill
