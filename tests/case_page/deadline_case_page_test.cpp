// The case page's own deadlines under its header.
#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_page.h"
#include "tests/case_page/case_page_test_support.h"

#include <QPushButton>

namespace rarade::test {
namespace {

// Opens the whole case page, so that what is checked is how the page sets up its panel: the case
// it reads, the button it offers and whether the panel outlasts a redraw.
class DeadlineCasePageTest : public CasePageTest {
protected:
    // Looked up afresh on each call, so a test sees the panel that is on the page now; null while
    // the place holds none.
    CaseDeadlinePanel *panel() const
    {
        return find<QWidget>("case-deadline-place")->findChild<CaseDeadlinePanel *>();
    }
    std::vector<FakeRequest> deadlineReads() const { return requestsTo("/api/v1/case-deadlines", "GET"); }
};

TEST_F(DeadlineCasePageTest, TheCasesPanelOffersTheFilingDeadlineToItsOwnerAndItsLawyer)
{
    server_->route("GET", "/api/v1/case-deadlines",
        jsonReply(
            R"({"items":[{"id":"d1","kind":"appeal","status":"open","title":"Appeal","days_remaining":0}]})"));
    // Every row signs in with all permissions, so role and assignment decide. The owner is offered
    // the button whoever is assigned, a lawyer only when the case is assigned to "7", and a
    // secretary not even then.
    const struct {
        const char *role;
        const char *assigned;
        bool offered;
    } cases[] = {
        { "OFFICE_OWNER", "someone else", true },
        { "LAWYER", "7", true },
        { "LAWYER", "8", false },
        { "SECRETARY", "7", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.assigned);
        signIn(officeUser(allPermissions(), c.role));
        Json record = baseCase();
        record["assigned_lawyer_id"] = c.assigned;
        routeCase(record);
        // The reads of earlier rows stay in the log, so this count is also the index of the first
        // read the new page makes.
        const size_t before = deadlineReads().size();
        show();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(processUntil([&] { return panel() && panel()->controller().loaded(); }));
        const FakeRequest read = deadlineReads().at(before);
        EXPECT_EQ(read.query, QByteArray("case_id=c1&urgent=false&active=false&page=1&page_size=12"));
        EXPECT_EQ(panel()->findChild<QPushButton *>(QStringLiteral("manual-deadline")) != nullptr, c.offered);
        ASSERT_EQ(panel()->rows().size(), 1u);
        // The panel already stands on its case's page, so its rows offer no way to open it.
        EXPECT_FALSE(panel()->rows().front()->findChild<QPushButton *>(QStringLiteral("open-case")));
    }
}

TEST_F(DeadlineCasePageTest, ThePanelLivesOnAcrossTheCasePagesRedraws)
{
    server_->route("GET", "/api/v1/case-deadlines", jsonReply(R"({"items":[]})"));
    CasePage &page = show();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(processUntil([&] { return panel() && panel()->controller().loaded(); }));
    CaseDeadlinePanel *first = panel();
    const size_t reads = deadlineReads().size();
    const int rebuilds = page.rebuilds();
    emit state().changed();
    ASSERT_TRUE(processUntil([&] { return page.rebuilds() > rebuilds; }));
    // Waits out the full 50 ms, giving an unwanted second read time to reach the server before the
    // count is compared.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    // The same object must still be there; a new panel with equal rows would not do.
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(deadlineReads().size(), reads);
}

} // namespace
} // namespace rarade::test
