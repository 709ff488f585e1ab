#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The process-wide log. Info lines are traces; error lines are the game's fixed failure
// phrases ("...は無効", "ここに来てはならない", ...); warning lines tell of something missing
// that the game plays on without (a sound resource). Lines go to stderr (unless quiet) and,
// once OpenFile has been called, to a log file as well.
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    // Appends to the file; creates its folder. Returns false (and logs to stderr) on failure.
    static bool OpenFile(const std::string& path);
    // The default log file: $XDG_STATE_HOME/napoleon/napoleon.log.
    static std::string DefaultFilePath();
    static void CloseFile();

    // Stops the stderr copy (the window build keeps the console quiet).
    static void SetStderrEnabled(bool enabled);

    // Extra listeners; returns an id for RemoveSink. Sinks are called under the log's lock and
    // must not log themselves.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every line written while it lives; for tests that assert the error lines.
class LogCapture {
public:
    struct Line {
        Log::Level level;
        std::string text;
    };

    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    std::vector<std::string> Errors() const;
    std::vector<std::string> Infos() const;
    std::vector<std::string> Warnings() const;
    bool HasError(std::string_view text) const;       // an error line equal to text
    bool ContainsError(std::string_view part) const;  // an error line containing part
    void Clear();

private:
    std::vector<std::string> TextsOf(Log::Level level) const;

    struct State;
    int m_nSinkID = -1;
    bool m_bRestoreStderr = false;
    std::unique_ptr<State> m_pState;
};

}  // namespace platform
