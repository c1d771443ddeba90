// The host of opened pairing links around the application: its confirmation screen, a cancel, a
// pairing with a TLS office and every way it fails with the session left as it was.
#include "app/net/api/api_client.h"
#include "app/office/mobile_link_host.h"
#include "tests/office/mobile_pairing_support.h"
#include "tests/office/office_invite_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace rarade::test {
namespace {

const QString failureText = u"تعذر الربط. تحقق من الاتصال واستخدم رمز ربط حديثًا من تطبيق المكتب."_qs;
// Has 43 characters like a valid token, so a link carrying it is accepted and differs from the
// first link only in its token.
const QString otherToken = u"ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponm_-0"_qs;

// A valid answer that waits for the test's release.
FakeReply heldAnswer(int status = 200)
{
    // The body is a valid pairing whatever the status, so with 404 it is the status alone that
    // makes the pairing fail.
    FakeReply reply = jsonReply(pairingAnswer(), status);
    reply.holdUntilReleased = true;
    return reply;
}

class MobileLinkHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = signedInOverTls(server_, userPrincipal(7), time_);
        // Set to true so that a successful pairing can be seen to clear it and a failed one to
        // keep it.
        session_->api().platformOwner = true;
        server_->route("POST", "/api/v1/auth/logout", jsonReply(Json::object()));
        // Taken after the sign-in, as the state that stillAsBefore() compares with.
        serverBefore_ = session_->api().server();
        officeBefore_ = session_->api().office();
        host_ = std::make_unique<MobileLinkHost>(
            *session_,
            [this](QWidget *parent) -> QWidget * {
                // Counts each time the host builds the application: once at the start, and once
                // more after a cancel or a success.
                ++builds_;
                auto *application = new QLabel(u"application"_qs, parent);
                application->setObjectName(u"application"_qs);
                return application;
            },
            transports_.options(time_));
        host_->resize(800, 600);
        host_->show();
    }
    void TearDown() override
    {
        // Held answers are released first, then the host goes, and the event loop runs for 20 ms
        // so that queued work ends while the session and both servers still exist.
        paired_.releaseAll();
        host_.reset();
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    MobileLinkController &controller() const { return host_->controller(); }
    QPushButton *button(const char *name) const
    {
        return host_->confirmation()->findChild<QPushButton *>(QLatin1String(name));
    }
    // Posts a link to the paired office and waits for the confirmation screen in place of the
    // application.
    void post(const QString &token = QLatin1String(pairingToken))
    {
        // The pointer becomes null when the widget is deleted, so the wait below proves that the
        // old application is gone and not merely hidden. With no application open it is null from
        // the start.
        QPointer<QWidget> application = host_->child();
        officeQrLinks().post(downloadLink(paired_, token));
        ASSERT_TRUE(processUntil([&] {
            return application.isNull() && host_->confirmation() && host_->confirmation()->isVisible();
        }));
    }
    // Returns once the pairing is under way. Without that wait, settled() could take the idle
    // state before the pairing, or an error left from an earlier one, for its end.
    void confirm()
    {
        QTest::mouseClick(button("confirm"), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return controller().busy(); }));
    }
    // A pairing ends either with the application rebuilt or with the error on the confirmation
    // screen. Being idle alone could be seen before the screen has followed.
    bool settled() const
    {
        return processUntil([&] { return !controller().busy() && (host_->child() || errorShown()); });
    }
    // Looks the screen up anew each time, since the host removes it after a cancel or a success;
    // without a screen there is no error.
    bool errorShown() const
    {
        auto *error
            = host_->confirmation() ? host_->confirmation()->findChild<QLabel *>(u"error"_qs) : nullptr;
        return error && error->isVisible();
    }
    // Reads the tokens from the requests the paired office received, in order of arrival, so the
    // tests see what was sent and not what the controller reports.
    std::vector<QByteArray> resolvedTokens() const
    {
        std::vector<QByteArray> tokens;
        for (const FakeRequest &request : paired_.requests()) {
            if (request.path == "/mobile/resolve") {
                tokens.push_back(
                    QByteArray::fromStdString(json::parse(request.body).at("token").get<std::string>()));
            }
        }
        return tokens;
    }
    ::testing::AssertionResult stillAsBefore() const
    {
        // The sign-in token is not compared here; the test that changes it puts it back itself. A
        // logout request to the first office counts as a change, even if the session's fields look
        // the same.
        const ApiClient &api = session_->api();
        if (session_->userId() != u"7" || api.server() != serverBefore_ || api.office() != officeBefore_
            || !api.platformOwner || server_->requestCount("/api/v1/auth/logout") != 0) {
            return ::testing::AssertionFailure() << "the session changed";
        }
        return ::testing::AssertionSuccess();
    }

    // Members are destroyed in reverse order, so the host goes before the transports, the session,
    // the servers and the clock it works with.
    ManualTime time_;
    std::unique_ptr<FakeOfficeServer> server_;
    // A second office, apart from the one the session is signed in to, so requests to each can be
    // counted separately.
    FakeOfficeServer paired_ { FakeOfficeServer::Mode::Https };
    std::unique_ptr<AppSession> session_;
    QString serverBefore_;
    QString officeBefore_;
    CountedTransports transports_;
    int builds_ = 0;
    std::unique_ptr<MobileLinkHost> host_;
};

TEST_F(MobileLinkHostTest, APostedLinkClosesTheApplicationForTheArabicConfirmationAndCancelRebuildsIt)
{
    ASSERT_TRUE(host_->child());
    EXPECT_EQ(builds_, 1);
    // Texts that are no pairing link change nothing, and no message tells of them.
    for (const QString &text :
        { u"hello"_qs, u"zirorevavoz://join?server=http%3A%2F%2Fh&token="_qs + QLatin1String(pairingToken),
            QString() }) {
        officeQrLinks().post(text);
    }
    // The condition is never true, so this runs the event loop for the full 20 ms and gives an
    // unwanted reaction time to show.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(host_->child());
    EXPECT_FALSE(host_->confirmation());

    post();
    ASSERT_TRUE(controller().pending());
    EXPECT_EQ(controller().pending()->server, QString::fromLatin1(paired_.baseUrl()));
    QWidget *screen = host_->confirmation();
    EXPECT_EQ(screen->findChild<QLabel *>(u"title"_qs)->text(), u"ربط الجهاز بحساب المكتب"_qs);
    TextStyle large;
    large.size = 22;
    EXPECT_EQ(screen->findChild<QLabel *>(u"title"_qs)->font().pixelSize(),
        Theme::of(screen).font(large).pixelSize());
    EXPECT_EQ(screen->findChild<QLabel *>(u"explanation"_qs)->text(),
        u"تابع فقط إذا حصلت على الرمز من تطبيق مكتبك. سيُغلق الحساب المفتوح حاليًا لتتمكن من تسجيل الدخول إلى الحساب المرتبط بالرمز."_qs);
    EXPECT_EQ(button("confirm")->text(), u"تأكيد المكتب ومتابعة الربط"_qs);
    EXPECT_EQ(button("cancel")->text(), u"إلغاء"_qs);
    EXPECT_FALSE(errorShown());
    EXPECT_FALSE(screen->findChild<QProgressBar *>(u"busy"_qs)->isVisible());
    EXPECT_TRUE(laidOutRightToLeft(screen));

    QTest::mouseClick(button("cancel"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return host_->child() != nullptr; }));
    EXPECT_EQ(builds_, 2);
    EXPECT_FALSE(controller().pending());
    // The generation counts successful pairings only, so a cancel leaves it at 0 although the
    // application was rebuilt.
    EXPECT_EQ(controller().generation(), 0);
    // The screen may outlast the new application for a moment, so its removal is waited for.
    EXPECT_TRUE(processUntil([&] { return !host_->confirmation(); }));
    EXPECT_TRUE(stillAsBefore());
    EXPECT_TRUE(resolvedTokens().empty());
    // Neither showing the link nor cancelling it opens a connection; a transport is first made
    // after the confirmation.
    EXPECT_EQ(transports_.made, 0);
}

TEST_F(MobileLinkHostTest, ASuccessSignsOutAndRebuildsTheApplicationForThePairedOffice)
{
    paired_.route("POST", "/mobile/resolve", heldAnswer());
    post();
    confirm();
    // Both buttons wait while the office answers.
    EXPECT_TRUE(processUntil([&] {
        return !button("confirm")->isEnabled() && !button("cancel")->isEnabled()
            && host_->confirmation()->findChild<QProgressBar *>(u"busy"_qs)->isVisible()
            && paired_.requestCount("/mobile/resolve") == 1;
    }));
    paired_.release("/mobile/resolve");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(host_->child());
    EXPECT_EQ(builds_, 2);
    EXPECT_EQ(controller().generation(), 1);
    EXPECT_FALSE(controller().pending());
    EXPECT_EQ(resolvedTokens(), std::vector<QByteArray> { pairingToken });
    const ApiClient &api = session_->api();
    EXPECT_TRUE(session_->userId().isEmpty());
    // The logout goes to the office that was left, while the session's address, office and sign-in
    // email now come from the pairing.
    EXPECT_EQ(server_->requestCount("/api/v1/auth/logout"), 1);
    EXPECT_EQ(api.server(), QString::fromLatin1(paired_.baseUrl()));
    EXPECT_EQ(api.office(), QLatin1String(pairedOfficeId));
    EXPECT_EQ(api.signInEmail, u"salma@office.om"_qs);
    EXPECT_FALSE(api.platformOwner);
    EXPECT_EQ(transports_.made, 1);
    EXPECT_EQ(transports_.closed, 1);
}

TEST_F(MobileLinkHostTest, EveryFailedPairingShowsTheErrorAndKeepsTheLinkAndTheSession)
{
    const FakeReply held = heldAnswer();
    // Kept so that the row that signs in meanwhile can be undone before the next check.
    const std::optional<QString> token = session_->api().token();
    enum class Meanwhile { nothing, fifteenSeconds, signIn };
    struct Row {
        std::string what;
        FakeReply reply;
        Meanwhile meanwhile = Meanwhile::nothing;
    };
    std::vector<Row> rows;
    for (const UnusableAnswer &unusable : unusableAnswers()) {
        rows.push_back({ unusable.what, jsonReply(unusable.answer) });
    }
    rows.push_back({ "15 s without an answer", held, Meanwhile::fifteenSeconds });
    rows.push_back({ "a sign-in meanwhile", held, Meanwhile::signIn });
    // The link is posted once for all rows. Each failure keeps it pending, so every later row
    // confirms the same link again.
    post();
    int runs = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        paired_.route("POST", "/mobile/resolve", row.reply);
        confirm();
        // Counts the attempts. Each makes one request and one transport of its own, so the totals
        // must equal this number after every row.
        ++runs;
        ASSERT_TRUE(processUntil([&] { return paired_.requestCount("/mobile/resolve") == runs; }));
        if (row.meanwhile == Meanwhile::fifteenSeconds) {
            // The limit is 15,000 ms: at 14,999 the pairing must still be busy, even after 20 ms
            // of real event handling, and one more millisecond ends it.
            time_.advance(Milliseconds(14999));
            processUntil([] { return false; }, std::chrono::milliseconds(20));
            EXPECT_TRUE(controller().busy());
            time_.advance(Milliseconds(1));
        } else if (row.meanwhile == Meanwhile::signIn) {
            // Changes the session's token while the answer is held. The answer released next is
            // valid, yet the pairing must fail and leave the session alone.
            session_->api().setToken(u"another-sign-in"_qs);
            paired_.release("/mobile/resolve");
        }
        ASSERT_TRUE(settled());
        EXPECT_TRUE(errorShown());
        EXPECT_EQ(host_->confirmation()->findChild<QLabel *>(u"error"_qs)->text(), failureText);
        EXPECT_TRUE(button("confirm")->isEnabled());
        EXPECT_FALSE(host_->child());
        ASSERT_TRUE(controller().pending());
        EXPECT_EQ(controller().pending()->token, QLatin1String(pairingToken));
        EXPECT_EQ(controller().generation(), 0);
        session_->api().setToken(*token);
        EXPECT_TRUE(stillAsBefore());
        EXPECT_EQ(transports_.made, runs);
        EXPECT_EQ(transports_.closed, runs);
        // The row that ran out of time never had its answer released, so this clears it before the
        // next row.
        paired_.releaseAll();
    }
}

TEST_F(MobileLinkHostTest, ALinkArrivingDuringAPairingBecomesThePendingOneWhileThePairingEndsWithItsOwn)
{
    const struct {
        const char *what;
        int status;
        bool newerStaysPending;
    } rows[] = {
        { "a success clears it", 200, false },
        { "a refusal keeps it", 404, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        paired_.route("POST", "/mobile/resolve", heldAnswer(row.status));
        // The server keeps counting over the rows, so the wait is for one request more than
        // before: 1 in the first row, 2 in the second.
        const int before = paired_.requestCount("/mobile/resolve");
        post();
        confirm();
        ASSERT_TRUE(processUntil([&] { return paired_.requestCount("/mobile/resolve") == before + 1; }));
        officeQrLinks().post(downloadLink(paired_, otherToken));
        // The newer link replaces the pending one while the older pairing is still busy.
        ASSERT_TRUE(processUntil([&] { return controller().pending()->token == otherToken; }));
        EXPECT_TRUE(controller().busy());
        paired_.release("/mobile/resolve");
        ASSERT_TRUE(settled());
        // The request carried the token that was confirmed, not the one that arrived later.
        EXPECT_EQ(resolvedTokens().back(), QByteArray(pairingToken));
        // A success drops the newer link too, while a refusal leaves it on the screen to be
        // confirmed.
        EXPECT_EQ(controller().pending().has_value(), row.newerStaysPending);
        if (row.newerStaysPending) {
            EXPECT_EQ(controller().pending()->token, otherToken);
            EXPECT_TRUE(errorShown());
        }
        EXPECT_EQ(transports_.made, transports_.closed);
    }
}

TEST_F(MobileLinkHostTest, AHostThatGoesDuringAPairingLeavesTheSessionAsItWas)
{
    paired_.route("POST", "/mobile/resolve", heldAnswer());
    post();
    confirm();
    ASSERT_TRUE(processUntil([&] { return paired_.requestCount("/mobile/resolve") == 1; }));
    // Destroys the host before the answer is released, so the answer arrives with nobody left to
    // use it.
    host_.reset();
    paired_.release("/mobile/resolve");
    EXPECT_TRUE(processUntil([&] { return transports_.closed == 1; }));
    // Leaves 50 ms for a late effect on the session, which would otherwise go unseen.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(stillAsBefore());
    EXPECT_EQ(transports_.made, 1);
}

} // namespace
} // namespace rarade::test
