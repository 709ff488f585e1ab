#pragma once

#include <pthread.h>

namespace roomserver {

// A read-write lock at which a waiting writer holds back new readers. The default one
// (std::shared_mutex on glibc) lets readers overtake a waiting writer for as long as readers
// keep coming: under a steady relay a connect or a disconnect then waits for seconds, and with
// it every connection served by the waiting thread. Here a writer waits only for the readers
// already inside, which hold the lock for one room operation each. It is not recursive: a
// thread must not take it shared twice.
class StateMutex {
public:
    StateMutex() {
        pthread_rwlockattr_t attributes;
        pthread_rwlockattr_init(&attributes);
        pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        pthread_rwlock_init(&m_Lock, &attributes);
        pthread_rwlockattr_destroy(&attributes);
    }
    ~StateMutex() { pthread_rwlock_destroy(&m_Lock); }
    StateMutex(const StateMutex&) = delete;
    StateMutex& operator=(const StateMutex&) = delete;

    // The names std::unique_lock and std::shared_lock call.
    void lock() { pthread_rwlock_wrlock(&m_Lock); }
    bool try_lock() { return pthread_rwlock_trywrlock(&m_Lock) == 0; }
    void unlock() { pthread_rwlock_unlock(&m_Lock); }
    void lock_shared() { pthread_rwlock_rdlock(&m_Lock); }
    bool try_lock_shared() { return pthread_rwlock_tryrdlock(&m_Lock) == 0; }
    void unlock_shared() { pthread_rwlock_unlock(&m_Lock); }

private:
    pthread_rwlock_t m_Lock;
};

}  // namespace roomserver
