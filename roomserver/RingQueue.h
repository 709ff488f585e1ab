#pragma once
// A first-in first-out queue for a connection's backlog. Every connection has one and most are
// empty most of the time, so an empty queue holds no memory (a std::deque keeps a 512-byte
// block and its map from construction on), and a drained queue that grew past a few entries
// gives its memory back.

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace roomserver {

template <class T>
class RingQueue {
public:
    bool empty() const { return m_nSize == 0; }
    std::size_t size() const { return m_nSize; }

    T& front() { return (*this)[0]; }
    T& back() { return (*this)[m_nSize - 1]; }
    T& operator[](std::size_t i) {
        assert(i < m_nSize);
        return m_Slots[(m_nHead + i) & (m_Slots.size() - 1)];
    }
    const T& operator[](std::size_t i) const {
        assert(i < m_nSize);
        return m_Slots[(m_nHead + i) & (m_Slots.size() - 1)];
    }

    void push_back(T value) {
        if (m_nSize == m_Slots.size()) {
            Grow();
        }
        m_Slots[(m_nHead + m_nSize) & (m_Slots.size() - 1)] = std::move(value);
        ++m_nSize;
    }

    void pop_front() {
        assert(m_nSize > 0);
        m_Slots[m_nHead] = T{};
        m_nHead = (m_nHead + 1) & (m_Slots.size() - 1);
        --m_nSize;
        ReleaseIfDrained();
    }

    void pop_back() {
        assert(m_nSize > 0);
        back() = T{};
        --m_nSize;
        ReleaseIfDrained();
    }

    std::size_t capacity() const { return m_Slots.size(); }

private:
    static constexpr std::size_t kFirstSlots = 4;
    static constexpr std::size_t kKeptSlots = 16;

    void Grow() {
        std::vector<T> slots(m_Slots.empty() ? kFirstSlots : m_Slots.size() * 2);
        for (std::size_t i = 0; i < m_nSize; ++i) {
            slots[i] = std::move((*this)[i]);
        }
        m_Slots.swap(slots);
        m_nHead = 0;
    }

    void ReleaseIfDrained() {
        if (m_nSize == 0) {
            m_nHead = 0;
            if (m_Slots.size() > kKeptSlots) {
                std::vector<T>().swap(m_Slots);
            }
        }
    }

    std::vector<T> m_Slots;  // a power of two in size, or empty
    std::size_t m_nHead = 0;
    std::size_t m_nSize = 0;
};

}  // namespace roomserver
