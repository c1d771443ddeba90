// The case page as the program registers it: opened by name with its case id, refreshing its
// documents only while no page is pushed over it.
#include "app/case_page/case_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using RegisteredCasePage = test::ShellTest;
using test::processUntil;

TEST_F(RegisteredCasePage, TheCasePageOpensByNameAndRefreshesOnlyInFront)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read documents.read")));
    // The id "c 1" holds a space on purpose: the route matches only if the page encodes it, as
    // "c%201".
    server_->route("GET", "/api/v1/cases/c%201", jsonReply(R"({"id": "c 1", "number": "7/2026"})"));
    server_->route("GET", "/api/v1/documents", jsonReply(R"({"items": [], "total": 0})"));
    MainShell &shell = openShell();
    launch(&shell, untilPopped(shell.pushNamed(QStringLiteral("CasePage"), Json { { "case_id", "c 1" } })),
        [](const ApiFailure &) {});
    CasePage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<CasePage>(QStringLiteral("CasePage"));
        return page && !page->controller().loading();
    }));
    EXPECT_EQ(page->title(), QStringLiteral("Case 360° · 7/2026"));
    // Visibility is asked relative to the page, so the answer tells whether the label is hidden
    // within it, whatever the state of the window around it.
    EXPECT_FALSE(page->findChild<QLabel *>(QStringLiteral("case-title"))->isVisibleTo(page))
        << "the shell's bar shows the title";
    EXPECT_EQ(requestsTo("/api/v1/cases/c%201").size(), 1u) << "the id is one path segment";
    window_->activateWindow();
    // The window is made active before the first tick, so that tick runs with both the window and
    // the page in front.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Moves the test clock on by one refresh interval and tells whether that started a refresh.
    // The flag is read before the wait, which would clear it, and the wait lets a started refresh
    // end so that the next tick begins from rest.
    const auto tick = [&] {
        time_.advance(CasePageController::refreshInterval);
        const bool started = page->controller().refreshingDocuments();
        processUntil([&] { return !page->controller().refreshingDocuments(); });
        return started;
    };
    EXPECT_TRUE(tick()) << "in front";
    launch(&shell, untilPopped(shell.pushPage(QStringLiteral("Over"), new QLabel(QStringLiteral("over")))),
        [](const ApiFailure &) {});
    // Lets the push take effect before the clock moves, so the second tick meets a page that is
    // already covered.
    settle();
    EXPECT_FALSE(tick()) << "covered";
}

} // namespace
} // namespace rarade
