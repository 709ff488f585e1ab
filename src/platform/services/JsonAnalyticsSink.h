#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Analytics.h"

namespace platform {

// Appends every analytics event as one JSON object per line to a file, on a writer thread so
// the frame never waits for the disk:
//   {"time":"2026-12-22T22:51:03Z","event":"GoToWebSite","params":{"URL":"https://…"}}
// Events queued when the sink is destroyed are written before it goes.
class JsonAnalyticsSink {
public:
    explicit JsonAnalyticsSink(std::filesystem::path file);
    ~JsonAnalyticsSink();
    JsonAnalyticsSink(const JsonAnalyticsSink&) = delete;
    JsonAnalyticsSink& operator=(const JsonAnalyticsSink&) = delete;

    // $XDG_STATE_HOME/napoleon/analytics.jsonl
    static std::filesystem::path DefaultFile();

    // Queues the event; never blocks on the file.
    void Send(const std::string& name, const Analytics::Params& params);
    // Waits until every queued event is written (tests, shut-down).
    void Flush();
    // Installs this sink as the analytics service's sink; the sink must outlive that.
    void Install();

    static std::string ToJsonLine(const std::string& time, const std::string& name,
                                  const Analytics::Params& params);
    static std::string Escape(const std::string& text);

private:
    void Run();

    std::filesystem::path m_file;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::string> m_queue;
    bool m_bWriting = false;
    bool m_bStop = false;
    bool m_bInstalled = false;
    std::thread m_writer;
};

}  // namespace platform
