#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A thread that lives in a fresh network namespace of its own, for tests that send real packets
// (multicast included) where nothing can reach the machine's interfaces. Sockets made by a job on
// this thread, and commands it runs, belong to the namespace; the namespace and its links go when
// the thread ends and its sockets are closed.
namespace rarade::test {

class NetnsThread {
public:
    // nullptr, with the reason in whyNot, when the system gives no new network namespace (no
    // capability, a container that forbids it).
    static std::unique_ptr<NetnsThread> create(std::string *whyNot);

    ~NetnsThread();
    NetnsThread(const NetnsThread &) = delete;
    NetnsThread &operator=(const NetnsThread &) = delete;

    // The kernel's id of the thread: "ip link ... netns <tid>" moves a link into this namespace.
    int tid() const { return tid_; }

    // Runs job on the thread and waits for it; an exception of the job is rethrown here.
    void run(std::function<void()> job);
    // Starts job on the thread without waiting; it must end by itself (later jobs wait for it).
    void post(std::function<void()> job);
    // Runs a shell command on the thread (so in the namespace); true when it exits with 0.
    bool command(const std::string &line);
    // Waits until the link is operationally up in this namespace. The kernel lets a new veth link
    // carry packets a moment after "ip link set ... up" (later on a loaded machine) and drops
    // what is sent before. False when it is not up within limit.
    bool waitUntilLinkUp(const std::string &link, std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    NetnsThread() = default;
    void loop();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    int tid_ = 0;
};

} // namespace rarade::test
