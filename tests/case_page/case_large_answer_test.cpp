#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_page.h"
#include "app/case_page/required_actions_board.h"
#include "app/ui/kit/text_cut.h"
#include "tests/support/page_test.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include <functional>
#include <string>

// The pages of a case's work given answers far larger than a page: a server that ignores the page
// size and answers 100,000 records, and one whose every text is a megabyte long. Each page still
// settles a few turns after its load, builds the widgets of what it shows and lays out no text whole.
namespace rarade {
namespace {

using test::jsonReply;

std::string id(int i)
{
    return "r" + std::to_string(i);
}

// A record of the members `rest` gives, and each of `texts` set to text.
Json shaped(const std::string &text, std::initializer_list<const char *> texts, Json rest)
{
    for (const char *key : texts) {
        rest[key] = text;
    }
    return rest;
}

// A deadline, a document and a case of the lists: their texts are text.
Json listRecord(int i, const std::string &text)
{
    return shaped(text,
        { "name", "title", "case_number", "assignee_name", "decided_by_name", "document_type" },
        Json { { "id", id(i) }, { "status", "open" }, { "media_type", "application/pdf" }, { "version", 1 },
            { "case_id", "c1" }, { "case_status", "open" }, { "kind", "appeal" },
            { "due_date", "2030-01-08" }, { "days_remaining", 3 }, { "can_act", true } });
}

// n records; many are read as the lists read them, with the members their rows show.
Json records(int n, const std::string &text)
{
    Json items = Json::array();
    for (int i = 0; i < n; ++i) {
        items.push_back(listRecord(i, text));
    }
    return items;
}

// What the server answers: n records whose texts are `text`.
struct Answer {
    const char *name;
    int records;
    std::string text;
};

std::string megabyte()
{
    std::string text;
    while (text.size() < (1u << 20)) {
        text += "قضية باسم طويل جدا ";
    }
    return text;
}

// The fixture, whose opening the table of pages calls.
class Opener : public test::PageTest {
public:
    template<class P, class... Args> P &show(Args &&...args) { return open<P>(std::forward<Args>(args)...); }
};

// A page of the case work: the reads it makes answered with `answer`, the page opened, whether its
// load ended, and the widget of its first record.
struct Page {
    const char *name;
    std::function<void(test::FakeOfficeServer &server, const Answer &answer)> route;
    std::function<QWidget *(Opener &test)> open;
    std::function<bool(QWidget *page)> loaded;
    std::function<QWidget *(QWidget *page)> firstRow;
};

void routeDeadlines(test::FakeOfficeServer &server, const Answer &answer)
{
    server.route("GET", "/api/v1/case-deadlines",
        jsonReply(Json { { "items", records(answer.records, answer.text) }, { "has_more", false } }));
}

QWidget *deadlineRow(QWidget *page)
{
    for (QWidget *row : page->findChildren<QWidget *>(QStringLiteral("deadline-row"))) {
        if (row->property("record_id").toString() == QLatin1String("r0")) {
            return row;
        }
    }
    return nullptr;
}

bool panelLoaded(const CaseDeadlinePanel *panel)
{
    return panel && panel->controller().loaded() && !panel->controller().busy();
}

CaseDeadlinePanelOptions urgent(bool loadAll)
{
    CaseDeadlinePanelOptions options;
    options.urgent = true;
    options.loadAll = loadAll;
    options.onOpenCase = [](const QString &) {};
    return options;
}

const Page pages[] = {
    { "the case page",
        [](test::FakeOfficeServer &server, const Answer &answer) {
            const auto list = [&](int n) {
                return Json { { "items", records(n, answer.text) }, { "total", n } };
            };
            // Each answer stays within what the client reads of one (32 MiB).
            const std::string &text = answer.text;
            Json theCase
                = shaped(text, { "number", "court", "branch", "file_number", "assigned_lawyer_name" },
                    Json { { "id", "c1" }, { "status", "open" } });
            theCase["client"] = shaped(text, { "name", "phone" }, Json::object());
            theCase["sessions"] = Json::array({ shaped(text, { "decision" },
                Json { { "id", "s1" }, { "scheduled_at", "2030-01-08T06:00:00Z" },
                    { "status", "scheduled" } }) });
            theCase["tasks"] = Json::array({ shaped(text, { "title" },
                Json { { "id", "t1" }, { "due_at", "2030-01-08T06:00:00Z" }, { "status", "open" } }) });
            theCase["timeline"] = Json::array({ shaped(text, { "title", "actor_name" },
                Json { { "id", "e1" }, { "created_at", "2026-12-28T06:00:00Z" } }) });
            server.route("GET", "/api/v1/cases/c1", jsonReply(theCase));
            server.route("GET", "/api/v1/documents", jsonReply(list(answer.records)));
            const Json appearance = shaped(text, { "lawyer_name", "note", "recorded_by_name" },
                Json { { "session_id", "s1" }, { "presence", "attended" },
                    { "created_at", "2026-12-28T06:00:00Z" } });
            const Json event
                = shaped(text, { "title", "actor_name" }, Json { { "created_at", "2026-12-28T06:00:00Z" } });
            server.route("GET", "/api/v1/cases/c1/activity",
                jsonReply(Json { { "appearances", Json::array({ appearance }) },
                    { "events", Json { { "items", Json::array({ event }) } } } }));
            const Json link = shaped(text, { "description" },
                Json { { "other_case", shaped(text, { "number", "court" }, Json { { "id", "c2" } }) } });
            server.route(
                "GET", "/api/v1/cases/c1/links", jsonReply(Json { { "items", Json::array({ link }) } }));
            const Json alias = shaped(
                text, { "docket_number", "office_name", "authority", "status" }, Json { { "id", "a1" } });
            server.route("GET", "/api/v1/cases/c1/docket-aliases",
                jsonReply(Json { { "items", Json::array({ alias }) } }));
            server.route("GET", "/api/v1/case-deadlines",
                jsonReply(Json { { "items", records(1, answer.text) }, { "has_more", false } }));
        },
        [](Opener &test) -> QWidget * {
            CasePageOptions options;
            options.controller.applicationActive = [] { return true; };
            options.controller.topmost = [] { return true; };
            return &test.show<CasePage>(QStringLiteral("c1"), std::move(options));
        },
        [](QWidget *page) {
            auto *casePage = static_cast<CasePage *>(page);
            return !casePage->controller().loading()
                && panelLoaded(page->findChild<CaseDeadlinePanel *>(QStringLiteral("case-deadline-panel")));
        },
        [](QWidget *page) { return page->findChild<QWidget *>(QStringLiteral("document-card-r0")); } },
    { "the urgent deadline panel, every page", routeDeadlines,
        [](Opener &test) -> QWidget * { return &test.show<CaseDeadlinePanel>(urgent(true)); },
        [](QWidget *page) { return panelLoaded(static_cast<CaseDeadlinePanel *>(page)); }, deadlineRow },
    { "the urgent strip", routeDeadlines,
        [](Opener &test) -> QWidget * { return &test.show<CaseDeadlinePanel>(urgent(false)); },
        [](QWidget *page) { return panelLoaded(static_cast<CaseDeadlinePanel *>(page)); }, deadlineRow },
    { "the required-actions board", routeDeadlines,
        [](Opener &test) -> QWidget * {
            return &test.show<RequiredActionsBoard>(RequiredActionsBoardOptions {});
        },
        [](QWidget *page) {
            auto *board = static_cast<RequiredActionsBoard *>(page);
            return board->controller().counts() && panelLoaded(board->panel());
        },
        deadlineRow },
};

class CaseLargeAnswerTest : public Opener { };

TEST_F(CaseLargeAnswerTest, EachPageSettlesOnWhatItShows)
{
    signIn(officeUser(Json::array({ "cases.read", "documents.read", "documents.write", "tasks.write" })));
    const Answer answers[] = { { "100,000 records", 100000, "Name" }, { "1 MiB texts", 1, megabyte() } };
    for (const Answer &answer : answers) {
        for (const Page &page : pages) {
            SCOPED_TRACE(std::string(page.name) + ", " + answer.name);
            page.route(*server_, answer);
            QWidget *shown = page.open(*this);
            shown->window()->resize(1280, 900);
            // Only a guard against a hang: reading and parsing megabytes may take a loaded machine a
            // while.
            ASSERT_TRUE(test::processUntil([&] { return page.loaded(shown); }, std::chrono::minutes(2)));
            EXPECT_TRUE(test::settlesWithoutWaiting([&] { return page.firstRow(shown) != nullptr; }, 5));
            const auto laidOutCut = [&](const char *view) {
                SCOPED_TRACE(view);
                // Laid out and painted: a text laid out whole would hold this for minutes.
                (void)shown->window()->grab();
                EXPECT_LT(shown->findChildren<QWidget *>().size(), 2000);
                for (const QLabel *label : shown->findChildren<QLabel *>()) {
                    EXPECT_LE(label->text().size(), text_cut::shownLength + 100)
                        << label->objectName().toStdString();
                }
                for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>()) {
                    EXPECT_LE(button->text().size(), text_cut::shownLength + 100)
                        << button->objectName().toStdString();
                }
            };
            laidOutCut("as opened");
            // Each of the case page's sections draws its own rows of the case.
            if (auto *casePage = qobject_cast<CasePage *>(shown)) {
                for (const char *section :
                    { "sessions", "caseWorkLog", "tasks", "caseDocketAliases", "linkedCases", "timeline" }) {
                    casePage->controller().selectSection(QString::fromLatin1(section));
                    EXPECT_TRUE(test::settlesWithoutWaiting(
                        [&] {
                            return casePage->findChild<QWidget *>(
                                QStringLiteral("case-panel-") + QLatin1String(section));
                        },
                        5));
                    laidOutCut(section);
                }
            }
            closePage();
        }
    }
}

// A list of 60 documents read in three pages, the first titled a megabyte long, drawn as the cards
// in view: for a person to look at beside the short list's cards.
class CaseLargeAnswerScreenshots : public test::ScreenshotTest { };

TEST_F(CaseLargeAnswerScreenshots, ALongDocumentListWithAMegabyteTitle)
{
    const std::string title = megabyte();
    server_->route("GET", "/api/v1/cases/c1",
        jsonReply(Json { { "id", "c1" }, { "number", "2026/118" }, { "status", "open" },
            { "client", { { "name", "Salim" } } } }));
    server_->route("GET", "/api/v1/documents", [title](const test::FakeRequest &request) {
        const int page = QString::fromLatin1(request.query).contains(QLatin1String("page=2")) ? 2
            : QString::fromLatin1(request.query).contains(QLatin1String("page=3"))            ? 3
                                                                                              : 1;
        Json items = Json::array();
        for (int i = (page - 1) * 20 + 1; i <= page * 20; ++i) {
            items.push_back(Json { { "id", "d" + std::to_string(i) },
                { "name", i == 1 ? title : "مذكرة " + std::to_string(i) + (i % 2 ? ".pdf" : ".docx") },
                { "media_type", "application/pdf" }, { "version", 1 }, { "document_type", "مذكرة" } });
        }
        return jsonReply(Json { { "items", std::move(items) }, { "total", 60 } });
    });
    for (const char *path : { "/api/v1/cases/c1/links", "/api/v1/cases/c1/docket-aliases" }) {
        server_->route("GET", path, jsonReply(Json { { "items", Json::array() } }));
    }
    server_->route("GET", "/api/v1/cases/c1/activity", jsonReply(Json { { "appearances", Json::array() } }));
    signIn(officeUser(Json::array({ "cases.read", "documents.read" })));
    language_ = "ar";
    CasePageOptions options;
    options.controller.applicationActive = [] { return true; };
    options.controller.topmost = [] { return true; };
    auto &page = open<CasePage>(QStringLiteral("c1"), std::move(options));
    page.window()->resize(1280, 1500);
    ASSERT_TRUE(test::processUntil([&] { return !page.controller().loading(); }));
    for (std::size_t held = 40; held <= 60; held += 20) {
        page.run(page.controller().moreDocuments());
        ASSERT_TRUE(test::processUntil(
            [&] { return std::size_t(page.controller().documentsModel().rowCount()) == held; }));
    }
    ASSERT_TRUE(test::processUntil([&] { return !page.controller().loadingMore(); }));
    save(*page.window(), QStringLiteral("case-long-document-list-ar"));
}

} // namespace
} // namespace rarade
