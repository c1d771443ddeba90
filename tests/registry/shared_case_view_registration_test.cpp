// The registered "CasePage" opened with a shared case's summary, as the daily bag opens it: the
// read-only view without a request, or the error card of a summary that does not read.
#include "app/case_page/shared_case_view.h"
#include "app/registry/application_pages.h"
#include "tests/registry/registered_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>

namespace rarade {
namespace {

class RegisteredSharedCase : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
    }
    ShellPages pages_;
};

TEST_F(RegisteredSharedCase, ASnapshotOpensTheReadOnlyViewOrTheErrorCard)
{
    const Json snapshot { { "number", "12/2026" }, { "title", "Lease dispute" }, { "court", "Muscat" },
        { "office_name", "Al Noor" }, { "status", "open" }, { "date", "2026-03-01" } };
    Json undated = snapshot;
    undated.erase("date");
    const int before = server_->requestCount();
    for (const auto &[given, valid] : { std::pair { snapshot, true }, std::pair { undated, false } }) {
        SCOPED_TRACE(valid ? "readable" : "no date");
        auto &host
            = open<test::Registered>(pages_, "CasePage", Json { { "case_id", "c1" }, { "snapshot", given } });
        EXPECT_EQ(qobject_cast<SharedCaseView *>(host.page) != nullptr, valid);
        if (!valid) {
            auto *error = host.findChild<QLabel *>(QStringLiteral("errorText"));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->text(),
                QStringLiteral(
                    "The office server returned an invalid response. Refresh or contact support."));
        }
        test::processUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    EXPECT_EQ(server_->requestCount(), before);
    EXPECT_EQ(time_.pendingTimers(), 0);
}

} // namespace
} // namespace rarade
