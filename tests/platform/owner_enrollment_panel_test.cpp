// The office enrollment requests: the list as the server sends it, the capacity review, and the
// session the panel belongs to.
#include "app/net/api/api_failure.h"
#include "app/platform/owner/owner_enrollment_panel.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/act_form_driving.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/edit_dialog_fields.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::labelNamed;
using test::processUntil;
using test::shownTexts;
using test::shownWindow;

// The list is read here, and an approval posts beneath it to the office's id followed by /approve.
constexpr char requestsPath[] = "/api/v1/platform/office-enrollment/requests";
// The form shows this text when the three numbers break the capacity rules. The check comes before
// sending, so no request goes with it.
const QString validateText = u"Review the required fields, dates and amount precision, then try again."_qs;

// A test registers the list with answer(), opens the panel with openLoaded() and drives the
// approval form with approve(). A form that refused its values stays open, and the test has to
// reject it before it goes on.
class EnrollmentPanel : public test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // A recent password check spares the form its password field, so the tests fill in only
        // the three capacity numbers.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
    }
    // Taken from the page's own clock, in seconds, so that expiry times are compared with the same
    // time the panel sees.
    qint64 now() { return context().clock().nowUtc().toSecsSinceEpoch(); }
    // An awaiting request of this office that lapses in an hour.
    Json request(const char *id, const char *name = "Al Noor Advocates")
    {
        return { { "office_id", id }, { "state", "awaiting_review" }, { "expires_at", now() + 3600 },
            { "contact",
                { { "office_name", name }, { "owner_name", "Salim" }, { "contact_email", "s@noor.om" } } } };
    }
    // A held reply leaves the panel loading until the test releases it. Calling this again
    // replaces the list for the next read.
    void answer(const Json &requests, bool hold = false)
    {
        FakeReply reply = jsonReply(requests);
        reply.holdUntilReleased = hold;
        server_->route("GET", requestsPath, std::move(reply));
    }
    OwnerEnrollmentPanel &openLoaded()
    {
        OwnerEnrollmentPanel &panel = open<OwnerEnrollmentPanel>();
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the panel.
        EXPECT_TRUE(processUntil([&panel] { return !panel.controller().loading(); }));
        return panel;
    }
    // The read made on opening counts too, so a panel that has only been opened stands at 1.
    size_t reads() const { return requestsTo(requestsPath, "GET").size(); }
    static QPushButton *button(const QWidget &root, const QString &name)
    {
        return root.findChild<QPushButton *>(name);
    }
    // Opens the review of the office and fills the form; true when it closed.
    static bool approve(OwnerEnrollmentPanel &panel, const QString &office, const QString &users,
        const QString &devices, const QString &perUser, QString *key = nullptr)
    {
        // The button carries the office's id as it was sent, without encoding, so "a/b" is found
        // under enrollment-a/b.
        QPushButton *review = button(panel, u"enrollment-"_qs + office);
        EXPECT_NE(review, nullptr) << office.toStdString();
        if (!review) {
            return false;
        }
        review->click();
        EditDialog *form = shownWindow<EditDialog>();
        EXPECT_NE(form, nullptr);
        if (!form) {
            return false;
        }
        // The key is copied before saving, because a successful save closes the form and it may be
        // gone afterwards.
        if (key) {
            *key = form->controller().idempotencyKey();
        }
        return test::saveForm(form,
            { { u"users"_qs, users }, { u"devices"_qs, devices }, { u"computers_per_user"_qs, perUser } });
    }
};

// The limits are 500 users, 2000 devices and 20 computers per user, and neither the users nor the
// computers per user may exceed the devices. Values exactly on a limit pass. A good form sends one
// POST and causes one reload; a bad one sends nothing, stays open with its text, and causes no
// reload when it is rejected.
TEST_F(EnrollmentPanel, TheReviewPostsTheCapacityWithinItsBoundsOnce)
{
    const struct {
        const char *name;
        const char *users, *devices, *perUser;
        bool sent;
    } cases[] = {
        { "the most of each", "500", "2000", "20", true },
        { "users equal to devices", "7", "7", "3", true },
        { "501 users", "501", "2000", "20", false },
        { "no devices", "1", "0", "1", false },
        { "users over devices", "10", "5", "1", false },
        { "computers per user over devices", "2", "5", "6", false },
    };
    constexpr char approvePath[] = "/api/v1/platform/office-enrollment/requests/office-1/approve";
    answer(Json::array({ request("office-1") }));
    server_->route("POST", approvePath, jsonReply("{}"));
    for (const auto &row : cases) {
        OwnerEnrollmentPanel &panel = openLoaded();
        // Both counts are taken once the panel has loaded, so the comparisons see only what the
        // form causes.
        const size_t readsBefore = reads();
        const size_t postsBefore = requestsTo(approvePath, "POST").size();
        QString key;
        const bool closed = approve(panel, u"office-1"_qs, QString::fromLatin1(row.users),
            QString::fromLatin1(row.devices), QString::fromLatin1(row.perUser), &key);
        EXPECT_EQ(closed, row.sent) << row.name;
        const auto posts = requestsTo(approvePath, "POST");
        if (!row.sent) {
            EXPECT_EQ(posts.size(), postsBefore) << row.name;
            EditDialog *form = shownWindow<EditDialog>();
            ASSERT_NE(form, nullptr) << row.name;
            EXPECT_EQ(form->controller().error().value_or(QString()), validateText) << row.name;
            // The form goes first, then the page, so the next case opens without a form left over
            // from this one.
            form->reject();
            EXPECT_EQ(reads(), readsBefore) << row.name;
            closePage();
            continue;
        }
        ASSERT_EQ(posts.size(), postsBefore + 1) << row.name;
        const Json body = json::parse(posts.back().body);
        // The three values must go out as numbers, although the form holds them as text.
        EXPECT_EQ(body,
            Json({ { "users", std::stoll(row.users) }, { "devices", std::stoll(row.devices) },
                { "computers_per_user", std::stoll(row.perUser) } }))
            << row.name;
        // Checked on its own because the JSON library treats 500 and 500.0 as equal when it
        // compares.
        EXPECT_TRUE(body["users"].is_number_integer());
        // The key already existed before the save and belongs to this form, which lets the server
        // recognise the same approval if it arrives twice.
        EXPECT_EQ(posts.back().header("Idempotency-Key").value_or(QByteArray()), key.toLatin1()) << row.name;
        EXPECT_TRUE(processUntil([&] { return reads() == readsBefore + 1; })) << row.name;
        EXPECT_FALSE(panel.controller().busy());
        closePage();
    }
}

// Calls the rule directly, without a window, and so reaches values that the form's own field
// checks may stop earlier, such as "1.5" or an empty text. "3/2/1" has more users than devices,
// and "1/2/3" more computers per user than devices.
TEST(EnrollmentCapacity, OnlyWholeNumbersWithinTheirBoundsAndUnderTheDevicesPass)
{
    const struct {
        const char *users, *devices, *perUser;
        bool passes;
    } cases[] = {
        { "1", "1", "1", true },
        { "500", "2000", "20", true },
        { "1.5", "2", "1", false },
        { "", "2", "1", false },
        { "2", "2", "21", false },
        { "2", "2001", "1", false },
        { "-1", "2", "1", false },
        { "3", "2", "1", false },
        { "1", "2", "3", false },
    };
    for (const auto &row : cases) {
        const url::QueryItems values { { u"users"_qs, QString::fromLatin1(row.users) },
            { u"devices"_qs, QString::fromLatin1(row.devices) },
            { u"computers_per_user"_qs, QString::fromLatin1(row.perUser) } };
        const std::string name = std::string(row.users) + "/" + row.devices + "/" + row.perUser;
        if (row.passes) {
            // Comparing the dumped text is stricter than comparing values: a 1.0 in place of 1
            // would show.
            EXPECT_EQ(owner_enrollment::capacity(values).dump(),
                Json({ { "users", std::stoll(row.users) }, { "devices", std::stoll(row.devices) },
                         { "computers_per_user", std::stoll(row.perUser) } })
                    .dump())
                << name;
            continue;
        }
        try {
            owner_enrollment::capacity(values);
            // Reached only if capacity() returned. A rejection has to come as an ApiFailure;
            // another exception type would not be caught here and would fail the test.
            ADD_FAILURE() << name << " passed";
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), u"validateInput"_qs) << name;
            EXPECT_EQ(failure.status(), 422) << name;
        }
    }
}

// The id comes from the server's list and is put into the path of the POST. "a/b" is encoded to
// stay one segment, while ".." would still be read as a step up the path and is refused before
// anything is sent.
TEST_F(EnrollmentPanel, AnOfficeIdStaysOneSegmentOrNothingIsSent)
{
    answer(Json::array({ request("a/b"), request("..", "Dots") }));
    server_->route("POST", "/api/v1/platform/office-enrollment/requests/a%2Fb/approve", jsonReply("{}"));
    OwnerEnrollmentPanel &panel = openLoaded();
    EXPECT_TRUE(approve(panel, u"a/b"_qs, u"5"_qs, u"10"_qs, u"2"_qs));
    EXPECT_EQ(requestsTo("/api/v1/platform/office-enrollment/requests/a%2Fb/approve", "POST").size(), 1u);
    // The first approval reloads the list, and the buttons are disabled while the panel is busy.
    // The next form can be opened only after both have ended.
    ASSERT_TRUE(processUntil([&] { return !panel.controller().busy() && !panel.controller().loading(); }));

    // The capacity is the same valid one as above, so the refusal can only come from the id.
    EXPECT_FALSE(approve(panel, u".."_qs, u"5"_qs, u"10"_qs, u"2"_qs));
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->controller().error().value_or(QString()),
        u"The office server returned an invalid response. Refresh or contact support."_qs);
    form->reject();
    for (const FakeRequest &sent : server_->requests()) {
        EXPECT_FALSE(sent.method == "POST" && !sent.path.contains("a%2Fb")) << sent.path.toStdString();
    }
}

// The field's own check stops the value before the capacity rules are applied, so the error stands
// at the field and not in the form's general text.
TEST_F(EnrollmentPanel, AFractionStaysInTheFormAndSendsNothing)
{
    answer(Json::array({ request("office-1") }));
    OwnerEnrollmentPanel &panel = openLoaded();
    button(panel, u"enrollment-office-1"_qs)->click();
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EditDialogController &controller = form->controller();
    // The form first learns from the server that the password was checked recently. Saving before
    // that could stop at the password field instead of at the fraction.
    ASSERT_TRUE(processUntil([&] { return !controller.passwordShown(); }));
    controller.setText(test::fieldIndex(*form, "users"), u"1.5"_qs);
    controller.save();
    test::settleWidgets();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(controller.fieldError(test::fieldIndex(*form, "users")).has_value())
        << "the form's own whole-number check";
    EXPECT_TRUE(requestsTo("/api/v1/platform/office-enrollment/requests/office-1/approve", "POST").empty());
    form->reject();
}

// The panel counts as busy from the opening of the form until it closes, not just during the
// request. A refused approval therefore keeps the buttons disabled until the form is rejected, and
// the list is not read again because nothing was changed.
TEST_F(EnrollmentPanel, AServerRefusalStaysInTheFormWithoutAReload)
{
    answer(Json::array({ request("office-1") }));
    server_->route("POST", "/api/v1/platform/office-enrollment/requests/office-1/approve",
        jsonReply(R"({"error":{"code":"capacity_locked"}})", 409));
    OwnerEnrollmentPanel &panel = openLoaded();
    EXPECT_FALSE(approve(panel, u"office-1"_qs, u"5"_qs, u"10"_qs, u"2"_qs));
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller().error().has_value());
    EXPECT_TRUE(panel.controller().busy()) << "the review is still open";
    EXPECT_FALSE(button(panel, u"enrollment-office-1"_qs)->isEnabled());
    EXPECT_FALSE(button(panel, u"enrollment-close"_qs)->isEnabled());
    EXPECT_FALSE(button(panel, u"enrollment-refresh"_qs)->isEnabled());
    form->reject();
    ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
    EXPECT_EQ(reads(), 1u);
    EXPECT_TRUE(button(panel, u"enrollment-refresh"_qs)->isEnabled());
}

// The approval button needs three things: the state awaiting_review, an expiry later than now, and
// a contact. Without a contact the office id stands in as the title. A state the panel has no text
// for, here "approved", is shown as the server sent it.
TEST_F(EnrollmentPanel, EachRequestShowsItsStateAndOnlyALiveContactedOneOffersTheReview)
{
    Json expired = request("lapsed");
    // A request with no expiry counts as expired, not as one that lasts for ever.
    expired.erase("expires_at");
    Json anonymous = request("nameless");
    anonymous.erase("contact");
    Json revoked = request("gone");
    revoked["state"] = "revoked";
    Json other = request("moved");
    other["state"] = "approved";
    // This variable hides the fixture's now() from here on, which is why the next line goes
    // through this->.
    Json now = request("now");
    // The panel looks at its clock at this moment or later, so the request is no longer in the
    // future and counts as expired. The expiry second itself is already too late.
    now["expires_at"] = this->now();
    answer(Json { { "items", Json::array({ request("live"), expired, anonymous, revoked, other, now }) } });
    OwnerEnrollmentPanel &panel = openLoaded();
    const auto cards = panel.findChildren<QWidget *>(u"enrollment-request"_qs);
    ASSERT_EQ(cards.size(), 6);
    const struct {
        const char *title;
        const char16_t *state;
        bool expired;
        const char *button;
    } rows[] = {
        { "Al Noor Advocates", u"بانتظار المراجعة", false, "enrollment-live" },
        { "Al Noor Advocates", u"بانتظار المراجعة", true, nullptr },
        { "nameless", u"بانتظار المراجعة", false, nullptr },
        { "Al Noor Advocates", u"ملغى", false, nullptr },
        { "Al Noor Advocates", u"approved", false, nullptr },
        { "Al Noor Advocates", u"بانتظار المراجعة", true, nullptr },
    };
    for (int i = 0; i < 6; ++i) {
        QWidget *card = cards[i];
        EXPECT_EQ(labelNamed(card, "enrollment-request-title")->text(), QString::fromUtf8(rows[i].title))
            << i;
        EXPECT_EQ(labelNamed(card, "enrollment-request-state")->text(), QString::fromUtf16(rows[i].state))
            << i;
        EXPECT_EQ(labelNamed(card, "enrollment-request-expired") != nullptr, rows[i].expired) << i;
        // Counts every push button on the card, whatever its name, so an unexpected second one
        // fails as well.
        const auto buttons = card->findChildren<QPushButton *>();
        EXPECT_EQ(buttons.size(), rows[i].button ? 1 : 0) << i;
        if (rows[i].button && !buttons.empty()) {
            EXPECT_EQ(buttons[0]->objectName(), QString::fromLatin1(rows[i].button));
        }
    }
    EXPECT_EQ(labelNamed(cards[0], "enrollment-request-contact")->text(), u"Salim · s@noor.om"_qs);
    EXPECT_FALSE(labelNamed(&panel, "enrollment-empty")->isVisible());
    EXPECT_TRUE(test::laidOutRightToLeft(&panel)) << "in the English face too";
}

// One entry that is not a record spoils the whole answer. The good office-2 beside it must not
// appear, and the earlier office-1 stays on the page together with the error.
TEST_F(EnrollmentPanel, AMalformedAnswerFailsTheWholeLoadAndKeepsTheRowsShownBefore)
{
    answer(Json::array({ request("office-1") }));
    OwnerEnrollmentPanel &panel = openLoaded();
    ASSERT_EQ(panel.controller().requests().rowCount(), 1) << "a bare list is read as the items";
    answer(Json { { "items", Json::array({ request("office-2"), "not a record" }) } });
    button(panel, u"enrollment-refresh"_qs)->click();
    // Both conditions are needed: loading() can also be false before the refresh has started, and
    // the second read alone does not mean that its answer has been handled.
    ASSERT_TRUE(processUntil([&] { return reads() == 2 && !panel.controller().loading(); }));
    EXPECT_EQ(labelNamed(&panel, "enrollment-error")->text(),
        u"تعذر تحميل الطلبات. تحقق من اتصال خدمة المنصة وتحديثها."_qs);
    EXPECT_TRUE(labelNamed(&panel, "enrollment-error")->isVisible());
    EXPECT_NE(button(panel, u"enrollment-office-1"_qs), nullptr);
    EXPECT_EQ(button(panel, u"enrollment-office-2"_qs), nullptr);
    EXPECT_FALSE(labelNamed(&panel, "enrollment-empty")->isVisible());
}

// While the reply is held the panel cannot know whether there are requests, so it must not say
// there are none. Close stays usable meanwhile, so a slow server does not keep the page open.
TEST_F(EnrollmentPanel, AnEmptyListSaysSoOnlyOnceLoadedAndRefreshWaitsForTheLoad)
{
    answer(Json { { "items", Json::array() } }, true);
    // openLoaded() would wait for the very reply that is being held back.
    OwnerEnrollmentPanel &panel = open<OwnerEnrollmentPanel>();
    ASSERT_TRUE(processUntil([&] { return reads() == 1; }));
    EXPECT_FALSE(labelNamed(&panel, "enrollment-empty")->isVisible());
    EXPECT_FALSE(button(panel, u"enrollment-refresh"_qs)->isEnabled());
    EXPECT_TRUE(button(panel, u"enrollment-close"_qs)->isEnabled());
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
    EXPECT_TRUE(labelNamed(&panel, "enrollment-empty")->isVisible());
    EXPECT_EQ(labelNamed(&panel, "enrollment-empty")->text(), u"لا توجد طلبات تسجيل."_qs);
    EXPECT_TRUE(button(panel, u"enrollment-refresh"_qs)->isEnabled());
}

// The panel belongs to the session it was opened in. When the token changes, its rows go at once,
// but the open form stays until the user closes it. A save from that form must then be refused
// without a request, because it would otherwise go out under the new sign-in.
TEST_F(EnrollmentPanel, AnotherSignInWhileTheFormIsOpenEndsThePanelsWork)
{
    answer(Json::array({ request("office-1") }));
    OwnerEnrollmentPanel &panel = openLoaded();
    button(panel, u"enrollment-office-1"_qs)->click();
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    // A sign-in elsewhere gives the client another token: the panel no longer belongs to it.
    session_->api().setToken(u"another-sign-in"_qs);
    // The signal follows the new token. Emitted first, it would let the panel compare with the old
    // token and find nothing changed.
    Q_EMIT session_->changed();
    ASSERT_TRUE(processUntil([&] { return panel.controller().requests().rowCount() == 0; }));
    EXPECT_FALSE(test::saveForm(form, { { u"users"_qs, u"2"_qs }, { u"devices"_qs, u"4"_qs } }));
    EXPECT_EQ(
        form->controller().error().value_or(QString()), u"You do not have permission for this action."_qs);
    EXPECT_TRUE(requestsTo("/api/v1/platform/office-enrollment/requests/office-1/approve", "POST").empty());
    form->reject();
    ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
    EXPECT_EQ(shownTexts(&panel), QStringList({ u"هذه اللوحة خاصة بجلسة مالك المنصة الحالية."_qs }));
}

// The owner's role alone is not enough: without platform.manage the panel shows only its notice
// and does not even read the list.
TEST_F(EnrollmentPanel, AnOwnerWithoutTheManagePermissionSeesTheNoticeAndSendsNothing)
{
    signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array()));
    answer(Json::array({ request("office-1") }));
    OwnerEnrollmentPanel &panel = open<OwnerEnrollmentPanel>();
    test::settleWidgets();
    EXPECT_EQ(shownTexts(&panel), QStringList({ u"هذه اللوحة خاصة بجلسة مالك المنصة الحالية."_qs }));
    EXPECT_EQ(reads(), 0u);
}

// 501 is a whole number and so passes the field's own check, then breaks the limit of 500. The
// failure text follows the page's language, while the field labels remain Arabic.
TEST_F(EnrollmentPanel, TheFormKeepsItsArabicLabelsAndTellsItsFailureInTheEnglishFace)
{
    answer(Json::array({ request("office-1") }));
    OwnerEnrollmentPanel &panel = openLoaded();
    EXPECT_FALSE(approve(panel, u"office-1"_qs, u"501"_qs, u"2000"_qs, u"1"_qs));
    EditDialog *form = shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    QStringList labels;
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(u"عدد المستخدمين"_qs)) << labels.join(u" | "_qs).toStdString();
    EXPECT_TRUE(labels.contains(validateText)) << labels.join(u" | "_qs).toStdString();
    form->reject();
}

// Closing hands back a null result exactly once. The count is checked right after the click, so
// the panel has to finish within the click itself.
TEST_F(EnrollmentPanel, CloseEndsThePageThatHoldsIt)
{
    answer(Json::array());
    OwnerEnrollmentPanel &panel = openLoaded();
    int finished = 0;
    panel.watchFinish([&finished](const Json &result) {
        EXPECT_TRUE(result.is_null());
        ++finished;
    });
    button(panel, u"enrollment-close"_qs)->click();
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace rarade
