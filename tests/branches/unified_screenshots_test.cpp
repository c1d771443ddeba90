// Pictures of the linked branches' cases, a linked case's details, their clients, the approved
// finance and the platform owner's complaints, in both languages, for a person to look at.
#include "app/branches/branch_complaints.h"
#include "app/branches/branch_complaints_controller.h"
#include "app/branches/unified_case_browser.h"
#include "app/branches/unified_finance_browser.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/screenshot_test.h"

#include <QDialog>

namespace rarade::test {
namespace {

// Builds one row of the case list. The client's name sits in a nested object, the same shape that
// the details answer uses.
Json linkedRow(const char *id, const char *number, const char *serial, const char *client)
{
    return { { "id", id }, { "number", number }, { "source_serial", serial },
        { "client", { { "name", client } } } };
}

// SetUp prepares the answers for all pages at once, so the test body only has to open, wait, save
// and close. Nothing compares pixels; the checks only ensure that a page has finished loading
// before its picture is taken.
class UnifiedScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the rest of
        // the setup would still run for a skipped test.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "cases.read", "clients.read", "finance.read" })));
        // Arabic and Latin names stand side by side, so each picture shows text of both directions
        // whatever the language of the page.
        route("/branches/unified/cases",
            { { "items",
                Json::array({ linkedRow("c1", "2026/118", "00002", "سالم بن خلفان الحارثي"),
                    linkedRow("c2", "2026/131", "00002", "Al Batinah Trading LLC"),
                    linkedRow("c3", "2026/57", "00003", "مريم بنت علي الكندية"),
                    linkedRow("c4", "2025/944", "00007", "Khalid Al Rawahi") }) } });
        // The details belong to c1, the first row, which the test opens with openRow(0). Number,
        // serial and client repeat that row, so the two pictures agree.
        route("/branches/unified/cases/c1",
            { { "case",
                  { { "id", "c1" }, { "number", "2026/118" }, { "source_serial", "00002" },
                      { "client", { { "name", "سالم بن خلفان الحارثي" } } },
                      { "court", "Sohar Primary Court" }, { "status", "open" },
                      { "source_tenant_id", "branch-2" },
                      { "allowed_actions", Json::array({ "update", "delete", "download", "print" }) } } },
                { "timeline",
                    Json::array({ { { "title", "Case filed" }, { "created_at", "2026-01-20T06:15:00Z" } },
                        { { "title", "Hearing set" }, { "created_at", "2026-02-02T05:40:00Z" } } }) },
                { "documents",
                    Json::array({ { { "id", "d1" }, { "title", "Statement of claim" },
                                      { "name", "claim.pdf" }, { "media_type", "application/pdf" } },
                        { { "id", "d2" }, { "title", "Lease contract" }, { "name", "lease.docx" },
                            { "media_type", "application/msword" } } }) } });
        route("/branches/unified/clients",
            { { "items",
                Json::array({ { { "id", "k1" }, { "name", "سالم بن خلفان الحارثي" },
                                  { "phone", "+968 9123 4567" }, { "source_serial", "00002" } },
                    { { "id", "k2" }, { "name", "Maryam Al Kindi" }, { "phone", "+968 9876 5432" },
                        { "source_serial", "00003" } } }) } });
        // The two records differ in form: one has an office name, a due date and amounts as text,
        // the other has source_name, no due date and amounts as numbers.
        route("/branches/unified/finance",
            { { "items",
                Json::array({ { { "title", "Fees, case 2026/118" }, { "source_office_name", "Sohar branch" },
                                  { "due_date", "2026-04-01" }, { "total_amount", "1200.000" },
                                  { "received", "400.000" }, { "outstanding", "800.000" } },
                    { { "title", "أتعاب استشارة" }, { "source_name", "فرع نزوى" }, { "total_amount", 350.5 },
                        { "received", 0 }, { "outstanding", 350.5 } } }) } });
        route("/branches/platform/complaints",
            { { "items",
                Json::array({ { { "id", "p1" }, { "source_serial", "00001" }, { "target_serial", "00002" } },
                    { { "id", "p2" }, { "source_serial", "00004" }, { "target_serial", "00009" } } }) } });
    }
    // The QByteArray comes first so that + joins the texts; two plain character pointers could not
    // be added.
    void route(const char *path, const Json &answer)
    {
        server_->route("GET", QByteArray("/api/v1") + path, jsonReply(answer));
    }
    // Resizes the top-level window that holds the page, so the pictures of all pages share one
    // size. The widgets settle after the resize and before the save, otherwise the picture could
    // show the old layout.
    template<class Page> void shoot(Page &page, const QString &name)
    {
        page.window()->resize(1000, 680);
        settleWidgets();
        save(*page.window(), name);
    }
    // Opens the case browser for the given kind and waits until its list has loaded, so that the
    // picture shows rows and not a loading state. The kind must be Latin-1 text.
    UnifiedCaseBrowser &browser(const char *kind)
    {
        UnifiedCaseBrowserOptions options;
        options.kind = QString::fromLatin1(kind);
        options.desktop = &desktop_;
        auto &page = open<UnifiedCaseBrowser>(std::move(options));
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        return page;
    }

    // The options take only a pointer to this object, so it has to outlive the browsers. The test
    // closes each page before the fixture is destroyed.
    FakeReportDesktop desktop_;
};

TEST_F(UnifiedScreenshots, CasesADetailClientsFinanceAndComplaints)
{
    // The language is chosen before any page of the round is opened, and it ends each file name,
    // so the second round does not overwrite the first.
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        const QString suffix = QString::fromLatin1(language);

        UnifiedCaseBrowser &cases = browser("cases");
        shoot(cases, u"unified-cases-"_qs + suffix);
        cases.controller().openRow(0);
        // The details open in a window of their own, found by its object name. Without it the test
        // stops here, before the pointer is used.
        QDialog *detail = shownWindow<QDialog>("linkedCase");
        ASSERT_TRUE(detail);
        // The dialog gets a narrower, taller size than the pages and is therefore saved directly,
        // not through shoot.
        detail->resize(560, 780);
        settleWidgets();
        save(*detail, u"unified-case-detail-"_qs + suffix);
        // The dialog is dismissed before the page it was opened from is closed.
        detail->reject();
        closePage();

        shoot(browser("clients"), u"unified-clients-"_qs + suffix);
        closePage();

        auto &finance = open<UnifiedFinanceBrowser>();
        // These two pages have no helper that waits for them, so the wait stands here; the test
        // body returns nothing, so ASSERT can stop it before an unfinished page is saved.
        ASSERT_TRUE(processUntil([&] { return !finance.controller().loading(); }));
        shoot(finance, u"unified-finance-"_qs + suffix);
        closePage();

        auto &complaints = open<PlatformBranchComplaints>();
        ASSERT_TRUE(processUntil([&] { return !complaints.controller().loading(); }));
        shoot(complaints, u"branch-complaints-"_qs + suffix);
        closePage();
    }
}

} // namespace
} // namespace rarade::test
