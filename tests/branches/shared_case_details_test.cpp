// A shared case read from the other side: its details beside the folder's list, opened read-only on
// the case page with the daily-bag actions, its shared documents, and its printed summary.
#include "app/branches/shared_case_documents.h"
#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_case_picker.h"
#include "app/branches/shared_case_summary.h"
#include "app/branches/shared_cases_dialogs.h"
#include "app/branches/shared_cases_page.h"
#include "app/branches/shared_cases_rows.h"
#include "app/case_page/shared_case_view.h"
#include "app/cases/case_directory.h"
#include "app/ui/notices.h"
#include "app/ui/page/record_list_model.h"
#include "tests/calculators/pages/pdf_tools.h"
#include "tests/support/device_zone.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/json_reply.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace rarade::test {
namespace {

namespace text = shared_folder_text;
using text::ar;
using namespace std::chrono_literals;

// Checks a shared case from both offices' sides, over an in-memory review model or over a
// connection fed by routed replies. Tests open the folder page through openReview or openServer,
// press buttons by object name, and read the outcome from widgets, the requests the fake server
// recorded, the fake desktop and the notices. Replies must be routed before the step that asks for
// them, and a page closed before a loop opens the next. Recorded requests pile up within a test,
// so repeated rounds compare against a count taken earlier. The derived fixtures add paths and
// helpers for one kind of action.
const QByteArray entries = "/api/v1/shared-case-folders/f1/cases";

Json office(const char *serial, const char *name)
{
    return Json { { "serial", serial }, { "name", name } };
}

// Builds one entry as the server lists it. The office name follows the fifth character of the
// serial, so serials need at least five: "00002" gives Marsa, "00003" gives Bayan. The case id is
// derived from the entry id, e1 becoming case-e1, which keeps the two kinds of id apart in
// requests.
Json entry(const char *id, const char *serial, const char *access, const char *title, const char *date)
{
    Json record { { "entry_id", id }, { "office", office(serial, serial[4] == '2' ? "Marsa" : "Bayan") },
        { "id", QByteArray("case-").append(id).toStdString() }, { "title", title }, { "number", "7/2026" },
        { "court", "Muscat court" }, { "date", date } };
    // A null access leaves the key out altogether, and the page is expected to treat such an entry
    // as read-only.
    if (access) {
        record.emplace("access", access);
    }
    return record;
}

// Shared ground for the fixtures below. The page holds plain pointers to model_, connection_ and
// desktop_, which is why they are members and not locals of the open helpers. openServer replaces
// connection_, so a page opened earlier has to be closed before it is called again.
class SharedCaseDetailsTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
    }

    SharedCaseFolderReviewPage::Options options(SharedCaseFolderReviewModel *model)
    {
        SharedCaseFolderReviewPage::Options made;
        made.model = model;
        made.desktop = &desktop_;
        // The flag is read when a font is asked for, not when the options are made, so a test may
        // set fontsFail_ at any time before it prints.
        made.readFont = [this](QString asset) { return readFont(fontsFail_, std::move(asset)); };
        return made;
    }

    // A coroutine that takes its arguments by value, so its frame owns them and depends on neither
    // the lambda nor the fixture. Because of the co_return, the exception is stored and reaches
    // whoever awaits the task; it does not leave the call itself.
    static Task<QByteArray> readFont(bool fail, QString asset)
    {
        if (fail) {
            throw FileSystemError("Font missing", asset, ENOENT);
        }
        co_return co_await daily_bag::readShippedFont(std::move(asset));
    }

    // The review's folder of 00002 with 00003, opened.
    SharedCaseFolderReviewPage &openReview(int width = 1200)
    {
        auto &page = open<SharedCaseFolderReviewPage>(options(&model_));
        resize(width);
        page.controller().choose(model_.folders()[1]);
        settleWidgets();
        return page;
    }

    // Server mode as 00002, folder f1 open over these entries.
    SharedCaseFolderReviewPage &openServer(
        Json items, bool documents = true, bool owner = true, int width = 1200)
    {
        // The order is fixed: routes first, then the connection that asks for them, then the page
        // over that connection's model.
        serveFolder(documents);
        server_->route("GET", entries, jsonReply(std::move(items)));
        connection_ = std::make_unique<SharedCaseFolderConnection>(session_->api());
        SharedCaseFolderReviewPage::Options made = options(&connection_->model());
        made.connection = connection_.get();
        made.officeOwner = owner;
        auto &page = open<SharedCaseFolderReviewPage>(made);
        resize(width);
        // The accepted folders exist only once loading has ended. EXPECT is used because a fatal
        // assertion can't return from a function that has a result.
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        page.controller().choose(page.controller().accepted().at(0));
        settleWidgets();
        return page;
    }

    // One accepted folder, f1, from 00002 to 00003, seen as 00002. The documents flag belongs to
    // the whole reply and not to an entry, so it can withhold documents even where an entry's
    // level allows them.
    void serveFolder(bool documents)
    {
        server_->route("GET", "/api/v1/shared-case-folders",
            jsonReply(Json { { "office", office("00002", "Marsa") },
                { "items",
                    Json::array({ Json { { "id", "f1" }, { "from", office("00002", "Marsa") },
                        { "to", office("00003", "Bayan") }, { "status", "accepted" } } }) },
                { "documents_available", documents } }));
    }

    // An unchecked cast: valid only while the opened page is the folder review page.
    SharedCaseFolderReviewPage &page() const
    {
        return *static_cast<SharedCaseFolderReviewPage *>(openedPage());
    }

    void resize(int width) const
    {
        openedPage()->window()->resize(width, 900);
        settleWidgets();
    }

    // Visibility is judged relative to the root, so a widget counts even if the root itself is not
    // on screen, while one hidden below it does not. An empty result therefore means either
    // missing or hidden. Results keep the order of findChildren, which the tests use as reading
    // order.
    template<class W = QWidget> std::vector<W *> all(const char *name, const QWidget *under = nullptr) const
    {
        const QWidget *root = under ? under : openedPage();
        std::vector<W *> found;
        for (W *widget : root->findChildren<W *>(QLatin1String(name))) {
            if (widget->isVisibleTo(root)) {
                found.push_back(widget);
            }
        }
        return found;
    }
    template<class W = QWidget> W *one(const char *name, const QWidget *under = nullptr) const
    {
        const auto found = all<W>(name, under);
        return found.empty() ? nullptr : found.front();
    }
    QStringList labels(const char *name, const QWidget *under = nullptr) const
    {
        QStringList out;
        for (QLabel *label : all<QLabel>(name, under)) {
            out << label->text();
        }
        return out;
    }

    // Details the shown entry of this title.
    void detail(const QString &title) const
    {
        for (const SharedFolderReviewEntry &shown : page().controller().shownEntries()) {
            if (shown.sharedCase.title == title) {
                page().controller().select(shown);
                settleWidgets();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    // A missing button fails the test but returns from this helper only. Qt ignores click() on a
    // disabled button, so a press that has no effect shows up in the caller's later checks and not
    // here.
    void click(const char *name, const QWidget *under = nullptr) const
    {
        auto *button = one<QAbstractButton>(name, under);
        ASSERT_TRUE(button) << name;
        button->click();
        settleWidgets();
    }

    // The case page pushed last.
    SharedCaseView *casePage() const
    {
        // Searched from the newest backwards, so pages of other types on top are passed over, and
        // a case page left from an earlier round is not taken while a newer one exists.
        for (auto it = navigator_.pushedPages.rbegin(); it != navigator_.pushedPages.rend(); ++it) {
            if (auto *view = dynamic_cast<SharedCaseView *>(it->get())) {
                return view;
            }
        }
        return nullptr;
    }

    // Waits for a visible top-level dialog of this type and gives null when the wait runs out.
    // Expecting no dialog therefore costs the full wait.
    template<class D> D *dialog() const
    {
        D *found = nullptr;
        processUntil([&] {
            const auto dialogs = qApp->findChildren<D *>();
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<D *>(top); d && d->isVisible()) {
                    found = d;
                }
            }
            return found != nullptr;
        });
        return found;
    }

    // Waits until the page's flows have settled: nothing the server is asked meanwhile.
    void settle() const
    {
        // The condition never holds, so events are run for the whole 50 ms. That an action does
        // nothing can't be waited for, only given time to show.
        processUntil([] { return false; }, 50ms);
        settleWidgets();
    }

    // Reads the board of the view's own window, by the test's clock. notices_ is a separate
    // record, and the tests use the pair to tell a notice on the case page from one elsewhere.
    QString noticeOn(QWidget *view) { return NoticeBoard::of(view->window(), time_)->current(); }

    // Days are worked out in the device's zone. Fixing it at four hours ahead of UTC makes the
    // expected dates the same on every machine.
    DeviceZone zone_ { "Asia/Muscat" };
    SharedCaseFolderReviewModel model_;
    std::unique_ptr<SharedCaseFolderConnection> connection_;
    FakeReportDesktop desktop_;
    bool fontsFail_ = false;
    QTemporaryDir folder_;
};

// Tests rely on positions and values here: e1 comes first and is the entry shown when none is
// selected, and the own office's entry sits at index 2. e1 and e2 carry the two higher levels, and
// e4 has none. Changing the order breaks the tests that press a button without selecting first.
const Json serverEntries = Json::array({
    entry("e1", "00003", "read_print", "Lease", "2026-03-05T01:00:00+04:00"),
    entry("e2", "00003", "read_documents", "Sale", "2026-03-01"),
    entry("e3", "00002", "read_documents", "Own", "2026-02-01"),
    entry("e4", "00003", nullptr, "Loan", "2026-01-15"),
});

TEST_F(SharedCaseDetailsTest, TheDetailsShowWhatEachOfficeMayDo)
{
    // The documents button needs both the entry's level and the server's offer. With the offer
    // off, "Sale" still names its full level in the row but loses the button. The own office's
    // entry has no access row and neither action, even though its record carries a level.
    const struct {
        const char *name;
        const char *title;
        bool documentsAvailable;
        const char *access; // null: no row
        bool print;
        bool documents;
    } rows[] = {
        { "read_print", "Lease", true, text::accessReadPrint, true, false },
        { "read_documents", "Sale", true, text::accessReadDocuments, true, true },
        { "documents not offered", "Sale", false, text::accessReadDocuments, true, false },
        { "read_only", "Loan", true, text::accessReadOnly, false, false },
        { "own entry", "Own", true, nullptr, false, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openServer(serverEntries, row.documentsAvailable);
        detail(QString::fromUtf8(row.title));
        QWidget *details = one("caseDetails");
        ASSERT_TRUE(details);
        QStringList expected
            = { ar(text::caseNumberHeading), ar(text::courtHeading), ar(text::officeThatAdded) };
        if (row.access) {
            expected << ar(text::access);
        }
        expected << ar(text::caseDate);
        EXPECT_EQ(labels("detailLabel", details), expected);
        if (row.access) {
            // The values run parallel to the labels: number, court and adding office take 0 to 2,
            // so the access level, where there is one, is at 3.
            EXPECT_EQ(labels("detailValue", details).at(3), ar(row.access));
        }
        EXPECT_TRUE(one("openCaseFile", details));
        EXPECT_EQ(bool(one("printSummary", details)), row.print);
        EXPECT_EQ(bool(one("sharedDocuments", details)), row.documents);
        closePage();
    }
}

TEST_F(SharedCaseDetailsTest, TheDetailsWriteTheCaseDayAsTheCasePageDoes)
{
    openServer(serverEntries);
    // 01:00 at +04:00 is the day before in UTC; the details and the case page both read the 5th.
    detail(QStringLiteral("Lease"));
    EXPECT_EQ(labels("detailValue", one("caseDetails")),
        QStringList({ QStringLiteral("7/2026"), QStringLiteral("Muscat court"), QStringLiteral("Bayan"),
            ar(text::accessReadPrint), QStringLiteral("05/03/2026") }));
}

TEST_F(SharedCaseDetailsTest, TheReviewOffersNeitherPrintNorDocuments)
{
    // 00003 reads the case 00002 added.
    auto &page = openReview();
    // The folder is seen from the other side, which turns the entry into a received case: the
    // access row appears, while printing and documents stay away because the review has no server
    // to ask.
    page.controller().actAs(QStringLiteral("00003"));
    page.controller().choose(model_.folders()[1]);
    settleWidgets();
    QWidget *details = one("caseDetails");
    ASSERT_TRUE(details);
    EXPECT_TRUE(labels("detailLabel", details).contains(ar(text::access)));
    EXPECT_FALSE(labels("detailLabel", details).contains(ar(text::sharedFinancialNote)));
    EXPECT_FALSE(one("printSummary", details) || one("sharedDocuments", details));
}

TEST_F(SharedCaseDetailsTest, WideTheDetailsStandBesideTheListNarrowUnderIt)
{
    openServer(serverEntries);
    QWidget *list = one("caseList");
    QWidget *details = one("caseDetails");
    ASSERT_TRUE(list && details);
    // Right to left: the list first, on the right; two thirds of the width to one third.
    EXPECT_TRUE(firstColumnOnTheRight(list, details));
    EXPECT_EQ(list->mapTo(&page(), QPoint()).y(), details->mapTo(&page(), QPoint()).y());
    // QRect::right() is the last pixel inside, hence the extra one: with the details ending at 395
    // and the list starting at 408, 408 - 395 - 1 leaves a gap of 12.
    EXPECT_EQ(list->geometry().left() - details->geometry().right() - 1, 12);
    EXPECT_NEAR(double(list->width()) / details->width(), 2.0, 0.1);

    resize(800);
    // Both are looked up again after the resize, so the test doesn't depend on the page keeping
    // its old widgets.
    list = one("caseList");
    details = one("caseDetails");
    ASSERT_TRUE(list && details);
    // The second point is the list's lower edge in page coordinates, so the details start at or
    // below it.
    EXPECT_GE(details->mapTo(&page(), QPoint()).y(), list->mapTo(&page(), QPoint(0, list->height())).y());
    EXPECT_EQ(details->width(), list->width());
    EXPECT_TRUE(laidOutRightToLeft(&page()));

    // A search with no match leaves the list alone, the whole width.
    resize(1200);
    page().searchField()->setText(QStringLiteral("nothing like it"));
    settleWidgets();
    EXPECT_FALSE(one("caseDetails"));
    EXPECT_EQ(one("caseList")->width(), one("caseSplit")->width());
}

TEST_F(SharedCaseDetailsTest, TheReviewOpensTheCaseWithoutTheBagAndAsksNothing)
{
    openReview();
    auto *rows = one<SharedCaseRowsView>("caseRowsView");
    ASSERT_TRUE(rows);
    // Counted before the click, so a single request caused by opening the case would show in the
    // comparison at the end.
    const std::size_t asked = server_->requests().size();
    // A real mouse press on the middle of the first row, sent to the viewport because that is the
    // widget which receives mouse events in a scrolling view.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->rowRect(0).center());
    settle();
    SharedCaseView *view = casePage();
    ASSERT_TRUE(view);
    EXPECT_EQ(navigator_.requests.back().target, QString());
    EXPECT_FALSE(one("addToBag", view) || one("assignShared", view));
    EXPECT_EQ(view->snapshot().officeName, ar("مكتب المرسى للمحاماة"));
    EXPECT_EQ(server_->requests().size(), asked);
}

TEST_F(SharedCaseDetailsTest, ServerModeOpensTheCaseInArabicWithBothBagActions)
{
    // English is chosen; a lawyer and an owner alike get both, for either office's entries.
    for (const bool owner : { true, false }) {
        for (const char *title : { "Lease", "Own" }) {
            SCOPED_TRACE(std::string(title) + (owner ? " owner" : " lawyer"));
            openServer(serverEntries, true, owner);
            detail(QString::fromUtf8(title));
            click("openCaseFile");
            SharedCaseView *view = casePage();
            ASSERT_TRUE(view);
            EXPECT_EQ(view->layoutDirection(), Qt::RightToLeft);
            EXPECT_TRUE(view->controller()->context().isArabic());
            auto *bag = one<QPushButton>("addToBag", view);
            ASSERT_TRUE(bag && one("assignShared", view));
            EXPECT_EQ(bag->text(), ar("إضافة إلى حقيبة اليوم"));
            closePage();
        }
    }
}

TEST_F(SharedCaseDetailsTest, TheBagButtonAddsTheEntryAndClosingRefreshesNothing)
{
    server_->route("POST", "/api/v1/shared-case-folders/f1/cases/e1/daily-bag", jsonReply("{}"));
    openServer(serverEntries);
    click("openCaseFile");
    SharedCaseView *view = casePage();
    ASSERT_TRUE(view);
    auto *bag = one<QPushButton>("addToBag", view);
    ASSERT_TRUE(bag);
    bag->click();
    // The changed button text is the sign that the reply has been handled; the request alone could
    // be recorded earlier than that.
    ASSERT_TRUE(processUntil([&] { return bag->text() == ar("في حقيبة اليوم"); }));
    const auto posted = requestsTo("/api/v1/shared-case-folders/f1/cases/e1/daily-bag", "POST");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, QByteArray("{}"));

    // Dropping the pushed page is what closing it amounts to. The count is taken after the bag
    // request, so what is compared is the closing alone.
    const std::size_t reads = server_->requests().size();
    navigator_.pushedPages.clear();
    settle();
    EXPECT_EQ(server_->requests().size(), reads);
}

// Opens the case page of e1, the first entry, and presses its assign button. The lawyers' reply is
// passed in, so a test can supply a list, an error or a held answer.
class SharedCaseAssignTest : public SharedCaseDetailsTest {
protected:
    // The case page of "Lease" with the lawyers' dialog asked for.
    SharedCaseView *assign(FakeReply lawyers)
    {
        server_->route("GET", "/api/v1/shared-case-folders/daily-bag/lawyers", std::move(lawyers));
        openServer(serverEntries);
        click("openCaseFile");
        SharedCaseView *view = casePage();
        EXPECT_TRUE(view);
        if (view) {
            click("assignShared", view);
        }
        return view;
    }
    static const QByteArray assignPath;
};
const QByteArray SharedCaseAssignTest::assignPath
    = "/api/v1/shared-case-folders/f1/cases/e1/daily-bag/assign";

TEST_F(SharedCaseAssignTest, WithoutLawyersNothingCanBeSent)
{
    // The list comes wrapped in "items" here and as a bare array in the next test; both shapes
    // have to be read.
    SharedCaseView *view = assign(jsonReply(Json { { "items", Json::array() } }));
    auto *shown = dialog<SharedCaseAssignDialog>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(labels("noLawyers", shown), QStringList { ar(text::noActiveLawyers) });
    EXPECT_FALSE(one<QPushButton>("assign", shown)->isEnabled());
    EXPECT_TRUE(laidOutRightToLeft(shown));
    click("cancel", shown);
    settle();
    EXPECT_TRUE(requestsTo(assignPath).empty());
    EXPECT_EQ(noticeOn(view), QString());
}

TEST_F(SharedCaseAssignTest, TheTickedLawyersGoInTickOrderAndTheCasePageSaysSoForFourSeconds)
{
    server_->route("POST", assignPath, jsonReply("{}"));
    // The second id is a number and must go back as the text "2". The first name holds markup that
    // the tick box has to show as typed.
    SharedCaseView *view = assign(jsonReply(Json::array({ Json { { "id", "u1" }, { "name", "<b>x</b>" } },
        Json { { "id", 2 }, { "name", "Salim" } }, Json { { "id", "u3" }, { "name", "Aisha" } } })));
    auto *shown = dialog<SharedCaseAssignDialog>();
    ASSERT_TRUE(shown);
    const auto boxes = all<QCheckBox>("lawyer", shown);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(
        shown->findChild<QWidget *>(QStringLiteral("lawyers"))->width(), SharedCaseAssignDialog::listWidth);
    auto *add = one<QPushButton>("assign", shown);
    EXPECT_FALSE(add->isEnabled());
    // Ticked from the bottom up, with the first lawyer ticked and unticked again. The request must
    // carry u3 and then 2; list order would give 2 before u3, and a forgotten untick would add u1.
    boxes[2]->click();
    boxes[1]->click();
    boxes[0]->click();
    boxes[0]->click();
    EXPECT_TRUE(add->isEnabled());
    add->click();
    ASSERT_TRUE(processUntil([&] { return !noticeOn(view).isEmpty(); }));
    const auto posted = requestsTo(assignPath, "POST");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(Json::parse(posted[0].body.toStdString()), Json::parse(R"({"user_ids":["u3","2"]})"));
    EXPECT_EQ(noticeOn(view), ar(text::assigned));
    // At 3999 ms the notice still stands and one millisecond later it is gone, which pins the
    // limit at exactly 4000.
    time_.advance(3999ms);
    EXPECT_EQ(noticeOn(view), ar(text::assigned));
    time_.advance(1ms);
    EXPECT_EQ(noticeOn(view), QString());
}

TEST_F(SharedCaseAssignTest, AFailedListOrAssignmentIsNoticedOnTheCasePage)
{
    for (const bool listFails : { true, false }) {
        SCOPED_TRACE(listFails ? "the list" : "the assignment");
        // The assignment route fails in both rounds, but only the second reaches it: when the list
        // itself fails, no dialog is expected and the notice comes straight away.
        server_->route("POST", assignPath, jsonReply("{}", 500));
        SharedCaseView *view
            = assign(listFails ? jsonReply("{}", 500)
                               : jsonReply(Json::array({ Json { { "id", "u1" }, { "name", "Salim" } } })));
        if (!listFails) {
            auto *shown = dialog<SharedCaseAssignDialog>();
            ASSERT_TRUE(shown);
            all<QCheckBox>("lawyer", shown)[0]->click();
            click("assign", shown);
        }
        ASSERT_TRUE(processUntil([&] { return !noticeOn(view).isEmpty(); }));
        EXPECT_EQ(noticeOn(view), ar(text::assignFailed));
        // The failure belongs on the case page's own board, so the general record must stay empty.
        EXPECT_TRUE(notices_.isEmpty());
        closePage();
        navigator_.pushedPages.clear();
    }
}

TEST_F(SharedCaseAssignTest, ACasePageClosedMeanwhileEndsItSilently)
{
    FakeReply held = jsonReply(Json::array({ Json { { "id", "u1" }, { "name", "Salim" } } }));
    held.holdUntilReleased = true;
    assign(held);
    // The request has to be under way before the page goes, or the test would close a page that
    // was not waiting for anything. The answer is released after that and finds no page to report
    // to.
    ASSERT_TRUE(
        processUntil([&] { return !requestsTo("/api/v1/shared-case-folders/daily-bag/lawyers").empty(); }));
    navigator_.pushedPages.clear();
    server_->releaseAll();
    settle();
    EXPECT_FALSE(dialog<SharedCaseAssignDialog>() && dialog<SharedCaseAssignDialog>()->isVisible());
    EXPECT_TRUE(notices_.isEmpty());
}

// Works on e2, "Sale", because its level is the one that offers documents.
class SharedDocumentsTest : public SharedCaseDetailsTest {
protected:
    static constexpr const char *documentsPath = "/api/v1/shared-case-folders/f1/cases/e2/documents";

    SharedDocumentsDialog *documents(FakeReply list)
    {
        server_->route("GET", documentsPath, std::move(list));
        openServer(serverEntries);
        detail(QStringLiteral("Sale"));
        click("sharedDocuments");
        return dialog<SharedDocumentsDialog>();
    }
    // Both records are awkward on purpose: a name with a slash, a numeric id, a name with markup,
    // and a media type with a parameter after it.
    SharedDocumentsDialog *twoDocuments()
    {
        return documents(jsonReply(Json::array({
            Json { { "id", "d1" }, { "name", "a/b.pdf" }, { "media_type", "application/pdf" } },
            Json { { "id", 7 }, { "name", "<b>x</b>" }, { "media_type", "application/pdf; q=1" } },
        })));
    }
    // Presses the action of the document line `line` and lets its flow run.
    void press(SharedDocumentsDialog *shown, int line, const char *action)
    {
        const auto lines = all("document", shown);
        ASSERT_GT(int(lines.size()), line);
        click(action, lines[std::size_t(line)]);
        settle();
    }
};

TEST_F(SharedDocumentsTest, TheListShowsEachDocumentWithItsActions)
{
    SharedDocumentsDialog *shown = twoDocuments();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), SharedDocumentsDialog::fixedWidth);
    EXPECT_EQ(labels("documentName", shown),
        QStringList({ QStringLiteral("a/b.pdf"), QStringLiteral("<b>x</b>") }));
    const auto lines = all("document", shown);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(one("download", lines[0]) && one("print", lines[0]));
    EXPECT_EQ(one<QToolButton>("download", lines[0])->toolTip(), ar(text::download));
    EXPECT_TRUE(one("download", lines[1]));
    // The media type "application/pdf; q=1" does not count as a PDF for printing, while
    // downloading stays possible.
    EXPECT_FALSE(one("print", lines[1]));
    EXPECT_TRUE(laidOutRightToLeft(shown));
}

TEST_F(SharedDocumentsTest, AnEmptyOrFailedListSaysSo)
{
    SharedDocumentsDialog *shown = documents(jsonReply(Json::array()));
    ASSERT_TRUE(shown);
    EXPECT_EQ(labels("noDocuments", shown), QStringList { ar(text::noSharedDocuments) });
    shown->reject();
    closePage();

    // The failing route replaces the good one before the page is opened anew. With no list to
    // show, the failure is reported as a notice and not inside a dialog.
    server_->route("GET", documentsPath, jsonReply("{}", 500));
    openServer(serverEntries);
    detail(QStringLiteral("Sale"));
    click("sharedDocuments");
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, QStringList { ar(text::documentsFailed) });
}

TEST_F(SharedDocumentsTest, ADownloadIsSavedUnderAPlainName)
{
    const QByteArray bytes = "%PDF-1.4 shared";
    server_->route(
        "GET", QByteArray(documentsPath) + "/d1/download", FakeReply { .status = 200, .body = bytes });
    SharedDocumentsDialog *shown = twoDocuments();
    ASSERT_TRUE(shown);
    // The fake hands its answer over: the test keeps its own copy.
    const QString path = folder_.filePath(QStringLiteral("saved.pdf"));
    // The fake desktop answers the save question with this path, as if a person had chosen it.
    desktop_.saveAs = path;
    press(shown, 0, "download");
    // Ends on the file or on a notice, so a failure is reported at once instead of after the full
    // wait.
    ASSERT_TRUE(processUntil([&] { return QFile::exists(path) || !notices_.isEmpty(); }));
    EXPECT_TRUE(notices_.isEmpty()) << notices_.join(u'|').toStdString();
    ASSERT_EQ(desktop_.asked.size(), 1);
    EXPECT_EQ(desktop_.asked[0].what, QStringLiteral("save"));
    // The slash in "a/b.pdf" becomes an underscore in the offered name, since it would otherwise
    // read as a folder separator.
    EXPECT_EQ(desktop_.asked[0].name, QStringLiteral("a_b.pdf"));
    EXPECT_EQ(desktop_.asked[0].extension, QStringLiteral("pdf"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    // The dialog stays open for the next document.
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(SharedDocumentsTest, ACancelledSaveWritesNothingAndAFailureSaysSo)
{
    const struct {
        const char *name;
        int status;
        std::optional<QString> saveAs;
        const char *notice; // null: none
    } rows[] = {
        { "cancelled", 200, std::nullopt, nullptr },
        { "download failed", 500, QStringLiteral("x.pdf"), text::documentDownloadFailed },
        { "write failed", 200, QStringLiteral("missing/x.pdf"), text::documentDownloadFailed },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        notices_.clear();
        desktop_.asked.clear();
        server_->route("GET", QByteArray(documentsPath) + "/d1/download",
            FakeReply { .status = row.status, .body = "%PDF-1.4" });
        SharedDocumentsDialog *shown = twoDocuments();
        ASSERT_TRUE(shown);
        // An empty optional stands for the person cancelling the save question. That is a choice
        // and not a failure, so no notice is expected.
        desktop_.saveAs = row.saveAs ? std::optional(folder_.filePath(*row.saveAs)) : std::nullopt;
        press(shown, 0, "download");
        if (row.notice) {
            ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
            EXPECT_EQ(notices_, QStringList { ar(row.notice) });
        } else {
            EXPECT_EQ(desktop_.asked.size(), 1);
            EXPECT_TRUE(notices_.isEmpty());
        }
        if (row.saveAs) {
            // Neither kind of failure may leave a file behind at the chosen path.
            EXPECT_FALSE(QFile::exists(folder_.filePath(*row.saveAs)));
        }
        shown->reject();
        closePage();
    }
}

TEST_F(SharedDocumentsTest, PrintingHandsOnlyAPdfToThePrinter)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool printed;
    } rows[] = {
        { "a PDF", "%PDF-1.7 body", true },
        { "an HTML page", "<html>%PDF-</html>", false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        notices_.clear();
        desktop_.asked.clear();
        server_->route(
            "GET", QByteArray(documentsPath) + "/d1/print", FakeReply { .status = 200, .body = row.bytes });
        SharedDocumentsDialog *shown = twoDocuments();
        ASSERT_TRUE(shown);
        // Requests from the first round are still recorded, so the second must add exactly one to
        // whatever is there already.
        const std::size_t before = requestsTo(QByteArray(documentsPath) + "/d1/print", "GET").size();
        press(shown, 0, "print");
        ASSERT_TRUE(processUntil([&] { return !desktop_.asked.isEmpty() || !notices_.isEmpty(); }));
        EXPECT_EQ(requestsTo(QByteArray(documentsPath) + "/d1/print", "GET").size(), before + 1);
        if (row.printed) {
            ASSERT_EQ(desktop_.asked.size(), 1);
            EXPECT_EQ(desktop_.asked[0].what, QStringLiteral("print"));
            // Printing passes the document's name on unchanged; unlike the download's name, the
            // slash is kept.
            EXPECT_EQ(desktop_.asked[0].name, QStringLiteral("a/b.pdf"));
            EXPECT_EQ(desktop_.asked[0].pdf, row.bytes);
        } else {
            EXPECT_TRUE(desktop_.asked.isEmpty());
            EXPECT_EQ(notices_, QStringList { ar(text::documentPrintFailed) });
        }
        shown->reject();
        closePage();
    }
}

TEST_F(SharedDocumentsTest, AReloadReplacingTheFolderEndsTheActionSilently)
{
    FakeReply held { .status = 200, .body = "%PDF-1.4" };
    held.holdUntilReleased = true;
    server_->route("GET", QByteArray(documentsPath) + "/d1/print", held);
    SharedDocumentsDialog *shown = twoDocuments();
    ASSERT_TRUE(shown);
    // Kept for comparison after the reload. The flow is tied to the folder object it began with,
    // and a folder with the same id does not stand in for it.
    const SharedFolder before = page().controller().selectedFolder();
    press(shown, 0, "print");
    ASSERT_TRUE(processUntil([&] { return !requestsTo(QByteArray(documentsPath) + "/d1/print").empty(); }));
    page().controller().reload();
    ASSERT_TRUE(processUntil([&] { return !page().controller().loading(); }));
    // The same folder again, as a new object.
    page().controller().choose(page().controller().accepted().at(0));
    ASSERT_NE(page().controller().selectedFolder(), before);
    // The print answer arrives only now, when a new folder object is selected. It must be dropped:
    // nothing reaches the printer and no notice appears.
    server_->releaseAll();
    settle();
    EXPECT_TRUE(desktop_.asked.isEmpty());
    EXPECT_TRUE(notices_.isEmpty());
}

// Prints the summary of e1, whose level allows printing. What is printed comes from the server's
// reply to the POST, so the tests shape that reply and inspect the PDF handed to the desktop.
class SharedCaseSummaryTest : public SharedCaseDetailsTest {
protected:
    static constexpr const char *summaryPath = "/api/v1/shared-case-folders/f1/cases/e1/print-summary";

    // Prints "Lease"'s summary as the server answers it; the PDF handed to the printer, if any.
    std::optional<QByteArray> print(Json answer)
    {
        server_->route("POST", summaryPath, jsonReply(std::move(answer)));
        openServer(serverEntries);
        detail(QStringLiteral("Lease"));
        click("printSummary");
        // The wait is long because the flow makes its request, reads fonts and builds a PDF before
        // the desktop is asked. A notice ends it too, and then there is no PDF to return.
        processUntil([&] { return !desktop_.asked.isEmpty() || !notices_.isEmpty(); }, 20s);
        if (desktop_.asked.isEmpty()) {
            return std::nullopt;
        }
        EXPECT_EQ(desktop_.asked.back().name, QStringLiteral("Shared case summary"));
        return desktop_.asked.back().pdf;
    }

    static Json summary(Json title, const char *date)
    {
        return Json { { "title", std::move(title) }, { "number", "7/2026" }, { "court", "Muscat court" },
            { "office", Json { { "name", "Bayan" } } }, { "date", date } };
    }
};

TEST_F(SharedCaseSummaryTest, TheSummaryIsTheServersAnswerWithItsOutline)
{
    const std::optional<QByteArray> pdf = print(summary("<img src=x> Lease", "2026-03-05T01:00:00+04:00"));
    ASSERT_TRUE(pdf);
    const auto posted = requestsTo(summaryPath, "POST");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, QByteArray("{}"));

    QBuffer buffer;
    buffer.setData(*pdf);
    // The document reads from this buffer, so it is opened first and must live as long as the
    // document does.
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    QPdfBookmarkModel outline;
    outline.setDocument(&document);
    ASSERT_EQ(outline.rowCount(), 1);
    EXPECT_EQ(outline.data(outline.index(0, 0), int(QPdfBookmarkModel::Role::Title)).toString(),
        ar(text::summaryHeading));
    // Pages are counted from 0 in the outline, so this is the first page; pageText below is asked
    // for page 1.
    EXPECT_EQ(outline.data(outline.index(0, 0), int(QPdfBookmarkModel::Role::Page)).toInt(), 0);

    // The extraction moves marks around the Arabic words: their letters keep their order.
    const QString page = letters(pageText(*pdf, 1));
    qsizetype at = page.indexOf(letters(ar(text::summaryHeading)));
    EXPECT_EQ(at, 0) << page.toStdString();
    // Each search starts one place after the previous label, so the labels must be present and in
    // this order. A missing label gives -1, which fails the comparison.
    for (const char *label : { text::summaryCase, text::summaryNumber, text::summaryCourt,
             text::summaryOffice, text::summaryDate }) {
        const qsizetype next = page.indexOf(letters(ar(label)), at + 1);
        EXPECT_GT(next, at) << label;
        at = next;
    }
    // The markup is text: its brackets are printed, nothing is drawn for it.
    EXPECT_TRUE(page.contains(QStringLiteral("imgsrcxLease"))) << page.toStdString();
    // Extraction mirrors brackets in a right-to-left line: both are there, either way round.
    EXPECT_EQ(pageText(*pdf, 1).count(u'<') + pageText(*pdf, 1).count(u'>'), 2);
    EXPECT_TRUE(page.contains(QStringLiteral("20260305"))) << page.toStdString();
    // Latin letters take the fallback; nothing else is embedded.
    const QStringList fonts = embeddedFonts(*pdf);
    // Exactly two fonts: the Arabic one, and the fallback that the Latin title, number and court
    // name call for.
    ASSERT_EQ(fonts.size(), 2) << fonts.join(u',').toStdString();
    EXPECT_TRUE(fonts.filter(QStringLiteral("NotoSansArabic")).size() == 1);
    EXPECT_TRUE(fonts.filter(QStringLiteral("DejaVuSans")).size() == 1);
}

TEST_F(SharedCaseSummaryTest, ATimestampPrintsTheDayTheDetailsShow)
{
    // A time with an offset is turned into the Muscat day: 21:30 UTC on the 4th is 01:30 on the
    // 5th. A time without an offset and a bare date keep the day they are written with. Another
    // date form, such as 05/03/2026, gives no day at all and is not guessed at.
    const struct {
        const char *date;
        std::optional<QString> day;
    } rows[] = {
        { "2026-03-05T01:00:00+04:00", QStringLiteral("2026-03-05") },
        { "2026-03-04T21:30:00Z", QStringLiteral("2026-03-05") },
        { "2026-03-05", QStringLiteral("2026-03-05") },
        { "2026-03-05T00:30:00", QStringLiteral("2026-03-05") },
        { "05/03/2026", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.date);
        EXPECT_EQ(sharedCaseSummaryDay(QString::fromUtf8(row.date)), row.day);
    }
}

TEST_F(SharedCaseSummaryTest, MissingValuesPrintNothingAfterTheirLabels)
{
    // Title and court are absent, the number is null, and the office is an object without a name.
    // All four read as empty and leave a bare label, while the date is still printed.
    Json answer = Json { { "office", Json::object() }, { "date", "2026-03-05" }, { "number", nullptr } };
    const SharedCaseSummary read = SharedCaseSummary::fromJson(answer);
    EXPECT_EQ(read.paragraphs(),
        QStringList(
            { ar(text::summaryCase), ar(text::summaryNumber), ar(text::summaryCourt), ar(text::summaryOffice),
                ar(text::summaryDate) + daily_bag::embeddedDay(QStringLiteral("2026-03-05"), true) }));
}

TEST_F(SharedCaseSummaryTest, WithoutAnOfficeOrItsFontsNothingIsPrinted)
{
    // An office object without a name would do, as the test above shows; here the office is absent
    // or is plain text, or the date is missing. The last row has a complete answer and fails on
    // its fonts alone. All four end in the same notice.
    const struct {
        const char *name;
        Json answer;
        bool fontsFail;
    } rows[] = {
        { "no office", Json { { "title", "Lease" }, { "date", "2026-03-05" } }, false },
        { "office not an object", Json { { "office", "Bayan" }, { "date", "2026-03-05" } }, false },
        { "no date", Json { { "office", Json { { "name", "Bayan" } } } }, false },
        { "no fonts", summary("Lease", "2026-03-05"), true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // print() also stops waiting on a notice, so one left from the previous row would end the
        // wait before this row's outcome.
        notices_.clear();
        fontsFail_ = row.fontsFail;
        EXPECT_FALSE(print(row.answer));
        EXPECT_EQ(notices_, QStringList { ar(text::summaryPrintFailed) });
        closePage();
    }
}

TEST_F(SharedCaseDetailsTest, MarkupShowsLiterally)
{
    Json items = Json::array({ entry("e1", "00003", "read_documents", "<b>x</b>", "2026-03-05") });
    // The note carries the same markup as the title, so the check covers the title label and a
    // value row.
    items[0].emplace("financial_note", "<b>x</b>");
    openServer(items);
    QWidget *details = one("caseDetails");
    ASSERT_TRUE(details);
    bool titled = false;
    for (QLabel *label : details->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("<b>x</b>")) {
            titled = true;
            // A QLabel left at its default format guesses, and would draw this text as a bold x
            // without its tags.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_TRUE(titled);
    EXPECT_TRUE(labels("detailValue", details).contains(QStringLiteral("<b>x</b>")));
    click("openCaseFile");
    SharedCaseView *view = casePage();
    ASSERT_TRUE(view);
    for (QLabel *label : view->findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("<b>"))) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
}

// Works on e3, the entry added by the viewing office 00002. The tests cover who may change its
// access or take it out, and what each action sends.
class OwnSharedCaseTest : public SharedCaseDetailsTest {
protected:
    static constexpr const char *ownPath = "/api/v1/shared-case-folders/f1/cases/e3";

    // The visible top-level dialog of this title, once it shows.
    QDialog *dialogTitled(const char *title) const
    {
        QDialog *found = nullptr;
        processUntil([&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QDialog *>(window);
                    d && d->isVisible() && d->windowTitle() == ar(title)) {
                    found = d;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    // Goes through the levels in a fixed order and skips missing buttons, so it tells which
    // options are offered and not how they are arranged on screen.
    QStringList optionTexts(QDialog *dialog) const
    {
        QStringList out;
        for (const char *level : { "read_only", "read_print", "read_documents" }) {
            if (auto *button = one<QPushButton>(level, dialog)) {
                out << button->text();
            }
        }
        return out;
    }
};

TEST_F(OwnSharedCaseTest, OnlyTheOwnersOwnEntriesInServerModeOfferTheAccessChange)
{
    Json withoutId = serverEntries;
    // Index 2 is the "Own" entry. The id is taken from a copy, so the shared list stays whole for
    // the other rows and tests.
    withoutId[2].erase("entry_id");
    // Changing access takes an owner, the own office's entry and an entry id; removal takes the
    // last two and is open to lawyers. Without an id there is no address to send either request
    // to, so neither button is offered.
    const struct {
        const char *name;
        const char *title;
        bool owner;
        Json items;
        bool access;
        bool remove;
    } rows[] = {
        { "owner, own entry", "Own", true, serverEntries, true, true },
        { "lawyer, own entry", "Own", false, serverEntries, false, true },
        { "own entry without id", "Own", true, withoutId, false, false },
        { "the other office's entry", "Lease", true, serverEntries, false, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        openServer(row.items, true, row.owner);
        detail(QString::fromUtf8(row.title));
        QWidget *details = one("caseDetails");
        ASSERT_TRUE(details);
        EXPECT_EQ(bool(one("changeAccess", details)), row.access);
        EXPECT_EQ(bool(one("removeCase", details)), row.remove);
        closePage();
    }
    // The review: removal for every role, never the access change.
    auto &review = openReview();
    for (const bool owner : { true, false }) {
        review.controller().setOwnerView(owner);
        settleWidgets();
        EXPECT_TRUE(one("removeCase", one("caseDetails")));
        EXPECT_FALSE(one("changeAccess", one("caseDetails")));
    }
}

TEST_F(OwnSharedCaseTest, TheAccessDialogSendsTheChosenLevelAndSelectsTheRefreshedEntry)
{
    // The options follow the server's offer: without documents the third level is missing.
    // Choosing the level an entry already has still sends a request, so the dialog does not filter
    // out unchanged choices.
    const struct {
        const char *name;
        bool documentsAvailable;
        QStringList options;
        const char *chosen; // null: cancelled
    } rows[] = {
        { "cancelled", true,
            { ar(text::optionReadOnly), ar(text::optionReadPrint), ar(text::optionReadDocuments) }, nullptr },
        { "read_print", false, { ar(text::optionReadOnly), ar(text::optionReadPrint) }, "read_print" },
        // Its level already: sent again all the same.
        { "read_documents again", true,
            { ar(text::optionReadOnly), ar(text::optionReadPrint), ar(text::optionReadDocuments) },
            "read_documents" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server_->route("PATCH", QByteArray(ownPath) + "/access", jsonReply("{}"));
        openServer(serverEntries, row.documentsAvailable);
        detail(QStringLiteral("Own"));
        const std::size_t before = requestsTo(QByteArray(ownPath) + "/access").size();
        click("changeAccess", one("caseDetails"));
        QDialog *dialog = dialogTitled(text::changeAccess);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(optionTexts(dialog), row.options);
        EXPECT_TRUE(laidOutRightToLeft(dialog));
        if (!row.chosen) {
            click("cancel", dialog);
            settle();
            EXPECT_EQ(requestsTo(QByteArray(ownPath) + "/access").size(), before);
            closePage();
            continue;
        }
        // Counted just before the choice, so that the growth awaited below is the refresh that
        // follows the change and not the first load.
        const std::size_t reads = requestsTo(entries).size();
        click(row.chosen, dialog);
        ASSERT_TRUE(processUntil([&] { return requestsTo(entries).size() > reads; }));
        settle();
        const auto patched = requestsTo(QByteArray(ownPath) + "/access", "PATCH");
        ASSERT_EQ(patched.size(), before + 1);
        EXPECT_EQ(Json::parse(patched.back().body.toStdString()), (Json { { "access", row.chosen } }));
        // The refresh brings new entry records, so the selection can survive only by finding e3
        // again. Both the selected entry and the one shown in the details must be it.
        ASSERT_TRUE(page().controller().selectedEntry());
        EXPECT_EQ(page().controller().selectedEntry()->entryId, QStringLiteral("e3"));
        EXPECT_EQ(page().controller().detailedEntry()->entryId, QStringLiteral("e3"));
        EXPECT_TRUE(notices_.isEmpty());
        closePage();
    }
}

TEST_F(OwnSharedCaseTest, AFailedAccessChangeSaysSo)
{
    // A refusal by the server gives the same kind of notice as any other failed change.
    server_->route("PATCH", QByteArray(ownPath) + "/access", jsonReply("{}", 403));
    openServer(serverEntries);
    detail(QStringLiteral("Own"));
    click("changeAccess", one("caseDetails"));
    QDialog *dialog = dialogTitled(text::changeAccess);
    ASSERT_TRUE(dialog);
    click("read_print", dialog);
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, QStringList { ar(text::changeAccessFailed) });
}

TEST_F(OwnSharedCaseTest, RemovalAsksFirstThenTakesTheEntryOut)
{
    server_->route("DELETE", ownPath, jsonReply("{}"));
    // The cancelled round has to come first: its check that no DELETE was ever sent, and the later
    // check for exactly one, both depend on the record being empty until then.
    for (const bool confirmed : { false, true }) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        // A lawyer may take the own office's cases out.
        openServer(serverEntries, true, false);
        detail(QStringLiteral("Own"));
        const std::size_t reads = requestsTo(entries).size();
        click("removeCase", one("caseDetails"));
        QDialog *question = dialogTitled(text::removeCase);
        ASSERT_TRUE(question);
        EXPECT_EQ(labels("removalText", question),
            QStringList { ar(text::removalBefore) + QStringLiteral("Own") + ar(text::removalAfter) });
        EXPECT_TRUE(laidOutRightToLeft(question));
        if (!confirmed) {
            click("cancel", question);
            settle();
            EXPECT_TRUE(requestsTo(ownPath, "DELETE").empty());
            EXPECT_TRUE(page().controller().selectedEntry());
            closePage();
            continue;
        }
        click("confirm", question);
        ASSERT_TRUE(processUntil([&] { return requestsTo(entries).size() > reads; }));
        settle();
        const auto deleted = requestsTo(ownPath, "DELETE");
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].body, QByteArray("{}"));
        // The routed list still contains e3 after the removal, so the selection is dropped by the
        // removal itself and not because the entry has gone from the reply.
        EXPECT_FALSE(page().controller().selectedEntry());
        EXPECT_TRUE(notices_.isEmpty());
        closePage();
    }
}

TEST_F(OwnSharedCaseTest, TheReviewRemovesFromTheModelAndAFailureSaysSo)
{
    auto &review = openReview();
    review.controller().setOwnerView(false);
    settleWidgets();
    ASSERT_EQ(review.controller().allEntries().size(), 1u);
    click("removeCase", one("caseDetails"));
    QDialog *question = dialogTitled(text::removeCase);
    ASSERT_TRUE(question);
    click("confirm", question);
    settle();
    // The entry must go from the page and from the model behind it, and with no case left in the
    // folder the details disappear too.
    EXPECT_TRUE(review.controller().allEntries().empty());
    EXPECT_TRUE(model_.entries(QStringLiteral("00002"), model_.folders()[1]).empty());
    EXPECT_FALSE(one("caseDetails"));
    closePage();

    // The second half repeats the removal in server mode with a failing reply, since the in-memory
    // model has no request that could fail.
    server_->route("DELETE", ownPath, jsonReply("{}", 500));
    openServer(serverEntries);
    detail(QStringLiteral("Own"));
    click("removeCase", one("caseDetails"));
    question = dialogTitled(text::removeCase);
    ASSERT_TRUE(question);
    click("confirm", question);
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, QStringList { ar(text::removeFailed) });
}

// Follows adding a case from the add button through the picker to the add dialog. pick() goes the
// whole way to the dialog and notes in offered_ what the picker listed; tests about the picker
// alone build one directly.
class AddSharedCaseTest : public SharedCaseDetailsTest {
protected:
    // The picker pushed last, held until it answers.
    SharedCasePicker *picker() const
    {
        for (auto it = navigator_.pushedPages.rbegin(); it != navigator_.pushedPages.rend(); ++it) {
            if (auto *found = dynamic_cast<SharedCasePicker *>(it->get())) {
                return found;
            }
        }
        return nullptr;
    }
    // The ids of the register's rows, in order.
    static QStringList rowIds(SharedCasePicker &picker)
    {
        QStringList ids;
        const RecordListModel &rows = picker.directory()->cases();
        for (int row = 0; row < rows.rowCount(); ++row) {
            ids << rows.value(row, "id").toString();
        }
        return ids;
    }
    // Starts adding and takes this case in the picker; the add dialog then.
    SharedCaseAddDialog *pick(const char *id)
    {
        // Held so that the picker waits for a choice. Without this the push answers null and no
        // dialog follows.
        navigator_.holdPushes = true;
        click("addCase");
        SharedCasePicker *shown = nullptr;
        processUntil([&] { return (shown = picker()) != nullptr; });
        if (!shown) {
            return nullptr;
        }
        // Noted before the choice is made, because afterwards the picker has given its answer and
        // need not be there to ask.
        offered_ = rowIds(*shown);
        shown->directory()->select(QString::fromUtf8(id));
        settleWidgets();
        auto *open = one<QPushButton>("openCase", shown);
        if (!open) {
            return nullptr;
        }
        open->click();
        return dialog<SharedCaseAddDialog>();
    }
    void serveCandidates(Json items, int status = 200)
    {
        server_->route("GET", "/api/v1/cases", jsonReply(Json { { "items", std::move(items) } }, status));
    }
    static Json candidate(const char *id, const char *title, const char *date, const char *client = "Salim")
    {
        return Json { { "id", id }, { "title", title }, { "number", "9/2026" }, { "court", "Sohar court" },
            { "date", date }, { "client", client }, { "status", "open" } };
    }
    // The same address serves reading and adding, so the tests count POST requests here; the
    // page's own GETs would otherwise be mixed in.
    static const QByteArray addPath;
    // The rows the last picker offered.
    QStringList offered_;
};
const QByteArray AddSharedCaseTest::addPath = "/api/v1/shared-case-folders/f1/cases";

TEST_F(AddSharedCaseTest, TheReviewOffersOnlyTheOfficesOtherCaseAddedReadOnly)
{
    auto &review = openReview();
    SharedCaseAddDialog *shown = pick("two-2");
    // The office's other case is in the folder already and is left out of the offer.
    EXPECT_EQ(offered_, QStringList { QStringLiteral("two-2") });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), SharedCaseAddDialog::fixedWidth);
    EXPECT_FALSE(one("allowPrint", shown) || one("allowDocuments", shown));
    EXPECT_TRUE(laidOutRightToLeft(shown));
    click("addTheCase", shown);
    settle();
    ASSERT_EQ(review.controller().allEntries().size(), 2u);
    for (const SharedFolderReviewEntry &entry : review.controller().allEntries()) {
        EXPECT_FALSE(entry.printAllowed || entry.documentsAllowed);
    }

    // The first picker may still be in the list, so the number of pushes is compared and not
    // expected to be zero. With both cases in the folder, pressing the button gives a notice and
    // opens no picker.
    const std::size_t pushes = navigator_.pushedPages.size();
    click("addCase");
    settle();
    EXPECT_EQ(navigator_.pushedPages.size(), pushes);
    EXPECT_EQ(noticeOn(&review), ar(text::noOtherCases));
}

TEST_F(AddSharedCaseTest, ThePickerFindsByEachFieldNewestFirst)
{
    const auto made = [](const char *id, const char *number, const char *title, const char *client, int day) {
        SharedFolderReviewCase c;
        c.id = QString::fromUtf8(id);
        c.number = QString::fromUtf8(number);
        c.title = QString::fromUtf8(title);
        c.court = QStringLiteral("Sohar court");
        c.clientName = QString::fromUtf8(client);
        c.date = QDateTime(QDate(2026, 3, day), QTime(9, 0), Qt::UTC);
        c.status = QStringLiteral("open");
        return c;
    };
    // Given in the order old, new, mid, with days 1, 20 and 10 of the month, so the expected new,
    // mid, old can come only from sorting by date.
    SharedCasePicker picker(context().withStrings(Strings::forLanguage(true)),
        { made("old", "١٢/٢٠٢٦", "Lease", "Aisha", 1), made("new", "77/2026", "<b>x</b>", "<b>y</b>", 20),
            made("mid", "5/2026", "Sale", "Salim", 10) });
    EXPECT_EQ(picker.windowTitle(), ar(text::officeCases));
    // Right to left, its scroll bar always shown on the right.
    picker.resize(900, 600);
    picker.show();
    settleWidgets();
    auto *scroll = picker.findChild<QScrollArea *>(QStringLiteral("pickerScroll"));
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GT(scroll->verticalScrollBar()->mapTo(&picker, QPoint()).x(), picker.width() / 2);
    EXPECT_TRUE(laidOutRightToLeft(scroll->widget()));
    EXPECT_TRUE(firstColumnOnTheRight(
        picker.searchField(), picker.directory()->findChild<QWidget *>(QStringLiteral("caseSearch"))));
    EXPECT_EQ(
        rowIds(picker), QStringList({ QStringLiteral("new"), QStringLiteral("mid"), QStringLiteral("old") }));
    // Matching ignores letter case and surrounding spaces, and treats Arabic and Latin digits
    // alike in both directions: "12/2026" finds the number written in Arabic digits, and "٧٧"
    // finds 77/2026. A court shared by all three returns them all, still newest first.
    const struct {
        const char *typed;
        QStringList ids;
    } rows[] = {
        { "salim", { QStringLiteral("mid") } },
        { " LEASE ", { QStringLiteral("old") } },
        { "12/2026", { QStringLiteral("old") } },
        { "٧٧", { QStringLiteral("new") } },
        { "sohar", { QStringLiteral("new"), QStringLiteral("mid"), QStringLiteral("old") } },
        { "<b>y", { QStringLiteral("new") } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        picker.searchField()->setText(QString::fromUtf8(row.typed));
        settleWidgets();
        EXPECT_EQ(rowIds(picker), row.ids);
    }
    // Markup in a title or a client is text.
    picker.searchField()->setText(QStringLiteral("77"));
    settleWidgets();
    bool literal = false;
    for (QLabel *label : picker.findChildren<QLabel *>()) {
        if (label->text().contains(QStringLiteral("<b>"))) {
            literal = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
    // Guards the loop above, which would pass without checking anything if no label showed the
    // markup.
    EXPECT_TRUE(literal);
}

TEST_F(AddSharedCaseTest, ALargeOfficeDrawsOnePageOfMatchesWithTheirTotal)
{
    std::vector<SharedFolderReviewCase> many;
    for (int i = 0; i < 5000; ++i) {
        SharedFolderReviewCase c;
        c.id = QString::number(i);
        c.number = QStringLiteral("%1/2026").arg(i);
        c.title = QStringLiteral("Case");
        // One second apart, so a higher index is newer and the order has no ties.
        c.date = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i);
        c.status = QStringLiteral("open");
        many.push_back(std::move(c));
    }
    SharedCasePicker picker(context().withStrings(Strings::forLanguage(true)), std::move(many));
    // A single page of 20 rows is loaded, while the total counts all matches.
    EXPECT_EQ(picker.directory()->cases().rowCount(), 20);
    EXPECT_EQ(picker.controller().total(), 5000);
    picker.searchField()->setText(QStringLiteral("17/2026"));
    settleWidgets();
    // 17, 117, ..., 4917: the oldest of them, 17, is far past the first page.
    EXPECT_EQ(picker.controller().total(), 50);
    // Two texts are set with no settling between them, and the rows must answer the later one.
    picker.searchField()->setText(QStringLiteral(" 17/2026"));
    picker.searchField()->setText(QStringLiteral("4017/2026"));
    settleWidgets();
    EXPECT_EQ(rowIds(picker), QStringList { QStringLiteral("4017") });
}

TEST_F(AddSharedCaseTest, LeavingThePickerSendsNothing)
{
    serveCandidates(Json::array({ candidate("c9", "Claim", "2026-03-01") }));
    openServer(serverEntries);
    // Not held: the push answers null, as the back button does.
    click("addCase");
    settle();
    // Shows that the picker did open; otherwise finding no dialog and no request would prove
    // nothing.
    ASSERT_TRUE(picker());
    EXPECT_FALSE(dialog<SharedCaseAddDialog>());
    EXPECT_TRUE(requestsTo(addPath, "POST").empty());
}

TEST_F(AddSharedCaseTest, TheOwnerChoosesTheLevelAndALawyerReadingOnly)
{
    // A lawyer gets no level boxes even where documents are offered. An owner always gets printing
    // here, and documents only if the server offers them.
    const struct {
        const char *name;
        bool owner;
        bool documentsAvailable;
        bool printBox;
        bool documentsBox;
    } rows[] = {
        { "lawyer", false, true, false, false },
        { "owner without documents", true, false, true, false },
        { "owner with documents", true, true, true, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        serveCandidates(Json::array({ candidate("c9", "Claim", "2026-03-01") }));
        openServer(serverEntries, row.documentsAvailable, row.owner);
        SharedCaseAddDialog *shown = pick("c9");
        ASSERT_TRUE(shown);
        EXPECT_EQ(bool(one("allowPrint", shown)), row.printBox);
        EXPECT_EQ(bool(one("allowDocuments", shown)), row.documentsBox);
        shown->reject();
        settle();
        // picker() returns the newest one it finds, so one left here could be taken in the next
        // round before the new picker has been pushed.
        navigator_.pushedPages.clear();
        closePage();
    }
    EXPECT_TRUE(requestsTo(addPath, "POST").empty());
}

TEST_F(AddSharedCaseTest, DocumentsLockPrintingOnAndGoAsTheirLevel)
{
    server_->route("POST", addPath, jsonReply("{}"));
    // The other office added a case of the same id: this side may add it once too.
    serveCandidates(Json::array({ candidate("case-e1", "Lease", "2026-03-01") }));
    openServer(serverEntries);
    SharedCaseAddDialog *shown = pick("case-e1");
    ASSERT_TRUE(shown);
    auto *print = one<QCheckBox>("allowPrint", shown);
    auto *documents = one<QCheckBox>("allowDocuments", shown);
    ASSERT_TRUE(print && documents);
    // Reading documents includes printing, so ticking one ticks the other and locks it. The
    // request then names the single level read_documents, with no separate mark for printing.
    documents->click();
    EXPECT_TRUE(print->isChecked());
    EXPECT_FALSE(print->isEnabled());
    click("addTheCase", shown);
    ASSERT_TRUE(processUntil([&] { return !requestsTo(addPath, "POST").empty(); }));
    EXPECT_EQ(Json::parse(requestsTo(addPath, "POST")[0].body.toStdString()),
        Json::parse(R"({"case_id":"case-e1","access":"read_documents"})"));
}

TEST_F(AddSharedCaseTest, AFinancialNoteGoesAsTypedWithinItsLimit)
{
    server_->route("POST", addPath, jsonReply("{}"));
    serveCandidates(Json::array({ candidate("c9", "Claim", "2026-03-01") }));
    openServer(serverEntries, true, false);
    SharedCaseAddDialog *shown = pick("c9");
    ASSERT_TRUE(shown);
    auto *add = one<QPushButton>("addTheCase", shown);
    EXPECT_TRUE(add->isEnabled());
    one<QCheckBox>("shareNote", shown)->click();
    auto *note = one<QPlainTextEdit>("noteField", shown);
    ASSERT_TRUE(note);
    // Ticking the note box makes a note required: an empty one or one of blanks alone blocks the
    // add button, which was enabled before the tick.
    EXPECT_FALSE(add->isEnabled());
    note->setPlainText(QStringLiteral("  \n "));
    EXPECT_FALSE(add->isEnabled());
    // One character over the limit is cut back to 240 instead of being refused.
    note->setPlainText(QString(241, u'x'));
    EXPECT_EQ(note->toPlainText().size(), 240);
    note->setPlainText(QStringLiteral(" 300 ر.ع "));
    EXPECT_TRUE(add->isEnabled());
    add->click();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(addPath, "POST").empty(); }));
    // The spaces around the note are sent as typed; the blank test looks past them but does not
    // trim the text. A lawyer's request carries no access key at all.
    EXPECT_EQ(Json::parse(requestsTo(addPath, "POST")[0].body.toStdString()),
        (Json { { "case_id", "c9" }, { "financial_note", " 300 ر.ع " } }));
}

TEST_F(AddSharedCaseTest, AFailedListOrAddSaysSo)
{
    const struct {
        const char *name;
        int listStatus;
        const char *notice;
    } rows[] = {
        { "the office's cases", 500, text::officeCasesFailed },
        { "the add", 200, text::addFailed },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        notices_.clear();
        server_->route("POST", addPath, jsonReply("{}", 500));
        serveCandidates(Json::array({ candidate("c9", "Claim", "2026-03-01") }), row.listStatus);
        openServer(serverEntries);
        // With a failing list there is no picker to wait for, so the button alone is pressed.
        // Otherwise the list succeeds and the failure comes from the POST after the dialog.
        if (row.listStatus == 200) {
            SharedCaseAddDialog *shown = pick("c9");
            ASSERT_TRUE(shown);
            click("addTheCase", shown);
        } else {
            click("addCase");
        }
        ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
        EXPECT_EQ(notices_, QStringList { ar(row.notice) });
        navigator_.pushedPages.clear();
        closePage();
    }
}

} // namespace
} // namespace rarade::test
