/*
 * Checks what the case page shows and where it leads, mostly by running a whole page against
 * canned server answers. A test first signs in and routes its JSON, then calls show() and waits
 * for settled(), because the page reads its data as it loads; after that it picks a section
 * through the controller and looks widgets up by object name. Clicks are judged by what the
 * recording navigator received and by whether the case was requested again. A few checks call the
 * title and file-badge functions directly, without a page. Renaming an object name, a section key
 * or a page name in the application breaks these lookups.
 */
#include "app/case_page/case_documents.h"
#include "app/modules/record_values.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/office_days.h"
#include "tests/case_page/case_page_test_support.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace rarade {
namespace {

using test::caseListAnswer;
using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

// The document menu of another part, as the registry's maker hands it: it records what it is asked.
class FakeDocumentMenu : public QToolButton {
    Q_OBJECT
public:
    // In the initialisers the name in brackets means the parameter and the one outside means the
    // member, so the move fills the member although both are called document.
    FakeDocumentMenu(Json document, bool writable, QWidget *parent)
        : QToolButton(parent)
        , document(std::move(document))
        , writable(writable)
    {
    }
    // Kept public so that a test can compare what the page handed to the maker with the document
    // it routed.
    Json document;
    bool writable;
    QStringList actions;

public slots:
    // This class is local to the file, so the page can reach the slot and the signal below only by
    // name through the meta-object. The names and the QString parameter must therefore stay as the
    // page expects them.
    void action(const QString &key) { actions << key; }

signals:
    // Emitted by the test in place of a real menu; the page answers it by reading the case again.
    void changed();
};

class CaseSections : public test::CasePageTest {
protected:
    // Gives one string for each widget with that object name, its texts joined by " | ", so a
    // whole row can be compared at once. A name that no widget carries gives an empty list, which
    // is why callers check the size before they index.
    QStringList lines(const char *rowName) const
    {
        QStringList out;
        for (const QWidget *row : page_->findChildren<QWidget *>(QString::fromLatin1(rowName))) {
            out << texts(row).join(QStringLiteral(" | "));
        }
        return out;
    }
    // Filters the navigator's record down to named pushes of one page, in the order they were
    // made. The requests are copied, so the result stays as it was when later clicks add more.
    std::vector<NavigationRequest> pushes(const char *name) const
    {
        std::vector<NavigationRequest> out;
        for (const auto &request : navigator_.requests) {
            if (request.kind == NavigationRequest::Kind::pushNamed && request.target == QLatin1String(name)) {
                out.push_back(request);
            }
        }
        return out;
    }
};

TEST_F(CaseSections, TheNextHearingIsTheEarliestOpenOneFromToday)
{
    // The page's clock stands at 2026-01-01 08:00 UTC: noon in Oman.
    struct Case {
        const char *name;
        Json sessions;
        // No value means the page must show its "none" label in place of a day.
        std::optional<QString> next;
    };
    // The time doubles as the id, which keeps the ids within one row of the table distinct.
    const auto hearing = [](const char *at, const char *status) {
        return Json { { "id", at }, { "scheduled_at", at }, { "status", status } };
    };
    // Days are compared in the office's time, UTC+4, not instants. 05:00Z is 09:00 on 1 January,
    // already past at noon, yet it still counts as today's hearing; 21:00Z is 01:00 on 2 January,
    // so the day shown is the 2nd. A held hearing drops out even on the day itself. The last row
    // lists the later hearing first and mixes a bare date with a full time, so taking the first
    // entry or expecting one format would fail.
    const Case cases[] = {
        { "scheduled today", Json::array({ hearing("2026-01-01T05:00:00Z", "scheduled") }),
            QStringLiteral("2026-01-01") },
        { "held today", Json::array({ hearing("2026-01-01T05:00:00Z", "Held") }), std::nullopt },
        { "yesterday", Json::array({ hearing("2025-12-31T10:00:00Z", "scheduled") }), std::nullopt },
        { "late UTC is tomorrow in Oman", Json::array({ hearing("2026-01-01T21:00:00Z", "scheduled") }),
            QStringLiteral("2026-01-02") },
        { "earliest first",
            Json::array({ hearing("2026-02-01", "scheduled"), hearing("2026-01-05T06:00:00Z", "open") }),
            QStringLiteral("2026-01-05") },
    };
    // Each row gets a fresh record and a fresh page, so no hearing carries over from the row
    // before.
    for (const Case &c : cases) {
        Json record = baseCase();
        record["sessions"] = c.sessions;
        routeCase(record);
        show();
        ASSERT_TRUE(settled()) << c.name;
        auto *day = find<QLabel>("next-hearing-day");
        // Exactly one of the two labels may exist: the day when a hearing is expected, the "none"
        // label otherwise. The assertion also guards the reading of c.next below.
        ASSERT_EQ(day != nullptr, c.next.has_value()) << c.name;
        EXPECT_EQ(find<QLabel>("next-hearing-none") != nullptr, !c.next.has_value()) << c.name;
        if (day) {
            EXPECT_EQ(day->text(), *c.next) << c.name;
        }
    }
}

TEST_F(CaseSections, EventTitles)
{
    const Strings english(QStringLiteral("en"));
    struct Case {
        Json event;
        QString title;
    };
    // The rows fix which field decides. A known title wins over the kind, so "Client created"
    // stays a registration although its kind is "message". With "Wrote to the client" the kind
    // "message" supplies the text, while under the kind "other" the title is shown as it came.
    // Without a title the kind is named, and an event with neither gives an empty string.
    const Case cases[] = {
        { Json { { "title", "Court session scheduled" } }, QStringLiteral("Session scheduled") },
        { Json { { "title", "Client created" }, { "kind", "message" } },
            QStringLiteral("Client registered") },
        { Json { { "title", "Wrote to the client" }, { "kind", "message" } },
            QStringLiteral("Client correspondence recorded") },
        { Json { { "title", "Something else" }, { "kind", "other" } }, QStringLiteral("Something else") },
        { Json { { "kind", "finance" } }, QStringLiteral("Finance") },
        { Json::object(), QString() },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pages::timelineTitle(c.event, english), c.title) << c.event.dump();
    }
    // The Arabic title is compared with the string table's own entry, so rewording the translation
    // does not break the test.
    EXPECT_EQ(pages::timelineTitle(Json { { "title", "Case registered" } }, Strings(QStringLiteral("ar"))),
        Strings(QStringLiteral("ar"))(QStringLiteral("caseRegistered")));
}

TEST_F(CaseSections, RowsOfTheSections)
{
    Json record = baseCase();
    // The first hearing is cancelled and has no decision; the second has a bare date and a
    // decision. The two forms of date must both come out as a plain day.
    record["sessions"] = Json::array(
        { Json { { "id", "s1" }, { "scheduled_at", "2026-03-01T06:00:00Z" }, { "status", "cancelled" } },
            Json { { "id", "s2" }, { "scheduled_at", "2026-03-02" }, { "status", "held" },
                { "decision", "Adjourned" } } });
    // 19:59:59Z is 23:59:59 in Oman, the last second of 5 March, so an offset even one second too
    // large would show the 6th.
    record["tasks"] = Json::array({ Json { { "id", "t1" }, { "title", "Draft reply" },
        { "due_at", "2026-03-05T19:59:59Z" }, { "status", "pending" } } });
    routeCase(record);
    // The first number has no authority, the second has one, which covers both forms of the row's
    // second line.
    server_->route("GET", "/api/v1/cases/c1/docket-aliases",
        jsonReply(caseListAnswer(Json::array({ Json { { "docket_number", "77" }, { "office_name", "Muscat" },
                                                   { "status", "DRAFT" } },
                                     Json { { "docket_number", "78" }, { "office_name", "Sohar" },
                                         { "authority", "first_instance" }, { "status", "VERIFIED" } } }),
            2)));
    // The appearance points at hearing s2 by session_id. It has to turn up twice: inside that
    // hearing's row and as a row of the work log.
    server_->route("GET", "/api/v1/cases/c1/activity",
        jsonReply(Json { { "appearances",
                             Json::array({ Json { { "session_id", "s2" }, { "lawyer_name", "Aisha" },
                                 { "presence", "attended" }, { "recorded_by_name", "Omar" },
                                 { "note", "On time" }, { "created_at", "2026-03-02T05:00:00Z" } } }) },
            { "events",
                { { "items",
                    Json::array({ Json { { "title", "Court session scheduled" }, { "actor_name", "Omar" },
                        { "created_at", "2026-03-01T05:00:00Z" } } }) } } } }));
    show();
    ASSERT_TRUE(settled());

    state().selectSection(QStringLiteral("sessions"));
    const QStringList hearings = lines("hearing-row");
    ASSERT_EQ(hearings.size(), 2);
    // Where no decision is recorded the row carries the reminder instead, even for a cancelled
    // hearing.
    EXPECT_EQ(hearings[0],
        QStringLiteral("2026-03-01 | A session still needs its decision and outcome. | Cancelled"));
    // Only the start is compared here; what follows the recorder's name is left open. The start
    // already proves that the appearance was matched to s2 and not to s1.
    EXPECT_TRUE(hearings[1].startsWith(QStringLiteral(
        "2026-03-02 | Adjourned | Aisha · Reported attended | On time | Recorded by: Omar · ")));
    // The search is limited to the sessions panel, so status pills elsewhere on the page cannot
    // enter the list.
    QStringList pills;
    for (const StatusPill *pill : find<QWidget>("case-panel-sessions")->findChildren<StatusPill *>()) {
        pills << pill->text();
    }
    EXPECT_EQ(pills, (QStringList { QStringLiteral("Cancelled"), QStringLiteral("Held") }));

    state().selectSection(QStringLiteral("caseDocketAliases"));
    // Without an authority the line falls back to "Details"; "first_instance" is translated, while
    // the status is printed just as the server sent it.
    EXPECT_EQ(lines("docket-row"),
        (QStringList { QStringLiteral("77 · Muscat | Details · DRAFT"),
            QStringLiteral("78 · Sohar | Court of First Instance · VERIFIED") }));

    state().selectSection(QStringLiteral("tasks"));
    ASSERT_EQ(lines("task-row").size(), 1);
    EXPECT_TRUE(lines("task-row").front().startsWith(QStringLiteral("Draft reply | 2026-03-05 | ")));

    state().selectSection(QStringLiteral("caseWorkLog"));
    // The helper is called once for each kind of row, so log[0] is the appearance and log[1] the
    // event wherever the page places them.
    const QStringList log = lines("appearance-row") + lines("activity-row");
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(
        log[0].startsWith(QStringLiteral("Aisha | Reported attended · Recorded by: Omar · On time | ")));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("Session scheduled | Actor: Omar · ")));
    EXPECT_EQ(find<QWidget>("section-empty"), nullptr);

    // The aside counts the open tasks, and its team row leads to the work log.
    state().selectSection(QStringLiteral("documents"));
    // The label and its number are separate texts, so they are joined with a space before the
    // search for "Open tasks 1".
    EXPECT_TRUE(texts(find<QWidget>("case-at-a-glance"))
                    .join(QLatin1Char(' '))
                    .contains(QStringLiteral("Open tasks 1")));
}

// The related cases, the docket numbers and the timeline reach their sections as the rows of the
// controller's models, read once as the case loads: each language's texts and digits.
TEST_F(CaseSections, TheHearingAndTaskModelsTellWhatIsFinishedWhateverTheCase)
{
    // Hearings and tasks end on different words. "Cancelled" and "completed" finish both, "held"
    // finishes only a hearing, "done" and "closed" only a task, and an empty status leaves both
    // open. Capitals are mixed in on purpose, since the comparison must ignore them.
    const struct {
        const char *status;
        bool hearingDone;
        bool taskDone;
    } cases[] = {
        { "scheduled", false, false },
        { "Held", true, false },
        { "CANCELLED", true, true },
        { "completed", true, true },
        { "Done", false, true },
        { "closed", false, true },
        { "", false, false },
    };
    Json record = baseCase();
    record["sessions"] = Json::array();
    record["tasks"] = Json::array();
    // One status goes into a hearing and a task at the same index, so the loop below can read both
    // models with a single counter. This relies on the models keeping the server's order.
    for (const auto &c : cases) {
        record["sessions"].push_back(
            Json { { "scheduled_at", "2026-03-01T05:00:00Z" }, { "status", c.status } });
        record["tasks"].push_back(Json { { "title", "Draft" }, { "status", c.status } });
    }
    // Added last, after the table's hearings, so it does not shift their indexes. It must still
    // get a row, which is why one more hearing than task is expected.
    record["sessions"].push_back(Json { { "scheduled_at", "not a time" } });
    routeCase(record);
    show();
    ASSERT_TRUE(settled());
    const RecordListModel &hearings = state().sessionsModel();
    const RecordListModel &tasks = state().tasksModel();
    // The counts are asserted before the loop, because value() is then read by index for each
    // entry of the table.
    ASSERT_EQ(hearings.rowCount(), int(std::size(cases)) + 1);
    ASSERT_EQ(tasks.rowCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(hearings.value(i, "done").toBool(), cases[i].hearingDone) << cases[i].status;
        EXPECT_EQ(tasks.value(i, "done").toBool(), cases[i].taskDone) << cases[i].status;
    }
    // The office's day (UTC+4) and the instant; a time that does not read has no instant.
    EXPECT_EQ(hearings.value(0, "day").toString(), QStringLiteral("2026-03-01"));
    // The instant stays in UTC, 05:00, while the day beside it is the office's; a caller that
    // needs the hour has to convert it.
    EXPECT_EQ(hearings.value(0, "instant").toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(5, 0), Qt::UTC));
    EXPECT_FALSE(hearings.value(hearings.rowCount() - 1, "instant").toDateTime().isValid());
}

TEST_F(CaseSections, TheSectionModelsHoldWhatTheirRowsShow)
{
    Json record = baseCase();
    record["timeline"] = Json::array(
        { Json { { "title", "Court session scheduled" }, { "created_at", "2026-03-01T05:00:00Z" } },
            Json { { "title", "Case registered" }, { "created_at", "2026-02-27T05:00:00Z" } } });
    routeCase(record);
    // The first link has a numeric id, the second has no other case at all. Both must keep their
    // rows, and the id decides whether a row can be opened.
    server_->route("GET", "/api/v1/cases/c1/links",
        jsonReply(caseListAnswer(
            Json::array(
                { Json { { "other_case", { { "id", 9 }, { "number", "9/2026" }, { "court", "Sohar" } } },
                      { "description", "Same land" } },
                    Json { { "description", "No other case" } } }),
            2)));
    server_->route("GET", "/api/v1/cases/c1/docket-aliases",
        jsonReply(caseListAnswer(Json::array({ Json { { "docket_number", "78" }, { "office_name", "Sohar" },
                                     { "authority", "first_instance" }, { "status", "VERIFIED" } } }),
            1)));
    // The routes are set once and serve both passes; show() loads the page anew in the given
    // language, so texts made for English cannot remain in the Arabic models.
    for (const char *language : { "en", "ar" }) {
        SCOPED_TRACE(language);
        const Strings strings { QString::fromLatin1(language) };
        const bool arabic = strings.isArabic();
        show(language);
        ASSERT_TRUE(settled());
        const RecordListModel &timeline = state().timelineModel();
        ASSERT_EQ(timeline.rowCount(), 2);
        EXPECT_EQ(timeline.value(1, "title").toString(), strings(QStringLiteral("caseRegistered")));
        // The office's time, its digits kept apart in Arabic.
        EXPECT_EQ(timeline.value(0, "date").toString(), writtenNumbers(u"01/03/2026 · 09:00"_qs, arabic));
        EXPECT_EQ(timeline.value(1, "date").toString(), writtenNumbers(u"27/02/2026 · 09:00"_qs, arabic));

        const RecordListModel &links = state().linksModel();
        ASSERT_EQ(links.rowCount(), 2);
        EXPECT_EQ(links.value(0, "title").toString(), QStringLiteral("9/2026 · Sohar"));
        EXPECT_EQ(links.value(0, "description").toString(), QStringLiteral("Same land"));
        // A number is an id too; no other case, nothing to open.
        EXPECT_TRUE(links.value(0, "opens").toBool());
        EXPECT_FALSE(links.value(1, "opens").toBool());
        // Number and court are both missing, and the title still joins them, so only the separator
        // is left.
        EXPECT_EQ(links.value(1, "title").toString(), QStringLiteral(" · "));

        const RecordListModel &aliases = state().docketAliasesModel();
        ASSERT_EQ(aliases.rowCount(), 1);
        EXPECT_EQ(aliases.value(0, "title").toString(), QStringLiteral("78 · Sohar"));
        // The authority follows the page's language, the status does not: VERIFIED stays the same
        // in both passes.
        EXPECT_EQ(aliases.value(0, "line").toString(),
            strings(QStringLiteral("first_instance")) + QStringLiteral(" · VERIFIED"));
    }
}

TEST_F(CaseSections, AnEmptySectionSaysSoUnlessAPartPutAControlThere)
{
    // Someone who may add to none of the three, so that no part puts its own control there.
    signIn(officeUser(Json::array({ "cases.read" }), "SECRETARY"));
    show();
    ASSERT_TRUE(settled());
    for (const char *key : { "caseDocketAliases", "linkedCases", "caseWorkLog" }) {
        state().selectSection(QString::fromLatin1(key));
        auto *empty = find<EmptyState>("section-empty");
        ASSERT_NE(empty, nullptr) << key;
        // This half depends on baseCase() and the default routes giving these three sections no
        // records.
        EXPECT_TRUE(texts(empty).contains(QStringLiteral("No records yet"))) << key;
    }
    CasePageOptions options;
    // One function serves all three seams. The button is created under the place's own parent and
    // then added to the place, so the section's widgets own it and no test code deletes it.
    const auto addButton = [](CasePage &, CasePlace &place) {
        auto *button = new QPushButton(QStringLiteral("Add"), place.parent());
        button->setObjectName(QStringLiteral("part-control"));
        place.add(button);
    };
    options.seams.docketAliasesTop.push_back(addButton);
    options.seams.linkedCasesTop.push_back(addButton);
    options.seams.workLogTop.push_back(addButton);
    // The options are moved into the page and must not be read again here.
    show("en", std::move(options));
    ASSERT_TRUE(settled());
    for (const char *key : { "caseDocketAliases", "linkedCases", "caseWorkLog" }) {
        state().selectSection(QString::fromLatin1(key));
        // The sections still hold no records; the control alone is enough to remove the empty
        // notice, so a section never shows both.
        EXPECT_EQ(find<EmptyState>("section-empty"), nullptr) << key;
        EXPECT_NE(find<QPushButton>("part-control"), nullptr) << key;
    }
}

TEST_F(CaseSections, ARelatedCaseWithAnIdOpensItsPage)
{
    // Both links name another case, but the second gives only its number. A number is not enough
    // to open a page, an id is.
    server_->route("GET", "/api/v1/cases/c1/links",
        jsonReply(caseListAnswer(
            Json::array(
                { Json { { "other_case", { { "id", "c9" }, { "number", "9/2026" }, { "court", "Sohar" } } },
                      { "description", "Same land" } },
                    Json { { "other_case", { { "number", "10/2026" } } }, { "description", "No id" } } }),
            2)));
    show();
    ASSERT_TRUE(settled());
    state().selectSection(QStringLiteral("linkedCases"));
    const auto rows = page_->findChildren<RaisedResultRow *>(QStringLiteral("linked-case-row"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(lines("linked-case-row").front(), QStringLiteral("9/2026 · Sohar | Same land"));
    EXPECT_FALSE(rows[1]->tappable());
    // The row that must not open is clicked first. Had it led anywhere, its push would be in the
    // record by the time the second click is answered, and the count below would be two.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    QTest::mouseClick(rows[0], Qt::LeftButton);
    // Navigation is answered through the event loop, so the push is waited for and not read
    // straight after the click.
    ASSERT_TRUE(processUntil([this] { return !pushes("CasePage").empty(); }));
    ASSERT_EQ(pushes("CasePage").size(), 1U);
    EXPECT_EQ(pushes("CasePage").front().args, (Json { { "case_id", "c9" } }));
}

TEST_F(CaseSections, ThePagesOfOtherPartsOpenByName)
{
    Json record = baseCase();
    // 3 January lies after the test clock's 1 January, so this hearing is also the next one and
    // "open-next-hearing" has something to open.
    record["sessions"] = Json::array(
        { Json { { "id", "s1" }, { "scheduled_at", "2026-01-03T06:00:00Z" }, { "status", "scheduled" } } });
    routeCase(record);
    routeDocuments(caseListAnswer(Json::array({ Json { { "id", "d1" }, { "name", "Lease.pdf" },
                                      { "media_type", "application/pdf" } } }),
        1));
    show();
    ASSERT_TRUE(settled());
    struct Case {
        const char *control;
        const char *section;
        const char *page;
        Json args;
        // Says whether the case must be read again once the opened page has returned.
        bool reloads;
    };
    // The expected argument is the routed session as a whole, so dropping or adding a field on the
    // way to the decision page would fail the comparison.
    const Json hearing = record.at("sessions").at(0);
    const Json document
        = Json { { "id", "d1" }, { "name", "Lease.pdf" }, { "media_type", "application/pdf" } };
    // Upload, preview and decision pages can change the case and are followed by a new read; the
    // print pages are not. Printing one document uses the same page as the whole packet, told
    // apart by the extra "document" argument. The power of attorney is an ordinary upload with its
    // document type filled in beforehand.
    const Case cases[] = {
        { "case-add-document", "documents", "pages.showUpload", Json { { "case_id", "c1" } }, true },
        { "case-add-power-of-attorney", "documents", "pages.showUpload",
            Json { { "case_id", "c1" }, { "preset_document_type", "وكالة" } }, true },
        { "case-document-from-template", "documents", "ManualWordTemplatesPage", Json { { "case_id", "c1" } },
            false },
        { "case-print-packet", "documents", "CasePrintPacketPage", Json { { "case_id", "c1" } }, false },
        { "document-print", "documents", "CasePrintPacketPage",
            Json { { "case_id", "c1" }, { "document", document } }, false },
        { "document-open", "documents", "pages.previewDocument",
            Json { { "document", document }, { "writable", true } }, true },
        { "open-next-hearing", "documents", "pages.sessionDecision", Json { { "session", hearing } }, true },
        { "hearing-row", "sessions", "pages.sessionDecision", Json { { "session", hearing } }, true },
    };
    for (const Case &c : cases) {
        state().selectSection(QString::fromLatin1(c.section));
        auto *control = find<QWidget>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        // The navigator and the server keep everything since the test began, so both counts are
        // taken just before the click and compared as differences.
        const std::size_t before = navigator_.requests.size();
        const std::size_t loads = requestsTo("/api/v1/cases/c1").size();
        QTest::mouseClick(control, Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return navigator_.requests.size() > before; })) << c.control;
        const NavigationRequest &sent = navigator_.requests.back();
        EXPECT_EQ(sent.target, QString::fromLatin1(c.page)) << c.control;
        EXPECT_EQ(sent.args, c.args) << c.control;
        // The page has to come to rest first; otherwise the check that nothing was read again
        // could pass merely because it came too early.
        ASSERT_TRUE(settled()) << c.control;
        if (c.reloads) {
            ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/cases/c1").size() > loads; }))
                << c.control;
            ASSERT_TRUE(settled()) << c.control;
        } else {
            EXPECT_EQ(requestsTo("/api/v1/cases/c1").size(), loads) << c.control;
        }
    }
    // The templates page that made a document answers true: the page reads the case again.
    navigator_.answers[QStringLiteral("ManualWordTemplatesPage")] = true;
    // Counted afresh, since the table above has already caused several reads. There the same
    // button was clicked without this answer and the case was not read again.
    const std::size_t loads = requestsTo("/api/v1/cases/c1").size();
    QTest::mouseClick(find<QWidget>("case-document-from-template"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/cases/c1").size() > loads; }));
}

// Documents: their badges, kinds and duplicated names, from the documents read.
TEST_F(CaseSections, DocumentBadgesKindsAndDuplicates)
{
    const Strings english(QStringLiteral("en"));
    struct Case {
        Json document;
        // The badge is the short mark on the document; the group is the kind it is filed under, so
        // DOC and DOCX keep their own badges but share "Word".
        QString badge;
        QString group;
    };
    // The part after the last dot decides, in capitals: "archive.tar.gz" gives GZ,
    // "Report.final.PDF" gives PDF. Without an ending the media type is used, and "brief.document"
    // shows that an ending which is not taken as a file type gives way to it as well. A name that
    // ends in a dot gives empty text, unlike a name with no dot, which becomes "File".
    const Case cases[] = {
        { Json { { "name", "Report.final.PDF" } }, QStringLiteral("PDF"), QStringLiteral("PDF") },
        { Json { { "name", "scan.jpeg" } }, QStringLiteral("JPEG"), QStringLiteral("JPEG") },
        { Json { { "name", "archive.tar.gz" } }, QStringLiteral("GZ"), QStringLiteral("GZ") },
        { Json { { "name", "memo" }, { "media_type", "application/msword" } }, QStringLiteral("DOC"),
            QStringLiteral("Word") },
        { Json { { "name", "brief.document" }, { "media_type", "application/pdf" } }, QStringLiteral("PDF"),
            QStringLiteral("PDF") },
        { Json { { "name", "brief.docx" } }, QStringLiteral("DOCX"), QStringLiteral("Word") },
        { Json { { "name", "ends." } }, QString(), QString() },
        { Json { { "name", "plain" } }, QStringLiteral("File"), QStringLiteral("File") },
    };
    Json items = Json::array();
    for (const Case &c : cases) {
        EXPECT_EQ(case_documents::fileBadge(c.document, english), c.badge) << c.document.dump();
        EXPECT_EQ(case_documents::fileGroup(c.document, english), c.group) << c.document.dump();
        items.push_back(c.document);
    }
    // These two names differ only in capitals and surrounding spaces, and must count as the same
    // file name.
    items.push_back(Json { { "id", "x1" }, { "name", "Contract.pdf" } });
    items.push_back(Json { { "id", "x2" }, { "name", " contract.pdf " } });
    // The server reports 40 documents but sends 10, the table's eight and the two contracts. The
    // gap tells apart the figures that come from the total and those counted from what was loaded.
    routeDocuments(caseListAnswer(items, 40));
    show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<ReferenceChoice>("document-kind-All")->accessibleName(), QStringLiteral("All · 40"));
    EXPECT_EQ(find<ReferenceChoice>("document-kind-Word")->accessibleName(), QStringLiteral("Word · 2"));
    // "All" takes the server's 40, while the kinds count loaded documents. Word has memo and
    // brief.docx; PDF has Report.final.PDF, brief.document and the two contracts, which makes
    // four.
    EXPECT_EQ(find<ReferenceChoice>("document-kind-PDF")->accessibleName(), QStringLiteral("PDF · 4"));
    // Both documents that share a name are marked, not just the second one.
    EXPECT_EQ(page_->findChildren<QLabel *>(QStringLiteral("document-duplicate")).size(), 2);
    ASSERT_NE(find<QLabel>("document-duplicates-warning"), nullptr);
    EXPECT_EQ(find<QLabel>("document-duplicates-warning")->text(),
        QStringLiteral("Check duplicate file names before printing"));
    // The aside counts repeated names, not documents, so the pair of contracts makes one.
    EXPECT_TRUE(texts(find<QWidget>("case-at-a-glance"))
                    .join(QLatin1Char(' '))
                    .contains(QStringLiteral("Duplicate names 1")));

    // The Word chip leaves the Word documents alone; a JPEG shows only under All.
    state().chooseFileKind(QStringLiteral("Word"));
    // Cards are named after their document, so they are found by the common start of the name.
    // Neither contract is among the two that remain.
    EXPECT_EQ(find<QWidget>("document-cards")
                  ->findChildren<ReferenceCard *>(QRegularExpression(QStringLiteral("^document-card-")))
                  .size(),
        2);
    EXPECT_EQ(page_->findChildren<QLabel *>(QStringLiteral("document-duplicates-warning")).size(), 1)
        << "the warning is over all loaded documents";
}

TEST_F(CaseSections, ADocumentsMenuComesFromTheMakerAndSignsThroughIt)
{
    struct Case {
        const char *id;
        Json document;
        bool signs;
        bool prints;
    };
    // Signing and printing are decided separately. A PDF offers both, but loses signing when its
    // source is "attachment"; an image can be printed but not signed; a DOCX can be signed but not
    // printed, and the shared mark takes signing away from it too.
    const Case cases[] = {
        { "pdf", Json { { "id", "pdf" }, { "name", "a.pdf" }, { "media_type", "application/pdf" } }, true,
            true },
        { "attachment",
            Json { { "id", "attachment" }, { "name", "b.pdf" }, { "media_type", "application/pdf" },
                { "source", "attachment" } },
            false, true },
        { "png", Json { { "id", "png" }, { "name", "c.png" }, { "media_type", "image/png" } }, false, true },
        { "shared", Json { { "id", "shared" }, { "name", "d.docx" }, { "shared_read_only", true } }, false,
            false },
        { "docx", Json { { "id", "docx" }, { "name", "e.docx" } }, true, false },
    };
    Json items = Json::array();
    for (const Case &c : cases) {
        items.push_back(c.document);
    }
    routeDocuments(caseListAnswer(items, 5));
    std::vector<FakeDocumentMenu *> menus;
    CasePageOptions options;
    // Stands in for the registry. The page asks by name, passes the document and the write right
    // as arguments, and gives the parent that will own the menu. A request for any other piece
    // fails the test, and a missing argument throws.
    options.pieces = [&menus](const QString &name, const PageArgs &args, QWidget *parent) -> QWidget * {
        EXPECT_EQ(name, QStringLiteral("DocumentActionsButton"));
        auto *menu = new FakeDocumentMenu(args.at("document"), args.at("writable").get<bool>(), parent);
        menus.push_back(menu);
        return menu;
    };
    show("en", std::move(options));
    ASSERT_TRUE(settled());
    for (const Case &c : cases) {
        auto *card = find<QWidget>((std::string("document-card-") + c.id).c_str());
        ASSERT_NE(card, nullptr) << c.id;
        // The menu belongs to every card in the table, even the shared one; only the buttons
        // beside it vary.
        EXPECT_NE(card->findChild<FakeDocumentMenu *>(), nullptr) << c.id;
        EXPECT_EQ(card->findChild<QToolButton *>(QStringLiteral("document-sign")) != nullptr, c.signs)
            << c.id;
        EXPECT_EQ(card->findChild<QToolButton *>(QStringLiteral("document-print")) != nullptr, c.prints)
            << c.id;
    }
    auto *pdf = find<QWidget>("document-card-pdf")->findChild<FakeDocumentMenu *>();
    // The routed documents carry no case_id, so the page must have added it before calling the
    // maker. A menu receives nothing else here that tells it which case it works on.
    EXPECT_EQ(json::text(pdf->document, "case_id"), QStringLiteral("c1"));
    EXPECT_TRUE(pdf->writable);
    QTest::mouseClick(
        find<QWidget>("document-card-pdf")->findChild<QToolButton *>(QStringLiteral("document-sign")),
        Qt::LeftButton);
    // The page's sign button does not sign by itself: it passes the key "sign" to the menu's slot,
    // once for the click.
    EXPECT_EQ(pdf->actions, QStringList { QStringLiteral("sign") });
    const std::size_t loads = requestsTo("/api/v1/cases/c1").size();
    emit pdf->changed();
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/cases/c1").size() > loads; }))
        << "a change reads the case again";
    ASSERT_TRUE(settled());

    // Without a maker a card has neither menu nor signature.
    show();
    ASSERT_TRUE(settled());
    EXPECT_EQ(page_->findChild<QToolButton *>(QStringLiteral("document-sign")), nullptr);
    // Opening a document does not go through the maker, so that button must remain when the
    // options are empty.
    EXPECT_NE(find<QWidget>("document-card-pdf")->findChild<QPushButton *>(QStringLiteral("document-open")),
        nullptr);
}

TEST_F(CaseSections, WriteControlsFollowThePermissionsAndTheSharedMark)
{
    struct Case {
        const char *name;
        Json permissions;
        bool sharedReadOnly;
        bool writes;
        bool packet;
    };
    // The shared mark removes the writing controls but leaves the print packet, even for someone
    // with all permissions. A reader with "cases.read" alone has neither, so the packet depends on
    // the permissions and not on the mark.
    const Case cases[] = {
        { "writer", allPermissions(), false, true, true },
        { "shared read-only", allPermissions(), true, false, true },
        { "reader", Json::array({ "cases.read" }), false, false, false },
    };
    for (const Case &c : cases) {
        // The user and the record are set before show(), so the new page is built with this row's
        // rights.
        signIn(officeUser(c.permissions));
        Json record = baseCase();
        record["shared_read_only"] = c.sharedReadOnly;
        routeCase(record);
        show();
        ASSERT_TRUE(settled()) << c.name;
        for (const char *control :
            { "case-add-document", "case-document-from-template", "case-add-power-of-attorney" }) {
            EXPECT_EQ(find<QWidget>(control) != nullptr, c.writes) << c.name << " " << control;
        }
        EXPECT_EQ(find<QWidget>("case-print-packet") != nullptr, c.packet) << c.name;
        EXPECT_NE(find<QWidget>("case-quick-access"), nullptr) << c.name << ": the panel stays, empty";
        EXPECT_NE(find<QWidget>("case-sections"), nullptr) << c.name;
        EXPECT_NE(find<QWidget>("case-aside"), nullptr) << c.name;
        // The controller's own answer must agree with the buttons; parts that ask it would
        // otherwise offer work on a case the page treats as read-only.
        EXPECT_EQ(state().canAssignCaseWork(), c.writes) << c.name;
    }
}

TEST_F(CaseSections, InArabicThePageReadsRightToLeftAndDatesAsWritten)
{
    Json record = baseCase();
    record["sessions"] = Json::array(
        { Json { { "id", "s1" }, { "scheduled_at", "2026-03-01" }, { "status", "scheduled" } } });
    routeCase(record);
    routeDocuments(caseListAnswer(Json::array({ Json { { "id", "d1" }, { "name", "lease.pdf" },
                                      { "media_type", "application/pdf" } } }),
        1));
    show("ar");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    // A Latin document name starts at the card's right, as the Arabic around it.
    state().selectSection(QStringLiteral("documents"));
    const auto *title = find<QLabel>("document-title");
    ASSERT_NE(title, nullptr);
    // In a right-to-left layout Qt swaps left and right unless AlignAbsolute is set, so a plain
    // AlignRight would put the name on the left. Both flags are therefore compared.
    EXPECT_EQ(title->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute),
        Qt::AlignRight | Qt::AlignAbsolute);
    // The Arabic page wraps the date to keep its digits in order, so the plain string would not be
    // equal.
    EXPECT_EQ(find<QLabel>("next-hearing-day")->text(), isolatedNumbers(QStringLiteral("2026-03-01")));
    const auto *columns = find<QWidget>("case-columns");
    resizePage(1280);
    // Layout runs through the event loop after the resize. The columns are compared only once the
    // aside has reached its fixed width, as their positions could still be the old ones before
    // that.
    ASSERT_TRUE(
        processUntil([this] { return find<QWidget>("case-aside")->width() == CasePage::asideWidth; }));
    EXPECT_TRUE(test::firstColumnOnTheRight(find<QWidget>("case-main"), find<QWidget>("case-aside")));
    (void)columns;
}

// Reuses the helpers above but swaps the session for the public demo office, so the data comes
// from the demo and not from routed answers.
class DemoCasePage : public CaseSections {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the session and the case id set below replace what it
        // leaves, and a later call would undo them.
        CaseSections::SetUp();
        // The demo office shares the fixture's clock, which lets the test work out the hearing's
        // expected day from the same time.
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
        caseId_ = QStringLiteral("demo-case-0");
    }
    // Finishes as soon as it is awaited, so the callback that takes it never holds the session up.
    static Task<> done() { co_return; }
};

TEST_F(DemoCasePage, TheFirstDemoCase)
{
    show();
    ASSERT_TRUE(settled());
    // Asserted before the texts, since a page that settled without a record would fail all of them
    // for one reason.
    ASSERT_TRUE(state().caseRecord());
    EXPECT_EQ(page_->title(), QStringLiteral("Case 360° · DEMO-101"));
    EXPECT_EQ(
        find<ReferenceChoice>("case-section-documents")->accessibleName(), QStringLiteral("Documents · 1"));
    EXPECT_EQ(
        find<ReferenceChoice>("case-section-sessions")->accessibleName(), QStringLiteral("Sessions · 1"));
    // The section's chip counts every task, finished or not. The aside below counts open ones
    // only, which is how one task here and "Open tasks 0" there agree.
    EXPECT_EQ(find<ReferenceChoice>("case-section-tasks")->accessibleName(), QStringLiteral("Tasks · 1"));
    ASSERT_NE(find<QLabel>("next-hearing-day"), nullptr);
    // The demo's hearing falls on the current office day, so the expectation is computed from the
    // clock and not written as a date.
    EXPECT_EQ(
        find<QLabel>("next-hearing-day")->text(), forms::officeDay(time_.nowUtc()).toString(Qt::ISODate));
    EXPECT_TRUE(texts(find<QWidget>("case-at-a-glance"))
                    .join(QLatin1Char(' '))
                    .contains(QStringLiteral("Open tasks 0")));
    // The demo grants no write right; the owner's role alone offers to record attendance.
    for (const char *key : { "linkedCases", "caseDocketAliases" }) {
        state().selectSection(QString::fromLatin1(key));
        EXPECT_NE(find<EmptyState>("section-empty"), nullptr) << key;
    }
    state().selectSection(QStringLiteral("caseWorkLog"));
    // The work log has no records either; the attendance control is what keeps the empty notice
    // away.
    EXPECT_EQ(find<EmptyState>("section-empty"), nullptr);
    EXPECT_NE(find<QWidget>("case-record-attendance"), nullptr);
    state().selectSection(QStringLiteral("sessions"));
    // A click on a demo hearing must still ask for the decision page, although the session may not
    // write.
    QTest::mouseClick(find<QWidget>("hearing-row"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return !pushes("pages.sessionDecision").empty(); }));
}

} // namespace
} // namespace rarade

#include "case_page_sections_test.moc"
