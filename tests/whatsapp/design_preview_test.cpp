// The design preview: what its network answers and refuses, the session's owner and permissions,
// the outbox samples' times, and a panel over it that finds nothing to show and writes nothing.
#include "app/net/api/api_client.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/whatsapp/design_preview_client.h"
#include "app/whatsapp/manual_tasks.h"
#include "app/whatsapp/manual_tasks_controller.h"
#include "app/whatsapp/whatsapp_design_preview_session.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QDirIterator>
#include <QLabel>

namespace rarade::test {
namespace {

struct Sent {
    int status;
    Json body;
};

// Runs the request and then the reading of its body to their end, so the cases compare plain
// values. An answer that is not JSON makes the parse throw and fails the test.
Sent send(rarade::detail::DesignPreviewClient &client, const char *method, const QByteArray &url)
{
    HttpRequest request;
    request.method = method;
    request.url = url;
    HttpResponse response = runToEnd(client.send(std::move(request)));
    return { response.status, json::parse(runToEnd(readAll(*response.body, 1 << 20))) };
}

// The path is appended as it stands, so it has to begin with a slash.
QByteArray preview(const char *path)
{
    return previewOrigin().toUtf8() + path;
}

// The expected answer to a read for which the preview has no sample. It is an empty page with
// status 200, so a panel sees an empty list and not an error.
const Json sandboxUnknown = Json::parse(R"({"items":[],"total":0,"page":1,"page_size":25})");
const Json readOnly = Json { { "detail", "Developer preview is read-only; no live request was sent" } };

TEST(DesignPreviewClient, AnswersItsSamplesAndLeavesTheRestToTheSandbox)
{
    ManualTime time;
    rarade::detail::DesignPreviewClient client(&time);
    const Json client_ { { "items",
                             Json::array({ { { "id", "preview-client" }, { "name", "موكل تجريبي" },
                                 { "phone", "+968 0000 0000" }, { "preferred_language", "ar" } } }) },
        { "total", 1 } };
    // Sample paths match as a whole: /clients has a sample, while /clients/x goes on to the
    // sandbox. The origin is judged before the method, so a POST to another server gets the
    // refusal of the network and not the read-only one.
    const struct {
        const char *method;
        QByteArray url;
        int status;
        Json body;
    } cases[] = {
        { "GET", preview("/api/v1/channels/whatsapp/assistant/templates"), 200,
            Json { { "items", designPreviewTemplates() } } },
        { "GET", preview("/api/v1/channels/whatsapp/assistant/templates/preview-template-ar"), 200,
            sandboxUnknown },
        { "GET", preview("/api/v1/clients"), 200, client_ },
        { "GET", preview("/clients"), 200, client_ },
        { "GET", preview("/api/v1/clients/x"), 200, sandboxUnknown },
        { "GET", preview("/api/v1/channels/whatsapp/signup/availability"), 200,
            Json { { "available", true } } },
        { "POST", preview("/api/v1/channels/whatsapp/assistant/templates"), 403, readOnly },
        { "POST", preview("/api/v1/clients"), 403, readOnly },
        { "GET", "https://office.example/api/v1/clients", 403,
            Json { { "detail", "Preview network disabled" } } },
        { "POST", "https://office.example/api/v1/clients", 403,
            Json { { "detail", "Preview network disabled" } } },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(std::string(row.method) + " " + row.url.toStdString());
        const Sent answer = send(client, row.method, row.url);
        EXPECT_EQ(answer.status, row.status);
        EXPECT_EQ(answer.body, row.body);
    }
    // The first case compares the answer with this same function and would pass with any contents,
    // so the number of templates and the last id are pinned here.
    ASSERT_EQ(designPreviewTemplates().size(), 4u);
    EXPECT_EQ(designPreviewTemplates().at(3).at("id"), "preview-template-ack");
}

TEST(DesignPreviewClient, OutboxTimesAreTheClocksInUtc)
{
    // A time late in the evening makes the sample one day ahead fall on the next date.
    ManualTime time(QDateTime(QDate(2026, 11, 24), QTime(20, 30), Qt::UTC));
    rarade::detail::DesignPreviewClient client(&time);
    const auto times = [&] {
        std::vector<std::string> out;
        const Sent outbox = send(client, "GET", preview("/api/v1/channels/whatsapp/assistant/outbox"));
        for (const Json &entry : outbox.body.at("items")) {
            // A scheduled entry is read by its send_at, and an entry without that field by its
            // created_at.
            out.push_back(entry.contains("send_at") ? entry.at("send_at").get<std::string>()
                                                    : entry.at("created_at").get<std::string>());
        }
        return out;
    };
    // With the clock at 20:30 the entries lie one day ahead, at the present moment and two hours
    // back.
    EXPECT_EQ(times(),
        (std::vector<std::string> {
            "2026-11-25T20:30:00Z", "2026-11-24T20:30:00Z", "2026-11-24T18:30:00Z" }));
    // Made afresh for each request.
    time.advance(std::chrono::hours(1));
    // One hour later the first entry has moved from 20:30 to 21:30, so the samples are not fixed
    // when the client is built.
    EXPECT_EQ(times().front(), "2026-11-25T21:30:00Z");
}

// Lists the paths of all files below the folder, hidden ones included. The iterator promises no
// order, so the list is sorted to let two snapshots be compared.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator walk(
        folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        files << walk.next();
    }
    files.sort();
    return files;
}

class DesignPreviewSessionTest : public PageTest { };

TEST_F(DesignPreviewSessionTest, AnOwnerOfTheSampleOfficeWhoseManualTasksAreEmptyAndWhoWritesNothing)
{
    // Taken before the session is built, so a file written by its constructor would count too.
    const QStringList before = filesUnder(QDir::homePath());
    // The manual time serves as both clock and timer source, so time passes for the session just
    // when a test advances it.
    session_ = std::make_unique<WhatsAppDesignPreviewSession>(
        WhatsAppDesignPreviewSession::Options { .clock = &time_, .timers = &time_ });
    EXPECT_EQ(session_->userId(), u"reference-preview"_qs);
    EXPECT_EQ(session_->role(), u"OFFICE_OWNER"_qs);
    EXPECT_EQ(session_->api().server(), previewOrigin());
    EXPECT_EQ(session_->api().office(), u"preview-office"_qs);
    for (const char *permission : { "messages.write", "devices.manage" }) {
        EXPECT_TRUE(session_->can(QLatin1String(permission))) << permission;
    }
    // The sample user owns an office, not the platform, so this permission has to be missing.
    EXPECT_FALSE(session_->can(u"platform.manage"_qs));

    auto &panel = open<WhatsAppManualTasks>(false, LinkOpener {});
    ASSERT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
    settleWidgets();
    QStringList texts;
    for (const QLabel *label : panel.findChildren<QLabel *>()) {
        // isVisibleTo asks whether the label would show if the panel did, so labels that the panel
        // keeps hidden are left out.
        if (label->isVisibleTo(&panel)) {
            texts << label->text();
        }
    }
    EXPECT_TRUE(texts.contains(u"No due reminders within your permissions"_qs))
        << texts.join(u" | "_qs).toStdString();
    // Tells an empty list from a load that failed, which would also leave the panel without cards.
    EXPECT_FALSE(panel.controller().error().has_value());
    // A write is refused in-process, and nothing reached the disk.
    EXPECT_THROW((void)runToEnd(session_->api().post(
                     u"/channels/whatsapp/assistant/manual/tasks/x/claim"_qs, Json::object())),
        ApiFailure);
    // The page is closed before the second snapshot, so anything written on closing would be
    // noticed as well.
    closePage();
    EXPECT_EQ(filesUnder(QDir::homePath()), before);
}

} // namespace
} // namespace rarade::test
