// Module pages given answers far larger than a page, from the fake office server on loopback: an
// answer of 100,000 records (a server that ignores the page size) and one record whose name and
// texts are 1 MB each. Each of three rounds opens a fresh page, holds the answer, then measures from
// releasing it to the page painted after the load (read, parse, rows built, first paint); the median
// is printed per page and answer. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Run by hand: large_answer_benchmark.
#include "app/modules/module_page.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "bench/widget_benchmark.h"
#include "tests/support/json_reply.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rarade {
namespace {

constexpr int kRecords = 100000;
constexpr int kRounds = 3;

struct Module {
    const char *key;
    const char *path;
    std::function<Json(int i, const std::string &text)> record;
};

std::string id(int i)
{
    return "r" + std::to_string(i);
}

const Module modules[] = {
    { "sessions", "/api/v1/sessions",
        [](int i, const std::string &text) {
            return Json { { "id", id(i) }, { "case_number", text }, { "client_name", text },
                { "court", text }, { "scheduled_at", "2030-01-08T06:00:00Z" }, { "status", "scheduled" } };
        } },
    { "tasks", "/api/v1/tasks",
        [](int i, const std::string &text) {
            return Json { { "id", id(i) }, { "title", text }, { "due_at", "2030-01-08T06:00:00Z" },
                { "status", "open" } };
        } },
    { "cases", "/api/v1/cases",
        [](int i, const std::string &text) {
            return Json { { "id", id(i) }, { "title", text }, { "number", id(i) }, { "client", text },
                { "court", text }, { "status", "open" } };
        } },
    { "clients", "/api/v1/clients",
        [](int i, const std::string &text) {
            return Json { { "id", id(i) }, { "name", text }, { "phone", text }, { "email", text } };
        } },
    { "notifications", "/api/v1/notifications",
        [](int i, const std::string &text) {
            return Json { { "id", id(i) }, { "title", text }, { "body", text },
                { "created_at", "2026-12-28T06:00:00Z" } };
        } },
};

// Notes a paint of any widget of the page once armed.
class PagePaints : public QObject {
public:
    explicit PagePaints(const QWidget *page)
        : page_(page)
    {
    }
    bool armed = false;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (armed && !painted && event->type() == QEvent::Paint) {
            for (auto *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (w == page_) {
                    painted = true;
                    break;
                }
            }
        }
        return false;
    }

private:
    const QWidget *page_;
};

struct Office {
    test::FakeOfficeServer server;
    ManualTime time;
    test::RecordingNavigator navigator;
    std::unique_ptr<AppSession> session;

    Office()
    {
        session = test::signedInSession(
            server, test::startedVault(server), test::userPrincipal(7, "OFFICE_OWNER"), time);
    }

    PageContext context()
    {
        return PageContext(
            *session, Strings(QStringLiteral("ar")), navigator, { .clock = &time, .timers = &time });
    }
};

void processUntil(const std::function<bool()> &done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

double measure(Office &office, const Module &module, const QByteArray &answer)
{
    test::FakeReply reply = test::jsonReply(answer);
    reply.holdUntilReleased = true;
    office.server.route("GET", module.path, std::move(reply));
    const int before = office.server.requestCount(module.path);
    auto page = std::make_unique<ModulePage>(office.context(), QString::fromLatin1(module.key));
    page->setLayoutDirection(Qt::RightToLeft);
    page->resize(1200, 900);
    page->show();
    processUntil([&] { return office.server.requestCount(module.path) > before; });
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    PagePaints paints(page.get());
    qApp->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    office.server.release(module.path);
    processUntil([&] {
        paints.armed = paints.armed || !page->state().loading();
        return paints.painted;
    });
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&paints);
    return ms;
}

int run()
{
    Office office;
    std::string megabyte;
    while (megabyte.size() < (1u << 20)) {
        megabyte += "موكل باسم طويل جدا ";
    }
    for (const Module &module : modules) {
        Json many = Json::array();
        for (int i = 0; i < kRecords; ++i) {
            many.push_back(module.record(i, "Name " + std::to_string(i)));
        }
        const QByteArray answers[] = {
            json::compact(Json { { "items", many }, { "total", kRecords } }),
            json::compact(Json { { "items", Json::array({ module.record(0, megabyte) }) }, { "total", 1 } }),
        };
        const char *names[] = { "100,000 records", "1 MB fields" };
        for (int a = 0; a < 2; ++a) {
            std::vector<double> times;
            for (int round = 0; round < kRounds; ++round) {
                times.push_back(measure(office, module, answers[a]));
            }
            std::sort(times.begin(), times.end());
            std::printf("%-13s %-15s (%6.1f MB answer): median %7.1f ms from the answer to the painted page "
                        "(min %.1f, max %.1f, %d rounds)\n",
                module.key, names[a], double(answers[a].size()) / 1e6, times[times.size() / 2], times.front(),
                times.back(), kRounds);
            std::fflush(stdout);
        }
    }
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    return rarade::bench::runWidgetBenchmark(argc, argv, [] {
        rarade::registerApplicationFonts();
        rarade::Theme::setApplication(
            rarade::withOfficeDepth(rarade::Theme::plain(rarade::DesktopPalette {})));
        return rarade::run();
    });
}
