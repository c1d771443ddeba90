// Answers far larger than a page, from the fake office: a server that ignores the page size and
// sends 100,000 records, and records whose every text is a megabyte. Each page still settles soon
// after its load, shows its first rows, builds widgets for what it shows and lays out only the start
// of a long text.
#include "app/cases/case_notes.h"
#include "app/cases/daily_bag_page.h"
#include "app/cases/daily_task_documents.h"
#include "app/cases/practice_workspace.h"
#include "app/cases/session_distribution.h"
#include "app/cases/task_distribution.h"
#include "app/cases/zeziv_deadlines_page.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/text_cut.h"
#include "tests/cases/daily_bag_test_support.h"
#include "tests/cases/distribution_test_support.h"
#include "tests/support/large_answers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace rarade::test {
namespace {

constexpr int kMany = 100000;

// The keys whose texts stay as they are in the megabyte answers: the times, kinds and states that
// decide whether a record is in the page's period and list at all.
bool keptAsIs(const std::string &key)
{
    // The length is tested before the comparison because size() - 3 would wrap round for a shorter
    // key and compare would throw. "created_at" is kept as it is; "title" and "id" are not.
    return key == "kind" || key == "day" || key == "date" || key == "status" || key == "role"
        || (key.size() > 3 && key.compare(key.size() - 3, 3, "_at") == 0);
}

// The first shape is kMany records with short texts, the second a single record whose texts are
// blown up.
enum class Shape { many, megabytes };

// The full stop closes the number. The rows are looked for as part of a label's text, and without
// it "Row 1" would also be found in "Row 10".
std::string rowText(int i)
{
    return "Row " + std::to_string(i) + ".";
}

// One list read of a page: its path and record i, whose shown text is `text`; `wrap` makes the
// answer of its records (a list answer with their count when empty).
struct Read {
    // The path below /api/v1; the test puts that prefix in front when it sets the route.
    const char *path;
    std::function<Json(int i, const std::string &text)> record;
    std::function<Json(Json items, qint64 total)> wrap = {};
};

// Declared early because PageCase names the fixture in its open function, while the fixture's own
// parameter, Variant, points to a PageCase.
class LargeAnswerTest;

// One page under test: who is signed in, the answers to serve, how to open it and how to tell that
// it has loaded. The same case is run with both shapes.
struct PageCase {
    // Becomes part of the test's name, so it may hold just letters, digits and underscores.
    const char *name;
    Json principal;
    std::vector<Read> reads;
    // Opens the page on the test's fixture; done() tells when its load has ended.
    std::function<QWidget *(LargeAnswerTest &test)> open;
    // Gets the widget that open returned and casts it back to its own type by way of until.
    std::function<bool(QWidget *page)> done;
};

Json user(const char *role, Json permissions)
{
    Json out = Json::object();
    out["user"] = Json { { "id", 7 }, { "role", role }, { "name", "Salma" } };
    out["permissions"] = std::move(permissions);
    return out;
}

// Gives "r0", "r1" and so on. Where a page merges two reads, the second puts an "a" in front, as
// in "ar0", so that the ids of the two lists do not meet.
std::string id(int i)
{
    return "r" + std::to_string(i);
}

// The text goes into both the title and the assignee's name, so either one can show it. The due
// time stays fixed for each record.
Json task(int i, const std::string &text)
{
    return Json { { "id", id(i) }, { "title", text }, { "status", "pending" }, { "case_id", "c1" },
        { "due_at", "2026-01-01T06:00:00Z" }, { "assignee_name", text } };
}

// The hearings lie on 1 January 2026, the day that the HearingDistribution case opens.
Json hearing(int i, const std::string &text)
{
    return Json { { "id", id(i) }, { "status", "scheduled" }, { "scheduled_at", "2026-01-01T06:00:00Z" },
        { "case_number", text }, { "court", text }, { "lawyer_name", text }, { "title", text } };
}

// Inside this unnamed namespace the name hides the lawyer of distribution_test_support.h, so the
// read below takes this one. The ids are numbers and start at 1, not at 0.
Json lawyer(int i, const std::string &text)
{
    return Json { { "id", i + 1 }, { "name", text }, { "role", "LAWYER" }, { "is_active", true } };
}

// A page of another type gives false and not a crash, so a wrong pairing in the table ends as a
// failed wait. Page is named by the caller, which lets a lambda without captures turn into the
// function pointer.
template<class Page> bool until(QWidget *page, bool (*done)(Page &))
{
    auto *typed = qobject_cast<Page *>(page);
    return typed && done(*typed);
}

// Points into the table of pages, which lives as long as the program, so copies of a Variant stay
// valid.
struct Variant {
    const PageCase *page;
    Shape shape;
};

// GoogleTest finds this by its name and argument type and uses it to describe the parameter in its
// messages.
void PrintTo(const Variant &variant, std::ostream *out)
{
    *out << variant.page->name << (variant.shape == Shape::many ? " with 100,000 records" : " in megabytes");
}

class LargeAnswerTest : public BagTest, public ::testing::WithParamInterface<Variant> {
public:
    // Passes on to the fixture's open, for the lambdas in the table below, which are not members
    // of the fixture.
    template<class Page, class... Args> Page &show(Args &&...args)
    {
        return open<Page>(std::forward<Args>(args)...);
    }
};

// Shared by the two distribution pages. It must stand before the table, because objects in one
// source file are initialised from top to bottom and the table copies it.
const Read distributionLawyers { "/users", lawyer };

// The order matters: ListsSentWholeShowTwentyEntriesAPage takes the case notes as entry 0 and the
// legal periods as entry 2, so a new page belongs at the end.
const PageCase pages[] = {
    { "CaseNotes", user("OFFICE_OWNER", Json::array({ "cases.read", "tasks.write", "documents.read" })),
        { { "/cases/c1/collaboration",
              [](int i, const std::string &text) {
                  // Written at 08:00, an hour after the document activity of the second read, so
                  // these entries come first in a list sorted from the newest.
                  return Json { { "id", id(i) }, { "title", text }, { "created_at", "2026-01-01T08:00:00Z" },
                      { "actor_name", text }, { "assignee_id", "7" }, { "assignee_name", text },
                      { "status", "pending" } };
              },
              [](Json items, qint64) {
                  // This answer has the lawyers beside the items and no total. The lawyer's id is
                  // the one that the records name as their assignee.
                  return Json { { "items", std::move(items) },
                      { "lawyers", Json::array({ { { "id", "7" }, { "name", "Me" } } }) } };
              } },
            { "/cases/c1/document-activity",
                [](int i, const std::string &text) {
                    return Json { { "id", "a" + id(i) }, { "title", text }, { "system_note", true },
                        { "created_at", "2026-01-01T07:00:00Z" } };
                } } },
        [](LargeAnswerTest &test) -> QWidget * {
            return &test.show<CaseNotesPage>(QStringLiteral("c1"), QStringLiteral("2026/15"), false);
        },
        [](QWidget *page) {
            return until<CaseNotesPage>(page, [](CaseNotesPage &p) { return !p.controller().loading(); });
        } },
    { "DailyBag", user("LAWYER", Json::array({ "tasks.read", "sessions.read", "cases.read" })),
        { { "/shared-case-folders/daily-bag",
              [](int i, const std::string &text) {
                  // entry_id and id differ, "e0" against "r0", so the entry and the case it stands
                  // for can be told apart.
                  return Json { { "entry_id", "e" + std::to_string(i) }, { "id", id(i) }, { "number", text },
                      { "title", text }, { "court", text }, { "office", { { "name", text } } },
                      { "status", "open" }, { "date", "2026-01-01T08:00:00Z" } };
              } },
            { "/daily-bag/activities",
                [](int i, const std::string &text) {
                    return Json { { "kind", "task" }, { "id", "a" + id(i) }, { "title", text },
                        { "number", text }, { "due_at", "2026-01-01" }, { "court", text } };
                },
                [](Json items, qint64 total) {
                    // Adds the day to the answer, the same one as the records' due_at.
                    return Json { { "items", std::move(items) }, { "total", total },
                        { "day", "2026-01-01" } };
                } },
            { "/tasks", task }, { "/sessions", hearing } },
        [](LargeAnswerTest &test) -> QWidget * { return &test.show<DailyBagPage>(DailyBagPageOptions {}); },
        [](QWidget *page) {
            return until<DailyBagPage>(page, [](DailyBagPage &p) { return !p.controller().loading(); });
        } },
    { "LegalPeriods", user("OFFICE_OWNER", Json::array({ "cases.read" })),
        { { "/office/zeziv-deadlines",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "version", 1 }, { "status", "ACTIVE" }, { "name", text },
                    { "period_days", 30 }, { "field", text }, { "stage", text }, { "source_title", text },
                    { "source_article", text }, { "exceptions", text } };
            } } },
        [](LargeAnswerTest &test) -> QWidget * { return &test.show<ZezivDeadlinesPage>(); },
        [](QWidget *page) {
            return until<ZezivDeadlinesPage>(
                page, [](ZezivDeadlinesPage &p) { return !p.controller().loading(); });
        } },
    { "Archive", user("OFFICE_OWNER", Json::array({ "cases.read", "cases.write", "documents.write" })),
        { { "/archive",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "number", text }, { "court", text }, { "title", text } };
            } } },
        [](LargeAnswerTest &test) -> QWidget * {
            return &test.show<PracticeWorkspace>(true, PracticeWorkspaceOptions {});
        },
        [](QWidget *page) {
            return until<PracticeWorkspace>(page, [](PracticeWorkspace &p) {
                // Not busy is also true before the load has begun, so the list must have left its
                // idle state as well; otherwise the wait could end before anything was read.
                return !p.state().busy() && p.state().list().state().status != PageController::Status::idle;
            });
        } },
    { "ExecutionRegister", user("OFFICE_OWNER", Json::array({ "cases.read", "cases.write" })),
        { { "/execution-files",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "number", text }, { "status", "registered" },
                    { "version", 1 },
                    { "last_action",
                        { { "description", text }, { "actor_name", text }, { "created_at", text } } } };
            } } },
        [](LargeAnswerTest &test) -> QWidget * {
            return &test.show<PracticeWorkspace>(false, PracticeWorkspaceOptions {});
        },
        [](QWidget *page) {
            return until<PracticeWorkspace>(page, [](PracticeWorkspace &p) {
                return !p.state().busy() && p.state().list().state().status != PageController::Status::idle;
            });
        } },
    { "TaskDocuments", user("LAWYER", Json::array({ "tasks.read", "documents.read", "documents.write" })),
        { { "/daily-bag/tasks/t1/documents",
            [](int i, const std::string &text) {
                return Json { { "id", id(i) }, { "name", text }, { "source", "attachment" },
                    { "media_type", "application/pdf" } };
            } } },
        [](LargeAnswerTest &test) -> QWidget * {
            return &test.show<DailyTaskDocumentsPage>(
                QStringLiteral("t1"), QStringLiteral("File the appeal"), false, DailyTaskDocumentsOptions {});
        },
        [](QWidget *page) {
            return until<DailyTaskDocumentsPage>(
                page, [](DailyTaskDocumentsPage &p) { return !p.controller().loading(); });
        } },
    { "TaskDistribution",
        user("OFFICE_OWNER",
            Json::array({ "tasks.read", "tasks.write", "tasks.distribute", "sessions.read" })),
        { distributionLawyers, { "/tasks", task } },
        [](LargeAnswerTest &test) -> QWidget * { return &test.show<TaskDistribution>(false); },
        [](QWidget *page) {
            return until<TaskDistribution>(page, [](TaskDistribution &p) { return !p.state().busy(); });
        } },
    { "HearingDistribution", user("OFFICE_OWNER", Json::array({ "sessions.read", "sessions.distribute" })),
        { distributionLawyers, { "/sessions", hearing } },
        [](LargeAnswerTest &test) -> QWidget * {
            // The date is given because the hearings are all on that day; the week of the current
            // date would not hold them.
            return &test.show<SessionDistribution>(std::optional<QDate>(QDate(2026, 1, 1)), false);
        },
        [](QWidget *page) {
            return until<SessionDistribution>(page, [](SessionDistribution &p) { return !p.state().busy(); });
        } },
};

// Each page is taken twice, once per shape, so the eight pages make sixteen tests.
std::vector<Variant> variants()
{
    std::vector<Variant> out;
    // The loop must go by reference: the address of a copy would point to nothing once the pass
    // ends.
    for (const PageCase &page : pages) {
        out.push_back({ &page, Shape::many });
        out.push_back({ &page, Shape::megabytes });
    }
    return out;
}

// The texts of the labels that show, and whether one is longer than a page lays out.
struct Shown {
    QStringList texts;
    qsizetype longest = 0;
};

Shown shownLabels(const QWidget *page)
{
    Shown out;
    // Starts from the page and adds the other windows that show, since a dialog may be a window of
    // its own. The page's own window is left out, or the labels of the page would be counted
    // twice.
    QList<const QWidget *> roots { page };
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != page->window() && top->isVisible()) {
            roots.push_back(top);
        }
    }
    for (const QWidget *root : roots) {
        for (const QLabel *label : root->findChildren<QLabel *>()) {
            // Measured before the check for visibility, so a hidden label with an uncut text
            // raises the figure too.
            out.longest = std::max(out.longest, label->text().size());
            // Asks whether the label would show if the root did, so a root that is not on the
            // screen itself does not empty the list.
            if (label->isVisibleTo(root)) {
                out.texts.push_back(label->text());
            }
        }
    }
    return out;
}

TEST_P(LargeAnswerTest, SettlesOnOnePageOfRowsAndCutTexts)
{
    const PageCase &page = *GetParam().page;
    const bool many = GetParam().shape == Shape::many;
    // The sign-in and the routes come before the page is opened, because opening it starts the
    // reads.
    signIn(page.principal);
    for (const Read &read : page.reads) {
        Json items = Json::array();
        for (int i = 0; i < (many ? kMany : 1); ++i) {
            // In the second shape the record is first built with the short text "x", and then its
            // texts are made long, apart from the keys that keptAsIs names.
            items.push_back(many ? read.record(i, rowText(i)) : inMegabytes(read.record(i, "x"), keptAsIs));
        }
        // The count is taken before items is moved into the answer; read afterwards it could be
        // that of an emptied array.
        const qint64 total = qint64(items.size());
        Json answer = read.wrap ? read.wrap(std::move(items), total)
                                : Json { { "items", std::move(items) }, { "total", total } };
        server_->route("GET", QByteArray("/api/v1") + read.path, jsonReply(answer));
    }
    QWidget *shown = page.open(*this);
    // Only a guard against a hang: reading and parsing megabytes may take a loaded machine a while.
    ASSERT_TRUE(processUntil([&] { return page.done(shown); }, std::chrono::minutes(2)));
    // A cut text still begins like the full one, so its first 14 characters are enough to
    // recognise it on the page.
    const QString start = QString::fromStdString(megabyte()).left(14);
    // Reads the labels afresh at each call, because the rows may be built after the load has
    // ended. With many records the first two rows must both show; with the single long record its
    // beginning is enough.
    const auto firstRows = [&] {
        const QStringList texts = shownLabels(shown).texts;
        // Looks for the text inside a label and not for an equal one, since a label may add words
        // around it.
        const auto showing = [&](const QString &text) {
            return std::any_of(
                texts.begin(), texts.end(), [&](const QString &t) { return t.contains(text); });
        };
        return many
            ? showing(QString::fromStdString(rowText(0))) && showing(QString::fromStdString(rowText(1)))
            : showing(start);
    };
    EXPECT_TRUE(settlesWithoutWaiting(firstRows, 5));
    // One widget for each of 100,000 records would be far over this bound, so it holds just if the
    // page builds what it shows.
    EXPECT_LT(shown->findChildren<QWidget *>().size(), 2000);
    // The 100 characters beyond the cut length leave room for what a label puts around the cut
    // text; an uncut megabyte is far above it.
    EXPECT_LE(shownLabels(shown).longest, text_cut::shownLength + 100);
}

// Gives names such as CaseNotes_100000Records. The text of PrintTo cannot serve here, because its
// spaces and commas are not allowed in a test's name.
INSTANTIATE_TEST_SUITE_P(Pages, LargeAnswerTest, ::testing::ValuesIn(variants()),
    [](const ::testing::TestParamInfo<Variant> &info) {
        return std::string(info.param.page->name)
            + (info.param.shape == Shape::many ? "_100000Records" : "_MegabyteTexts");
    });

// The lists sent whole show 20 entries a page: a page of them shows no pager, as before there was
// one; one more shows it, and Next shows the rest.
TEST_F(LargeAnswerTest, ListsSentWholeShowTwentyEntriesAPage)
{
    // Both lists are read by the same user, so one sign-in serves the whole test. It is a plain
    // TEST_F without a parameter, so GetParam must not be called in it.
    signIn(user("OFFICE_OWNER", Json::array({ "cases.read", "tasks.write" })));
    struct Whole {
        const char *name;
        const char *path;
        // The answer of these entries.
        std::function<Json(Json entries)> answer;
        // Borrowed from the table for its open and done; the records come from this test and not
        // from the page's reads.
        const PageCase &page;
        std::function<Pager *(QWidget *page)> pager;
        // The object name of an entry's title.
        const char *title;
        std::function<void(QWidget *page)> reload;
    };
    const Whole lists[] = {
        { "case notes", "/cases/c1/collaboration",
            [](Json entries) {
                return Json { { "items", std::move(entries) }, { "lawyers", Json::array() } };
            },
            pages[0], [](QWidget *page) { return qobject_cast<CaseNotesPage *>(page)->pager(); },
            "note-title", [](QWidget *page) { qobject_cast<CaseNotesPage *>(page)->controller().load(); } },
        { "legal periods", "/office/zeziv-deadlines",
            [](Json entries) {
                // There is no total in this answer: the list is sent whole, so the page has to cut
                // it into pages itself.
                return Json { { "items", std::move(entries) } };
            },
            pages[2], [](QWidget *page) { return qobject_cast<ZezivDeadlinesPage *>(page)->pager(); },
            "ruleTitle",
            [](QWidget *page) { qobject_cast<ZezivDeadlinesPage *>(page)->controller().reload(); } },
    };
    // Leaves out labels that are hidden, so entries of another page that still exist are not
    // counted. The order of the result is compared too.
    const auto titles = [](QWidget *page, const char *name) {
        QStringList out;
        for (const QLabel *label : page->findChildren<QLabel *>(QLatin1String(name))) {
            if (label->isVisibleTo(page)) {
                out << label->text();
            }
        }
        return out;
    };
    // The titles from first up to but not including end: entries(20, 21) is just "Entry 20", the
    // one left for the second page.
    const auto entries = [](int first, int end) {
        QStringList out;
        for (int i = first; i < end; ++i) {
            out << QStringLiteral("Entry %1").arg(i);
        }
        return out;
    };
    const QDateTime written(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    for (const Whole &list : lists) {
        // The two sides of the limit: 20 entries fill a page, 21 need a second one.
        for (int count : { 20, 21 }) {
            SCOPED_TRACE(std::string(list.name) + " " + std::to_string(count));
            // The same record serves both lists: it has a title and a name with the same text, and
            // a status and a time. With the times going back a second each, Entry 20 is written at
            // 07:59:40 and sorts last.
            Json items = Json::array();
            for (int i = 0; i < count; ++i) {
                // Newest first: each entry was written a second before the one before it.
                items.push_back(Json { { "id", id(i) }, { "title", "Entry " + std::to_string(i) },
                    { "name", "Entry " + std::to_string(i) }, { "status", "ACTIVE" },
                    { "created_at", written.addSecs(-i).toString(Qt::ISODate).toStdString() } });
            }
            // Set again in each pass, so the page opened next reads the new number of entries.
            server_->route(
                "GET", QByteArray("/api/v1") + list.path, jsonReply(list.answer(std::move(items))));
            QWidget *page = list.page.open(*this);
            ASSERT_TRUE(processUntil([&] { return list.page.done(page); }));
            ASSERT_TRUE(settlesWithoutWaiting([&] { return titles(page, list.title) == entries(0, 20); }, 5))
                << titles(page, list.title).join(u',').toStdString();
            Pager *pager = list.pager(page);
            // The pager is there in both cases but shows just for 21 entries.
            EXPECT_EQ(pager->isVisibleTo(page), count > 20);
            if (count > 20) {
                EXPECT_EQ(pager->text(), QStringLiteral("1 / 2"));
                pager->nextButton()->click();
                EXPECT_TRUE(
                    settlesWithoutWaiting([&] { return titles(page, list.title) == entries(20, 21); }, 5));
                // The second page is the last one, so there is nothing further to go to.
                EXPECT_FALSE(pager->nextButton()->isEnabled());
                // A load, as after a note's or a rule's change, keeps the page shown.
                list.reload(page);
                // The reload must end before the titles are read again; the page still shows Entry
                // 20 and has not gone back to the first page.
                ASSERT_TRUE(processUntil([&] { return list.page.done(page); }));
                EXPECT_TRUE(
                    settlesWithoutWaiting([&] { return titles(page, list.title) == entries(20, 21); }, 5));
                pager->previousButton()->click();
                EXPECT_TRUE(
                    settlesWithoutWaiting([&] { return titles(page, list.title) == entries(0, 20); }, 5));
            }
            // Closes this page before the next pass opens another on the same fixture.
            closePage();
        }
    }
}

} // namespace
} // namespace rarade::test
