// The owner's review of registration requests: the list and its failures, the decisions with their
// fixed reasons, and the ways to the devices and users modules.
#include "tests/office/registration_review_support.h"

#include "app/office/device_applicant.h"

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::RegistrationReviewTest;
using test::runToEnd;

// Builds a computer request from Laila with no last_ip, so its card carries no details button
// unless a test adds an address. The default status, pending, is the one whose card offers approve
// and reject.
Json request(const char *id, const char *status = "pending")
{
    return Json { { "id", id }, { "status", status }, { "user_name", "Laila" },
        { "device_type", "computer" } };
}

// Lists the names of the cards in the order findChildren gives them. Direct children alone are
// searched, so widgets nested inside a card cannot add to the list whatever they are called. The
// page must already have its "requests" container.
QStringList cardNames(const QWidget *page)
{
    QStringList names;
    for (const QWidget *card : page->findChild<QWidget *>(QStringLiteral("requests"))
                                   ->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^request-")),
                                       Qt::FindDirectChildrenOnly)) {
        names << card->objectName();
    }
    return names;
}

// Runs each decision from card button to posted body on a page of its own. The form is saved
// untouched, so what is posted is what the form holds when it opens.
TEST_F(RegistrationReviewTest, EachDecisionPostsItsFixedReasonThenSaysSoAndReloads)
{
    struct Row {
        const char *action;
        Json body;
    };
    // An approval posts a role beside its reason, a rejection the reason alone. LAWYER is the role
    // field's initial value, which is why it appears without the test choosing it.
    const Row rows[] = {
        { "approve",
            Json { { "role", "LAWYER" }, { "reason", "Owner allowed the named requesting device" } } },
        { "reject", Json { { "reason", "Owner rejected the named requesting device" } } },
    };
    listRequests(Json::array({ request("r1") }));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.action);
        // The action name doubles as the button's object name and the last path segment: the first
        // row presses "approve" and posts to .../requests/r1/approve.
        const QByteArray path = QByteArray("/api/v1/registration/requests/r1/") + row.action;
        server_->route("POST", path, jsonReply("{}"));
        show();
        // Counted after show(), which has already waited for the opening load, so a higher count
        // later can only come from a reload after the decision.
        const size_t before = loads();
        auto *card = child("request-r1");
        ASSERT_NE(card, nullptr);
        card->findChild<QPushButton *>(QString::fromLatin1(row.action))->click();
        auto *form = window<EditDialog>();
        ASSERT_NE(form, nullptr);
        // A form that is not sensitive asks for no password, so save() goes straight to saving
        // instead of waiting for that question to go.
        EXPECT_FALSE(form->controller().options().sensitive);
        EXPECT_TRUE(form->controller().options().compactConfirmation);
        EXPECT_NE(form->findChild<DeviceApplicantHeader *>(), nullptr);
        save(*form);
        // The path differs between the two rows, so the first row's request does not count towards
        // the second.
        ASSERT_EQ(requestsTo(path).size(), 1u);
        EXPECT_EQ(json::parse(requestsTo(path).back().body), row.body);
        EXPECT_TRUE(processUntil([&] { return loads() > before; }));
        EXPECT_EQ(message(), QStringLiteral("Decision saved and audited."));
        closePage();
    }
}

// Pins the role field of the approval form: its place as the first field, its initial value, and
// the options in their order.
TEST_F(RegistrationReviewTest, TheApprovalOffersTheFourRolesFromLawyer)
{
    listRequests(Json::array({ request("r1") }));
    show();
    child("request-r1")->findChild<QPushButton *>(QStringLiteral("approve"))->click();
    auto *form = window<EditDialog>();
    ASSERT_NE(form, nullptr);
    const FieldSpec &role = form->controller().fields().at(0);
    EXPECT_EQ(role.key, QStringLiteral("role"));
    EXPECT_TRUE(role.required);
    EXPECT_EQ(role.initial, QStringLiteral("LAWYER"));
    QStringList values;
    // Value and label are the same text, so the owner reads the role codes exactly as they are
    // sent.
    for (const auto &[value, label] : *role.options) {
        values << value;
        EXPECT_EQ(label, value);
    }
    EXPECT_EQ(values, QStringList({ u"LAWYER"_qs, u"SECRETARY"_qs, u"HR"_qs, u"FINANCE"_qs }));
    // Nothing was saved, so the form is still open and has to be dismissed here.
    closeWindows();
}

// A load that fails must leave the cards of the last good load standing and only add the message.
// Each answer below replaces the route, and refresh asks for it.
TEST_F(RegistrationReviewTest, AFailedLoadSaysSoAndKeepsTheList)
{
    listRequests(Json::array({ request("r1") }));
    show();
    ASSERT_EQ(cardNames(page_), QStringList { u"request-r1"_qs });
    // Besides a refused status, an answer of the wrong shape counts as a failed load. In the last
    // one a single bad element rejects the whole answer: r2 is well formed, yet no request-r2 card
    // may appear.
    const std::vector<std::pair<const char *, test::FakeReply>> failures = {
        { "a refusal", jsonReply(R"({"detail":"forbidden"})", 403) },
        { "no items", jsonReply(R"({"total":0})") },
        { "items not a list", jsonReply(R"({"items":{}})") },
        { "an element not an object", jsonReply(R"({"items":[{"id":"r2"},3]})") },
    };
    for (const auto &[what, reply] : failures) {
        SCOPED_TRACE(what);
        server_->route("GET", "/api/v1/registration/requests", reply);
        child<QPushButton>("refresh")->click();
        ASSERT_TRUE(processUntil([&] { return !controller().busy(); }));
        EXPECT_EQ(message(), QStringLiteral("Cannot load requests. Check owner authorization."));
        EXPECT_EQ(cardNames(page_), QStringList { u"request-r1"_qs });
    }
}

// The server lists the same two requests both times; the page narrows them to the id it was opened
// with. r2 leaves one card, while r9 matches nothing and brings up the empty text.
TEST_F(RegistrationReviewTest, ARequestIdListsOnlyThatRequest)
{
    listRequests(Json::array({ request("r1"), request("r2") }));
    show(QStringLiteral("r2"));
    EXPECT_EQ(cardNames(page_), QStringList { u"request-r2"_qs });
    EXPECT_FALSE(visible("noRequests"));
    closePage();
    show(QStringLiteral("r9"));
    EXPECT_TRUE(cardNames(page_).isEmpty());
    ASSERT_TRUE(visible("noRequests"));
    EXPECT_EQ(child<QLabel>("noRequests")->text(), QStringLiteral("No office joining-code requests."));
}

// Covers three kinds of request in both languages: pending with an address, already decided, and
// one whose status the page has no wording for.
TEST_F(RegistrationReviewTest, TheCardShowsStatusDetailsAndDecisionsAsTheRequestHasThem)
{
    Json odd = request("r3", "on_hold");
    // A last_ip that is a number is not taken as an address, so r3 gets no details button.
    odd["last_ip"] = 17;
    Json pending = request("r1");
    pending["last_ip"] = "192.168.1.24";
    listRequests(Json::array({ pending, request("r2", "approved"), odd }));
    struct Row {
        const char *card;
        const char *english;
        const char *arabic;
        bool decisions;
        bool details;
    };
    // Decision buttons belong to the pending status alone. The unknown on_hold is shown as it came
    // in English but as an empty text in Arabic.
    const Row rows[] = {
        { "request-r1", "pending", "بانتظار الموافقة", true, true },
        { "request-r2", "approved", "مقبول", false, false },
        { "request-r3", "on_hold", "", false, false },
    };
    for (const char *language : { "en", "ar" }) {
        // Set before show(), so that the page is built in this language.
        language_ = language;
        const bool arabic = QLatin1String(language) == QLatin1String("ar");
        show();
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(language) + " " + row.card);
            auto *card = child(row.card);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("status"))->text(),
                QString::fromUtf8(arabic ? row.arabic : row.english));
            EXPECT_EQ(card->findChild<QPushButton *>(QStringLiteral("approve")) != nullptr, row.decisions);
            EXPECT_EQ(
                card->findChild<QLabel *>(QStringLiteral("requestingAccess")) != nullptr, row.decisions);
            auto *details = card->findChild<QPushButton *>(QStringLiteral("deviceDetails"));
            // An assertion rather than an expectation, so that the block below runs only where a
            // button is both present and expected.
            ASSERT_EQ(details != nullptr, row.details);
            if (details) {
                auto *ip = card->findChild<QLabel *>(QStringLiteral("lastIp"));
                // The address label exists from the start but stays hidden until the details
                // button is pressed. isVisibleTo(card) tells this apart from whether the card
                // itself is on screen.
                EXPECT_FALSE(ip->isVisibleTo(card));
                details->click();
                EXPECT_TRUE(ip->isVisibleTo(card));
                EXPECT_EQ(ip->text(), QStringLiteral("192.168.1.24"));
                // The address keeps its left-to-right direction on the Arabic page too, where the
                // layout around it is mirrored.
                EXPECT_EQ(ip->layoutDirection(), Qt::LeftToRight);
            }
        }
        if (arabic) {
            EXPECT_TRUE(test::laidOutRightToLeft(child("request-r2")));
            EXPECT_EQ(page_->windowTitle(), QStringLiteral("طلبات المستخدمين والأجهزة"));
        } else {
            EXPECT_EQ(page_->windowTitle(), QStringLiteral("User and device requests"));
        }
        closePage();
    }
}

// Two loads overlap and the older one answers last. Its stale list must neither replace the newer
// one, bring back the approve button, nor leave the controller busy.
TEST_F(RegistrationReviewTest, ASlowEarlierLoadAnsweringLastChangesNothing)
{
    // The first answer is held and lists r1 as still pending; the second has it decided.
    auto answered = std::make_shared<std::atomic<int>>(0);
    server_->route("GET", "/api/v1/registration/requests", [answered](const test::FakeRequest &) {
        // fetch_add returns the count before adding: 0 for the first request, which is held and
        // says pending, and 1 for the second, which answers at once with approved.
        const bool first = answered->fetch_add(1) == 0;
        test::FakeReply reply
            = jsonReply(Json { { "items", Json::array({ request("r1", first ? "pending" : "approved") }) } });
        reply.holdUntilReleased = first;
        return reply;
    });
    // Opened without show(), which waits until the controller is idle: the held first answer would
    // keep it waiting.
    auto &page = open<RegistrationReviewPage>(std::nullopt);
    page_ = &page;
    ASSERT_TRUE(processUntil([&] { return loads() == 1; }));
    controller().run(controller().load(), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return !controller().busy(); }));
    // The newer answer must be in place before the older one is released, otherwise the order
    // under test would not occur.
    ASSERT_EQ(controller().requests().value(0, "status").toString(), QStringLiteral("approved"));
    server_->release("/api/v1/registration/requests");
    // The condition never holds, so this runs events for the full 100 milliseconds and gives the
    // late answer time to arrive.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(controller().requests().value(0, "status").toString(), QStringLiteral("approved"));
    EXPECT_EQ(child("request-r1")->findChild<QPushButton *>(QStringLiteral("approve")), nullptr);
    EXPECT_FALSE(controller().busy());
}

// An id becomes a segment of the decision's path. "." and ".." are dot segments that URL handling
// may resolve away, and a line break has no place there, so the save must fail before anything is
// sent.
TEST_F(RegistrationReviewTest, ARequestIdThePathCannotHoldSendsNoDecision)
{
    for (const char *id : { "..", ".", "r\n1" }) {
        SCOPED_TRACE(id);
        listRequests(Json::array({ request(id) }));
        show();
        // Looked up through the container, since the list holds a single request and its id makes
        // an awkward object name.
        auto *approve = child("requests")->findChild<QPushButton *>(QStringLiteral("approve"));
        ASSERT_NE(approve, nullptr);
        approve->click();
        auto *form = window<EditDialog>();
        ASSERT_NE(form, nullptr);
        save(*form);
        EXPECT_TRUE(form->controller().error());
        EXPECT_TRUE(form->isVisible());
        // Looks through all requests the server saw instead of one path, because an altered id
        // could have sent the decision to another address.
        for (const test::FakeRequest &sent : server_->requests()) {
            EXPECT_NE(sent.method, "POST") << sent.path.toStdString();
        }
        // The failed save leaves the form open, so it is closed before the page beneath it.
        closeWindows();
        closePage();
    }
}

// Each button must push ModulePage with its own module and title, then reload the list once the
// navigation is over.
TEST_F(RegistrationReviewTest, TheModuleButtonsPushTheModulePageAndReloadAfter)
{
    show();
    struct Row {
        const char *button;
        const char *module;
        const char *title;
    };
    const Row rows[] = {
        { "open-office-device-approvals", "devices", "Devices and approval requests" },
        { "open-office-user-management", "users", "Manage users" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.button);
        navigator_.requests.clear();
        const size_t before = loads();
        child<QPushButton>(row.button)->click();
        ASSERT_EQ(navigator_.requests.size(), 1u);
        EXPECT_EQ(navigator_.requests[0].kind, test::NavigationRequest::Kind::pushNamed);
        EXPECT_EQ(navigator_.requests[0].target, QStringLiteral("ModulePage"));
        EXPECT_EQ(navigator_.requests[0].args, Json({ { "module", row.module }, { "title", row.title } }));
        // Waits for both the new request and an idle controller, so that the exact count below
        // also shows that one return causes one reload, not two.
        ASSERT_TRUE(processUntil([&] { return loads() > before && !controller().busy(); }));
        EXPECT_EQ(loads(), before + 1);
    }
}

// Signs in again over the fixture's sign-in, keeping the owner role but without permissions. The
// buttons therefore depend on the read rights and not on the role.
TEST_F(RegistrationReviewTest, WithoutTheReadRightsTheModuleButtonsAreAbsent)
{
    signInOwner({}, "OFFICE_OWNER", Json::array());
    show();
    EXPECT_EQ(child("open-office-device-approvals"), nullptr);
    EXPECT_EQ(child("open-office-user-management"), nullptr);
}

// Checks the mirrored layout of the page and of a card: approve, the first of the two decisions,
// must stand to the right of reject.
TEST_F(RegistrationReviewTest, InArabicThePageReadsRightToLeft)
{
    language_ = "ar";
    Json pending = request("r1");
    pending["last_ip"] = "10.0.0.5";
    pending["device_serial"] = "SN-1";
    pending["serial_source"] = "hardware";
    listRequests(Json::array({ pending }));
    show();
    // The cards are made once the list answers; their layout follows in later turns.
    test::settleWidgets();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_TRUE(
        test::firstColumnOnTheRight(child("request-r1")->findChild<QPushButton *>(QStringLiteral("approve")),
            child("request-r1")->findChild<QPushButton *>(QStringLiteral("reject"))));
}

} // namespace
} // namespace rarade
