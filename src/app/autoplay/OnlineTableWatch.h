#pragma once

#include <optional>
#include <string>

namespace platform {
class HeadlessDriver;
}

// What a person at an online table does besides playing: reads the connection manager's
// message box and taps its OK, and, when the run asks for it, loses the network once a number
// of tricks are done (the debug switch of the connection's endings).
class OnlineTableWatch {
public:
    OnlineTableWatch(platform::HeadlessDriver& driver, std::optional<int> networkOffAfterTricks)
        : m_driver(driver), m_nNetworkOffAfterTricks(networkOffAfterTricks) {}

    // One look between frames; true when it tapped (and so let frames go by).
    bool Step();
    // A line for the run's output for what happened ("" when nothing did).
    std::string TakeProgress();

    // A message as one line: its line breaks written as \n.
    static std::string OneLine(const std::string& text);

private:
    void CutNetworkWhenDue();
    bool AnswerDialog();

    platform::HeadlessDriver& m_driver;
    std::optional<int> m_nNetworkOffAfterTricks;
    std::string m_strProgress;
};
