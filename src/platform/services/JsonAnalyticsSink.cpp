/*
 * Turns analytics events into JSON lines and appends them to a file from a background thread. Send
 * formats the line on the caller's thread, queues it under m_mutex and signals m_wake; Run takes
 * the whole queue at once and writes it with the mutex released. Flush waits on m_idle until the
 * queue is empty and no batch is in progress. The destructor stops the thread only after the queue
 * has drained.
 */
#include "platform/services/JsonAnalyticsSink.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills the caller's own struct, so concurrent calls do not share a result buffer.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string ValueJson(const Analytics::Value& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t n) const { return std::to_string(n); }
        std::string operator()(float f) const {
            if (!std::isfinite(f)) {
                return "null";  // JSON has no NaN or infinity
            }
            char buf[32];
            // Nine significant digits are enough to read the same float back; 0.1f is written as
            // 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
            return buf;
        }
        std::string operator()(const std::string& s) const {
            return "\"" + JsonAnalyticsSink::Escape(s) + "\"";
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

// The thread starts inside the initializer list. m_writer is the last member declared, so the
// mutex, conditions, queue and flags exist before Run touches them; keep it last.
JsonAnalyticsSink::JsonAnalyticsSink(std::filesystem::path file)
    : m_file(std::move(file)), m_writer([this] { Run(); }) {}

JsonAnalyticsSink::~JsonAnalyticsSink() {
    if (m_bInstalled) {
        // Detached first, so the analytics service no longer holds a callback to this object while
        // it shuts down.
        Analytics::SetSink({});
    }
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that the writer cannot miss the change between testing its
        // condition and going to sleep.
        m_bStop = true;
    }
    m_wake.notify_all();
    m_writer.join();
}

std::filesystem::path JsonAnalyticsSink::DefaultFile() {
    return Paths::StateDir() / "analytics.jsonl";
}

std::string JsonAnalyticsSink::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;  // UTF-8 passes through unchanged
                }
        }
    }
    return out;
}

std::string JsonAnalyticsSink::ToJsonLine(const std::string& time, const std::string& name,
                                          const Analytics::Params& params) {
    std::string line =
        "{\"time\":\"" + Escape(time) + "\",\"event\":\"" + Escape(name) + "\",\"params\":{";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) {
            line += ",";
        }
        line += "\"" + Escape(params[i].first) + "\":" + ValueJson(params[i].second);
    }
    return line + "}}";
}

void JsonAnalyticsSink::Send(const std::string& name, const Analytics::Params& params) {
    // Built before locking to keep the lock short; the time is that of the call, not of the write.
    std::string line = ToJsonLine(UtcNow(), name, params);
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(line));
    }
    m_wake.notify_one();
}

void JsonAnalyticsSink::Flush() {
    std::unique_lock lock(m_mutex);
    // The queue is already empty while its batch is being written, so m_bWriting must be checked
    // as well. Returning does not prove the write succeeded, since failed batches are dropped.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_bWriting; });
}

void JsonAnalyticsSink::Install() {
    Analytics::SetSink(
        [this](const std::string& name, const Analytics::Params& params) { Send(name, params); });
    m_bInstalled = true;
}

void JsonAnalyticsSink::Run() {
    bool reported = false;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_bStop || !m_queue.empty(); });
        // Stop alone does not end the loop; events still queued get one more pass.
        if (m_queue.empty() && m_bStop) {
            break;
        }
        std::deque<std::string> batch;
        batch.swap(m_queue);
        // Set under the same lock as the swap, so Flush never sees an empty queue with the flag
        // still clear.
        m_bWriting = true;
        lock.unlock();
        std::error_code ec;
        std::filesystem::create_directories(m_file.parent_path(), ec);
        // Opened anew for each batch in append mode, so earlier lines are kept and a file removed
        // in between is created again. A directory that could not be made shows up here as a
        // failed open.
        std::ofstream out(m_file, std::ios::app | std::ios::binary);
        for (const auto& line : batch) {
            out << line << '\n';
        }
        out.flush();
        if (!out && !reported) {
            // Analytics may drop events; say so once rather than on every event.
            Log::Error("analytics の書き込みに失敗: " + m_file.string());
            reported = true;
        }
        lock.lock();
        m_bWriting = false;
        m_idle.notify_all();
    }
    m_idle.notify_all();
}

}  // namespace platform
