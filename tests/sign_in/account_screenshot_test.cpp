// Pictures of the account pages for a person to look at, in Arabic and in English, saved as PNG
// files into the folder named by RARADE_SCREENSHOT_DIR (skipped without it), for instance:
// RARADE_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a sign_in_tests
// --gtest_filter='Screenshots.*'
#include "app/net/api/api_client.h"
#include "app/sign_in/account_security_page.h"
#include "app/sign_in/password_recovery_page.h"
#include "app/sign_in/secret_field.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// A test sets the server's answers first, then opens a page, brings it to a state worth seeing and
// saves it. The language is the suffix of the picture's name, so recovery_code_ar and
// recovery_code_en can be laid side by side.
class Screenshots : public test::ScreenshotTest {
protected:
    // Theme and size go to the window around the page, not to the page itself, and are set before
    // anything is typed or saved.
    template<class Page> void settle(Page &page, QSize size)
    {
        Theme::set(page.window(), Theme::application());
        page.window()->resize(size);
    }
    template<class W> static W *find(QWidget &page, const char *name)
    {
        // The match needs both the type and the object name and gives null when no child has them,
        // so a widget renamed in a page must be renamed here too.
        return page.findChild<W *>(QString::fromLatin1(name));
    }
    static void type(QWidget &page, const char *name, const QString &text)
    {
        QTest::keyClicks(find<QLineEdit>(page, name), text);
    }
    // The page once it has loaded these settings.
    PlatformAccountSecurityPage &openSecurity(const char *settings, QSize size)
    {
        // The answer has to stand before the page is opened, because opening is what asks for the
        // settings. A later call replaces it, which lets one test show two kinds of account.
        server_->route("GET", "/api/v1/auth/account/security", jsonReply(settings));
        auto &page = open<PlatformAccountSecurityPage>();
        settle(page, size);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(
            processUntil([&] { return page.controller().state().status == PageController::Status::loaded; }));
        return page;
    }
    // Takes the place of the office check: whatever the number and host, the answer is the fake
    // server's address. The parameters are values, so the coroutine keeps its own copies while it
    // is suspended.
    static Task<QString> verified(QString origin, QString, QString) { co_return origin; }
};

TEST_F(Screenshots, PasswordRecovery)
{
    server_->route("POST", "/api/v1/auth/account/forgot", jsonReply(R"({"challenge_id": "ch-1"})"));
    server_->route("POST", "/api/v1/auth/account/reset-password", jsonReply("{}", 400));
    const QString origin = QString::fromLatin1(server_->baseUrl());
    // The lambda is no coroutine itself. It passes its captured origin on as an argument, so the
    // task does not depend on the lambda still being there.
    const OfficeHostVerification verify
        = [origin](QString officeNumber, QString host) { return verified(origin, officeNumber, host); };
    for (const char *language : { "ar", "en" }) {
        const QString suffix = QString::fromLatin1(language);
        language_ = language;
        // The owner's page at the end of a pass leaves this flag true, so the second language has
        // to take it back first.
        session_->api().platformOwner = false;
        auto &page = open<PasswordRecoveryPage>(
            PasswordRecoveryRequest { .officeNumber = QStringLiteral("12345"), .userName = QString() },
            verify);
        settle(page, QSize(640, 620));
        // Submitted with an office number but no user name, for the picture of a refused form.
        QTest::mouseClick(find<QPushButton>(page, "submit"), Qt::LeftButton);
        save(page, QStringLiteral("recovery_refused_") + suffix);

        type(page, "userName", QStringLiteral("salma.albalushi"));
        QTest::mouseClick(find<QPushButton>(page, "submit"), Qt::LeftButton);
        // The second step begins when the challenge has come in, so the code is typed after this
        // wait.
        ASSERT_TRUE(processUntil([&] { return page.controller().secondStep(); }));
        type(page, "code", QStringLiteral("1234"));
        type(page, "newPassword", QStringLiteral("short"));
        QTest::mouseClick(find<QPushButton>(page, "submit"), Qt::LeftButton);
        save(page, QStringLiteral("recovery_code_") + suffix);

        auto &names = open<PasswordRecoveryPage>(
            PasswordRecoveryRequest { .officeNumber = QStringLiteral("12345") }, verify);
        settle(names, QSize(640, 620));
        QTest::mouseClick(find<QPushButton>(names, "modeUsername"), Qt::LeftButton);
        type(names, "email", QStringLiteral("salma@office.om"));
        save(names, QStringLiteral("recovery_username_") + suffix);

        session_->api().platformOwner = true;
        auto &owner
            = open<PasswordRecoveryPage>(PasswordRecoveryRequest { .officeNumber = QStringLiteral("platform"),
                                             .host = origin,
                                             .presetEmail = QStringLiteral("owner@platform.om") },
                verify);
        settle(owner, QSize(640, 620));
        save(owner, QStringLiteral("recovery_owner_") + suffix);
    }
}

TEST_F(Screenshots, AccountSecurity)
{
    server_->route("PUT", "/api/v1/auth/account/security", jsonReply(R"({"challenge_id": "ch-1"})"));
    for (const char *language : { "ar", "en" }) {
        const QString suffix = QString::fromLatin1(language);
        language_ = language;
        auto &page = openSecurity(R"({"can_manage_mail": true, "recovery_email": "salma@office.om",
            "smtp_host": "smtp.gmail.com", "smtp_user": "codes@office.om", "sender": "noreply@office.om",
            "smtp_port": 587, "verified": false, "smtp_password_saved": true})",
            QSize(820, 1180));
        type(page, "currentPassword", QStringLiteral("my current password"));
        QTest::mouseClick(find<QPushButton>(page, "saveSetup"), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return page.controller().challenge().has_value(); }));
        type(page, "newPassword", QStringLiteral("shown in clear"));
        find<SecretField>(page, "newPassword")->setRevealed(true);
        save(page, QStringLiteral("security_mail_") + suffix);
        // The page can be taller than the window, so a second picture is taken with the area
        // scrolled to its end.
        QScrollBar *bar = page.findChild<QScrollArea *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        save(page, QStringLiteral("security_mail_end_") + suffix);

        // Without can_manage_mail the page shows the account of a user who cannot set up the mail
        // server, hence the lower window.
        auto &plain
            = openSecurity(R"({"recovery_email": "salma@office.om", "verified": true})", QSize(820, 760));
        type(plain, "newPassword", QStringLiteral("short"));
        QTest::mouseClick(find<QPushButton>(plain, "changePassword"), Qt::LeftButton);
        save(plain, QStringLiteral("security_plain_") + suffix);
    }
}

} // namespace
} // namespace rarade
