// The module page and the settings destination as the program registers them: the finance and
// notification acts of the bar, a fee claim's payment and the settings hub of the demo office.
#include "app/modules/module_page.h"
#include "app/modules/settings_hub.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/modules/act_form_driving.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

Json listAnswer(Json items, qint64 total)
{
    return Json { { "items", std::move(items) }, { "total", total } };
}

class RegisteredModulePageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
        server_->route("GET", "/api/v1/finance/ledger", jsonReply(listAnswer(Json::array(), 0)));
        server_->route("GET", "/api/v1/finance/claims", jsonReply(listAnswer(Json::array(), 0)));
        server_->route(
            "GET", "/api/v1/finance/summary", jsonReply(R"({"total_amount": "0", "received": "0"})"));
        server_->route("GET", "/api/v1/finance/court-fees", jsonReply(listAnswer(Json::array(), 0)));
        server_->route("GET", "/api/v1/reports/finance", jsonReply("{}"));
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
    }

    ModulePage &show(const char *module, Json permissions)
    {
        signIn(officeUser(std::move(permissions)));
        auto &host = open<test::Registered>(pages_, "ModulePage", Json { { "module", module } });
        page_ = qobject_cast<ModulePage *>(host.page);
        EXPECT_NE(page_, nullptr);
        EXPECT_TRUE(processUntil([this] { return !page_->state().loading(); }));
        return *page_;
    }

    // The bar's button of this name as shown now (the bar is drawn afresh on each change).
    QPushButton *button(const char *name) const
    {
        for (auto *button :
            page_->findChildren<QPushButton *>(QStringLiteral("action-") + QLatin1String(name))) {
            if (button->isVisibleTo(page_)) {
                return button;
            }
        }
        return nullptr;
    }

    // Pushed by name, so that its answer comes back.
    bool pushed(const char *page) const
    {
        for (const NavigationRequest &request : navigator_.requests) {
            if (request.kind == NavigationRequest::Kind::pushNamed && request.target == QLatin1String(page)) {
                return true;
            }
        }
        return false;
    }

    ShellPages pages_;
    ModulePage *page_ = nullptr;
};

TEST_F(RegisteredModulePageTest, TheFinanceBarOffersItsRowsByRight)
{
    struct Case {
        const char *name;
        Json permissions;
        bool newClaim;
        bool report;
    };
    const Case cases[] = {
        { "writer", Json::array({ "finance.read", "finance.write" }), true, true },
        { "reader", Json::array({ "finance.read" }), false, true },
    };
    for (const Case &c : cases) {
        show("finance", c.permissions);
        for (const auto &[row, expected] :
            { std::pair { "newClaim", c.newClaim }, std::pair { "financeReport", c.report } }) {
            QPushButton *shown = button(row);
            EXPECT_EQ(shown != nullptr, expected) << c.name << " " << row;
            if (shown) {
                EXPECT_TRUE(shown->isEnabled()) << c.name << " " << row;
            }
        }
        closePage();
    }
}

TEST_F(RegisteredModulePageTest, TheFinanceRowsOpenTheClaimEditorAndTheReportFilters)
{
    show("finance", Json::array({ "finance.read", "finance.write" }));
    QTest::mouseClick(button("newClaim"), Qt::LeftButton);
    EXPECT_TRUE(processUntil([this] { return pushed("FeeClaimEditor"); }));

    QTest::mouseClick(button("financeReport"), Qt::LeftButton);
    EditDialog *filters = test::shownWindow<EditDialog>();
    ASSERT_NE(filters, nullptr);
    const size_t reads = requestsTo("/api/v1/reports/finance").size();
    ASSERT_TRUE(test::saveForm(filters, {}));
    QDialog *report = test::shownWindow<QDialog>("financeReportDialog");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(requestsTo("/api/v1/reports/finance").size(), reads + 1);
    report->reject();
}

TEST_F(RegisteredModulePageTest, AClaimOfAFinanceWriterOpensItsPayment)
{
    server_->route("POST", "/api/v1/finance/claims/c1/payments", jsonReply("{}"));
    ModulePage &page = show("finance", Json::array({ "finance.read", "finance.write" }));
    page.state().openRecord(Json { { "id", "c1" }, { "title", "Claim A" } }, QStringLiteral("finance"));
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller()->options().sensitive);
    ASSERT_TRUE(test::saveForm(form,
        { { QStringLiteral("amount"), QStringLiteral("10.5") },
            { QStringLiteral("paid_on"), QStringLiteral("2026-01-03") },
            { QStringLiteral("reason"), QStringLiteral("Instalment") } }));
    EXPECT_EQ(requestsTo("/api/v1/finance/claims/c1/payments", "POST").size(), 1u);
}

TEST_F(RegisteredModulePageTest, MarkingAllReadDisablesItsButtonUntilItEnds)
{
    server_->route("GET", "/api/v1/notifications",
        jsonReply(listAnswer(Json::array({ Json { { "id", "n1" }, { "read", false } } }), 1)));
    FakeReply held = jsonReply("{}");
    held.holdUntilReleased = true;
    server_->route("POST", "/api/v1/notifications/n1/read", held);
    show("notifications", Json::array());
    ASSERT_NE(button("markAllNotificationsRead"), nullptr);
    ASSERT_TRUE(button("markAllNotificationsRead")->isEnabled());

    QTest::mouseClick(button("markAllNotificationsRead"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/notifications/n1/read").size() == 1; }));
    ASSERT_NE(button("markAllNotificationsRead"), nullptr);
    EXPECT_FALSE(button("markAllNotificationsRead")->isEnabled());
    EXPECT_TRUE(page_->state().markingAllRead());

    server_->release("/api/v1/notifications/n1/read");
    EXPECT_TRUE(processUntil([this] {
        QPushButton *shown = button("markAllNotificationsRead");
        return shown && shown->isEnabled();
    }));
    EXPECT_FALSE(page_->state().markingAllRead());
    EXPECT_EQ(requestsTo("/api/v1/notifications/n1/read", "POST").size(), 1u);
}

TEST_F(RegisteredModulePageTest, TheSettingsWorkspacesDevicesTabOffersTheDevicePolicy)
{
    server_->route("GET", "/api/v1/devices", jsonReply(listAnswer(Json::array(), 0)));
    signIn(officeUser(Json::array({ "devices.read", "devices.manage" })));
    auto &host
        = open<test::Registered>(pages_, "OfficeSettingsWorkspace", Json { { "initial_tab", "devices" } });
    ASSERT_NE(host.page, nullptr);
    page_ = host.page->findChild<ModulePage *>(QStringLiteral("tab-devices"));
    ASSERT_NE(page_, nullptr);
    EXPECT_TRUE(processUntil([this] { return button("devicePolicy") != nullptr; }));
}

using RegisteredShellTest = test::ShellTest;

TEST_F(RegisteredShellTest, TheDemoOfficesSettingsShowTheHub)
{
    for (const bool owner : { true, false }) {
        registerApplicationPages(pages_);
        openDemo(owner);
        MainShell &shell = openShell();
        shell.choose(QStringLiteral("settings"));
        SettingsHub *hub = nullptr;
        EXPECT_TRUE(processUntil([&] {
            hub = shown<SettingsHub>(QString());
            return hub != nullptr;
        })) << "owner "
            << owner;
        if (hub) {
            EXPECT_FALSE(hub->shown().isEmpty()) << "owner " << owner;
        }
        window_.reset();
    }
}

TEST_F(RegisteredShellTest, TheCasesRefreshWaitsUnderAPushedPageAndResumesWhenItCloses)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read")));
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(Json::array(), 0)));
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("cases"));
    ModulePage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<ModulePage>(QStringLiteral("ModulePage"));
        return page && !page->state().loading();
    }));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const auto tick = [&] {
        const size_t before = requestsTo("/api/v1/cases").size();
        time_.advance(ModulePageState::refreshInterval);
        settle();
        return requestsTo("/api/v1/cases").size() - before;
    };
    EXPECT_EQ(tick(), 1u) << "in front";
    EXPECT_TRUE(page->state().visibility().isInFront());

    launch(&shell, untilPopped(shell.pushPage(QStringLiteral("Over"), new QLabel(QStringLiteral("over")))),
        [](const ApiFailure &) {});
    settle();
    ASSERT_EQ(shell.pushedPages(), 1);
    EXPECT_FALSE(page->state().visibility().isInFront());
    EXPECT_EQ(tick(), 0u) << "covered";
    EXPECT_EQ(tick(), 0u) << "still covered";

    QTest::mouseClick(shown<QWidget>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
    settle();
    EXPECT_EQ(tick(), 1u) << "the pushed page closed";
}

} // namespace
} // namespace rarade
