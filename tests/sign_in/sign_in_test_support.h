#pragma once

#include "app/sign_in/login_page.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/sign_in_offices.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// The sign-in page against the fake platform directory and offices: a session over an unbound client
// (or one bound as a test says), the page in a window laid out as the root lays it out, LAN
// discovery answered by the test, and the full pages it opens kept for the test to look at.
namespace rarade::test {

class LoginPageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const QPointer<QWidget> &page : fullPages_) {
            delete page.data();
        }
        window_.reset();
        offices_.office.releaseAll();
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        if (session_) {
            session_->dispose();
        }
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        session_.reset();
    }

    // The session the page is built over; call before open() to change it.
    AppSession &start(std::map<QString, QString> entries, bool loopbackReview = false)
    {
        // A page never outlives the session it was built on.
        window_.reset();
        if (session_) {
            session_->dispose();
        }
        session_ = offices_.session(std::move(entries), loopbackReview);
        return *session_;
    }

    LoginOptions options()
    {
        LoginOptions options;
        options.verification.identity = offices_.identity();
        options.verification.discover = [this](QString mode) -> Task<QStringList> {
            discoveryModes_.append(mode);
            return found(discovered_);
        };
        options.showFullPage = [this](QWidget *page) -> Task<> {
            fullPages_.push_back(page);
            page->show();
            return done();
        };
        options.openPublicDemo = [this]() -> Task<> {
            ++demosOpened_;
            return done();
        };
        return options;
    }

    LoginPage &open(const char *language = "en", std::optional<LoginOptions> given = std::nullopt)
    {
        if (!session_) {
            start(offices_.installation());
        }
        window_ = std::make_unique<QWidget>();
        const PageContext context(*session_, Strings(QString::fromLatin1(language)), navigator_,
            { .clock = &pageTime_, .timers = &pageTime_ });
        setWindowDirection(window_.get(), context);
        page_ = new LoginPage(context, given ? std::move(*given) : options(), window_.get());
        auto *layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page_);
        window_->resize(640, 900);
        window_->show();
        return *page_;
    }

    LoginController &login() const { return page_->controller(); }

    template<class W> W *find(const char *name) const
    {
        return window_->findChild<W *>(QString::fromLatin1(name));
    }

    // Fills the credentials as typed and runs the sign-in to its end.
    void signInWith(const QString &office, const QString &user, const QString &password)
    {
        login().setOfficeNumber(office);
        login().setUserName(user);
        login().setPassword(password);
        runToEnd(login().submitting());
    }

    static Task<QStringList> found(QStringList origins) { co_return QStringList(origins); }
    static Task<> done() { co_return; }

    SignInOffices offices_;
    std::unique_ptr<AppSession> session_;
    ManualTime pageTime_;
    RecordingNavigator navigator_;
    std::unique_ptr<QWidget> window_;
    QPointer<LoginPage> page_;
    QStringList discovered_;
    QStringList discoveryModes_;
    std::vector<QPointer<QWidget>> fullPages_;
    int demosOpened_ = 0;
};

} // namespace rarade::test
