// The platform owner's branch-link complaints: the first frame, the empty list, a failed refresh
// over the earlier cards, and ending a link's sharing under the sensitive form.
#include "app/branches/branch_complaints.h"
#include "app/branches/branch_complaints_controller.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::saveForm;
using test::shownWindow;

// Used to script the list's reply and to count its reads. Most tests take a count first and
// compare with it later, so that a reload is told apart from the opening read.
const QByteArray complaintsPath = "/api/v1/branches/platform/complaints";
// The first complaint's id is "c/1", and its slash must travel as %2F. Sent as it is, it would
// split into two path segments and miss this route.
const QByteArray stopPath = "/api/v1/branches/platform/complaints/c%2F1/stop-sharing";

// The cards are expected in the order of these items, so first() and last() on the buttons mean
// c/1 and c2.
const Json twoComplaints = { { "items",
    Json::array({ { { "id", "c/1" }, { "source_serial", "00001" }, { "target_serial", "00002" } },
        { { "id", "c2" }, { "source_serial", "00003" }, { "target_serial", "00004" } } }) } };

class BranchComplaintsTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Sign-in comes before a test opens the page, with the permission and role of the
        // platform's owner.
        signIn(officeUser(Json::array({ "platform.manage" }), "PLATFORM_OWNER"));
        // The form that ends sharing is a sensitive one. With a recent confirmation reported here,
        // the saves below reach their POST without the test driving another confirmation.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
        server_->route("GET", complaintsPath, jsonReply(twoComplaints));
    }
    // For tests whose first reply is not held. A test that looks at the loading state opens the
    // page itself, since this wait would run out.
    PlatformBranchComplaints &openComplaints()
    {
        auto &page = open<PlatformBranchComplaints>();
        EXPECT_TRUE(idle(page));
        return page;
    }
    static bool idle(PlatformBranchComplaints &page)
    {
        return processUntil([&] { return !page.controller().loading(); });
    }
    // isVisibleTo asks about the widget's state within the page, whether or not the window is on
    // screen. A widget that does not exist counts as hidden, so an expected false is also met by a
    // name that matches nothing.
    static bool visible(const QWidget &page, const char *name)
    {
        auto *widget = page.findChild<QWidget *>(QLatin1String(name));
        return widget && widget->isVisibleTo(&page);
    }
    static QStringList cards(const QWidget &page)
    {
        QStringList out;
        for (const QLabel *label : page.findChildren<QLabel *>(u"complaintTitle"_qs)) {
            out << label->text();
        }
        return out;
    }
};

TEST_F(BranchComplaintsTest, TheFirstFrameShowsTheHeaderAndProgressAndAnEmptyListItsCard)
{
    test::FakeReply held = jsonReply(R"({"items":[]})");
    // Without the hold the reply could arrive before the checks on the progress bar and the
    // disabled refresh button.
    held.holdUntilReleased = true;
    server_->route("GET", complaintsPath, held);
    auto &page = open<PlatformBranchComplaints>();
    EXPECT_TRUE(page.controller().loading());
    EXPECT_TRUE(visible(page, "title"));
    EXPECT_EQ(page.findChild<QLabel *>(u"title"_qs)->text(), u"Branch-link complaints"_qs);
    EXPECT_TRUE(visible(page, "loading"));
    // Until the reply is in, an empty list is not known to be empty, so its card must not show
    // yet.
    EXPECT_FALSE(visible(page, "empty"));
    EXPECT_FALSE(visible(page, "loadError"));
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    // Waits for the read to arrive at the server, so that the release has a held reply to let go.
    ASSERT_TRUE(processUntil([&] { return requestsTo(complaintsPath).size() == 1; }));
    server_->releaseAll();
    ASSERT_TRUE(idle(page));
    EXPECT_FALSE(visible(page, "loading"));
    EXPECT_TRUE(visible(page, "empty"));
    EXPECT_EQ(page.findChild<QLabel *>(u"emptyText"_qs)->text(), u"No open complaints on active links"_qs);
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    EXPECT_EQ(requestsTo(complaintsPath).size(), 1u);
}

TEST_F(BranchComplaintsTest, AFailedRefreshKeepsTheEarlierCardsUnderItsText)
{
    PlatformBranchComplaints &page = openComplaints();
    EXPECT_EQ(cards(page), (QStringList { u"00001 ↔ 00002"_qs, u"00003 ↔ 00004"_qs }));
    test::FakeReply held = jsonReply(R"({"error":{"code":"x"}})", 503);
    held.holdUntilReleased = true;
    server_->route("GET", complaintsPath, held);
    page.refreshButton()->click();
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    // A running refresh disables its own button but not the actions of the cards already shown.
    // The two cards checked above make sure that this loop has buttons to visit.
    for (QPushButton *stop : page.findChildren<QPushButton *>(u"stopSharing"_qs)) {
        EXPECT_TRUE(stop->isEnabled());
    }
    ASSERT_TRUE(processUntil([&] { return requestsTo(complaintsPath).size() == 2; }));
    server_->releaseAll();
    ASSERT_TRUE(idle(page));
    EXPECT_TRUE(visible(page, "loadError"));
    // The test asks for some text, not for a certain wording.
    EXPECT_FALSE(page.findChild<QLabel *>(u"loadError"_qs)->text().isEmpty());
    EXPECT_EQ(cards(page).size(), 2);
    EXPECT_FALSE(visible(page, "empty"));
    // The text stands above the cards.
    EXPECT_LT(page.findChild<QLabel *>(u"loadError"_qs)->mapTo(&page, QPoint()).y(),
        page.findChild<QWidget *>(u"complaints"_qs)->mapTo(&page, QPoint()).y());
}

// Saves the same form twice, first against a refusal and then against a success, and compares the
// two requests.
TEST_F(BranchComplaintsTest, EndingSharingPostsUnderTheFormKeyAndReloads)
{
    // The refusal keeps the form open, so the second save is a retry from the same form and not a
    // new one.
    server_->route("POST", stopPath, jsonReply(R"({"error":{"code":"x"}})", 409));
    PlatformBranchComplaints &page = openComplaints();
    page.findChildren<QPushButton *>(u"stopSharing"_qs).first()->click();
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u"End branch sharing after complaint"_qs);
    EXPECT_TRUE(form->controller().options().sensitive);
    EXPECT_EQ(form->controller().options().previewText, u"00001 ↔ 00002"_qs);
    // The form has no fields to fill in, just the preview of the two serials, which is why both
    // saves pass an empty set of values.
    EXPECT_TRUE(test::fieldKeys(*form).isEmpty());
    // Counted after the page's own read. The refused save must leave this number as it is, and the
    // accepted one must raise it by one.
    const size_t reads = requestsTo(complaintsPath).size();
    EXPECT_FALSE(saveForm(form, {}));
    EXPECT_EQ(requestsTo(complaintsPath).size(), reads);
    server_->route("POST", stopPath, jsonReply("{}"));
    EXPECT_TRUE(saveForm(form, {}));
    const auto posts = requestsTo(stopPath, "POST");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(json::parse(posts[1].body), Json::object());
    // Checked for presence first, because two missing headers would also compare as equal in the
    // next line.
    EXPECT_TRUE(posts[1].header("Idempotency-Key").has_value());
    // One key for both attempts lets the server recognise the retry as the same act, even if the
    // first attempt had taken effect.
    EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
    // The reload starts after the save has been answered, so it is waited for and not read off at
    // once.
    ASSERT_TRUE(processUntil([&] { return requestsTo(complaintsPath).size() == reads + 1; }));
}

TEST_F(BranchComplaintsTest, ACancelledConfirmationSendsNothing)
{
    PlatformBranchComplaints &page = openComplaints();
    page.findChildren<QPushButton *>(u"stopSharing"_qs).last()->click();
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_TRUE(form);
    const size_t reads = requestsTo(complaintsPath).size();
    form->reject();
    // The predicate is never true, so events run for the full 100 ms and a request sent by mistake
    // has time to arrive.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(requestsTo("/api/v1/branches/platform/complaints/c2/stop-sharing").empty());
    EXPECT_EQ(requestsTo(complaintsPath).size(), reads);
}

TEST_F(BranchComplaintsTest, InArabicThePageReadsRightToLeftWithItsOwnTexts)
{
    language_ = "ar";
    server_->route("GET", complaintsPath, jsonReply(R"({"items":[]})"));
    PlatformBranchComplaints &page = openComplaints();
    EXPECT_EQ(page.findChild<QLabel *>(u"title"_qs)->text(), u"شكاوى ربط الفروع"_qs);
    EXPECT_EQ(page.findChild<QLabel *>(u"emptyText"_qs)->text(), u"لا توجد شكاوى مفتوحة على روابط نشطة"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    // The next page opens on the same empty reply; the route changes only after that, so the cards
    // come in through a refresh of an Arabic page.
    closePage();

    // The two serials keep their left-to-right order inside the Arabic card.
    PlatformBranchComplaints &listed = openComplaints();
    ASSERT_EQ(cards(listed).size(), 0);
    server_->route("GET", complaintsPath, jsonReply(twoComplaints));
    listed.refreshButton()->click();
    ASSERT_TRUE(processUntil([&] { return cards(listed).size() == 2; }));
    // The expected title carries isolating marks. Without them, the two numbers around the arrow
    // could change places in right-to-left text, and the source would read as the target.
    EXPECT_EQ(cards(listed).first(), isolatedLeftToRight(u"00001 ↔ 00002"_qs));
    EXPECT_EQ(listed.windowTitle(), u"شكاوى ربط الفروع"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(&listed));
}

} // namespace
} // namespace rarade
