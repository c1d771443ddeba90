// The read-only view of a case another office shares: its summary read from page arguments, the
// header and facts it shows, the add-to-bag button's one run at a time, the assign action, and that
// nothing is read, timed or asked of a session.
#include "app/case_page/shared_case_view.h"

#include "app/net/api/api_client.h"
#include "tests/case_page/case_work_driving.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

// The date is 22:30 UTC on 28 February, chosen because four hours ahead, in Muscat, it is already
// 02:30 on 1 March. The header test therefore expects "01/03/2026", and a view that printed the
// UTC day would fail it. 2026 has no 29 February, so one step over midnight also crosses the
// month.
Json fullSnapshot()
{
    return Json { { "number", "12/2026" }, { "title", "Lease dispute" }, { "court", "Muscat Primary Court" },
        { "office_name", "Al Noor Advocates" }, { "status", "open" }, { "date", "2026-02-28T22:30:00Z" },
        { "client_name", "Salim Trading" }, { "branch", "Sohar" },
        { "financial_note", "Fees settled in full." } };
}

SharedCaseSnapshot snapshotOf(const Json &object)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    // After a recorded failure the caller carries on with a default snapshot instead of reading an
    // empty optional.
    std::optional<SharedCaseSnapshot> snapshot = SharedCaseSnapshot::fromJson(object);
    EXPECT_TRUE(snapshot);
    return snapshot.value_or(SharedCaseSnapshot {});
}

// Collects the text of the labels at any depth under root, hidden ones too, so a match proves that
// a label exists and not that it can be seen.
QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        texts << label->text();
    }
    return texts;
}

// Stands in for the real add: it records that a run started, then stays suspended until the test
// completes or fails done. The Completion is taken by value, so the coroutine keeps its own handle
// while the test's variable may be replaced. The counter is only pointed at and must outlive the
// run.
Task<> waitFor(Completion<> done, int *calls)
{
    // Counted before the wait, so a run that is still pending already shows in calls.
    ++*calls;
    co_await done;
}

// An add that finishes without suspending, for a test that only needs the action to be present.
// The co_return is what makes the function a coroutine.
Task<> addedAtOnce()
{
    co_return;
}

// A view made over a session nobody signed in to: whatever it asked of the server would show.
class SharedCaseViewTest : public test::PageTest {
protected:
    // The base runs first because server_ comes from it. The request count is taken last, after
    // the session is built, so expectQuiet() measures only what happens from the test body on.
    void SetUp() override
    {
        PageTest::SetUp();
        signedOut_ = std::make_unique<AppSession>(std::make_unique<ApiClient>(test::startedVault(*server_)));
        before_ = server_->requestCount();
    }
    void TearDown() override
    {
        PageTest::TearDown();
        signedOut_.reset();
    }
    // The language is read from language_ at each call, so a test that wants another one must set
    // it before it makes the view. Clock and timers are both time_, which is how expectQuiet() can
    // see a timer the view starts. Notices keep their text alone, in notices_, and the widget they
    // came from is dropped.
    PageContext sessionless()
    {
        QStringList *notices = &notices_;
        return PageContext(*signedOut_, Strings(QString::fromLatin1(language_)), navigator_,
            { .clock = &time_, .timers = &time_, .notices = [notices](QWidget *, const QString &text) {
                 notices->append(text);
             } });
    }
    // Shows the widget in a window of the context's direction, as the shell would.
    template<class W> W *show(W *view)
    {
        // Replacing the window deletes the previous one together with the view parented to it.
        // Tests that loop over cases get a fresh view each time, and a pointer from an earlier
        // show() must not be used after this.
        window_ = std::make_unique<QWidget>();
        setWindowDirection(window_.get(), sessionless());
        // The parent is set before the window is shown, since Qt shows existing children along
        // with their window but leaves a child added later hidden. From here on the window owns
        // the view.
        view->setParent(window_.get());
        window_->resize(900, 700);
        // The window has no layout, so its size does not reach the view and has to be given
        // separately. Position checks such as the one in the Arabic test depend on this width.
        view->resize(900, 700);
        window_->show();
        return view;
    }
    // Without actions neither button is made, so a test passes just the action it is about.
    SharedCaseView *view(const Json &object, SharedCaseActions actions = {})
    {
        return show(
            new SharedCaseView(sessionless(), QStringLiteral("c1"), snapshotOf(object), std::move(actions)));
    }
    // Compares with the count taken in SetUp, so calling it last covers the building of the view
    // and the clicks too. For timers it sees those still pending at that moment.
    void expectQuiet()
    {
        EXPECT_EQ(server_->requestCount(), before_);
        EXPECT_EQ(time_.pendingTimers(), 0);
    }

    std::unique_ptr<AppSession> signedOut_;
    std::unique_ptr<QWidget> window_;
    int before_ = 0;
};

TEST_F(SharedCaseViewTest, TheHeaderShowsTheSummaryAndOnlyTheFactsGiven)
{
    // Drops exactly the three keys a snapshot may lack. The same cases then run with optionals
    // false, which turns the presence checks below into absence checks.
    Json bare = fullSnapshot();
    for (const char *key : { "client_name", "branch", "financial_note" }) {
        bare.erase(key);
    }
    struct Case {
        const char *name;
        Json snapshot;
        bool optionals;
    };
    for (const Case &c :
        { Case { "all facts", fullSnapshot(), true }, Case { "required only", bare, false } }) {
        SCOPED_TRACE(c.name);
        SharedCaseView *shown = view(c.snapshot);
        EXPECT_EQ(shown->title(), QStringLiteral("Case 360° · 12/2026"));
        const QStringList texts = labelTexts(shown);
        // contains() compares whole label texts, which is why "12/2026" is listed next to the
        // title that ends in it: the title alone would not satisfy it.
        for (const char *text :
            { "Case 360° · 12/2026", "Case", "12/2026", "Shared case", "Lease dispute", "Court",
                "Muscat Primary Court", "Sharing office", "Al Noor Advocates", "Case date", "01/03/2026" }) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
        }
        for (const char *text : { "Client", "Salim Trading", "Branch", "Sohar", "Shared financial note" }) {
            EXPECT_EQ(texts.contains(QString::fromUtf8(text)), c.optionals) << text;
        }
        auto *note = shown->findChild<QLabel *>(QStringLiteral("financialNote"));
        EXPECT_EQ(note != nullptr, c.optionals);
        if (note) {
            EXPECT_TRUE(note->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
        EXPECT_FALSE(shown->findChild<QPushButton *>(QStringLiteral("addToBag")));
        EXPECT_FALSE(shown->findChild<QPushButton *>(QStringLiteral("assignShared")));
        expectQuiet();
    }
}

TEST_F(SharedCaseViewTest, AddingToTheBagRunsOnceAndStaysDoneAfterSuccess)
{
    Completion<> added;
    int calls = 0;
    // The lambda holds a copy of added, yet added.complete() below releases the waiting run, so
    // copies of a Completion share one state.
    SharedCaseView *shown
        = view(fullSnapshot(), { .onAddToBag = [added, &calls] { return waitFor(added, &calls); } });
    auto *button = shown->findChild<QPushButton *>(QStringLiteral("addToBag"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Add to today’s bag"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The button is disabled while the add runs, and a click on a disabled button does nothing.
    // Calling the controller directly goes round the button, so calls staying at 1 also shows that
    // the controller itself refuses a second run.
    shown->controller()->pin();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(button->isEnabled());
    added.complete();
    // Completing only releases the coroutine; the event loop has to turn before the notice and the
    // new button text are there to check.
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(notices_, QStringList { QStringLiteral("Case added to today’s bag") });
    EXPECT_EQ(button->text(), QStringLiteral("In today’s bag"));
    EXPECT_FALSE(button->isEnabled());
    // The same direct call after success: a finished add is not run again either.
    shown->controller()->pin();
    EXPECT_EQ(calls, 1);
    expectQuiet();
}

TEST_F(SharedCaseViewTest, AFailedAddIsANoticeAndTheButtonWorksAgain)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
    };
    // One failure is an API refusal and the other a local error. Both must end in the same notice
    // and leave the button usable.
    const std::vector<Case> cases {
        { "a refusal", std::make_exception_ptr(ApiFailure(QStringLiteral("forbidden"))) },
        { "a local fault", std::make_exception_ptr(StateError("no folder")) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // notices_ belongs to the fixture and would otherwise still hold the two notices of the
        // previous case.
        notices_.clear();
        Completion<> added;
        int calls = 0;
        // Captured by reference here, unlike in the test above, so that the second click picks up
        // the new Completion assigned to added further down.
        SharedCaseView *shown
            = view(fullSnapshot(), { .onAddToBag = [&added, &calls] { return waitFor(added, &calls); } });
        auto *button = shown->findChild<QPushButton *>(QStringLiteral("addToBag"));
        QTest::mouseClick(button, Qt::LeftButton);
        added.fail(c.failure);
        ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
        EXPECT_EQ(notices_, QStringList { QStringLiteral("Could not add case to today’s bag") });
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->text(), QStringLiteral("Add to today’s bag"));
        // The first Completion has already failed, and waiting on it again could not succeed. A
        // fresh one lets the retry run: calls goes from 1 to 2, and the success adds the second
        // notice.
        added = Completion<>();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(calls, 2);
        added.complete();
        ASSERT_TRUE(processUntil([&] { return notices_.size() == 2; }));
        EXPECT_EQ(button->text(), QStringLiteral("In today’s bag"));
    }
    expectQuiet();
}

TEST_F(SharedCaseViewTest, AssigningCallsTheOpenersAction)
{
    int assigned = 0;
    SharedCaseView *shown = view(fullSnapshot(), { .onAssign = [&assigned] { ++assigned; } });
    auto *button = shown->findChild<QPushButton *>(QStringLiteral("assignShared"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Assign case to lawyers"));
    // Each button depends on its own action, so onAssign alone must not bring up the bag button.
    EXPECT_FALSE(shown->findChild<QPushButton *>(QStringLiteral("addToBag")));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(assigned, 1);
    expectQuiet();
}

TEST_F(SharedCaseViewTest, PageArgumentsOpenTheViewOrTheErrorCard)
{
    // Both helpers start from a new fullSnapshot(), so a change made for one case never leaks into
    // the next.
    auto without = [](const char *key) {
        Json snapshot = fullSnapshot();
        snapshot.erase(key);
        return snapshot;
    };
    auto with = [](const char *key, Json value) {
        Json snapshot = fullSnapshot();
        snapshot[key] = std::move(value);
        return snapshot;
    };
    struct Case {
        const char *name;
        Json args;
        bool valid;
    };
    // An empty optional text is accepted, while a missing required key, a value of the wrong type
    // or a date that cannot be read rejects the whole snapshot.
    const std::vector<Case> cases {
        { "a whole snapshot", Json { { "case_id", "c9" }, { "snapshot", fullSnapshot() } }, true },
        { "a bare day", Json { { "case_id", "c9" }, { "snapshot", with("date", "2026-03-01") } }, true },
        { "an empty optional", Json { { "case_id", "c9" }, { "snapshot", with("branch", "") } }, true },
        { "no number", Json { { "case_id", "c9" }, { "snapshot", without("number") } }, false },
        { "no sharing office", Json { { "case_id", "c9" }, { "snapshot", without("office_name") } }, false },
        { "a numeric status", Json { { "case_id", "c9" }, { "snapshot", with("status", 3) } }, false },
        { "no date", Json { { "case_id", "c9" }, { "snapshot", without("date") } }, false },
        { "an unreadable date", Json { { "case_id", "c9" }, { "snapshot", with("date", "yesterday") } },
            false },
        { "a snapshot that is no object", Json { { "case_id", "c9" }, { "snapshot", "12/2026" } }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Even the broken arguments count as a request for this view: requested() is true when the
        // snapshot is a plain string and false, at the end of the test, when the key is absent.
        // Judging the contents is left to fromArgs().
        ASSERT_TRUE(shared_case_view::requested(c.args));
        QWidget *made = show(shared_case_view::fromArgs(sessionless(), c.args, nullptr));
        // fromArgs() gives back a plain widget in either case, and the cast tells the view from
        // the error card.
        auto *shown = qobject_cast<SharedCaseView *>(made);
        EXPECT_EQ(shown != nullptr, c.valid);
        if (shown) {
            EXPECT_EQ(shown->title(), QStringLiteral("Case 360° · 12/2026"));
            EXPECT_EQ(shown->caseId(), QStringLiteral("c9"));
            // Holds for both date forms: the bare day 2026-03-01, and 22:30 UTC on 28 February in
            // a local zone at least an hour and a half ahead of UTC.
            EXPECT_EQ(shown->snapshot().date.toLocalTime().date(), QDate(2026, 3, 1));
            EXPECT_FALSE(shown->findChild<QPushButton *>(QStringLiteral("addToBag")));
            EXPECT_FALSE(shown->findChild<QPushButton *>(QStringLiteral("assignShared")));
        } else {
            auto *error = made->findChild<QLabel *>(QStringLiteral("errorText"));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->text(),
                QStringLiteral(
                    "The office server returned an invalid response. Refresh or contact support."));
        }
    }
    EXPECT_FALSE(shared_case_view::requested(Json { { "case_id", "c9" } }));
    expectQuiet();
}

TEST_F(SharedCaseViewTest, TheSharedViewIsAPageOfItsOwnWithoutTheCasePage)
{
    int assigned = 0;
    SharedCaseView *page = view(fullSnapshot(), { .onAssign = [&assigned] { ++assigned; } });
    // The condition is never true, so the event loop runs for the full 20 ms and anything the page
    // had put off gets its chance to appear before the checks.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(page->title(), QStringLiteral("Case 360° · 12/2026"));
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("case-header")));
    EXPECT_FALSE(page->findChild<QPushButton *>(QStringLiteral("addToBag")));
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("assignShared")), Qt::LeftButton);
    EXPECT_EQ(assigned, 1);
    expectQuiet();
}

TEST_F(SharedCaseViewTest, InArabicTheViewReadsRightToLeft)
{
    // Must come before view(), which reads the language when it builds the context.
    language_ = "ar";
    SharedCaseView *shown
        = view(fullSnapshot(), { .onAddToBag = [] { return addedAtOnce(); }, .onAssign = [] {} });
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(shown->title(), QStringLiteral("القضية 360° · 12/2026"));
    const QStringList texts = labelTexts(shown);
    for (const char *text :
        { "القضية المشتركة", "المكتب الذي أضاف القضية", "تاريخ القضية", "البيان المالي المشارك" }) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_EQ(shown->findChild<QPushButton *>(QStringLiteral("addToBag"))->text(),
        QStringLiteral("إضافة إلى حقيبة اليوم"));
    EXPECT_EQ(shown->findChild<QPushButton *>(QStringLiteral("assignShared"))->text(),
        QStringLiteral("إسناد القضية للمحامين"));
    EXPECT_TRUE(test::laidOutRightToLeft(window_.get()));
    auto *note = shown->findChild<QLabel *>(QStringLiteral("financialNote"));
    ASSERT_TRUE(note);
    // AlignAbsolute matters: without it Qt mirrors AlignRight in a right-to-left widget and the
    // note would end up on the left.
    EXPECT_EQ(note->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignAbsolute | Qt::AlignRight);
    // Maps the note's right edge into the view. At a width of 900 it has to lie beyond 675.
    EXPECT_GT(note->mapTo(shown, QPoint(note->width(), 0)).x(), shown->width() * 3 / 4) << "at the right";
    expectQuiet();
}

} // namespace
} // namespace rarade
