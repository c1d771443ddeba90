// The intercom's poll on the event thread: a state reply of 200 colleagues from the office node,
// decoded, taken by the controller and drawn again by the panel beside it (the list changes at
// every poll, so the panel fills its drop-down each time). 41 polls; the median and the slowest
// are printed, from the poll timer's tick to the panel showing the new list; the whole poll runs on
// the event thread, so this is also how long the thread is held.
// Then the calls' audio in the web engine, inside a network namespace of the process's own (two
// media pages, one per side, host candidates on a veth pair): the resident memory of every process
// (the program, the render processes, the engine's zygotes) with no media page, with one page idle
// and during a call; and the time from media set-up (the microphone asked for) to both sides
// "connected", median of 5.
// Run by hand: intercom_benchmark.
#include <nlohmann/json.hpp>

#include "app/support_desk/intercom_controller.h"
#include "app/support_desk/intercom_host.h"
#include "app/support_desk/intercom_panel.h"
#include "bench/benchmark_office.h"
#include "bench/process_memory.h"
#include "tests/registry/webrtc_intercom/intercom_call_sides.h"
#include "tests/registry/webrtc_intercom/office_network.h"
#include "tests/support_desk/intercom_fakes.h"

#include <QComboBox>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kRounds = 41;
constexpr int kColleagues = 200;

// The names change with the round, so that the panel shows each poll's list.
std::string firstName(int i, int round)
{
    return "الزميل رقم " + std::to_string(i + 1) + " — المحامي " + std::to_string(round);
}

Json stateOfColleagues(int round)
{
    Json contacts = Json::array();
    for (int i = 0; i < kColleagues; ++i) {
        const std::string n = std::to_string(i + 1);
        contacts.push_back(Json {
            { "id", "user-" + n }, { "name", firstName(i, round) }, { "online", (i + round) % 3 != 0 } });
    }
    return Json { { "contacts", contacts }, { "calls", Json::array() } };
}

int measure()
{
    test::FakeOfficeServer server;
    ManualTime time;
    test::RecordingNavigator navigator;
    test::IntercomNode *node = nullptr;
    std::unique_ptr<AppSession> session
        = test::sessionWithNode(server, test::userPrincipal(7, "OFFICE_OWNER"), time, node);
    const PageContext context(
        *session, Strings(QStringLiteral("ar")), navigator, { .clock = &time, .timers = &time });
    test::FakeMediaLog log;
    OfficeIntercomHost host(context, test::fakeMediaMaker(log), true);
    auto *panel = new OfficeIntercomPanel(context, true, false);
    host.resize(1280, 800);
    host.setChild(panel);
    host.show();
    auto *colleagues = panel->findChild<QComboBox *>(QStringLiteral("intercom-colleague"));
    std::vector<double> times;
    double slowest = 0;
    for (int round = 0; round < kRounds; ++round) {
        node->state(stateOfColleagues(round));
        const size_t asked = node->requests.size();
        QElapsedTimer clock;
        clock.start();
        time.advance(OfficeIntercomController::pollInterval);
        bench::processUntil([&] {
            return node->requests.size() > asked && colleagues->count() == kColleagues
                && colleagues->itemText(0) == QString::fromStdString(firstName(0, round));
        });
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        slowest = std::max(slowest, times.back());
    }
    std::printf(
        "intercom poll of %d colleagues to the panel drawn: median %.2f ms, slowest %.2f ms (%d polls)\n",
        kColleagues, bench::median(times), slowest, kRounds);
    return 0;
}

void printMemory(const char *when)
{
    const std::map<pid_t, qint64> tree = bench::processTree();
    std::printf("intercom memory %s: %.0f MiB in %zu processes\n", when, bench::treeMiB(tree), tree.size());
}

int measureMedia()
{
    if (!test::officeNetworkMissing().empty()) {
        std::printf("intercom audio not measured: %s\n", test::officeNetworkMissing().c_str());
        return 0;
    }
    printMemory("with no media page");
    {
        test::CallSide idle;
        idle.start();
        printMemory("with the media page idle");
    }
    constexpr int kCalls = 5;
    std::vector<double> times;
    for (int round = 0; round < kCalls; ++round) {
        test::CallSide caller;
        test::CallSide callee;
        // Both pages up first: what is timed is the call's set-up, not the engine's start.
        caller.start();
        callee.start();
        QElapsedTimer clock;
        clock.start();
        if (!test::connectSides(caller, callee)) {
            std::printf("intercom call %d never connected\n", round + 1);
            return 1;
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (round == 0) {
            printMemory("during a call (two pages)");
        }
    }
    std::printf(
        "intercom media set-up to connected: median %.1f ms (%d calls)\n", bench::median(times), kCalls);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runOfficeBenchmark(
        argc, argv, [] { return rarade::measure() + rarade::measureMedia(); });
}
