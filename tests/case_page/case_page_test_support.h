/*
 * Supplies the sample data and the fixture on which the case page tests run. SetUp signs a user in
 * and routes a successful answer for each read; a test then replaces the routes it cares about,
 * calls show() to open the page, and waits with settled(). The helpers that reach into the page,
 * such as state() and find(), go through page_, which is null until show() has run and afterwards
 * points to the page opened last.
 */
#pragma once

#include "app/case_page/case_page.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QUrlQuery>

#include <ctime>
#include <optional>
#include <utility>
#include <vector>

// The fixture of the case page tests: a case "c1" at the fake server with its four reads, a user of
// the permissions a test chooses, the page in Oman's time zone with the application active and
// nothing over the page unless a test says otherwise.
namespace rarade::test {

// The variable exists for the side effect of its initialiser, and being inline it is set up once
// however many test files include the header. tzset() makes the C library take up the new TZ.
// Muscat is four hours ahead of UTC, so 06:00Z is 10:00 on the page's clock.
inline const bool caseMuscatTime = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

// The total is given apart from the items, so an answer can announce more records than it carries,
// as one page of a longer list does.
inline Json caseListAnswer(Json items, qint64 total)
{
    return Json { { "items", std::move(items) }, { "total", total } };
}

// n records {"id": "<prefix><i>", "name": "<prefix><i>.pdf"}, from first.
inline Json caseDocuments(int n, const char *prefix = "d", int first = 1)
{
    Json items = Json::array();
    // Counting from first lets a test build a later page: caseDocuments(2, "d", 21) gives d21 and
    // d22.
    for (int i = first; i < first + n; ++i) {
        const std::string id = std::string(prefix) + std::to_string(i);
        items.push_back(Json { { "id", id }, { "name", id + ".pdf" }, { "media_type", "application/pdf" } });
    }
    return items;
}

inline std::optional<QString> caseQueryValue(const FakeRequest &request, const char *name)
{
    const QUrlQuery query(QString::fromLatin1(request.query));
    // Asked first because queryItemValue() returns an empty string for a missing name too, and the
    // tests need to tell a missing parameter from an empty one.
    if (!query.hasQueryItem(QString::fromLatin1(name))) {
        return std::nullopt;
    }
    return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

class CasePageTest : public PageTest {
protected:
    static Json allPermissions()
    {
        return Json::array({ "cases.read", "cases.write", "documents.read", "documents.write",
            "sessions.write", "messages.write", "tasks.write", "users.read" });
    }

    // The defaults make a load succeed with empty lists. A route set later for the same path takes
    // the place of the one set here.
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser(allPermissions()));
        routeCase(baseCase());
        routeDocuments(caseListAnswer(Json::array(), 0));
        server_->route(
            "GET", "/api/v1/cases/c1/activity", jsonReply(Json { { "appearances", Json::array() } }));
        server_->route("GET", "/api/v1/cases/c1/links", jsonReply(caseListAnswer(Json::array(), 0)));
        server_->route("GET", "/api/v1/cases/c1/docket-aliases", jsonReply(caseListAnswer(Json::array(), 0)));
    }

    // Builds a new object on each call, so a test can change its record without affecting others.
    static Json baseCase()
    {
        return Json { { "id", "c1" }, { "number", "2026/118" }, { "status", "open" },
            { "client", { { "name", "Salim" }, { "phone", "+96890000000" } } }, { "sessions", Json::array() },
            { "tasks", Json::array() } };
    }
    void routeCase(const Json &record, int status = 200)
    {
        server_->route("GET", "/api/v1/cases/c1", jsonReply(record, status));
    }
    void routeCase(const FakeReply &reply) { server_->route("GET", "/api/v1/cases/c1", reply); }
    void routeDocuments(const FakeReply &reply) { server_->route("GET", "/api/v1/documents", reply); }
    void routeDocuments(const Json &answer, int status = 200)
    {
        server_->route("GET", "/api/v1/documents", jsonReply(answer, status));
    }

    // Opens a new page on each call. Only callbacks that the test left empty are filled in, and
    // these read active_ and topmost_ whenever they are called, so a test can flip either flag
    // while the page is open.
    CasePage &show(const char *language = "en", CasePageOptions options = {})
    {
        language_ = language;
        if (!options.controller.applicationActive) {
            options.controller.applicationActive = [this] { return active_; };
        }
        if (!options.controller.topmost) {
            options.controller.topmost = [this] { return topmost_; };
        }
        page_ = &open<CasePage>(caseId_, std::move(options));
        return *page_;
    }
    CasePageController &state() const { return page_->controller(); }
    // Covers both the load and the fetching of further records. The condition also holds when
    // nothing has started loading.
    bool settled()
    {
        return processUntil([this] { return !state().loading() && !state().loadingMore(); });
    }
    // Searches all descendants and gives null when none has both the type and the name.
    template<class W> W *find(const char *name) const
    {
        return page_->findChild<W *>(QString::fromLatin1(name));
    }
    // The texts of the labels under a widget.
    static QStringList texts(const QWidget *under)
    {
        QStringList out;
        // findChildren() takes in labels at any depth, hidden ones included.
        for (const QLabel *label : under->findChildren<QLabel *>()) {
            out << label->text();
        }
        return out;
    }
    // Sets the page's width as the window holds it.
    void resizePage(int width)
    {
        QWidget *window = page_->window();
        // The window may be wider than the page, and that difference is added on top: with a
        // window of 1100 around a page of 1000, asking for 899 resizes the window to 999.
        window->resize(width + window->width() - page_->width(), 700);
        processUntil([this, width] { return page_->width() == width; });
    }

    CasePage *page_ = nullptr;
    QString caseId_ = QStringLiteral("c1");
    bool active_ = true;
    bool topmost_ = true;
};

} // namespace rarade::test
