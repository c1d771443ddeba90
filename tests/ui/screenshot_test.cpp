// Pictures of the pages for a person to look at: built against the fake office server with sample
// data, in Arabic and in English, and saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR. Without that variable the test does nothing. Run it on a real display
// server, for instance: QT_QPA_PLATFORM=xcb xvfb-run ui_tests --gtest_filter='Screenshots.*'
#include "tests/support/screenshot_test.h"
#include "app/ui/fonts.h"
#include "app/ui/pages/activity_history_controller.h"
#include "app/ui/pages/activity_history_dialog.h"
#include "app/ui/pages/office_terminology_controller.h"
#include "app/ui/pages/office_terminology_page.h"
#include "app/ui/recovery/manual_recovery_dialog.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <atomic>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// The label differs from default_label in just the two rows marked is_custom, cases and finance.
// The total of 34 is larger than the five rows sent.
constexpr const char *kCatalog = R"({"total": 34, "items": [
    {"key": "cases", "label": "الملفات القضائية", "default_label": "القضايا", "is_custom": true, "version": 3},
    {"key": "clients", "label": "الموكلون", "default_label": "الموكلون", "is_custom": false, "version": 1},
    {"key": "sessions", "label": "الجلسات", "default_label": "الجلسات", "is_custom": false, "version": 1},
    {"key": "documents", "label": "المستندات", "default_label": "المستندات", "is_custom": false, "version": 1},
    {"key": "finance", "label": "الحسابات", "default_label": "المالية", "is_custom": true, "version": 2}
]})";

// The rows bring the gaps a picture should show: an actor with an id but no name, no actor at all,
// a time that cannot be parsed and a missing time. The total of 32 is larger than the six rows
// sent.
constexpr const char *kAudit = R"({"panel": "cases", "total": 32, "items": [
    {"actor_name": "سالم بن حمد الحارثي", "actor_id": 4, "action": "auth.login", "created_at": "2024-03-10T08:30:00Z"},
    {"actor_name": "Salma Al-Balushi", "actor_id": 7, "action": "device.approved", "created_at": "2024-03-09T13:05:00Z"},
    {"actor_id": 12, "action": "registration.requested", "created_at": "2024-03-09T06:45:00Z"},
    {"action": "device.request_superseded", "created_at": "2024-03-08T20:10:00Z"},
    {"actor_name": "مريم الرواحية", "actor_id": 5, "action": "case.updated", "created_at": "not a date"},
    {"actor_name": "سالم بن حمد الحارثي", "actor_id": 4, "action": "auth.logout"}
]})";

class Screenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp leaves that function alone, not this one, so without the return
        // the sign-in and the routes would still run for a skipped test.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "clients.read", "finance.read", "audit.read" })));
        server_->route("GET", "/api/v1/office/terminology/catalog", jsonReply(kCatalog));
        server_->route("GET", "/api/v1/audit", jsonReply(kAudit));
    }

    // Only the loaded status counts, so a list that ended in failure does not satisfy the wait and
    // its error is not saved as the normal picture.
    static bool loaded(ActivityHistoryController &controller)
    {
        return controller.list().state().status == PageController::Status::loaded;
    }
};

TEST_F(Screenshots, TerminologyPageAndActivityHistory)
{
    for (const char *language : { "ar", "en" }) {
        // Set before each open, which is not given a language itself.
        language_ = language;
        auto &page = open<OfficeTerminologyPage>();
        Theme::set(page.window(), Theme::application());
        page.window()->resize(720, 640);
        // Waits for the catalog's reply, so the picture shows rows and not the loading state.
        ASSERT_TRUE(processUntil([&] { return !page.controller()->loading(); }));
        save(page, QStringLiteral("terminology_") + QString::fromLatin1(language));

        auto &dialog = open<ActivityHistoryDialog>(QStringLiteral("cases"));
        Theme::set(&dialog, Theme::application());
        ASSERT_TRUE(processUntil([&] { return loaded(*dialog.controller()); }));
        save(dialog, QStringLiteral("activity_") + QString::fromLatin1(language));
        // A second picture from the bottom of the scroll area shows the entries that do not fit in
        // the first.
        QScrollBar *bar = dialog.findChild<QScrollArea *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        save(dialog, QStringLiteral("activity_end_") + QString::fromLatin1(language));
    }
    // From here the audit route answers for the panel "clients", while the dialog below is opened
    // for "cases", and the one item is empty. The wait expects the list to end as failed, and that
    // state is what gets saved.
    server_->route("GET", "/api/v1/audit", jsonReply(R"({"panel": "clients", "total": 1, "items": [{}]})"));
    language_ = "ar";
    auto &refused = open<ActivityHistoryDialog>(QStringLiteral("cases"));
    Theme::set(&refused, Theme::application());
    ASSERT_TRUE(processUntil(
        [&] { return refused.controller()->list().state().status == PageController::Status::failed; }));
    save(refused, QStringLiteral("activity_failed_ar"));
}

TEST_F(Screenshots, ManualRecoveryDialog)
{
    // The folder is deleted with this object, so it is declared before the store and the queue
    // that use it.
    QTemporaryDir folder;
    const offline::RecoveryStore store(native::PosixFiles::system(), folder.path());
    // Three pending copies: one refused for review, one to retry, one not yet tried.
    auto queue = offline::RecoveryQueue::of(*session_, store);
    const char *titles[] = { "صحيفة الدعوى", "محضر الجلسة الأولى", "Power of attorney" };
    // Each copy gets its own name and contents: file-1.pdf holds "0", file-2.pdf "1" and
    // file-3.pdf "2".
    for (int i = 0; i < 3; ++i) {
        Json fields = Json::object();
        fields["case_id"] = "42";
        fields["title"] = titles[i];
        (void)test::runToEnd(
            queue->add(QStringLiteral("file-%1.pdf").arg(i + 1), QByteArray::number(i), fields));
    }
    // The route's handler shares ownership of the counter, so it stays valid as long as the
    // handler does, and being atomic it may be raised from another thread.
    auto uploads = std::make_shared<std::atomic<int>>(0);
    server_->route("POST", "/api/v1/documents/manual/raw", [uploads](const test::FakeRequest &) {
        FakeReply reply = jsonReply(R"({"error":{"code":"not_found"}})");
        // The count is raised before it is compared: the first upload sees 1 and gets 404, and any
        // later one gets 429. The body is the same for both, so the status makes the difference.
        reply.status = ++*uploads == 1 ? 404 : 429;
        return reply;
    });
    // The queue runs to its end before a dialog opens, so the copies already have their differing
    // states when the first picture is prepared.
    test::runToEnd(queue->resume());

    for (const char *language : { "ar", "en" }) {
        ManualRecoveryOptions options;
        options.store = store;
        options.caseId = QStringLiteral("42");
        options.initialName = QStringLiteral("عقد الإيجار.pdf");
        options.initialTitle = QStringLiteral("عقد إيجار المكتب");
        options.initialBytes = QByteArray("%PDF");
        language_ = language;
        auto &dialog = open<ManualRecoveryDialog>(options);
        dialog.resize(680, 900);
        // The dialog's own work must settle before files are added and the picture is taken.
        ASSERT_TRUE(processUntil([&] { return !dialog.controller()->busy(); }));
        // Two more files join the initial one, so the picture shows several entries with Arabic
        // and Latin names. Their contents are mere placeholder bytes.
        dialog.controller()->add(QStringLiteral("Memo of defence.docx"), "docx");
        dialog.controller()->add(QStringLiteral("scan.tiff"), "tiff");
        save(dialog, QStringLiteral("manual_recovery_") + QString::fromLatin1(language));
    }
}

} // namespace
} // namespace rarade
