/*
 * Saves pictures of the case page and of two of its forms, each named after its subject and
 * language. The forms are opened by calling their action on a bare host widget, the pages by
 * opening CasePage on the demo session or on routed answers. The language is set before the
 * session and the widgets are made, since both are built from it. The assertions mostly make sure
 * that there is something finished to photograph: a dialog that exists, a case that has loaded.
 */
#include "app/case_page/case_actions.h"
#include "app/case_page/case_page.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/page_controller.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>

// Pictures of the case page's forms a person checks: the owner's review of an archive request and
// the owner's attendance form, in both languages.
namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class CaseActionScreenshots : public test::ScreenshotTest {
protected:
    // Gives an action the page controller it needs without building a case page around it, so the
    // picture depends on the form alone.
    class Host : public QWidget {
    public:
        explicit Host(const PageContext &context)
            : controller(new PageController(context, this))
        {
        }
        PageController *controller;
    };

    // Opens the action's form as the owner, in the language, and saves its picture.
    void picture(const char *language, Task<bool> (*action)(case_actions::CaseActionTarget), const char *name)
    {
        language_ = language;
        signIn(officeUser(Json::array({ "users.read" }), "OFFICE_OWNER"));
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        // The request's reason appears in the review's preview text, so it is written in the
        // language of the picture.
        const bool arabic = std::string_view(language) == "ar";
        // With a pending request the owner's archive action opens the review; without one it would
        // open the form for a new request.
        server_->route("GET", "/api/v1/cases/c1/archive-requests",
            jsonReply(Json::array({ Json { { "id", "r1" }, { "status", "pending" },
                { "reason",
                    arabic ? "صدر الحكم النهائي وسُدّدت الأتعاب" : "Final judgment issued and fees paid" },
                { "close_execution", false } } })));
        auto &host = open<Host>();
        Task<bool> shown = action({ .page = host.controller,
            .caseId = QStringLiteral("c1"),
            .caseRecord = Json { { "id", "c1" } } });
        // The task is moved into the coroutine's parameter, which lives in the coroutine's frame
        // for as long as it is suspended. A capture would die with the temporary lambda at the end
        // of this statement. The wrapper also drops the bool, as run() is given a Task without a
        // value.
        host.controller->run([](Task<bool> task) -> Task<> { co_await std::move(task); }(std::move(shown)),
            [](const ApiFailure &) {});
        EditDialog *dialog = test::shownWindow<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        // Reads as: if Arabic, then right to left. In English the second half is true and the
        // check passes whatever the layout.
        EXPECT_TRUE(test::laidOutRightToLeft(dialog) || !arabic);
        // The name joins subject and language, for example case-attendance-ar, so the two
        // languages do not overwrite each other.
        save(*dialog, QString::fromLatin1(name) + QLatin1Char('-') + QString::fromLatin1(language));
        // The form is closed and gone before returning, because the next call in the same test
        // looks for a shown EditDialog and must not find this one.
        dialog->reject();
        processUntil([&] { return !dialog->isVisible(); });
    }
};

TEST_F(CaseActionScreenshots, ArchiveReview)
{
    picture("ar", case_actions::archive, "case-archive-review");
    picture("en", case_actions::archive, "case-archive-review");
}

TEST_F(CaseActionScreenshots, Attendance)
{
    picture("ar", case_actions::recordAttendance, "case-attendance");
    picture("en", case_actions::recordAttendance, "case-attendance");
}

// The demo owner's case page with the forms' controls in their places.
TEST_F(CaseActionScreenshots, CasePageControls)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // A new demo session for each language, with the owner preview on, so that the page shows
        // the owner's controls.
        session_ = std::make_unique<PublicDemoOfficeSession>([]() -> Task<> { co_return; },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
        const auto cases = api::records(test::runToEnd(session_->api().get(QStringLiteral("/cases"))));
        ASSERT_FALSE(cases.empty());
        CasePageOptions options;
        // Both questions are answered with a fixed yes, so the page does not depend on whether the
        // test's window really has the focus.
        options.controller.applicationActive = [] { return true; };
        options.controller.topmost = [] { return true; };
        auto &page = open<CasePage>(forms::textForm(json::find(cases.front(), "id")), std::move(options));
        page.window()->resize(1280, 1400);
        // Needs both: the record alone may be there while the rest is still loading, and a page
        // that is not loading may not have a record yet.
        ASSERT_TRUE(
            processUntil([&] { return page.controller().caseRecord() && !page.controller().loading(); }));
        save(*page.window(), QStringLiteral("case-page-controls-") + QString::fromLatin1(language));
        // The second picture comes from the same loaded page, so it differs from the first only by
        // the selected section.
        page.controller().selectSection(QStringLiteral("caseWorkLog"));
        save(*page.window(), QStringLiteral("case-page-work-log-") + QString::fromLatin1(language));
    }
}

// An owner who may write everything: the case-type button, the header's file number, the hearing
// tile and the message button.
TEST_F(CaseActionScreenshots, CasePageAllControls)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        signIn(officeUser(Json::array({ "cases.read", "cases.write", "documents.read", "documents.write",
                              "sessions.write", "messages.write", "tasks.write", "users.read" }),
            "OFFICE_OWNER"));
        server_->route("GET", "/api/v1/cases/c1",
            jsonReply(Json { { "id", "c1" }, { "number", "2026/118" }, { "status", "open" },
                { "case_type", "labor" }, { "file_number", "F-9" },
                { "client", { { "name", "Salim" }, { "phone", "+96890000000" } } },
                { "sessions", Json::array() }, { "tasks", Json::array() } }));
        // One empty list, with its items and total, serves both the documents and the links.
        const Json empty { { "items", Json::array() }, { "total", 0 } };
        server_->route("GET", "/api/v1/documents", jsonReply(empty));
        server_->route(
            "GET", "/api/v1/cases/c1/activity", jsonReply(Json { { "appearances", Json::array() } }));
        server_->route("GET", "/api/v1/cases/c1/links", jsonReply(empty));
        // The number is a draft, the status on which the owner is offered verification, so that
        // button is in the picture too.
        server_->route("GET", "/api/v1/cases/c1/docket-aliases",
            jsonReply(Json {
                { "items",
                    Json::array({ { { "id", "a1" }, { "docket_number", "77/2026" },
                        { "office_name", "Muscat" }, { "authority", "appeal" }, { "status", "DRAFT" } } }) },
                { "total", 1 } }));
        CasePageOptions options;
        options.controller.applicationActive = [] { return true; };
        options.controller.topmost = [] { return true; };
        auto &page = open<CasePage>(QStringLiteral("c1"), std::move(options));
        page.window()->resize(1280, 1500);
        ASSERT_TRUE(
            processUntil([&] { return page.controller().caseRecord() && !page.controller().loading(); }));
        // The add and verify buttons of the agency numbers stand in this section, so it is
        // selected before the picture is taken.
        page.controller().selectSection(QStringLiteral("caseDocketAliases"));
        save(*page.window(), QStringLiteral("case-page-all-controls-") + QString::fromLatin1(language));
    }
}

} // namespace
} // namespace rarade
