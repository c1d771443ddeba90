// The daily bag, its attachments and a case's notes as the program registers them, and the case
// page's notes buttons that open the notes by name.
#include "app/case_page/case_page.h"
#include "app/cases/case_notes.h"
#include "app/cases/daily_bag_page.h"
#include "app/cases/daily_task_documents.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Pages are built directly by name here, without a shell around them, so the fixture keeps a page
// registry of its own and fills it after the base setup. The case page test below uses the shell
// fixture instead, because it needs real pushes and a way back.
class RegisteredBagPages : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
    }
    ShellPages pages_;
};

TEST_F(RegisteredBagPages, EachNameBuildsItsPageFromItsArguments)
{
    // The ids in this test hold a space on purpose: "t 1" has to reach the server as "t%201" and
    // "c 1" as "c%201", or the routes below are not met.
    signIn(officeUser(test::permissions("cases.read tasks.write documents.read"), "LAWYER"));
    server_->route("GET", "/api/v1/daily-bag/tasks/t%201/documents", jsonReply(R"({"items":[],"total":0})"));
    server_->route("GET", "/api/v1/cases/c%201/collaboration", jsonReply(R"({"items":[],"lawyers":[]})"));
    server_->route("GET", "/api/v1/cases/c%201/document-activity", jsonReply(R"({"items":[]})"));

    auto &bag = open<test::Registered>(pages_, "DailyBagPage", Json::object());
    ASSERT_TRUE(qobject_cast<DailyBagPage *>(bag.page));
    // The static cast relies on the assertion above, which has already proved the page's type.
    EXPECT_TRUE(static_cast<DailyBagPage *>(bag.page)->controller().options().print);

    // The title given here becomes the window title, and the task id is seen only through the
    // request path that the page goes on to read.
    auto &documents = open<test::Registered>(pages_, "DailyTaskDocumentsPage",
        Json { { "task_id", "t 1" }, { "title", "Call the court" }, { "case", false } });
    auto *panel = qobject_cast<DailyTaskDocumentsPage *>(documents.page);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Call the court"));
    // The read is sent after the page is built, so it is waited for. Its path proves that
    // "task_id" was taken from the arguments and encoded.
    ASSERT_TRUE(processUntil([&] { return !requestsTo("/api/v1/daily-bag/tasks/t%201/documents").empty(); }));

    auto &notes = open<test::Registered>(pages_, "CaseNotesPage",
        Json { { "case_id", "c 1" }, { "case_number", "7/2026" }, { "open_add", false } });
    auto *page = qobject_cast<CaseNotesPage *>(notes.page);
    ASSERT_TRUE(page);
    // The case number from the arguments ends up in the title, while the case id is used for the
    // request below.
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Case notes 7/2026"));
    ASSERT_TRUE(processUntil([&] { return !requestsTo("/api/v1/cases/c%201/collaboration").empty(); }));
}

using RegisteredCaseNotesButtons = test::ShellTest;

// The case page is opened for real, and the notes page is followed only as far as its name and
// arguments. The test then goes back after each button, so both buttons are tried from the same
// case page.
TEST_F(RegisteredCaseNotesButtons, TheCasePageOpensItsNotesByNameAfterItsOtherHeaderButtons)
{
    registerApplicationPages(pages_);
    // Probing the notes page makes its opening visible in made_, with the arguments it was given.
    // That is why no routes for the notes themselves are set here.
    probe({ "CaseNotesPage" });
    signIn(
        officeUser(test::permissions("cases.read cases.write tasks.write documents.read"), "OFFICE_OWNER"));
    server_->route("GET", "/api/v1/cases/c%201", jsonReply(R"({"id": "c 1", "number": "7/2026"})"));
    server_->route("GET", "/api/v1/documents", jsonReply(R"({"items": [], "total": 0})"));
    MainShell &shell = openShell();
    launch(&shell, untilPopped(shell.pushNamed(QStringLiteral("CasePage"), Json { { "case_id", "c 1" } })),
        [](const ApiFailure &) {});
    CasePage *page = nullptr;
    // An idle controller is not enough: the header's notes button must exist too, since the order
    // of the buttons is read next.
    ASSERT_TRUE(processUntil([&] {
        page = shown<CasePage>(QStringLiteral("CasePage"));
        return page && !page->controller().loading()
            && page->findChild<QPushButton *>(QStringLiteral("open-case-notes"));
    }));
    QStringList order;
    // The names are collected in the order of the child objects, not by position on the screen, so
    // the check follows the order in which the header holds its buttons.
    for (QPushButton *button :
        page->findChild<QWidget *>(QStringLiteral("case-header-buttons"))->findChildren<QPushButton *>()) {
        order << button->objectName();
    }
    // At least two names are needed for the tail taken next. With five buttons, for example,
    // mid(3) leaves the last two.
    ASSERT_GE(order.size(), 2);
    EXPECT_EQ(order.mid(order.size() - 2),
        QStringList({ QStringLiteral("add-case-note"), QStringLiteral("open-case-notes") }));
    EXPECT_LT(
        order.indexOf(QStringLiteral("assign-case-lawyer")), order.indexOf(QStringLiteral("add-case-note")));
    // Both buttons open the same page for the same case. They differ only in "open_add", which is
    // true for the button that adds a note.
    const struct {
        const char *button;
        bool openAdd;
    } cases[] = { { "open-case-notes", false }, { "add-case-note", true } };
    for (const auto &c : cases) {
        // Emptied for each button, so that front() is the page opened by this click and not the
        // one from the round before.
        made_.clear();
        page->findChild<QPushButton *>(QLatin1String(c.button))->click();
        ASSERT_TRUE(processUntil([&] { return !made_.empty(); })) << c.button;
        EXPECT_EQ(made_.front().args,
            (Json { { "case_id", "c 1" }, { "case_number", "7/2026" }, { "open_add", c.openAdd } }))
            << c.button;
        settle();
        QTest::mouseClick(shown<QWidget>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
        // The case page was itself pushed, so a depth of 1 means that the notes are gone and the
        // case page is on top again for the next click.
        ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 1; })) << c.button;
    }
}

} // namespace
} // namespace rarade
