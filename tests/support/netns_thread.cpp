/*
 * Runs queued jobs in order on one worker thread that has moved into its own network namespace.
 * Callers append to jobs_ under mutex_ and signal wake_; loop takes jobs off the front and runs
 * them with the mutex released. The blocking calls rest on run, which adds a future to post.
 */
#include "tests/support/netns_thread.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rarade::test {

std::unique_ptr<NetnsThread> NetnsThread::create(std::string *whyNot)
{
    std::unique_ptr<NetnsThread> self(new NetnsThread);
    std::promise<std::string> ready;
    auto started = ready.get_future();
    self->thread_ = std::thread([raw = self.get(), &ready] {
        // Only this thread moves: the test's own threads stay in the machine's namespace.
        if (::unshare(CLONE_NEWNET) != 0) {
            ready.set_value(std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno));
            return;
        }
        // Written before ready is set, so the id is in place when create returns and tid() needs
        // no lock.
        raw->tid_ = int(::gettid());
        ready.set_value(std::string());
        raw->loop();
    });
    const std::string failure = started.get();
    if (!failure.empty()) {
        self->thread_.join();
        if (whyNot) {
            *whyNot = failure;
        }
        return nullptr;
    }
    return self;
}

NetnsThread::~NetnsThread()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void NetnsThread::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping alone does not end the loop: with two jobs queued at destruction, both
            // still run, and the next round finds the queue empty and returns.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

void NetnsThread::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void NetnsThread::run(std::function<void()> job)
{
    // std::function needs a copyable target and packaged_task only moves, hence the shared
    // pointer. A job must not call run itself: it would wait for a job the loop reaches only after
    // this one returns.
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(job));
    auto done = task->get_future();
    post([task] { (*task)(); });
    done.get();
}

bool NetnsThread::command(const std::string &line)
{
    int status = -1;
    // system() forks from the calling thread, so the command runs in this namespace.
    run([&] { status = std::system((line + " >/dev/null 2>&1").c_str()); });
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool NetnsThread::waitUntilLinkUp(const std::string &link, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!command("ip -o link show dev " + link + " | grep -q 'state UP'")) {
        // Checked after a failed try, so even a zero limit asks once.
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace rarade::test
