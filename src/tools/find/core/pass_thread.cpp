/*
 * Runs one pass of the find window on its own thread, started by the constructor. That thread
 * makes a RegexBudget that carries the object's stop flag, makes it current, and points the
 * thread-local counter at m_done while the pass runs. Passes report progress and take stop
 * requests through gone_over() and check_stop(). The pass's end is published under the mutex for
 * wait_for(), and join() throws RegexStopped or whatever the pass threw.
 */
#include "pass_thread.h"

#include "pyregex.h"

namespace find_pass {

namespace {

// The progress of the pass that runs on this thread, if any.
thread_local std::atomic<qint64> *t_done = nullptr;

} // namespace

void check_stop()
{
    if (const RegexBudget *budget = RegexBudget::current())
        budget->check_stop();
}

void gone_over(qsizetype units)
{
    if (t_done)
        t_done->fetch_add(units, std::memory_order_relaxed);
    check_stop();
}

PassThread::PassThread(qsizetype length, std::function<void()> pass, std::function<void()> ended)
    : m_pass(std::move(pass)), m_on_end(std::move(ended)), m_thread([this, length] { run(length, m_pass); })
{
}

PassThread::~PassThread()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void PassThread::run(qsizetype length, const std::function<void()> &pass)
{
    try {
        RegexBudget budget(length);
        budget.set_stop(&m_stop);
        const RegexBudget::Scope scope(budget);
        t_done = &m_done;
        pass();
    } catch (...) {
        m_error = std::current_exception();
    }
    t_done = nullptr;
    {
        // Setting the flag under the mutex keeps a wait_for() caller from checking it just before
        // the notify and then sleeping past it.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.store(true, std::memory_order_release);
    }
    m_end.notify_all();
    if (m_on_end)
        m_on_end();
}

bool PassThread::wait_for(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_end.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ended(); });
}

void PassThread::join()
{
    if (m_joined)
        return;
    m_thread.join();
    m_joined = true;
    if (m_stop.load())
        throw RegexStopped();
    if (m_error)
        std::rethrow_exception(m_error);
}

} // namespace find_pass
