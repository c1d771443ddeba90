// Pictures of the approved dashboard at 1,366 × 800: the reference layout with live and with
// sample data, a published design, the design being edited and an owner's personal panels, in
// Arabic and in English. Without RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/design/approved_dashboard.h"
#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/home/office_home_seams.h"
#include "app/dashboard/personal/personal_dashboard_panels.h"
#include "app/modules/module_page.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Both languages share the same ids, dates and counts, so two pictures of one layout differ only
// in wording and direction. The two sessions carry a time of day, while the task is due on a bare
// date.
Json answer(bool arabic)
{
    const auto t = [arabic](const char *ar, const char *en) { return std::string(arabic ? ar : en); };
    return Json { { "date", "2026-10-20" },
        { "today_sessions",
            Json::array(
                { Json { { "id", "s1" },
                      { "title", t("جلسة إيجار — المحكمة الابتدائية", "Lease hearing — Primary Court") },
                      { "scheduled_at", "2026-10-20T09:00:00" } },
                    Json { { "id", "s2" }, { "title", t("استئناف تجاري", "Commercial appeal") },
                        { "scheduled_at", "2026-10-20T11:30:00" } } }) },
        { "today_tasks",
            Json::array({ Json { { "id", "t1" }, { "title", t("تجهيز مذكرة الرد", "Prepare the reply memo") },
                { "due_at", "2026-10-20" } } }) },
        { "security_attention", Json { { "pending_devices", 2 } } } };
}

// Keeps one window at a time: open() builds it for a role, a language and a design, and shoot()
// saves the dashboard inside it.
class ApprovedScreenshots : public test::ScreenshotTest {
protected:
    void TearDown() override
    {
        // The page was built on the base fixture's context, so it has to go before the base tears
        // that down.
        window_.reset();
        test::ScreenshotTest::TearDown();
    }
    // A null design leaves the choice to the role and the preview state. A design passed in is
    // held by raw pointer and must live until the next open() replaces the window.
    void open(const char *role, bool arabic, DeveloperDesign *design)
    {
        // The old page goes first, so it never sees the new language, sign-in or routes.
        window_.reset();
        // Set before context() is used below, because the layout direction and the page's texts
        // follow from it.
        language_ = arabic ? "ar" : "en";
        Json principal
            = officeUser(Json::array({ "cases.read", "sessions.read", "tasks.read", "tasks.write",
                             "documents.read", "documents.write", "messages.read", "devices.manage" }),
                role);
        principal["user"]["name"] = arabic ? "سلمى" : "Salma";
        signIn(principal);
        const auto t = [arabic](const char *ar, const char *en) { return std::string(arabic ? ar : en); };
        server_->route("GET", "/api/v1/dashboard", jsonReply(answer(arabic)));
        // The second argument of listAnswer matches the number of rows: 2 here, 1 for the
        // documents, 0 for the tasks.
        server_->route("GET", "/api/v1/cases",
            jsonReply(test::listAnswer(
                Json::array({ Json { { "id", "c1" }, { "title", t("نزاع إيجار", "Lease dispute") },
                                  { "created_at", "2026-10-18" } },
                    Json { { "id", "c2" }, { "title", t("مطالبة عمالية", "Labour claim") },
                        { "created_at", "2026-10-15" } } }),
                2)));
        server_->route("GET", "/api/v1/documents",
            jsonReply(test::listAnswer(
                Json::array({ Json { { "id", "d1" }, { "title", t("عقد الإيجار.pdf", "Lease.pdf") },
                    { "created_at", "2026-10-19" } } }),
                1)));
        // This list is empty although answer() holds a task due today; the two come from different
        // routes.
        server_->route("GET", "/api/v1/tasks", jsonReply(test::listAnswer(Json::array(), 0)));
        server_->route("GET", "/api/v1/case-deadlines", jsonReply(R"({"items": [], "has_more": false})"));
        server_->route("GET", "/api/v1/office/personal/calendar", jsonReply(R"({"items": []})"));
        server_->route("GET", "/api/v1/office/agenda",
            jsonReply(Json { { "items",
                Json::array({ Json { { "id", "a1" }, { "title", t("اتصال بالموكل", "Call the client") },
                    { "record_type", "tasks" }, { "due_at", "2026-10-20T10:00:00" } } }) } }));
        window_ = std::make_unique<QWidget>();
        // The window is a bare QWidget outside the application's own shell, so theme and direction
        // are set by hand.
        Theme::set(window_.get(), Theme::application());
        window_->setLayoutDirection(context().direction());
        auto *layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        ModulePageOptions options;
        // Constant answers, so the pictures do not depend on which window the desktop has in
        // front.
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        addOfficeHome(options, [arabic](const QString &name, const PageArgs &, QWidget *parent) -> QWidget * {
            if (name != QLatin1String("OfficeIntercomPanel")) {
                return nullptr;
            }
            auto *label = new QLabel(
                arabic ? QStringLiteral("٣ زملاء متصلون") : QStringLiteral("3 colleagues online"), parent);
            label->setAlignment(Qt::AlignCenter);
            return label;
        });
        // The options are moved away here, so anything they need must be set before this line.
        page_
            = new ModulePage(context(), QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
        layout->addWidget(new DesignScope(design, page_, window_.get()));
        window_->resize(1366, 800);
        window_->show();
        ASSERT_TRUE(processUntil([this] { return !page_->state().loading(); }));
        // The dashboard sits in a section that starts closed. setChecked opens it whatever its
        // state, where a click would toggle it.
        page_->findChild<QAbstractButton *>(QStringLiteral("officeTools"))->setChecked(true);
        // The condition never holds, so this runs the event loop for the full 200 ms and lets the
        // panels just built read and lay themselves out.
        processUntil([] { return false; }, std::chrono::milliseconds(200));
    }
    // Saves the dashboard widget alone, without the rest of the page. Finding it by type works for
    // every layout.
    void shoot(const QString &name)
    {
        auto *dashboard = page_->findChild<ApprovedDashboard *>();
        ASSERT_NE(dashboard, nullptr);
        save(*dashboard, name);
    }

    std::unique_ptr<QWidget> window_;
    // Points into the tree under window_, so it is usable only from one open() until the window is
    // reset.
    ModulePage *page_ = nullptr;
};

// Five pictures in each of two languages make ten, with names such as approved-reference-ar and
// approved-editing-en.
TEST_F(ApprovedScreenshots, ReferenceSamplePublishedEditingAndPersonal)
{
    for (const bool arabic : { true, false }) {
        const QString language = arabic ? QStringLiteral("-ar") : QStringLiteral("-en");
        open("SECRETARY", arabic, nullptr);
        shoot(QStringLiteral("approved-reference") + language);
        // Only the page's state changes; the sample picture reuses the window opened for the live
        // one.
        page_->state().setSamplePreview(true);
        shoot(QStringLiteral("approved-reference-sample") + language);

        // Both designs are declared in the loop body, so each outlives the window showing it: the
        // next open() replaces that window before the design is destroyed.
        DeveloperDesign published;
        published.setPublished();
        open("SECRETARY", arabic, &published);
        shoot(QStringLiteral("approved-published") + language);

        DeveloperDesign edited;
        edited.setEditing(true);
        open("LAWYER", arabic, &edited);
        shoot(QStringLiteral("approved-editing") + language);

        // An owner with neither a design nor the preview gets the personal layout, whose panels
        // are awaited next.
        open("OFFICE_OWNER", arabic, nullptr);
        auto *group = page_->findChild<PersonalDashboardPanels *>();
        ASSERT_NE(group, nullptr);
        // The personal panels load through their own controller, which the wait on the page's
        // state in open() does not cover.
        processUntil([group] { return !group->controller()->loading(); });
        shoot(QStringLiteral("approved-personal") + language);
    }
}

} // namespace
} // namespace rarade
