// The manual WhatsApp cards as the registry makes them: compact in the owner's personal layout of the
// office home when the session reads messages, the full form by name.
#include "app/registry/application_pages.h"
#include "app/shell/shell_pages.h"
#include "app/whatsapp/manual_tasks.h"
#include "app/whatsapp/manual_tasks_controller.h"
#include "tests/dashboard/approved_dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Tests the manual task cards in the two forms the registry builds. The server route gives five
// pending tasks; the home test places the cards in the owner's dashboard and expects the compact
// form, while the other test calls the factory by name and expects the full one. Both get their
// widget through make(), so the registered factory itself is under test. Cards arrive after a
// request, so their number is awaited rather than read once.
const QByteArray list = "/api/v1/channels/whatsapp/assistant/manual/tasks";

// Five is one more than the compact form shows, so the same list tests both the limit of four and
// the full form. The ids run from "1" to "5" as text.
Json fiveTasks()
{
    Json items = Json::array();
    for (int i = 1; i <= 5; ++i) {
        items.push_back(
            { { "id", std::to_string(i) }, { "client_name", "Client" }, { "status", "pending" } });
    }
    return { { "items", items } };
}

// Adds the registered pages to the dashboard fixture. The tasks route is set in SetUp, before a
// panel can ask for it.
class RegisteredManualTasks : public test::ApprovedDashboardTest {
protected:
    void SetUp() override
    {
        test::ApprovedDashboardTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", list, jsonReply(fiveTasks()));
    }
    QWidget *make(const PageArgs &args, QWidget *parent)
    {
        // An unregistered name gives no factory, and make() then returns null, which the tests
        // report as a failed check.
        const ShellPages::PageFactory *factory = pages_.page(QStringLiteral("WhatsAppManualTasks"));
        return factory ? (*factory)(context(), args, parent) : nullptr;
    }
    // The office home of the registered pieces, its section opened.
    void openHome()
    {
        // The assignment destroys the window of an earlier round, so lookups in the second round
        // cannot find the first round's cards.
        pageWindow_ = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(pageWindow_.get());
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        // The home asks for its pieces by name; any name but the manual tasks gets null, which
        // keeps the other registered pages out of this test. The pieces must be added before the
        // options are moved into the page.
        addOfficeHome(
            options, [this](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
                return name == QLatin1String("WhatsAppManualTasks") ? make(args, parent) : nullptr;
            });
        auto *page
            = new ModulePage(context(), QStringLiteral("dashboard"), std::move(options), NamedPageFactory());
        layout->addWidget(page);
        pageWindow_->resize(1280, 800);
        pageWindow_->show();
        page_ = page;
        // The section is opened once the page has finished loading.
        ASSERT_TRUE(processUntil([page] { return !page->state().loading(); }));
        openSection();
    }
    // Counts cards by their heading labels, one to a card.
    static int cards(const QWidget *panel)
    {
        return int(panel->findChildren<QLabel *>(QStringLiteral("manual-heading")).size());
    }

    ShellPages pages_;
};

TEST_F(RegisteredManualTasks, TheOwnersHomeShowsFourOfFiveOnlyWithMessagesRead)
{
    for (const bool messages : { true, false }) {
        SCOPED_TRACE(messages);
        // The session is in place before the home is built, since its permissions decide whether
        // the tasks appear.
        signInAs("OFFICE_OWNER",
            messages ? Json::array({ "cases.read", "messages.read" }) : Json::array({ "cases.read" }));
        routeReads(Json::parse(R"({"date":"2026-03-10"})"));
        openHome();
        auto *tasks = find<WhatsAppManualTasks>("approved-whatsapp-tasks");
        // Checks both directions: the panel must exist with messages.read and must be absent
        // without it, though the role stays the owner's.
        ASSERT_EQ(tasks != nullptr, messages);
        if (tasks) {
            EXPECT_TRUE(tasks->controller().compact());
            ASSERT_TRUE(processUntil([&] { return cards(tasks) == 4; }));
            // Visibility is asked relative to the panel, so the result does not depend on whether
            // the windows around it are shown.
            EXPECT_TRUE(tasks->findChild<QLabel *>(QStringLiteral("manual-more"))->isVisibleTo(tasks));
        }
    }
}

TEST_F(RegisteredManualTasks, TheNameAloneBuildsTheFullFormInTheContextsLanguage)
{
    // The parent on the stack deletes both panels when the test ends.
    QWidget host;
    auto *panel = qobject_cast<WhatsAppManualTasks *>(make(Json::object(), &host));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->controller().compact());
    EXPECT_FALSE(panel->controller().context().isArabic());
    // The full form shows the whole list: 5 cards where the compact form stops at 4.
    ASSERT_TRUE(processUntil([&] { return cards(panel) == 5; }));

    // The language comes from the arguments here: with "arabic" set, the panel's context and its
    // layout direction both change.
    auto *arabic
        = qobject_cast<WhatsAppManualTasks *>(make(Json { { "arabic", true }, { "compact", true } }, &host));
    ASSERT_TRUE(arabic);
    EXPECT_TRUE(arabic->controller().context().isArabic());
    EXPECT_EQ(arabic->layoutDirection(), Qt::RightToLeft);
}

} // namespace
} // namespace rarade
