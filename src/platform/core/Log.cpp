/*
 * Passes each line, under one mutex, to stderr, to the open log file and then to the sinks in the
 * order of their ids. LogCapture is such a sink: it copies the lines into a state of its own with
 * a second mutex. The log's mutex is always taken before the capture's, and reading a capture
 * takes only the second, so the two cannot block each other.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/Paths.h"

namespace platform {

namespace {

struct LogState {
    // Guards all the fields below. It is not recursive, which is why a sink must not log.
    std::mutex mutex;
    bool stderrEnabled = true;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

// Made on first use, so logging works during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

void Write(Log::Level level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const char* tag = level == Log::Level::Error     ? "[ERROR] "
                      : level == Log::Level::Warning ? "[WARN] "
                                                     : "[INFO] ";
    if (s.stderrEnabled) {
        // Joined into one write, so that other output to stderr cannot land between tag and text.
        std::string out = tag;
        out.append(line);
        out.push_back('\n');
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
    if (s.file.is_open()) {
        s.file << tag << line << '\n';
        // Flushed per line, so the last lines before a crash reach the file.
        s.file.flush();
    }
    for (auto& [id, sink] : s.sinks) {
        sink(level, line);
    }
}

}  // namespace

void Log::Info(std::string_view line) {
    Write(Level::Info, line);
}
void Log::Warning(std::string_view line) {
    Write(Level::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(Level::Error, line);
}

bool Log::OpenFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, hence the close. If the new file cannot be
    // opened, the earlier one stays closed too.
    s.file.close();
    s.file.open(path, std::ios::app);
    if (!s.file.is_open()) {
        // Printed directly, since Error would lock the mutex already held here.
        std::fprintf(stderr, "[ERROR] log file %s cannot be opened\n", path.c_str());
        return false;
    }
    return true;
}

std::string Log::DefaultFilePath() {
    return (Paths::StateDir() / "napoleon.log").string();
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids start at 1 and are not handed out twice, so removing an old id cannot hit a newer sink.
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

// Waits for a line being written, so once this returns the sink is no longer running and what it
// points to may be destroyed.
void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture(bool silenceStderr) : m_pState(std::make_unique<State>()) {
    // The sink keeps a plain pointer to the heap state, which stays in place until the destructor
    // has removed the sink.
    State* state = m_pState.get();
    m_nSinkID = Log::AddSink([state](Log::Level level, std::string_view text) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back({level, std::string(text)});
    });
    if (silenceStderr) {
        LogState& s = platform::State();
        std::lock_guard lock(s.mutex);
        // Remembers whether stderr was on: a capture nested in another finds it off and leaves it
        // off, and the outer one restores it.
        m_bRestoreStderr = s.stderrEnabled;
        s.stderrEnabled = false;
    }
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_nSinkID);
    if (m_bRestoreStderr) {
        Log::SetStderrEnabled(true);
    }
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    // Returns a copy, so the caller can walk it while further lines arrive.
    std::lock_guard lock(m_pState->mutex);
    return m_pState->lines;
}

std::vector<std::string> LogCapture::TextsOf(Log::Level level) const {
    std::vector<std::string> out;
    for (const Line& l : Lines()) {
        if (l.level == level) {
            out.push_back(l.text);
        }
    }
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    return TextsOf(Log::Level::Error);
}

std::vector<std::string> LogCapture::Infos() const {
    return TextsOf(Log::Level::Info);
}

std::vector<std::string> LogCapture::Warnings() const {
    return TextsOf(Log::Level::Warning);
}

// Compares with the bare line, as sinks receive it without the "[ERROR] " tag.
bool LogCapture::HasError(std::string_view text) const {
    for (const std::string& e : Errors()) {
        if (e == text) {
            return true;
        }
    }
    return false;
}

bool LogCapture::ContainsError(std::string_view part) const {
    for (const std::string& e : Errors()) {
        if (e.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_pState->mutex);
    m_pState->lines.clear();
}

}  // namespace platform
