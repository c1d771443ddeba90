#pragma once

#include <chrono>
#include <optional>

// How long the user has given no input, from the X11 screen-saver extension of the display the
// application runs on; none where no display or extension answers.
namespace rarade::native {

std::optional<std::chrono::milliseconds> userIdleTime();

} // namespace rarade::native
