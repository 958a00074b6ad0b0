#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A pass of the find window run on a thread of its own, so that the window
// keeps answering while it runs, and the means for a pass to tell how far it
// has come and to end when it is asked to.
namespace find_pass {

// The pass on this thread has gone over `units` more code units of its
// text: counts them to the pass's progress, and ends the pass (throws
// RegexStopped) once it has been asked to stop. The loops of the passes call
// it for each paragraph they leave behind; outside a PassThread it only
// checks the stop flag of the thread's RegexBudget, if any.
void gone_over(qsizetype units);
// Ends the pass (throws RegexStopped) once it has been asked to stop: for a
// step of a pass that goes over no paragraph.
void check_stop();

// One pass, run on a thread of its own as soon as the object is made. The
// pass draws on one RegexBudget for a text of `length` units, made current
// on that thread, which carries the stop flag; the units it goes over are
// counted (gone_over). Whatever the pass throws, of any type, is kept and
// thrown again by join().
class PassThread {
public:
    // `ended` is called on the pass's thread once the pass has ended, in
    // whatever way, as the last thing the pass's thread does with this
    // object (it may wake the thread that waits for it).
    PassThread(qsizetype length, std::function<void()> pass, std::function<void()> ended = {});
    // Asks the pass to stop and waits for its thread.
    ~PassThread();
    PassThread(const PassThread &) = delete;
    PassThread &operator=(const PassThread &) = delete;

    // Asks the pass to stop: it ends at its next draw on the budget or its
    // next gone_over(). From any thread.
    void stop() { m_stop.store(true); }
    bool stop_asked() const { return m_stop.load(); }
    // The pass has ended (its result, or what it threw, is ready).
    bool ended() const { return m_ended.load(std::memory_order_acquire); }
    // The units of its text that the pass has gone over so far.
    qint64 done() const { return m_done.load(std::memory_order_relaxed); }
    // Waits at most `ms` milliseconds for the pass to end; true when it has.
    bool wait_for(int ms);

    // Waits for the pass's thread to end, then throws what the pass threw;
    // once the pass was asked to stop, RegexStopped, even when it ended
    // before it saw the request. Only the first call waits or throws.
    void join();

private:
    void run(qsizetype length, const std::function<void()> &pass);

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    std::atomic<qint64> m_done{0};
    std::function<void()> m_pass;
    std::function<void()> m_on_end;
    std::exception_ptr m_error;
    std::mutex m_mutex; // with m_end: the pass's end is told to wait_for()
    std::condition_variable m_end;
    bool m_joined = false;
    std::thread m_thread; // last: started once the rest is ready
};

} // namespace find_pass
