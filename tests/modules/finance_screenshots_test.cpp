/*
 * Renders finance and settings screens from scripted replies and saves a picture of each under a
 * name that tells its language, palette or case. The fixture routes a full set of plausible
 * answers and signs in, so a test replaces only the reply it is about. Dialogs are started as
 * tasks on a page state, caught once shown, saved, and rejected before the next round. The
 * assertions mostly make sure that a screen is there to be saved; its look is left to the viewer.
 */
#include "app/modules/act_dialogs.h"
#include "app/modules/finance_forms.h"
#include "app/modules/module_page.h"
#include "app/modules/settings_hub.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/date_choice.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The finance page, two act dialogs and the settings hub for a person to look at.
class FinanceScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        test::ScreenshotTest::SetUp();
        // A skip in the base SetUp ends only that function, so without this check the routes below
        // would still be set up for a test that will not run.
        if (IsSkipped()) {
            return;
        }
        // One pending entry in Arabic and one approved in English with a long reason show both
        // states, both scripts and a long description. The totals agree with the entries: 75.000
        // approved and 1250.500 pending.
        Json ledger = Json::parse(R"({"items": [
            {"id": "e1", "title": "أتعاب قضية إيجار", "amount": "1250.500", "entry_date": "2026-01-04", "state": "pending", "author_id": 8},
            {"id": "e2", "title": "Consultation fee", "review_reason": "Receipt checked against the office bank statement for January and the transfer note of the client", "amount": "75.000", "entry_date": "2026-01-02", "state": "approved", "author_id": 8}],
            "total": 2, "totals": [{"category": "fees", "state": "approved", "amount": "75.000"},
            {"category": "fees", "state": "pending", "amount": "1250.500"}]})");
        server_->route("GET", "/api/v1/finance/ledger", jsonReply(ledger));
        server_->route("GET", "/api/v1/finance/claims", jsonReply(R"({"items": [], "total": 0})"));
        server_->route("GET", "/api/v1/finance/court-fees", jsonReply(R"({"items": [], "total": 0})"));
        // The figures add up: 3200.000 in total less 1800.250 received leaves 1399.750
        // outstanding.
        server_->route("GET", "/api/v1/finance/summary",
            jsonReply(
                R"({"total_amount": "3200.000", "received": "1800.250", "outstanding": "1399.750", "overdue": "0"})"));
        server_->route("GET", "/api/v1/reports/finance", jsonReply(R"({"received": "640.500"})"));
        server_->route("GET", "/api/v1/device-policy", jsonReply(R"({"limits_editable": true})"));
        server_->route("POST", "/api/v1/zeziv/authority-matrix", jsonReply(R"({"insufficient_sources": true,
            "missing_categories": ["contrary", "repeal"],
            "matrix": {"supporting": [{"title": "المادة 12", "citation": "م.س 29/2013", "source_url": "https://qanoon.om/p/2013/rd2013029/",
            "text": "يلتزم المؤجر بتسليم العين المؤجرة بحالة تصلح للانتفاع بها."}], "contrary": []}})"));
        server_->route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true})"));
        signIn(officeUser(Json::array({ "finance.read", "finance.write", "documents.read" })));
    }
};

TEST_F(FinanceScreenshots, FinancePage)
{
    for (const char *language : { "ar", "en" }) {
        // Set before the page is opened, so its texts are built in this language.
        language_ = language;
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page = open<ModulePage>(QStringLiteral("finance"), std::move(options), NamedPageFactory {});
        page.window()->resize(1180, 1500);
        // A picture taken sooner would show the page still loading.
        ASSERT_TRUE(processUntil([&] { return !page.state().loading(); }));
        save(*page.window(), QStringLiteral("finance-page-%1").arg(QString::fromLatin1(language)));
    }
}

TEST_F(FinanceScreenshots, BadLedgerAnswers)
{
    struct Shot {
        const char *name;
        const char *language;
        const char *ledger;
    };
    // The first answer gives items as an object where a list belongs. The second gives a total of
    // 2^63 - 1, the largest signed 64-bit number, for a single entry.
    const Shot shots[] = {
        { "finance-ledger-no-list-ar", "ar", R"({"items": {"e1": {}}, "total": 1})" },
        { "finance-ledger-huge-total-en", "en",
            R"({"items": [{"id": "e1", "title": "Fee", "amount": "5.000", "state": "approved"}],
                "total": 9223372036854775807})" },
    };
    for (const Shot &shot : shots) {
        language_ = shot.language;
        // Replaces the ledger reply from SetUp; the other reads keep answering normally.
        server_->route("GET", "/api/v1/finance/ledger", jsonReply(shot.ledger));
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page = open<ModulePage>(QStringLiteral("finance"), std::move(options), NamedPageFactory {});
        page.window()->resize(1180, 900);
        // Waits only for loading to end and does not ask whether it succeeded, because the picture
        // is of whatever the page then shows.
        ASSERT_TRUE(processUntil([&] { return !page.state().loading(); }));
        save(*page.window(), QString::fromLatin1(shot.name));
    }
}

TEST_F(FinanceScreenshots, ActDialogs)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // No page is opened here: the act dialogs need just a state on the test's context.
        ModulePageState state(context(), QStringLiteral("zeziv"));
        state.run(acts::devicePolicy(state), [](const ApiFailure &) {});
        QDialog *policy = test::shownWindow<QDialog>("devicePolicyDialog");
        ASSERT_NE(policy, nullptr);
        save(*policy, QStringLiteral("device-policy-%1").arg(QString::fromLatin1(language)));
        policy->reject();

        state.run(acts::research(state), [](const ApiFailure &) {});
        auto *query = test::shownWindow<EditDialog>();
        ASSERT_NE(query, nullptr);
        // Field 0 takes the question. Saving the form sends the research request, and the scripted
        // answer, which reports insufficient sources, opens the matrix dialog.
        query->controller().setText(0, QStringLiteral("إنهاء عقد الإيجار"));
        query->controller().save();
        QDialog *matrix = test::shownWindow<QDialog>("authorityMatrixDialog");
        ASSERT_NE(matrix, nullptr);
        save(*matrix, QStringLiteral("authority-matrix-%1").arg(QString::fromLatin1(language)));
        matrix->reject();
        // The state is local to this round and the started tasks refer to it, so they get 50 ms to
        // finish after the rejection before it is destroyed.
        processUntil([] { return false; }, std::chrono::milliseconds(50));
    }
}

// The add-entry form and its date picker in both palettes: Qt's own widgets in the theme's colours.
TEST_F(FinanceScreenshots, AddEntryAndItsDatePicker)
{
    language_ = "ar";
    for (const bool olive : { true, false }) {
        useTheme(olive);
        const QString palette = olive ? QStringLiteral("olive") : QStringLiteral("red");
        ModulePageState state(context(), QStringLiteral("finance"));
        state.run(finance::addEntry(state, QStringLiteral("fees")), [](const ApiFailure &) {});
        auto *form = test::shownWindow<EditDialog>();
        ASSERT_NE(form, nullptr);
        save(*form, QStringLiteral("finance-add-entry-ar-%1").arg(palette));
        // The task is kept and not awaited, so the test can go on and find the open picker as a
        // child of the form.
        auto date = forms::chooseDate(form, QStringLiteral("التاريخ"), QDate(2026, 12, 28));
        auto *picker = form->findChild<QDialog *>(QStringLiteral("datePicker"));
        ASSERT_NE(picker, nullptr);
        save(*picker, QStringLiteral("finance-date-picker-ar-%1").arg(palette));
        picker->reject();
        // Rejecting the picker means no date. Running the task to its end also finishes it before
        // the form it belongs to is closed.
        EXPECT_EQ(test::runToEnd(std::move(date)), std::nullopt);
        form->reject();
        processUntil([] { return false; }, std::chrono::milliseconds(50));
    }
}

TEST_F(FinanceScreenshots, Report)
{
    // The three days add up to the total: 1250.500 + 75.000 + 565.250 = 1890.750. This replaces
    // the reply from SetUp, which has no daily receipts.
    server_->route("GET", "/api/v1/reports/finance", jsonReply(R"({"received": "1890.750", "daily_receipts": [
        {"date": "2026-01-04", "received": "1250.500"}, {"date": "2026-01-05", "received": "75.000"},
        {"date": "2026-01-11", "received": "565.250"}]})"));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        ModulePageState state(context(), QStringLiteral("finance"));
        state.run(finance::financeReport(state), [](const ApiFailure &) {});
        auto *filters = test::shownWindow<EditDialog>();
        ASSERT_NE(filters, nullptr);
        // The report opens only after its filter form is saved; here it is saved with its initial
        // values.
        filters->controller().save();
        QDialog *report = test::shownWindow<QDialog>("financeReportDialog");
        ASSERT_NE(report, nullptr);
        report->resize(650, 320);
        save(*report, QStringLiteral("finance-report-%1").arg(QString::fromLatin1(language)));
        report->reject();
        processUntil([] { return false; }, std::chrono::milliseconds(50));
    }
}

TEST_F(FinanceScreenshots, SettingsHub)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &hub = open<SettingsHub>(SettingsHubOptions {});
        hub.window()->resize(900, 1100);
        save(*hub.window(), QStringLiteral("settings-hub-%1").arg(QString::fromLatin1(language)));
    }
}

} // namespace
} // namespace rarade
