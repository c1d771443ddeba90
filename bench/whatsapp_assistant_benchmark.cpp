// The WhatsApp assistant with 10,000 outbox and 10,000 inbox entries from the fake office server on
// loopback, Arabic, 1280 wide: the median from Refresh to the painted message log and to the painted
// conversation list over 9 reloads each, and the resident memory the page adds once both are
// drawn. Offscreen unless QT_QPA_PLATFORM says otherwise. Run by hand: whatsapp_assistant_benchmark.

// The headers below hold records by value.
#include <nlohmann/json.hpp>

#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/assistant_views.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "bench/benchmark_office.h"
#include "tests/support/json_reply.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kEntries = 10000;
constexpr int kRounds = 9;

// The indexes i % 7 and i % 5 below must stay equal to the lengths of these two arrays.
const char *const statuses[]
    = { "pending", "sending", "needs_decision", "delivered", "read", "failed", "sent" };
const char *const languages[] = { "ar", "en", "fr", "ur", "zh_CN" };

// Entry 12 comes out as French, failed and no_consent (12 % 5 = 2, 12 % 7 = 5, 12 % 3 = 0). The
// mixture of the three repeats after 105 entries.
void routes(test::FakeOfficeServer &server)
{
    Json outbox = Json::array(), inbox = Json::array();
    for (int i = 0; i < kEntries; ++i) {
        const std::string n = std::to_string(i);
        outbox.push_back(Json { { "display_name", "تذكير بموعد الجلسة رقم " + n },
            { "sender_name", "المحامي " + std::to_string(i % 40) }, { "language", languages[i % 5] },
            { "status", statuses[i % 7] }, { "reason", i % 3 == 0 ? "no_consent" : "ready" },
            { "send_at", "2026-03-05T06:07:00Z" } });
        inbox.push_back(Json { { "id", "m" + n }, { "client_name", "الموكل " + n },
            { "text", "شكراً، سأحضر الجلسة يوم الأحد مع المستندات المطلوبة رقم " + n } });
    }
    const std::vector<const char *> &paths = WhatsAppAssistantState::loadPaths();
    // The number is a position in loadPaths(), so these calls depend on its order: the outbox must
    // stay at 3 and the inbox at 4, or the row counts checked in measure() no longer match.
    const auto serve = [&](int read, const Json &answer) {
        server.route("GET", QByteArray("/api/v1") + paths[size_t(read)], test::jsonReply(answer));
    };
    serve(0, Json::object());
    serve(1, Json { { "ready", true } });
    serve(2, Json { { "items", Json::array() } });
    serve(3, Json { { "items", outbox } });
    serve(4, Json { { "items", inbox } });
    serve(5, Json { { "available", false } });
    serve(6, Json::object());
    for (const char *path : { "/api/v1/channels/whatsapp/assistant/reply-settings",
             "/api/v1/channels/whatsapp/assistant/manual/rules", "/api/v1/channels/whatsapp/assistant/rules",
             "/api/v1/channels/whatsapp/assistant/manual/tasks" }) {
        server.route("GET", path, test::jsonReply(R"({"items":[]})"));
    }
}

// Tells when the watched view's viewport has been painted.
class PaintWatch : public QObject {
public:
    QWidget *watched = nullptr;
    bool painted = false;

protected:
    // Installed on the application, it sees the events of every widget and picks out the viewport
    // by address. The flag goes up just before the viewport paints; returning false lets the event
    // go on, without which nothing would be drawn.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object == watched) {
            painted = true;
        }
        return false;
    }
};

int measure()
{
    bench::BenchmarkOffice office(Json::array({ "messages.read", "messages.write" }), routes);
    // Taken once the office and its prepared answers exist, so that they do not count as memory of
    // the page.
    const long before = bench::residentKiB();
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    WhatsAppAssistantOptions options;
    // Drops the handler it is given, so no change of application state reaches the page through it
    // during the rounds.
    options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
    // The window owns the page and is declared after the office, so both are destroyed before the
    // context the page works with.
    auto *page = new WhatsAppAssistant(office.context(), std::move(options), &window);
    page->resize(1280, 900);
    window.resize(1280, 900);
    window.show();
    bench::processUntil([&] { return !page->state().busy() && page->state().loads() > 0; });
    // Both lists must be complete, or the medians would stand for fewer rows than the printed line
    // says.
    if (page->state().outbox().rowCount() != kEntries || page->state().inbox().rowCount() != kEntries) {
        std::fprintf(stderr, "loaded %d and %d entries\n", page->state().outbox().rowCount(),
            page->state().inbox().rowCount());
        return 1;
    }
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    auto *refresh = page->findChild<QPushButton *>(QStringLiteral("wa-refresh"));
    // The view is chosen before the first round, so switching to it is not timed. Each round
    // clears the flag, clicks Refresh and waits until the state is idle and the viewport has had a
    // paint event since the click.
    const auto rounds = [&](int view, QWidget *viewport) {
        page->state().setView(view);
        watch.watched = viewport;
        std::vector<double> times;
        for (int i = 0; i < kRounds; ++i) {
            watch.painted = false;
            QElapsedTimer timer;
            timer.start();
            refresh->click();
            bench::processUntil([&] { return !page->state().busy() && watch.painted; });
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        return bench::median(times);
    };
    const double log = rounds(WhatsAppAssistantState::messageLog, page->messageLog()->viewport());
    const double conversations
        = rounds(WhatsAppAssistantState::conversations, page->conversations()->viewport());
    qApp->removeEventFilter(&watch);
    // Read after both views have been drawn, so the figure covers the two together. It is in KiB,
    // hence the division by 1024 for the printed MiB.
    const long grown = bench::residentKiB() - before;
    std::printf("whatsapp assistant, %d outbox and %d inbox entries, 1280 wide, Arabic: Refresh to painted "
                "message log median %.0f ms, to painted conversations median %.0f ms (%d reloads each); "
                "resident memory added %.1f MiB\n",
        kEntries, kEntries, log, conversations, kRounds, double(grown) / 1024);
    return 0;
}

} // namespace
} // namespace rarade

int main(int argc, char **argv)
{
    // measure() creates widgets and uses qApp, so it is handed over as a callable and not called
    // here, where no application exists yet.
    return rarade::bench::runOfficeBenchmark(argc, argv, [] { return rarade::measure(); });
}
