#include "app/calculators/debt_rule_controller.h"
#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/demo_office_session.h"
#include "app/net/demo/developer_preview_session.h"
#include "tests/calculators/pages/debt_catalogue.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>

// The hub as the shell builds it from a session and the arguments the shell gives: with rule readers
// the office's server is asked for the debt rules; without them (the preview's and the demo office's
// arguments) no server is.
namespace rarade {
namespace {

class ZezivCalculatorsSessionsTest : public test::PageTest {
protected:
    // The hub of the shell's destination over this session, shown until the test ends.
    ZezivCalculatorsPage &hubOver(AppSession &session, bool ruleReaders)
    {
        PageContext context(
            session, Strings(QStringLiteral("ar")), navigator_, { .clock = &time_, .timers = &time_ });
        hub_.reset(makeZezivCalculatorsPage(context, Json { { "rule_readers", ruleReaders } }, nullptr));
        hub_->show();
        auto *page = static_cast<ZezivCalculatorsPage *>(hub_.get());
        EXPECT_TRUE(test::processUntil([page] { return !page->controller().loading(); }));
        return *page;
    }

    std::unique_ptr<QWidget> hub_;
};

TEST_F(ZezivCalculatorsSessionsTest, AnOfficeSessionFetchesTheDebtRulesOnceFromItsServer)
{
    server_->route("GET", "/api/v1/zeziv/calculator-rules/debt", test::jsonReply(test::debtCatalogue(2)));
    ZezivCalculatorsPage &hub = hubOver(*session_, true);
    DebtRuleController &rules = hub.controller().debtRules();
    ASSERT_TRUE(
        test::processUntil([&rules] { return !rules.checkingRules() && rules.rulePolicy().version() == 2; }));
    EXPECT_EQ(requestsTo("/api/v1/zeziv/calculator-rules/debt", "GET").size(), 1u);
    EXPECT_TRUE(hub.controller().canRefreshRules());
    EXPECT_TRUE(requestsTo("/api/v1/zeziv/calculator-rules/suite").empty());

    // The suite rules are the store's to fetch, once a suite calculator is shown.
    hub.controller().chooseCalculator(QStringLiteral("labor"));
    EXPECT_TRUE(test::processUntil(
        [this] { return !requestsTo("/api/v1/zeziv/calculator-rules/suite", "GET").empty(); }));
    EXPECT_EQ(requestsTo("/api/v1/zeziv/calculator-rules/debt", "GET").size(), 1u);
}

TEST_F(ZezivCalculatorsSessionsTest, ThePreviewAndTheDemoOfficeAskNoServerAndKeepTheShippedRules)
{
    DeveloperPreviewSession preview(QStringLiteral("OFFICE_OWNER"), { QStringLiteral("zeziv.read") },
        { .clock = &time_, .timers = &time_ });
    PublicDemoOfficeSession demo([]() -> Task<> { co_return; }, { .clock = &time_, .timers = &time_ });
    // The fixture's own session signed in at the server before.
    const int before = server_->requestCount();
    for (AppSession *session : { static_cast<AppSession *>(&preview), static_cast<AppSession *>(&demo) }) {
        ZezivCalculatorsPage &hub = hubOver(*session, false);
        EXPECT_FALSE(hub.controller().canRefreshRules());
        EXPECT_FALSE(hub.controller().debtRules().checkingRules());
        EXPECT_FALSE(hub.controller().debtRules().rulesInvalid());
        EXPECT_EQ(hub.controller().debtRules().rulePolicy().version(), 0);
        // The demo computes: its portfolio gives a position, not an error.
        const Json result = calculateDebts(hub.controller().debtWorkspace().portfolio());
        EXPECT_FALSE(json::contains(result, "error")) << json::compact(result).toStdString();
    }
    EXPECT_FALSE(test::settlesWithoutWaiting([&] { return server_->requestCount() != before; }));
}

TEST_F(ZezivCalculatorsSessionsTest, TheDemoOfficesEmptyAnswerWouldSuspendEveryDebtResult)
{
    // Why the demo gets no fetcher: its transport answers unknown reads with an empty page, which
    // the rule parser refuses.
    PublicDemoOfficeSession demo([]() -> Task<> { co_return; }, { .clock = &time_, .timers = &time_ });
    ApiClient *api = &demo.api();
    ZezivCalculatorsPageOptions options;
    options.debtRuleFetcher = [api]() { return api->get(QStringLiteral("/zeziv/calculator-rules/debt")); };
    PageContext context(
        demo, Strings(QStringLiteral("ar")), navigator_, { .clock = &time_, .timers = &time_ });
    ZezivCalculatorsPage hub(context, std::move(options));
    DebtRuleController &rules = hub.controller().debtRules();
    ASSERT_TRUE(test::processUntil([&] { return !hub.controller().loading() && !rules.checkingRules(); }));
    EXPECT_TRUE(rules.rulesInvalid());
}

} // namespace
} // namespace rarade
