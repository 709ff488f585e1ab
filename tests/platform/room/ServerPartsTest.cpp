// The server's building blocks on their own: name rules and log escaping, rate buckets across a
// stall, lobby pages, the log queue when its stream blocks, the descriptor limit and the state
// lock.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <deque>
#include <future>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Budgets.h"
#include "DescriptorLimit.h"
#include "LobbyList.h"
#include "RingQueue.h"
#include "ServerLog.h"
#include "StateMutex.h"
#include "TextRules.h"
#include "platform/core/Log.h"
#include "platform/wire/Codec.h"

using namespace std::chrono_literals;
using roomserver::Clock;
using roomserver::TextRules;

namespace {

TEST(TextRulesTest, NamesRefuseWhatCouldPoseAsOtherText) {
    struct Case {
        const char* m_pName;
        bool m_bValid;
    };
    const Case cases[] = {
        {"Alice", true},
        {"ナポレオン", true},
        {"Zoë the 2nd", true},
        {"emoji \xF0\x9F\x83\x8F", true},
        {"tab\there", false},
        {"new\nline", false},
        {"del\x7F", false},
        {"c1 \xC2\x85", false},           // NEXT LINE
        {"c1 \xC2\x9F", false},           // last C1 control
        {"rlo \xE2\x80\xAE", false},      // RIGHT-TO-LEFT OVERRIDE
        {"isolate \xE2\x81\xA6", false},  // LEFT-TO-RIGHT ISOLATE
        {"zwsp \xE2\x80\x8B", false},     // ZERO WIDTH SPACE
        {"bom \xEF\xBB\xBF", false},      // ZERO WIDTH NO-BREAK SPACE
        {"ls \xE2\x80\xA8", false},       // LINE SEPARATOR
        {"tag \xF3\xA0\x80\x81", false},  // LANGUAGE TAG
        {"soft\xC2\xADhyphen", false},    // SOFT HYPHEN
        {"bad \xC0\xAF", false},          // overlong
        {"bad \xED\xA0\x80", false},      // surrogate
        {"cut \xE3\x83", false},          // truncated
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRules::ValidName(c.m_pName, 64, false), c.m_bValid) << c.m_pName;
    }
    EXPECT_TRUE(TextRules::ValidName("", 64, true));
    EXPECT_FALSE(TextRules::ValidName("", 64, false));
    EXPECT_FALSE(TextRules::ValidName(std::string(65, 'a'), 64, false));
}

TEST(TextRulesTest, LogEscapingLeavesNoLayoutCharacters) {
    struct Case {
        std::string m_strIn;
        std::string m_strOut;
    };
    const Case cases[] = {
        {"plain ナポレオン", "plain ナポレオン"},
        {"a\nb\rc", "a\\x0Ab\\x0Dc"},
        {"back\\slash", "back\\\\slash"},
        {"\xC2\x85", "\\u{85}"},
        {"\xE2\x80\xAE"
         "evil",
         "\\u{202E}evil"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRules::EscapeForLog(c.m_strIn), c.m_strOut) << c.m_strOut;
    }
}

TEST(TokenBucketTest, AStallIsChargedAtThePaceFramesWereSentAndItsCreditLapses) {
    const auto t0 = Clock::now();
    roomserver::StallWatch stalls(1s);
    roomserver::TokenBucket bucket(20, t0);
    stalls.Beat(t0);
    // Forty a second for five seconds of stall: two hundred frames read at once afterwards.
    const auto resumed = t0 + 5s;
    stalls.Beat(resumed);
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(bucket.Take(1, 40, 20, resumed, stalls)) << i;
    }
    // Without a stall the same burst is cut off at the bucket's size.
    roomserver::StallWatch calm(1s);
    roomserver::TokenBucket flood(20, t0);
    int taken = 0;
    for (auto t = t0; t < t0 + 5s; t += 100ms) {
        calm.Beat(t);
    }
    while (flood.Take(1, 40, 20, t0 + 5s, calm)) {
        ++taken;
    }
    EXPECT_EQ(taken, 20);
    // Credit left over from the stall does not last.
    roomserver::TokenBucket spared(20, t0);
    ASSERT_TRUE(spared.Take(1, 40, 20, resumed, stalls));
    int later = 0;
    while (spared.Take(1, 40, 20, resumed + 20s, stalls)) {
        ++later;
    }
    EXPECT_EQ(later, 20);
}

TEST(LobbyListTest, PagesHoldAtMostTheRoomsAndBytesAFrameMay) {
    roomserver::LobbyList list;
    auto describe = [](const std::string& name) {
        platform::wire::Hashtable t;
        t.Set(platform::wire::Key(uint8_t{0}), platform::wire::Value(name));
        return t;
    };
    for (int i = 0; i < 37; ++i) {
        list.Update("short" + std::to_string(i), describe("short" + std::to_string(i)), false);
    }
    for (int i = 0; i < 10; ++i) {
        const std::string name = std::string(4000, 'L') + std::to_string(i);
        list.Update(name, describe(name), false);
    }
    list.Update("short3", describe("short3"), true);
    std::size_t rooms = 0;
    const auto pages = list.AllPages();
    for (const auto& page : *pages) {
        EXPECT_LE(page->size(), roomserver::LobbyList::PAGE_BYTES);
        platform::wire::Limits limits;
        limits.m_nMaxFrameBytes = roomserver::LobbyList::PAGE_BYTES;
        const auto decoded = platform::wire::Codec::DecodeFrame(
            *page, platform::wire::E_DIRECTION::TO_CLIENT, limits);
        ASSERT_TRUE(decoded.m_Frame) << decoded.m_strError;
        EXPECT_LE(decoded.m_Frame->m_Args.size(), platform::wire::Protocol::MAX_ROOMS_PER_UPDATE);
        rooms += decoded.m_Frame->m_Args.size();
    }
    EXPECT_EQ(rooms, 46u);
    EXPECT_EQ(list.AllPages(), pages);  // shared until the next change
}

// The refusal, when even the hard limit is too low, is tested on the program itself.
TEST(DescriptorLimitTest, TheSoftLimitIsRaisedToWhatTheConnectionsNeedAndNeverLowered) {
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
    constexpr std::size_t kConnections = 1000;
    const auto needed = static_cast<rlim_t>(kConnections + roomserver::kSpareDescriptors);
    if (original.rlim_max != RLIM_INFINITY && original.rlim_max < needed + 1000) {
        GTEST_SKIP() << "the hard limit is too low to try";
    }
    struct Case {
        rlim_t m_nSoft;
        rlim_t m_nExpected;
    };
    for (const Case& c :
         {Case{200, needed}, Case{needed, needed}, Case{needed + 1000, needed + 1000}}) {
        rlimit low = original;
        low.rlim_cur = c.m_nSoft;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
        std::string error;
        EXPECT_TRUE(roomserver::EnsureDescriptorLimit(kConnections, error)) << error;
        rlimit now{};
        getrlimit(RLIMIT_NOFILE, &now);
        EXPECT_EQ(now.rlim_cur, c.m_nExpected) << "from " << c.m_nSoft;
        EXPECT_EQ(now.rlim_max, original.rlim_max);
        setrlimit(RLIMIT_NOFILE, &original);
    }
}

TEST(ServerLogTest, ABlockedStreamDropsAndCountsLinesInsteadOfBlocking) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    platform::LogCapture quiet;
    const int sink = platform::Log::AddSink(
        [released](platform::Log::Level, std::string_view) { released.wait(); });
    {
        roomserver::ServerLog log(4);
        const auto start = Clock::now();
        for (int i = 0; i < 100; ++i) {
            log.Info("line " + std::to_string(i));
        }
        EXPECT_LT(Clock::now() - start, 5s);
        EXPECT_GE(log.Dropped(), 95u);
        release.set_value();
        EXPECT_TRUE(log.Flush(5s));
    }
    platform::Log::RemoveSink(sink);
}

// Readers share the lock, a writer has it alone, and a writer that waits holds back new readers.
TEST(StateMutexTest, ReadersShareAndAWaitingWriterHoldsBackNewOnes) {
    roomserver::StateMutex mutex;
    std::promise<void> readerIn;
    std::promise<void> readerOut;
    std::thread reader([&] {
        mutex.lock_shared();
        readerIn.set_value();
        readerOut.get_future().wait();
        mutex.unlock_shared();
    });
    readerIn.get_future().wait();
    EXPECT_FALSE(mutex.try_lock());
    ASSERT_TRUE(mutex.try_lock_shared());
    mutex.unlock_shared();

    std::atomic<bool> writerIn{false};
    std::thread writer([&] {
        mutex.lock();
        writerIn = true;
        mutex.unlock();
    });
    // Once the writer waits, no new reader gets in, though a reader is still inside.
    const auto deadline = Clock::now() + 5s;
    bool heldBack = false;
    while (!heldBack && Clock::now() < deadline) {
        if (mutex.try_lock_shared()) {
            mutex.unlock_shared();
            std::this_thread::sleep_for(1ms);
        } else {
            heldBack = true;
        }
    }
    EXPECT_TRUE(heldBack);
    EXPECT_FALSE(writerIn);
    readerOut.set_value();
    reader.join();
    writer.join();
    EXPECT_TRUE(writerIn);
    mutex.lock_shared();
    mutex.unlock_shared();
}

// Under load from several threads, readers never see a writer's change half made.
TEST(StateMutexTest, ReadersNeverSeeAHalfMadeChange) {
    roomserver::StateMutex mutex;
    long first = 0;
    long second = 0;
    std::atomic<bool> stop{false};
    std::atomic<long> torn{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                mutex.lock_shared();
                if (first != second) {
                    ++torn;
                }
                mutex.unlock_shared();
                ++reads;
            }
        });
    }
    // The readers must be at it while the writer writes, and get in between its writes.
    while (reads < 4) {
        std::this_thread::yield();
    }
    for (long i = 1; i <= 2000; ++i) {
        mutex.lock();
        first = i;
        std::this_thread::yield();
        second = i;
        mutex.unlock();
        std::this_thread::yield();
    }
    stop = true;
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(second, 2000);
}

// The backlog queue against std::deque over a random run that wraps and grows many times.
TEST(RingQueueTest, BehavesAsADequeAtBothEnds) {
    roomserver::RingQueue<int> queue;
    std::deque<int> model;
    std::mt19937 random(17);
    for (int step = 0; step < 20000; ++step) {
        const auto op = random() % 10;
        if (op < 5 || model.empty()) {
            queue.push_back(step);
            model.push_back(step);
        } else if (op < 8) {
            queue.pop_front();
            model.pop_front();
        } else {
            queue.pop_back();
            model.pop_back();
        }
        ASSERT_EQ(queue.size(), model.size());
        if (!model.empty()) {
            ASSERT_EQ(queue.front(), model.front());
            ASSERT_EQ(queue.back(), model.back());
            const std::size_t i = random() % model.size();
            ASSERT_EQ(queue[i], model[i]);
        }
    }
}

TEST(RingQueueTest, HoldsNoMemoryEmptyAndLetsGoOfWhatItPops) {
    roomserver::RingQueue<std::shared_ptr<int>> queue;
    EXPECT_EQ(queue.capacity(), 0u);
    const auto frame = std::make_shared<int>(1);
    for (int i = 0; i < 100; ++i) {
        queue.push_back(frame);
    }
    EXPECT_EQ(frame.use_count(), 101);
    queue.pop_back();
    for (int i = 0; i < 49; ++i) {
        queue.pop_front();
    }
    EXPECT_EQ(frame.use_count(), 51);
    while (!queue.empty()) {
        queue.pop_front();
    }
    EXPECT_EQ(frame.use_count(), 1);
    // A drained burst gives its memory back; a queue that stayed small keeps its few slots.
    EXPECT_EQ(queue.capacity(), 0u);
    queue.push_back(frame);
    queue.pop_front();
    EXPECT_GT(queue.capacity(), 0u);
}

}  // namespace
