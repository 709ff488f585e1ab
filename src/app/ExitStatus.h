#pragma once

// The desktop program's exit statuses (listed by --help).
namespace ExitStatus {

constexpr int OK = 0;
// Something failed on the way (the window, a screenshot, an error line in autoplay).
constexpr int FAILURE = 1;
// The command line was refused.
constexpr int USAGE = 2;
// Another copy of the game is running for this user: this one ended without touching the
// saved data.
constexpr int ANOTHER_COPY_RUNNING = 3;

}  // namespace ExitStatus
