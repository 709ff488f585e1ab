#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace roomserver {

// A read-write lock for state that every room operation reads and only connects, disconnects
// and timeouts change. Readers count themselves in one of several slots, each on a cache line
// of its own, by the thread they run on: taking the lock shared writes no line that other
// threads' readers write too, so the rooms on different threads do not slow each other down
// through it. A writer announces itself and waits for the readers already inside, which hold
// the lock for one room operation each; new readers wait for it meanwhile, so a steady relay
// cannot keep a connect or a disconnect (and every connection served by the waiting thread)
// waiting. It is not recursive: a thread must not take it shared twice.
class StateMutex {
public:
    StateMutex() = default;
    StateMutex(const StateMutex&) = delete;
    StateMutex& operator=(const StateMutex&) = delete;

    // The names std::unique_lock and std::shared_lock call.
    void lock() {
        m_Writers.lock();
        m_bWriter.store(true);
        for (Slot& slot : m_Slots) {
            while (slot.m_nReaders.load() != 0) {
                std::this_thread::yield();
            }
        }
    }
    bool try_lock() {
        if (!m_Writers.try_lock()) {
            return false;
        }
        m_bWriter.store(true);
        for (Slot& slot : m_Slots) {
            if (slot.m_nReaders.load() != 0) {
                Release();
                return false;
            }
        }
        return true;
    }
    void unlock() { Release(); }

    void lock_shared() {
        while (!try_lock_shared()) {
            m_bWriter.wait(true);
        }
    }
    bool try_lock_shared() {
        std::atomic<uint32_t>& readers = m_Slots[SlotOfThisThread()].m_nReaders;
        readers.fetch_add(1);
        // Both sides write their own flag before reading the other's, in one total order: a
        // writer that has announced itself sees this reader, or this reader sees the writer.
        if (!m_bWriter.load()) {
            return true;
        }
        readers.fetch_sub(1);
        return false;
    }
    void unlock_shared() { m_Slots[SlotOfThisThread()].m_nReaders.fetch_sub(1); }

private:
    static constexpr std::size_t kSlots = 16;
    // One per cache line: the point is that readers on different threads share none.
    struct alignas(64) Slot {
        std::atomic<uint32_t> m_nReaders{0};
    };

    // Threads beyond the slots share them, which only costs speed.
    static std::size_t SlotOfThisThread() {
        static std::atomic<std::size_t> s_nNext{0};
        thread_local const std::size_t t_nSlot = s_nNext.fetch_add(1) % kSlots;
        return t_nSlot;
    }

    void Release() {
        m_bWriter.store(false);
        m_bWriter.notify_all();
        m_Writers.unlock();
    }

    std::array<Slot, kSlots> m_Slots{};
    alignas(64) std::atomic<bool> m_bWriter{false};  // a writer holds the lock or waits for it
    std::mutex m_Writers;                            // one writer at a time
};

}  // namespace roomserver
