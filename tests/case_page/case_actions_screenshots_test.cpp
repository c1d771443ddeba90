#include "app/case_page/case_actions.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/page_controller.h"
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
        const bool arabic = std::string_view(language) == "ar";
        server_->route("GET", "/api/v1/cases/c1/archive-requests",
            jsonReply(Json::array({ Json { { "id", "r1" }, { "status", "pending" },
                { "reason",
                    arabic ? "صدر الحكم النهائي وسُدّدت الأتعاب" : "Final judgment issued and fees paid" },
                { "close_execution", false } } })));
        auto &host = open<Host>();
        host.controller->run(
            [](Task<bool> task) -> Task<> { co_await std::move(task); }(action({ .parent = &host,
                                    .context = host.controller->context(),
                                    .caseId = QStringLiteral("c1"),
                                    .caseRecord = Json { { "id", "c1" } },
                                    .abort = host.controller->abortSignal() })),
            [](const ApiFailure &) {});
        EditDialog *dialog = nullptr;
        ASSERT_TRUE(processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *typed = qobject_cast<EditDialog *>(widget); typed && typed->isVisible()) {
                    dialog = typed;
                }
            }
            return dialog != nullptr;
        }));
        EXPECT_TRUE(test::laidOutRightToLeft(dialog) || !arabic);
        save(*dialog, QString::fromLatin1(name) + QLatin1Char('-') + QString::fromLatin1(language));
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

} // namespace
} // namespace rarade
