#pragma once

// A FIFO for a test that must never wait on one: should the code under test
// block in an open of it for writing, the guard opens it for reading once
// five minutes have gone by, so that the open returns and the test fails
// instead of hanging. A test that passes never gets there.
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoGuard {
public:
    explicit FifoGuard(const QString &path) : m_name(QFile::encodeName(path))
    {
        made = ::mkfifo(m_name.constData(), 0600) == 0;
        if (made)
            m_watch = std::thread([this] { watch(); });
    }
    ~FifoGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_watch.joinable())
            m_watch.join();
        if (m_reader >= 0)
            ::close(m_reader);
    }
    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    bool made = false;
    // True when the guard had to open the FIFO: something waited on it.
    bool had_to_open() const { return m_reader >= 0; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_wake.wait_for(lock, std::chrono::minutes(5), [this] { return m_done; }))
            m_reader = ::open(m_name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

    QByteArray m_name;
    std::thread m_watch;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<int> m_reader{-1};
};
