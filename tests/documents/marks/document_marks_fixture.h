/*
 * Runs the marks page in a signed-in test session and answers its requests from routes that share
 * state. SetUp signs in and installs the routes, openMarks opens the page and waits until its
 * controller is no longer busy, and pickPng decides what the page's file picker returns. Two
 * shared flags, confirmed_ and platformOwner_, tie sign-in and the password route to the two
 * protected PUT routes. The lookups search whichever page is open at the time, so they keep
 * working after a page is closed and another opened. Tests note the request count before an action
 * and hand it to sentSince to see what the action sent.
 */
#pragma once

#include "app/documents/marks/document_marks_dialogs.h"
#include "app/documents/marks/document_marks_page.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <memory>
#include <vector>

// The marks page against the fake office server. The server keeps the rule the page relies on: a
// picture or a grant is refused (403) unless a password check passed just before it, except for
// the platform owner.
namespace rarade::documents::test {

using namespace rarade::test;

// The id and version must agree with sourcePath, which names d1 and version 2. Keys in extra
// replace the ones given here.
inline Json markedDocument(Json extra = Json::object())
{
    Json record { { "id", "d1" }, { "name", "Lease.pdf" }, { "media_type", "application/pdf" },
        { "version", 2 }, { "document_type", "Lease" } };
    record.update(extra);
    return record;
}

inline Json member(const char *id, const char *name, const char *role)
{
    return Json { { "id", id }, { "name", name }, { "role", role } };
}

// The merge works on top-level keys: passing "profiles" or "stamp_grants" replaces that whole
// value and leaves the others. With { "stamp_grants": ["9", "8"] } the three members stay and the
// grant list becomes exactly those two.
inline Json workspace(Json extra = Json::object())
{
    Json answer { { "user_id", "7" }, { "has_signature", true }, { "has_personal_stamp", false },
        { "has_stamp", true }, { "can_stamp", true }, { "profiles", Json::object() },
        { "members",
            Json::array({ member("7", "Owner Salim", "OFFICE_OWNER"), member("8", "Lawyer Huda", "LAWYER"),
                member("9", "Secretary Aziz", "SECRETARY") }) },
        { "stamp_grants", Json::array({ "9" }) }, { "requests", Json::array() } };
    answer.update(extra);
    return answer;
}

inline FakeReply bytesReply(QByteArray body)
{
    FakeReply reply;
    reply.headers = { { "Content-Type", "application/octet-stream" } };
    reply.body = std::move(body);
    return reply;
}

class DocumentMarksFixture : public PageTest {
protected:
    static constexpr const char *workspacePath = "/api/v1/document-marks/workspace";
    static constexpr const char *sourcePath = "/api/v1/documents/d1/versions/2/content";

    void SetUp() override
    {
        PageTest::SetUp();
        signInAs("OFFICE_OWNER");
        // Tests route the same path again to change an answer, so these are the starting answers
        // for a test that says nothing else.
        serveWorkspace(workspace());
        server_->route("GET", sourcePath, bytesReply(source_));
        server_->route(
            "GET", "/api/v1/document-marks/documents/d1/signature", jsonReply(R"({"can_remove":false})"));
        // The handlers copy the shared pointers and do not capture the fixture, so the flags live
        // at least as long as a handler that reads them.
        std::shared_ptr<std::atomic<bool>> confirmed = confirmed_;
        server_->route("POST", "/api/v1/auth/reauth", [confirmed](const FakeRequest &request) {
            // A body without the password key is refused as well, and a refusal leaves the flag as
            // it was.
            if (nlohmann::json::parse(request.body.toStdString()).value("password", "") != "secret") {
                return jsonReply(R"({"detail":"invalid_password"})", 403);
            }
            *confirmed = true;
            return jsonReply("{}");
        });
        for (const char *path : { "/api/v1/document-marks/asset", "/api/v1/document-marks/stamp-grant" }) {
            std::shared_ptr<std::atomic<bool>> platform = platformOwner_;
            server_->route("PUT", path, [confirmed, platform](const FakeRequest &) {
                // exchange reads and clears the flag in one step, so one confirmation pays for one
                // PUT: the first after a password check gets {}, a second without a new check gets
                // 403. The exchange runs first for the platform owner too, so his requests also
                // use up a confirmation.
                return confirmed->exchange(false) || *platform
                    ? jsonReply("{}")
                    : jsonReply(R"({"detail":"reauth_required"})", 403);
            });
        }
        server_->route("PUT", "/api/v1/document-marks/profile", jsonReply("{}"));
    }

    // Closes the page first: it must not outlive its session.
    void signInAs(const char *role)
    {
        // The exemption is worked out again at each sign-in, so a role signed in after the
        // platform owner does not inherit it.
        closePage();
        *platformOwner_ = QByteArray(role) == "PLATFORM_OWNER";
        signIn(officeUser(Json::array({ "documents.read", "documents.write" }), role));
    }
    // Changes what the next GET returns; a page that is already open has to read the workspace
    // again to see it.
    void serveWorkspace(const Json &answer) { server_->route("GET", workspacePath, jsonReply(answer)); }

    // Opens the page and waits for its first load to end.
    DocumentMarksPage &openMarks(std::optional<Json> document = std::nullopt)
    {
        DocumentMarksOptions options;
        options.desktop = &desktop_;
        // The picker reads picked_ when it runs, not when the page opens, so pickPng may be called
        // on an open page.
        options.pickPng = [this](QWidget *) { return answer(picked_); };
        DocumentMarksPage &page = open<DocumentMarksPage>(std::move(document), std::move(options));
        // Busy covers the controller's own work. The document's pages have a separate loading
        // state, which tests that need them must wait for as well.
        EXPECT_TRUE(processUntil([&page] { return !page.controller().marks().busy; }));
        return page;
    }
    // The files are taken by value so that the coroutine owns them; a later pickPng cannot change
    // a list already being returned.
    static Task<std::vector<PickedFile>> answer(std::vector<PickedFile> files) { co_return files; }
    void pickPng(qint64 size)
    {
        PickedFile file;
        file.name = QStringLiteral("mark.png");
        // The bytes are plain letters and no real picture; their count matches the size field, so
        // tests can probe the limits by length.
        file.bytes = QByteArray(size, 'p');
        file.size = size;
        picked_ = { file };
    }

    // Needs an open marks page: there is no null check, and the cast is right for that page type
    // alone. Once a page may have closed, use find or openedPage.
    DocumentMarksPage &page() const { return *static_cast<DocumentMarksPage *>(openedPage()); }
    DocumentMarksController &marks() const { return page().controller(); }
    template<class T = QWidget> T *find(const QString &key) const
    {
        // Null stands for no open page as well as for no child of that name and type.
        return openedPage() ? openedPage()->findChild<T *>(key) : nullptr;
    }
    template<class T = QWidget> T *shownControl(const QString &key) const
    {
        T *found = find<T>(key);
        return found && found->isVisibleTo(openedPage()) ? found : nullptr;
    }
    // A dialog of the page, once shown.
    QDialog *dialog(const char *key) const
    {
        QDialog *found = nullptr;
        // The lookup is repeated on each turn because the dialog may not exist yet when the wait
        // begins.
        processUntil([&] {
            found = find<QDialog>(QLatin1String(key));
            return found && found->isVisible();
        });
        // Checked again after the wait, so that a dialog which exists but never became visible is
        // reported as null.
        return found && found->isVisible() ? found : nullptr;
    }
    void click(QWidget *within, const QString &key) const
    {
        auto *button = within ? within->findChild<QPushButton *>(key) : nullptr;
        // A failed assertion leaves this helper, not the test that called it; the test goes on to
        // its next line.
        ASSERT_TRUE(button) << key.toStdString();
        button->click();
    }
    bool idle() const
    {
        return processUntil([this] { return !marks().marks().busy; });
    }
    QString errorText() const
    {
        // A missing label reads the same as an empty one, so comparing with an empty string means
        // that no error is shown.
        auto *label = find<QLabel>(QStringLiteral("marks-error"));
        return label ? label->text() : QString();
    }
    // The requests sent after the first load, as "METHOD path".
    std::vector<std::string> sentSince(size_t from) const
    {
        std::vector<std::string> out;
        const std::vector<FakeRequest> all = server_->requests();
        // The start is a count taken earlier with requests().size(): with 5 noted and 8 sent by
        // now, entries 5, 6 and 7 are returned. Nothing new gives an empty list.
        for (size_t i = from; i < all.size(); ++i) {
            out.push_back((all.at(i).method + ' ' + all.at(i).path).toStdString());
        }
        return out;
    }
    static Json body(const FakeRequest &request) { return Json::parse(request.body.toStdString()); }

    // Kept as a member so that a test can serve broken bytes first and then put the same document
    // back.
    QByteArray source_ = a4Pdf(2);
    // Set by an accepted password and cleared by the next protected PUT.
    std::shared_ptr<std::atomic<bool>> confirmed_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> platformOwner_ = std::make_shared<std::atomic<bool>>(false);
    std::vector<PickedFile> picked_;
    FakeReportDesktop desktop_;
};

} // namespace rarade::documents::test
