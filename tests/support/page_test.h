#pragma once

// The records the fixture reads and writes are whole JSON values.
#include <nlohmann/json.hpp>

#include "app/net/session/app_session.h"
#include "app/ui/page/page_context.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/json_reply.h"
#include "tests/support/object_storage.h"
#include "tests/support/recording_navigator.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QAbstractItemView;

// The fixture of page tests: the fake office server, a session signed in at it, a context with a
// recording navigator and hand-driven time, the page under test in a window laid out as the root
// lays it out, what the server saw by path, and the checks of an Arabic layout.
namespace rarade::test {

class PageTest : public ::testing::Test {
protected:
    // The office's user whom the session signs in as; permissions as given.
    static Json officeUser(Json permissions = Json::array(), const char *role = "OFFICE_OWNER");

    // Signs in as officeUser().
    void SetUp() override;
    void TearDown() override;

    // Signs a new session in as this principal, over this vault (a started one when null), before a
    // page is opened.
    void signIn(const Json &principal, std::shared_ptr<TokenVault> vault = nullptr);

    // Signs a new session in as this principal over a client whose office router makeRouter builds
    // (the office node of a test, which then answers the library's reads).
    void signInOverRouter(const Json &principal,
        std::function<std::unique_ptr<OfficeLibraryRouter>(ManagedHttpClient &)> makeRouter);

    // Signs a new session in as this principal (its user then belongs to directOffice) over a client
    // with direct object storage on, downloads and uploads both: storage_ serves the objects that
    // store() describes, and direct uploads go to directUploads_.
    void signInWithDirectStorage(Json principal);
    // Replaces the session by the public demo office's owner form, on the page's clock.
    void openPublicDemoAsOwner();
    // Makes the API path's download (GET "/api/v1" + apiPath through object storage) give bytes.
    void store(const QString &apiPath, const QByteArray &bytes);

    // The context of the language in `language` ("en" unless set).
    PageContext context();

    // Builds Page(context(), args...) and shows it: a dialog as its own window, any other page
    // inside the test's main window, whose direction follows the language as the root's does.
    template<class Page, class... Args> Page &open(Args &&...args)
    {
        auto *page = new Page(context(), std::forward<Args>(args)...);
        place(page, std::is_base_of_v<QDialog, Page>);
        return *page;
    }
    // The page opened last, or null once it is closed.
    QWidget *openedPage() const { return page_; }
    // Closes the page as the shell does: it is destroyed, with its controller.
    void closePage();

    // The requests of this method (any when empty) to this path as sent ("/api/v1/...").
    std::vector<FakeRequest> requestsTo(const QByteArray &path, const QByteArray &method = {}) const;

    // Resetting it takes the office off the network: requests then fail to connect.
    std::unique_ptr<FakeOfficeServer> server_ = std::make_unique<FakeOfficeServer>();
    // The page's clock and timers.
    ManualTime time_;
    RecordingNavigator navigator_;
    // The notices pages showed, in order.
    QStringList notices_;
    std::unique_ptr<AppSession> session_;
    const char *language_ = "en";
    // Made by signInWithDirectStorage.
    std::unique_ptr<FakeOfficeServer> storage_;
    std::shared_ptr<RecordingDirectUploads> directUploads_;

private:
    void place(QWidget *page, bool dialog);

    // The descriptors store() made, by API path.
    std::map<QString, Json> described_;
    // The session's own timers, apart from the page's time.
    ManualTime sessionTime_;
    std::unique_ptr<QWidget> window_;
    QPointer<QWidget> page_;
};

// Every widget of the tree reads right to left, except a field or label that deliberately set left
// to right for itself (a password, a count of digits); a container never may.
::testing::AssertionResult laidOutRightToLeft(const QWidget *root);
// The first column sits on the right of the second, as they are shown.
::testing::AssertionResult firstColumnOnTheRight(const QWidget *first, const QWidget *second);
// The same for the first two columns of an item view's first row.
::testing::AssertionResult firstColumnOnTheRight(const QAbstractItemView *view);

} // namespace rarade::test
