/*
 * Drives a whole case page against a fake server and checks which requests leave it, in what
 * order, and what it shows once the answers are in. Most tests route their replies first, open the
 * page with show(), wait on settled(), then read the controller's state or look widgets up by
 * object name. Replies that are held back freeze a load halfway, so its order can be observed. The
 * load tests cover requests, failures, retry and overlapping loads; the layout tests cover column
 * widths, scroll position and header texts.
 */
#include "app/case_page/case_page_layout.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/reference_widgets.h"
#include "tests/case_page/case_page_test_support.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rarade {
namespace {

using test::caseListAnswer;
using test::caseQueryValue;
using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;
using test::settleWidgets;

// Adds nothing to the shared fixture; gtest names a suite after its fixture class, so the load
// tests get a suite of their own.
class CasePageLoad : public test::CasePageTest { };

TEST_F(CasePageLoad, TheCaseComesFirstThenItsFourReadsTogether)
{
    FakeReply held = jsonReply(baseCase());
    // With the case answer held, whatever the page asks for at this point was asked without
    // knowing the case.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/cases/c1", held);
    FakeReply documents = jsonReply(caseListAnswer(test::caseDocuments(1), 1));
    documents.holdUntilReleased = true;
    server_->route("GET", "/api/v1/documents", documents);
    show();
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/cases/c1").size() == 1; }));
    // The requests to auth/me are counted out, however many there were, so the one left over must
    // be the case itself.
    EXPECT_EQ(server_->requests().size(), requestsTo("/api/v1/auth/me").size() + 1)
        << "nothing beside the case";
    server_->release("/api/v1/cases/c1");
    // The documents answer is held: the other three are asked while it waits.
    ASSERT_TRUE(processUntil([this] {
        return !requestsTo("/api/v1/cases/c1/activity").empty()
            && !requestsTo("/api/v1/cases/c1/links").empty()
            && !requestsTo("/api/v1/cases/c1/docket-aliases").empty()
            && !requestsTo("/api/v1/documents").empty();
    }));
    // Three of the four reads may be answered by now, yet the load counts as running until the
    // held documents arrive.
    EXPECT_TRUE(state().loading());
    server_->release("/api/v1/documents");
    ASSERT_TRUE(settled());
    const FakeRequest sent = requestsTo("/api/v1/documents").front();
    EXPECT_EQ(caseQueryValue(sent, "case_id"), QStringLiteral("c1"));
    EXPECT_EQ(caseQueryValue(sent, "page"), QStringLiteral("1"));
    EXPECT_EQ(caseQueryValue(sent, "page_size"), QStringLiteral("20"));
    // nullopt means that the parameter is missing from the query altogether, not that it was sent
    // empty.
    EXPECT_EQ(caseQueryValue(sent, "document_type"), std::nullopt);
    EXPECT_EQ(page_->title(), QStringLiteral("Case 360° · 2026/118"));
    EXPECT_EQ(state().documentsTotal(), 1);

    // A typed type goes with the next load.
    routeCase(baseCase());
    // routeCase has just replaced the held case reply with an immediate one, while the documents
    // route still holds. That is why only the documents are released for this second load.
    page_->documentTypeField()->setFocus();
    // The blanks around the word are deliberate: the query must carry "Contract" without them.
    QTest::keyClicks(page_->documentTypeField(), QStringLiteral("  Contract "));
    EXPECT_TRUE(requestsTo("/api/v1/documents").size() == 1) << "typing alone asks nothing";
    QTest::keyClick(page_->documentTypeField(), Qt::Key_Return);
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/documents").size() == 2; }));
    server_->release("/api/v1/documents");
    ASSERT_TRUE(settled());
    EXPECT_EQ(
        caseQueryValue(requestsTo("/api/v1/documents").back(), "document_type"), QStringLiteral("Contract"));
}

TEST_F(CasePageLoad, WithoutDocumentsReadNoDocumentsAreAsked)
{
    signIn(officeUser(Json::array({ "cases.read" })));
    // The server has three documents to give, so the zero below comes from the missing permission
    // and not from an empty answer.
    routeDocuments(caseListAnswer(test::caseDocuments(3), 3));
    show();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(requestsTo("/api/v1/documents").empty());
    EXPECT_EQ(state().documentsModel().rowCount(), 0);
    EXPECT_EQ(
        find<ReferenceChoice>("case-section-documents")->accessibleName(), QStringLiteral("Documents · 0"));
}

// What a failing read does to the page: the case and the documents fail it, the others leave a
// part empty.
TEST_F(CasePageLoad, FailingReads)
{
    // For a row with errorCard set, the loop stops after the card and the absent record, so its
    // activityShown is not looked at.
    struct Case {
        const char *path;
        bool errorCard;
        bool activityShown;
    };
    const Case cases[] = {
        { "/api/v1/cases/c1", true, false },
        { "/api/v1/documents", true, false },
        { "/api/v1/cases/c1/activity", false, false },
        { "/api/v1/cases/c1/links", false, true },
        { "/api/v1/cases/c1/docket-aliases", false, true },
    };
    for (const Case &c : cases) {
        // gtest has already run SetUp once for the test. Running it again for each row puts the
        // successful routes back, so the 500 of the previous row does not carry over.
        SetUp();
        // One link is routed so that an empty links model can only mean a failed read. This has to
        // come before the row's own route: in the links row the 500 must replace this answer, not
        // the other way round.
        server_->route("GET", "/api/v1/cases/c1/links",
            jsonReply(caseListAnswer(Json::array({ Json { { "description", "x" } } }), 1)));
        server_->route("GET", c.path, jsonReply("{}", 500));
        show();
        ASSERT_TRUE(settled()) << c.path;
        auto *card = find<ErrorCard>("errorCard");
        EXPECT_EQ(card != nullptr, c.errorCard) << c.path;
        if (c.errorCard) {
            EXPECT_FALSE(state().caseRecord()) << c.path;
            continue;
        }
        EXPECT_EQ(state().activity().has_value(), c.activityShown) << c.path;
        // Both sides are booleans: the model must be empty in the links row and filled in the
        // activity and docket-aliases rows.
        EXPECT_EQ(
            (state().linksModel().rowCount() == 0), std::string_view(c.path) == "/api/v1/cases/c1/links")
            << c.path;
        if (!c.activityShown) {
            state().selectSection(QStringLiteral("caseWorkLog"));
            auto *note = find<QLabel>("work-log-unavailable");
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text(), QStringLiteral("Lawyer activity is temporarily unavailable"));
            // Leaving the section must take the note away, which shows that it belongs to the work
            // log and not to the page as a whole.
            state().selectSection(QStringLiteral("documents"));
            EXPECT_EQ(find<QLabel>("work-log-unavailable"), nullptr) << "only in the work log";
        }
    }
}

TEST_F(CasePageLoad, TheErrorCardsRetryLoadsAgain)
{
    routeCase(Json::object(), 503);
    show();
    ASSERT_TRUE(settled());
    auto *card = find<ErrorCard>("errorCard");
    ASSERT_NE(card, nullptr);
    // The good answer has to be in place before the click, or the retry would meet the 503 again.
    routeCase(baseCase());
    QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("retry")), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<ErrorCard>("errorCard"), nullptr);
    // One read failed and one was the retry; a third would mean that a single click loads twice.
    EXPECT_EQ(requestsTo("/api/v1/cases/c1").size(), 2U);
    EXPECT_TRUE(state().caseRecord());
}

TEST_F(CasePageLoad, ACaseWhoseListsHaveTheWrongShapeFailsItsLoad)
{
    for (const char *list : { "sessions", "tasks", "timeline" }) {
        Json record = baseCase();
        // The reply is valid JSON with status 200, but "items" is a number where a list belongs.
        // The failure therefore comes from checking the shape, as the code "invalid_response"
        // confirms, and not from the transport.
        record[list] = Json { { "items", 5 } };
        routeCase(record);
        show();
        ASSERT_TRUE(settled()) << list;
        EXPECT_NE(find<ErrorCard>("errorCard"), nullptr) << list;
        ASSERT_TRUE(state().failure()) << list;
        EXPECT_EQ(state().failure()->code(), QStringLiteral("invalid_response")) << list;
    }
}

TEST_F(CasePageLoad, ASecondLoadWhileTheFirstWaitsForTheCaseIsTheOneThatApplies)
{
    FakeReply first = jsonReply(Json { { "number", "OLD" } });
    first.holdUntilReleased = true;
    server_->route("GET", "/api/v1/cases/c1", first);
    show();
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/cases/c1").size() == 1; }));
    FakeReply second = jsonReply(Json { { "number", "NEW" } });
    second.holdUntilReleased = true;
    // The first request is already waiting with its "OLD" reply, so this route only serves the
    // request that reloadCase() sends next.
    server_->route("GET", "/api/v1/cases/c1", second);
    page_->reloadCase();
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/cases/c1").size() == 2; }));
    // Both answers are let go together, so the older one also reaches the page and has to be
    // ignored there.
    server_->releaseAll();
    ASSERT_TRUE(settled());
    EXPECT_EQ(json::text(*state().caseRecord(), "number"), QStringLiteral("NEW"));
    // The four other reads follow a case answer. A single activity request shows that the
    // superseded load did not go on to them.
    EXPECT_EQ(requestsTo("/api/v1/cases/c1/activity").size(), 1U) << "the first load stops at its case";
}

class CasePageLayout : public test::CasePageTest { };

TEST_F(CasePageLayout, TilesShareTheWidth)
{
    struct Case {
        double width;
        int columns;
        double tile;
    };
    // The tiles have 10 between them. At 700, three tiles of at least 215 need 665, so they fit
    // and share 700 - 20 = 680. At 460 only two fit, as they need 440, and each gets (460 - 10) /
    // 2 = 225. Below 440 one column takes the full width, even when that is under the minimum, as
    // at 100.
    for (const Case c :
        { Case { 700, 3, 680.0 / 3 }, Case { 460, 2, 225 }, Case { 400, 1, 400 }, Case { 100, 1, 100 } }) {
        const TileGrid grid = TileGrid::of(c.width, 3, 215);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(grid.tileWidth, c.tile) << c.width;
    }
    // Document cards: at most two, each at least 230.
    EXPECT_EQ(TileGrid::of(1000, 2, 230).columns, 2);
    // Two cards need 2 * 230 + 10 = 470, so 469 is the widest that still gives one column.
    EXPECT_EQ(TileGrid::of(469, 2, 230).columns, 1);
}

TEST_F(CasePageLayout, TheAsideGoesBesideFrom900)
{
    show();
    ASSERT_TRUE(settled());
    struct Case {
        int width;
        bool beside;
        int margin;
    };
    // 899 and 900 sit on either side of the switch, so moving the limit by one pixel fails a row.
    for (const Case c : { Case { 899, false, 16 }, Case { 900, true, 28 }, Case { 1280, true, 28 } }) {
        resizePage(c.width);
        ASSERT_TRUE(processUntil([this] { return find<CaseColumns>("case-columns") != nullptr; }));
        auto *columns = find<CaseColumns>("case-columns");
        EXPECT_EQ(columns->wide(), c.beside) << c.width;
        EXPECT_EQ(page_->body()->layout()->contentsMargins().left(), c.margin) << c.width;
        const QWidget *aside = columns->asideColumn();
        const QWidget *main = columns->mainColumn();
        if (c.beside) {
            EXPECT_EQ(aside->width(), CasePage::asideWidth) << c.width;
            EXPECT_EQ(aside->y(), main->y()) << c.width;
        } else {
            // Below the limit the aside is stacked: as wide as the main column and further down.
            EXPECT_EQ(aside->width(), main->width()) << c.width;
            EXPECT_GT(aside->y(), main->y()) << c.width;
        }
    }
}

TEST_F(CasePageLayout, ChoosingASectionKeepsThePlaceOnThePage)
{
    routeDocuments(caseListAnswer(test::caseDocuments(12), 12));
    show();
    ASSERT_TRUE(settled());
    auto *bar = find<QScrollArea>("case-scroll")->verticalScrollBar();
    // Twelve documents make the page tall enough; without room to scroll past 300, setValue(300)
    // would be clamped and the test would prove nothing.
    ASSERT_TRUE(processUntil([bar] { return bar->maximum() > 300; }));
    bar->setValue(300);
    QTest::mouseClick(find<QWidget>("case-section-timeline"), Qt::LeftButton);
    EXPECT_EQ(state().selectedSection(), QStringLiteral("timeline"));
    // The timeline may be shorter than the documents. If the bar then ends at 120, for example,
    // the place can only be kept as far as 120, hence the min() below.
    ASSERT_TRUE(processUntil([bar] { return bar->value() == 300 || bar->maximum() < 300; }));
    EXPECT_EQ(bar->value(), std::min(300, bar->maximum()));
    QTest::mouseClick(find<QWidget>("case-section-documents"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([bar] { return bar->maximum() >= 300; }));
    settleWidgets();
    // Only a value above zero is asked for, because the shorter section may have clamped the bar
    // and 300 need not come back.
    EXPECT_GT(bar->value(), 0) << "the place is not lost to the top";
}

// The document preview and the hearing's dialog read the case again when they close: the reader is
// still where they were, not at the top the spinner of the read left them at.
TEST_F(CasePageLayout, ClosingADialogKeepsThePlaceOnThePage)
{
    Json record = baseCase();
    Json sessions = Json::array();
    // The loop number is put straight after "2026-01-0", so the dates are valid only up to 9.
    for (int i = 1; i <= 6; ++i) {
        sessions.push_back(Json { { "id", "s" + std::to_string(i) },
            { "scheduled_at", "2026-01-0" + std::to_string(i) + "T06:00:00Z" }, { "status", "scheduled" } });
    }
    record["sessions"] = sessions;
    routeCase(record);
    routeDocuments(caseListAnswer(test::caseDocuments(12), 12));
    show();
    ASSERT_TRUE(settled());
    struct Case {
        const char *section;
        const char *control;
    };
    for (const Case c : { Case { "documents", "document-open" }, Case { "sessions", "hearing-row" } }) {
        state().selectSection(QString::fromLatin1(c.section));
        auto *bar = find<QScrollArea>("case-scroll")->verticalScrollBar();
        ASSERT_TRUE(processUntil([bar] { return bar->maximum() > 300; })) << c.control;
        bar->setValue(300);
        // Counted anew in each round, since the page stays open and the reads of the first round
        // are still in the list.
        const std::size_t loads = requestsTo("/api/v1/cases/c1").size();
        auto *control = find<QWidget>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        QTest::mouseClick(control, Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/cases/c1").size() > loads; })) << c.control;
        ASSERT_TRUE(settled()) << c.control;
        // The load being over does not mean that the layout is; the bar is read only after the
        // widgets have come to rest.
        settleWidgets();
        EXPECT_EQ(bar->value(), 300) << c.control;
    }
}

TEST_F(CasePageLayout, TheCourtStageFigure)
{
    struct Case {
        const char *stage;
        std::optional<QString> label;
        std::optional<QString> value;
    };
    const Case cases[] = {
        { "prosecution", QStringLiteral("Authority"), QStringLiteral("Public Prosecution") },
        { "supreme", QStringLiteral("Court stage"), QStringLiteral("Supreme Court") },
        { "civil", std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        Json record = baseCase();
        record["case_stage"] = c.stage;
        routeCase(record);
        show();
        ASSERT_TRUE(settled()) << c.stage;
        const QStringList shown = texts(find<QWidget>("case-header"));
        for (const char *label : { "Authority", "Court stage" }) {
            // An optional without a value equals no string, so the civil row expects neither
            // label, while each of the other rows expects its own label and not the other one.
            EXPECT_EQ(shown.contains(QString::fromLatin1(label)), c.label == QString::fromLatin1(label))
                << c.stage;
        }
        if (c.value) {
            EXPECT_TRUE(shown.contains(*c.value)) << c.stage;
        }
    }
}

TEST_F(CasePageLayout, ACaseWithoutANumberHasNoSeparatorInItsTitle)
{
    // Empty, blank and null numbers must all count as no number; with one, the title would go on
    // as in "Case 360° · 2026/118".
    for (const Json &number : { Json(""), Json("   "), Json(nullptr) }) {
        Json record = baseCase();
        record["number"] = number;
        routeCase(record);
        show();
        ASSERT_TRUE(settled()) << number.dump();
        EXPECT_EQ(page_->title(), QStringLiteral("Case 360°")) << number.dump();
        EXPECT_EQ(page_->windowTitle(), QStringLiteral("Case 360°")) << number.dump();
    }
}

// The client's phone reads "+968 9000 0001" in the Arabic header, not "0001 9000 968+".
TEST_F(CasePageLayout, TheClientsPhoneKeepsItsOrderInTheHeader)
{
    const QString phone = QStringLiteral("+968 9000 0001");
    // U+2066 and U+2069 are Unicode's left-to-right isolate and its closing mark. Between them the
    // groups of digits keep their order inside right-to-left text. English text already runs that
    // way, so there the phone is expected bare.
    const std::pair<const char *, QString> cases[] = {
        { "ar", QChar(0x2066) + phone + QChar(0x2069) },
        { "en", phone },
    };
    for (const auto &[language, shown] : cases) {
        SCOPED_TRACE(language);
        Json record = baseCase();
        record["client"]["phone"] = json::toStd(phone);
        routeCase(record);
        show(language);
        ASSERT_TRUE(settled());
        // contains() compares whole label texts, so a missing mark, or a mark in the English
        // header, fails the test.
        EXPECT_TRUE(texts(find<QWidget>("case-header")).contains(shown))
            << texts(find<QWidget>("case-header")).join(u'|').toStdString();
    }
    // A phone of a megabyte is cut before it is isolated, as the header's other texts are.
    Json record = baseCase();
    // 1 << 20 is 1,048,576 digits, far above the 2100 characters that a header label may have
    // below.
    record["client"]["phone"] = std::string(1 << 20, '9');
    routeCase(record);
    show("ar");
    ASSERT_TRUE(settled());
    for (const QString &text : texts(find<QWidget>("case-header"))) {
        EXPECT_LE(text.size(), 2100);
    }
}

} // namespace
} // namespace rarade
