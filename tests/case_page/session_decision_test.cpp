/*
 * Runs the flows that record a hearing's decision, complete a case task and follow up a judgment,
 * against a fake server, and checks what is sent, shared, announced and opened. A test starts a
 * flow on a page, fills the dialog it shows, submits or rejects it, and waits for the flow to
 * finish. Requests, shares and navigations pile up over a test, so loops compare with sizes taken
 * beforehand or clear the lists. Rights and language are set before the page opens. The
 * next-hearing rules are also tested alone, without a dialog.
 */
#include "app/case_page/judgment_editors.h"
#include "app/case_page/session_decision.h"
#include "app/net/api/api_failure.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/forms/record_dialog.h"
#include "app/ui/page/view_flow.h"
#include "tests/case_page/decision_test_support.h"
#include "tests/modules/act_form_driving.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace rarade {
namespace {

using case_deadline_panel::JudgmentEditor;
using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

// The h1 in the path is the id that hearing() gives its record, so the two must change together.
const QByteArray decisionPath = "/api/v1/sessions/h1/decision";
const QByteArray reauthPath = "/api/v1/auth/reauth";

Json hearing(const char *status = "scheduled")
{
    return Json { { "id", "h1" }, { "status", status }, { "scheduled_at", "2026-01-05T06:00:00Z" },
        { "case_id", "c1" } };
}

// What a filled judgment editor holds. Its "decision" takes the place of the typed decision in a
// hearing's body and is sent as "judgment" in a task's.
Json ruling()
{
    return Json { { "decision", "Ruled for the client" }, { "judgment_date", "2026-01-01" },
        { "filing_kind", "appeal" } };
}

class SessionDecisionTest : public test::DecisionFlowTest {
protected:
    // The right must be granted before a hearing is opened, since without it the flow shows a
    // read-only view and no form. The plain "{}" answer carries no filing_deadline_state, so a
    // save leads to no notice and no board unless a test sets another answer.
    void SetUp() override
    {
        test::DecisionFlowTest::SetUp();
        signIn(officeUser(Json::array({ "sessions.write" })));
        server_->route("POST", decisionPath, jsonReply("{}"));
        server_->route("POST", reauthPath, jsonReply(R"({"ok": true})"));
    }
    // Opens the decision form of the hearing; the shares it asks for are kept.
    EditDialog *decide(Json record = hearing())
    {
        pages::SessionDecisionOptions options;
        // The lambda is a plain function that records the share when called and leaves the
        // coroutine to done(). Were it a coroutine itself, its captured this would be read through
        // the closure, which would then have to outlive the coroutine's frame.
        options.shareSessionPortal = [this](PageController &, Json shared, Json summary) -> Task<> {
            shares_.push_back({ std::move(shared), std::move(summary) });
            return done();
        };
        // form() gives null when no edit dialog came up, so callers assert on the result before
        // they use it.
        start(pages::sessionDecision(page(), std::move(record), std::move(options)));
        return form();
    }
    static Task<> done() { co_return; }
    // The record and the summary of each share, in the order they were asked for.
    std::vector<std::pair<Json, Json>> shares_;
};

// The decision's body by what the lawyer entered: what it holds, what it never holds, and the
// refusals shown in the dialog before anything is sent.
TEST_F(SessionDecisionTest, TheBodyFollowsTheChoicesAndRefusalsSendNothing)
{
    // One run of the form. A case with a refusal checks the message and that nothing was sent; the
    // others check holds and lacks against the body that was posted.
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> typed;
        bool judgment = false;
        const char *language = "en";
        // The dialog's message; then nothing is sent.
        const char *refusal = nullptr;
        // Members the body holds with these values, and members it lacks.
        Json holds = Json::object();
        std::vector<const char *> lacks;
    };
    // A bare day. The body turns it into midnight at +04:00, that is "2026-02-01T00:00:00+04:00".
    const char *next = "2026-02-01";
    // The form starts with the next hearing set, so "adjourned" without a date is refused. An
    // entered judgment changes that: its text replaces "typed", the outcome becomes "judgment",
    // and the missing date turns into no further hearing with a note saying so. With "pending" a
    // typed date is dropped. Typed notes are trimmed and come before the added sentence, so "  x
    // " gives "x", a line break and the sentence. A picked "d7" is sent as the list ["d7"].
    const std::vector<Case> cases {
        { "a judgment outcome without a judgment", { { "decision", "x" }, { "outcome", "judgment" } }, false,
            "en", "Use Judgment issued to enter the judgment text and pronouncement date." },
        { "no outcome", { { "decision", "x" } }, false, "en",
            "Review the required fields, dates and amount precision, then try again." },
        { "a set hearing without a date", { { "decision", "x" }, { "outcome", "adjourned" } }, false, "en",
            "Review the required fields, dates and amount precision, then try again." },
        { "a judgment with a set hearing and no date", { { "decision", "typed" } }, true, "en", nullptr,
            Json { { "decision", "Ruled for the client" }, { "outcome", "judgment" },
                { "next_session_not_scheduled", true }, { "judgment_date", "2026-01-01" },
                { "filing_kind", "appeal" },
                { "notes", "No further hearing — explicitly selected by lawyer." } },
            { "next_session_at" } },
        { "a set hearing with its date",
            { { "decision", "Adjourned" }, { "outcome", "adjourned" }, { "next_session_at", next } }, false,
            "en", nullptr,
            Json {
                { "next_session_at", "2026-02-01T00:00:00+04:00" }, { "next_session_not_scheduled", false } },
            { "notes", "judgment_date" } },
        { "pending drops the date",
            { { "decision", "x" }, { "outcome", "adjourned" }, { "next_session_choice", "pending" },
                { "next_session_at", next } },
            false, "en", nullptr,
            Json { { "next_session_not_scheduled", true },
                { "notes", "Next hearing to be determined — follow-up required." } },
            { "next_session_at" } },
        { "Arabic pending with spaced notes",
            { { "decision", "x" }, { "outcome", "adjourned" }, { "next_session_choice", "pending" },
                { "notes", "  x  " } },
            false, "ar", nullptr, Json { { "notes", "x\nسيحدد موعد الجلسة لاحقًا — يحتاج متابعة." } } },
        { "normal priority is left out",
            { { "decision", "x" }, { "outcome", "dismissed" }, { "next_session_choice", "none" } }, false,
            "en", nullptr, Json { { "attachment_ids", Json::array() } }, { "decision_priority" } },
        { "urgent priority and a picked document",
            { { "decision", "x" }, { "outcome", "dismissed" }, { "next_session_choice", "none" },
                { "decision_priority", "urgent" }, { "attachment_id", "d7" } },
            false, "en", nullptr,
            Json { { "decision_priority", "urgent" }, { "attachment_ids", Json::array({ "d7" }) } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        language_ = c.language;
        // The host page takes the language as it opens.
        closePage();
        // Earlier cases have already posted to this path, so the checks below work on the
        // difference.
        const size_t before = requestsTo(decisionPath).size();
        EditDialog *dialog = decide();
        ASSERT_NE(dialog, nullptr);
        if (c.judgment) {
            auto *editor = dialog->findChild<JudgmentEditor *>();
            ASSERT_NE(editor, nullptr);
            // Goes straight to the editor's state, so the case depends on what a judgment does to
            // the body and not on how one is typed in.
            editor->state()->update(ruling());
        }
        for (const auto &[key, text] : c.typed) {
            // UTF-8 for the values, which need not be ASCII; the keys are plain ASCII.
            fill(*dialog, QLatin1String(key), QString::fromUtf8(text));
        }
        if (c.refusal) {
            EXPECT_FALSE(submit(*dialog));
            EXPECT_EQ(errorOf(*dialog), QString::fromUtf8(c.refusal));
            EXPECT_EQ(requestsTo(decisionPath).size(), before);
            // A refusal leaves the dialog open and the flow waiting on it. Rejecting it lets the
            // flow finish before the next case starts.
            dialog->reject();
            ASSERT_TRUE(finished());
            continue;
        }
        ASSERT_TRUE(submit(*dialog)) << errorOf(*dialog).toStdString();
        ASSERT_TRUE(finished());
        ASSERT_EQ(requestsTo(decisionPath).size(), before + 1);
        const Json body = lastBody(decisionPath);
        for (const auto &[key, value] : c.holds.items()) {
            // A missing member reads as null and fails the comparison with its key named, where
            // at() would throw.
            EXPECT_EQ(body.value(key, Json()), value) << key;
        }
        for (const char *key : c.lacks) {
            EXPECT_FALSE(body.contains(key)) << key;
        }
        // These fields exist for the form alone: the choice becomes next_session_not_scheduled,
        // and the picked document goes into attachment_ids.
        for (const char *never : { "next_session_choice", "attachment_id", "fee_password" }) {
            EXPECT_FALSE(body.contains(never)) << never;
        }
        // Present in each sent body whatever was typed: the notification choice nobody touched, a
        // list even when no document was picked, and a real boolean.
        EXPECT_EQ(body.value("client_notification_choice", Json()), "later");
        EXPECT_TRUE(body.value("attachment_ids", Json()).is_array());
        EXPECT_TRUE(body.value("next_session_not_scheduled", Json()).is_boolean());
    }
    // No case typed a fee, so no password confirmation was due.
    EXPECT_TRUE(requestsTo(reauthPath).empty());
}

// Fees above zero, read as written, need the password: refused before any request without it, and
// confirmed at "/auth/reauth" first with it, never reaching the decision.
TEST_F(SessionDecisionTest, PositiveFeesConfirmThePasswordFirst)
{
    // confirms expects one request to reauthPath before the decision; refused expects no request
    // at all. With neither, the decision goes out alone.
    struct Case {
        const char *fees;
        const char *password;
        bool confirms;
        bool refused;
    };
    // "0.000" counts as zero and needs no password, while "0.001" is above zero and does, so the
    // amount is not rounded before the comparison. The password ends in two spaces to show that it
    // is passed on untrimmed.
    const Case cases[] = {
        { "", "", false, false },
        { "0", "", false, false },
        { "0.000", "", false, false },
        { "5", "", false, true },
        { "0.001", "", false, true },
        { "5", "pw  ", true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fees) + " / " + c.password);
        const size_t decisions = requestsTo(decisionPath).size();
        // Counted apart from the decisions, because a refused fee must send neither of the two.
        const size_t proofs = requestsTo(reauthPath).size();
        EditDialog *dialog = decide();
        ASSERT_NE(dialog, nullptr);
        const std::initializer_list<std::pair<const char *, const char *>> typed { { "decision", "x" },
            { "outcome", "adjourned" }, { "next_session_choice", "none" }, { "fees", c.fees },
            { "fee_password", c.password } };
        for (const auto &[key, text] : typed) {
            fill(*dialog, QLatin1String(key), QString::fromUtf8(text));
        }
        if (c.refused) {
            EXPECT_FALSE(submit(*dialog));
            EXPECT_EQ(errorOf(*dialog),
                QStringLiteral("This sensitive action requires a recent password confirmation."));
            EXPECT_EQ(requestsTo(decisionPath).size(), decisions);
            EXPECT_EQ(requestsTo(reauthPath).size(), proofs);
            dialog->reject();
            ASSERT_TRUE(finished());
            continue;
        }
        ASSERT_TRUE(submit(*dialog)) << errorOf(*dialog).toStdString();
        ASSERT_TRUE(finished());
        ASSERT_EQ(requestsTo(decisionPath).size(), decisions + 1);
        EXPECT_EQ(requestsTo(reauthPath).size(), proofs + (c.confirms ? 1 : 0));
        const auto decision = requestsTo(decisionPath).back();
        // No other value typed here contains "pw", so finding it would mean that the password had
        // slipped into the decision.
        EXPECT_FALSE(decision.body.contains("pw")) << decision.body.toStdString();
        if (c.confirms) {
            // One copy of the log for both searches, so that the two positions can be compared.
            const auto all = server_->requests();
            // Position of the last request to a path. The first would not do: the three cases
            // without a fee each posted a decision earlier, so the first decision comes before the
            // first confirmation. A path that is absent gives the log's size, which makes the
            // comparison below fail if no confirmation was sent.
            const auto at = [&](const QByteArray &path) {
                // Tests i before lowering it, so an unsigned index stops at 0 without wrapping.
                // With three requests it visits 2, 1 and 0.
                for (size_t i = all.size(); i-- > 0;) {
                    if (all[i].path == path) {
                        return i;
                    }
                }
                return all.size();
            };
            EXPECT_LT(at(reauthPath), at(decisionPath));
            EXPECT_EQ(lastBody(reauthPath), (Json { { "password", "pw  " } }));
        }
    }
}

TEST_F(SessionDecisionTest, WithoutTheRightOrOnceHeldTheHearingOnlyShowsItsDay)
{
    struct Case {
        const char *name;
        Json permissions;
        Json record;
        const char *text;
    };
    // Held, and with a decision of its own, so the view has a text to show in place of "No records
    // yet".
    Json decided = hearing("held");
    decided["decision"] = "Adjourned for pleadings";
    // The first case has an open hearing but no right, the second has the right but a held
    // hearing. Either one alone is enough for the read-only view.
    const Case cases[] = {
        { "no sessions.write", Json::array(), hearing(), "2026-01-05\nNo records yet" },
        { "a held hearing", Json::array({ "sessions.write" }), decided,
            "2026-01-05\nAdjourned for pleadings" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // New rights first, then a fresh page, so the flow starts on a page opened under them.
        signIn(officeUser(c.permissions));
        closePage();
        start(pages::sessionDecision(page(), c.record));
        auto *view = test::shownWindow<RecordDialog>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), QStringLiteral("sessionView"));
        EXPECT_EQ(view->windowTitle(), QStringLiteral("Sessions"));
        QStringList texts;
        for (auto *label : view->findChildren<QLabel *>()) {
            // Gathers all label texts, so the check does not depend on where in the view the line
            // stands, and a failure prints what was there.
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.text))) << texts.join(u'|').toStdString();
        auto *close = view->findChild<QPushButton *>(QStringLiteral("close"));
        ASSERT_NE(close, nullptr);
        // The flow waits for the view as it does for the form, so finished() would not hold before
        // it is closed.
        close->click();
        EXPECT_TRUE(finished());
    }
    // The same view in Arabic, this time closed with reject() and not with its button; the flow
    // ends either way.
    language_ = "ar";
    closePage();
    start(pages::sessionDecision(page(), hearing("held")));
    auto *view = test::shownWindow<RecordDialog>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), u"الجلسات"_qs);
    EXPECT_TRUE(test::laidOutRightToLeft(view));
    view->reject();
    EXPECT_TRUE(finished());
    // Covers all three views above: none of them posted a decision.
    EXPECT_TRUE(requestsTo(decisionPath).empty());
}

// Three runs on one fixture: a saved decision, a saved sample and a cancelled form. The later ones
// are measured against what the first left behind, so their order matters.
TEST_F(SessionDecisionTest, ASavedDecisionIsSharedExceptForTheSampleAndACancelDoesNothing)
{
    // "created" together with a text id is what makes the flow open the board, here on fd1.
    server_->route("POST", decisionPath,
        jsonReply(R"({"filing_deadline_state": "created", "filing_deadline": {"id": "fd1"}})"));
    // Saved: shared with its summary, then the board opens on the new deadline.
    EditDialog *dialog = decide();
    ASSERT_NE(dialog, nullptr);
    // The start value for an ordinary hearing; the sample further down starts with "pending".
    EXPECT_EQ(dialog->controller().text(field(*dialog, u"next_session_choice"_qs)), u"scheduled"_qs);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Decision of the day"));
    ASSERT_TRUE(addOrder(*dialog, QStringLiteral("Stop the sale"), QStringLiteral("2026-01-10")));
    const std::initializer_list<std::pair<const char *, const char *>> typed { { "decision", "Adjourned" },
        { "outcome", "adjourned" }, { "next_session_at", "2026-02-01" } };
    for (const auto &[key, text] : typed) {
        fill(*dialog, QLatin1String(key), QLatin1String(text));
    }
    ASSERT_TRUE(submit(*dialog));
    ASSERT_TRUE(finished());
    ASSERT_EQ(shares_.size(), 1u);
    EXPECT_EQ(json::text(shares_[0].first, "id"), u"h1"_qs);
    const Json orders = Json::array({ Json { { "title", "Stop the sale" }, { "due_date", "2026-01-10" } } });
    // Compares the whole object, so a further member in the summary would fail. The date is in the
    // same full form that the body uses.
    EXPECT_EQ(shares_[0].second,
        (Json { { "decision", "Adjourned" }, { "next_session_at", "2026-02-01T00:00:00+04:00" },
            { "urgent_orders", orders } }));
    // The orders shared and the orders saved have to be the same list.
    EXPECT_EQ(lastBody(decisionPath).value("urgent_orders", Json()), orders);
    ASSERT_FALSE(navigator_.requests.empty());
    EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::pushNamed);
    EXPECT_EQ(navigator_.requests.back().target, u"RequiredActionsBoard"_qs);
    EXPECT_EQ(json::text(navigator_.requests.back().args, "action_id"), u"fd1"_qs);

    // The sample starts with the hearing left open and is never shared.
    Json sample = hearing();
    // This flag on the record is all that sets the sample apart from the hearing used above.
    sample["review_sample"] = true;
    dialog = decide(sample);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->controller().text(field(*dialog, u"next_session_choice"_qs)), u"pending"_qs);
    // No date is filled in. With "pending" none is needed, whereas an ordinary hearing's
    // "scheduled" would be refused.
    fill(*dialog, u"decision"_qs, u"x"_qs);
    fill(*dialog, u"outcome"_qs, u"adjourned"_qs);
    ASSERT_TRUE(submit(*dialog));
    ASSERT_TRUE(finished());
    // Still the one share of the first run, although the sample was submitted as well.
    EXPECT_EQ(shares_.size(), 1u);

    // Cancelled: nothing sent, shared or opened.
    const size_t sent = server_->requests().size();
    const size_t navigations = navigator_.requests.size();
    dialog = decide();
    ASSERT_NE(dialog, nullptr);
    fill(*dialog, u"decision"_qs, u"x"_qs);
    dialog->reject();
    ASSERT_TRUE(finished());
    EXPECT_EQ(server_->requests().size(), sent);
    EXPECT_EQ(shares_.size(), 1u);
    EXPECT_EQ(navigator_.requests.size(), navigations);
    EXPECT_TRUE(notices_.isEmpty());
}

// A page no longer shown when the dialog closes gets neither the share nor the board.
TEST_F(SessionDecisionTest, NothingFollowsForAPageNoLongerShown)
{
    // An answer that would open the board for a shown page, so the empty navigator below is owed
    // to the hidden page and not to the answer.
    server_->route("POST", decisionPath,
        jsonReply(R"({"filing_deadline_state": "created", "filing_deadline": {"id": "fd1"}})"));
    EditDialog *dialog = decide();
    ASSERT_NE(dialog, nullptr);
    const std::initializer_list<std::pair<const char *, const char *>> typed { { "decision", "x" },
        { "outcome", "adjourned" }, { "next_session_choice", "none" } };
    for (const auto &[key, text] : typed) {
        fill(*dialog, QLatin1String(key), QLatin1String(text));
    }
    // Hidden while the form is still open. The save itself must go through, and what comes after
    // it must not.
    host().window()->hide();
    ASSERT_TRUE(submit(*dialog));
    ASSERT_TRUE(finished());
    EXPECT_EQ(requestsTo(decisionPath).size(), 1u);
    EXPECT_TRUE(shares_.empty());
    EXPECT_TRUE(navigator_.requests.empty());
}

// A page that goes under the form ends the flow there: the form goes with it, and nothing is sent,
// shared or opened after.
TEST_F(SessionDecisionTest, APageThatGoesEndsTheFlowAtItsForm)
{
    EditDialog *dialog = decide();
    ASSERT_NE(dialog, nullptr);
    fill(*dialog, u"decision"_qs, u"x"_qs);
    // QPointer turns null when the dialog is destroyed; the plain pointer would dangle and could
    // not be tested.
    const QPointer<EditDialog> held = dialog;
    closePage();
    // processEvents() does not carry out deleteLater() by itself, so the deferred deletions are
    // sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(held.isNull());
    // The flow was dropped while waiting at its form; it did not resume and run to its end.
    EXPECT_FALSE(over());
    EXPECT_TRUE(requestsTo(decisionPath).empty());
    EXPECT_TRUE(shares_.empty());
    EXPECT_TRUE(navigator_.requests.empty());
}

// Opened by name, a flow runs on a controller of its own over the caller's view, which goes when
// the flow ends or with the view.
TEST_F(SessionDecisionTest, ByNameTheFlowsControllerGoesWithTheFlowOrWithTheView)
{
    // Sends the deferred deletions before counting, so a controller already given up with
    // deleteLater() is not counted.
    const auto controllers = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return host().findChildren<ViewFlowController *>().size();
    };
    start(pages::sessionDecisionOver(&host(), context(), hearing("held")));
    auto *view = test::shownWindow<RecordDialog>();
    ASSERT_NE(view, nullptr);
    // The dialog belongs to the view handed in, although the flow has a controller of its own.
    EXPECT_EQ(view->parentWidget(), &host());
    // One controller while the flow runs and none after it ends, so flows opened by name do not
    // pile up on the view.
    EXPECT_EQ(controllers(), 1);
    view->reject();
    ASSERT_TRUE(finished());
    EXPECT_EQ(controllers(), 0);

    start(pages::completeCaseTaskOver(&host(), context(), Json { { "id", "t1" } }));
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(controllers(), 1);
    // Here the view goes first, with the form still open. The run must complete all the same, and
    // without completing the task.
    closePage();
    EXPECT_TRUE(finished()) << "the run completes once its view has gone";
    EXPECT_TRUE(requestsTo("/api/v1/tasks/t1", "PATCH").empty());
    EXPECT_TRUE(notices_.isEmpty());
}

// A refused save keeps the judgment and orders; the retry goes with the same key.
TEST_F(SessionDecisionTest, ARetryKeepsTheDraftAndItsKey)
{
    // Shared with the route's handler, which outlives the statement that sets it, so the count
    // carries over from one request to the next.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server_->route("POST", decisionPath, [calls](const test::FakeRequest &) {
        // The increment comes before the comparison: the first call gets 503 and the later ones
        // succeed.
        return ++*calls == 1 ? jsonReply(R"({"detail": "busy"})", 503) : jsonReply("{}");
    });
    EditDialog *dialog = decide();
    ASSERT_NE(dialog, nullptr);
    // The judgment brings the decision text and the outcome with it, so no field has to be filled
    // for the form to be accepted.
    dialog->findChild<JudgmentEditor *>()->state()->update(ruling());
    ASSERT_TRUE(addOrder(*dialog, QStringLiteral("Freeze"), QStringLiteral("2026-01-09")));
    // The failed save leaves the dialog open with its draft, so the next line submits the same
    // form again without refilling it.
    EXPECT_FALSE(submit(*dialog));
    ASSERT_TRUE(submit(*dialog)) << errorOf(*dialog).toStdString();
    ASSERT_TRUE(finished());
    const auto sent = requestsTo(decisionPath);
    ASSERT_EQ(sent.size(), 2u);
    // The two fallbacks differ on purpose. If the header were missing from both requests, ""
    // against "-" would fail, where equal fallbacks would pass.
    EXPECT_EQ(
        sent[0].header("Idempotency-Key").value_or(""), sent[1].header("Idempotency-Key").value_or("-"));
    EXPECT_EQ(sent[0].body, sent[1].body);
    // Equal bodies could both lack the order; this makes sure that it was there.
    EXPECT_EQ(json::parse(sent[1].body).value("urgent_orders", Json()).size(), 1u);
}

TEST(NextHearingPolicy, ChecksTheChoiceAndNotesAnOpenOrSkippedHearing)
{
    // One call of the policy: the values handed in, the language of the note, and the values
    // expected back.
    struct Case {
        const char *name;
        Json values;
        bool arabic;
        // None: refused with validateInput.
        std::optional<Json> result;
    };
    // A date with spaces around it is accepted and kept as it stands. "none" removes the date,
    // trims " a " to "a" and puts the sentence on the line after it; without notes the sentence
    // stands alone. A date that is missing or cannot be read, an unknown choice and no choice at
    // all are refused.
    const std::vector<Case> cases {
        { "set with a date",
            Json { { "next_session_choice", "scheduled" },
                { "next_session_at", " 2026-02-01T00:00:00+04:00 " } },
            false,
            Json { { "next_session_at", " 2026-02-01T00:00:00+04:00 " },
                { "next_session_not_scheduled", false } } },
        { "set without a date", Json { { "next_session_choice", "scheduled" } }, false, std::nullopt },
        { "set with no date-time",
            Json { { "next_session_choice", "scheduled" }, { "next_session_at", "soon" } }, false,
            std::nullopt },
        { "none with notes",
            Json {
                { "next_session_choice", "none" }, { "next_session_at", "2026-02-01" }, { "notes", " a " } },
            false,
            Json { { "notes", "a\nNo further hearing — explicitly selected by lawyer." },
                { "next_session_not_scheduled", true } } },
        { "none in Arabic", Json { { "next_session_choice", "none" } }, true,
            Json { { "next_session_not_scheduled", true },
                { "notes", "لا يوجد موعد لاحق — باختيار المحامي." } } },
        { "an unknown choice", Json { { "next_session_choice", "later" } }, false, std::nullopt },
        { "no choice", Json::object(), false, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The policy edits its argument in place, so it gets a copy and the table stays as it is.
        Json values = c.values;
        if (!c.result) {
            try {
                next_hearing_policy::applyNextHearingChoice(values, c.arabic);
                // Reached when the call returns without throwing, which for these values is the
                // failure.
                ADD_FAILURE() << "accepted";
            } catch (const ApiFailure &failure) {
                EXPECT_EQ(failure.code(), u"validateInput"_qs);
                EXPECT_EQ(failure.status().value_or(0), 422);
            }
            continue;
        }
        next_hearing_policy::applyNextHearingChoice(values, c.arabic);
        // Whole objects are compared, so a next_session_choice left behind would fail as well.
        EXPECT_EQ(values, *c.result) << values.dump();
    }
}

class JudgmentActionsTest : public test::DecisionFlowTest { };

// Takes the server's answer directly, with no dialog before it. The answer leads to a notice, to
// the board or to nothing.
TEST_F(JudgmentActionsTest, OnlyAManualStateOrACreatedDeadlineWithATextIdFollowsUp)
{
    struct Case {
        const char *name;
        Json answer;
        bool notice;
        const char *board;
    };
    // Only a text id opens the board, so the number 9 does nothing. A null answer and a list are
    // passed over without an error, even when the list holds an object that would bring the notice
    // on its own.
    const Case cases[] = {
        { "manual", Json { { "filing_deadline_state", "manual_required" } }, true, nullptr },
        { "created",
            Json { { "filing_deadline_state", "created" }, { "filing_deadline", { { "id", "fd9" } } } },
            false, "fd9" },
        { "a numeric id",
            Json { { "filing_deadline_state", "created" }, { "filing_deadline", { { "id", 9 } } } }, false,
            nullptr },
        { "no id", Json { { "filing_deadline_state", "created" }, { "filing_deadline", Json::object() } },
            false, nullptr },
        { "another state", Json { { "filing_deadline_state", "none" } }, false, nullptr },
        { "no answer", Json(), false, nullptr },
        { "a list", Json::array({ Json { { "filing_deadline_state", "manual_required" } } }), false,
            nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists outlive a run, so they are emptied to hold just what the next one adds.
        notices_.clear();
        navigator_.requests.clear();
        start(pages::openJudgmentActions(page(), c.answer));
        ASSERT_TRUE(finished());
        // Checked in all cases, which also shows that opening the board brings no notice with it.
        EXPECT_EQ(notices_,
            c.notice ? QStringList { u"Judgment saved. Set the filing deadline in the case file because no "
                                     u"approved "
                                     u"rule matched."_qs }
                     : QStringList {});
        if (!c.board) {
            EXPECT_TRUE(navigator_.requests.empty());
            continue;
        }
        ASSERT_EQ(navigator_.requests.size(), 1u);
        EXPECT_EQ(navigator_.requests[0].kind, NavigationRequest::Kind::pushNamed);
        EXPECT_EQ(navigator_.requests[0].target, u"RequiredActionsBoard"_qs);
        EXPECT_EQ(json::text(navigator_.requests[0].args, "action_id"), QLatin1String(c.board));
        EXPECT_EQ(json::text(navigator_.requests[0].args, "title"), u"Action required"_qs);
    }
}

class CompleteCaseTaskTest : public test::DecisionFlowTest { };

TEST_F(CompleteCaseTaskTest, OnlyAnOpenCaseTaskOfAnOwnerOrLawyerRecordsAJudgment)
{
    // editors says whether the form should offer the judgment and the urgent orders.
    struct Case {
        const char *name;
        const char *role;
        Json task;
        bool editors;
    };
    // The first three each miss one condition: the role, an open task, a case. The owner's task
    // has no status and still counts as open. The cancelled run below picks the lawyer's task by
    // its index 3, so new rows belong at the end.
    const Case cases[] = {
        { "a secretary", "SECRETARY", Json { { "id", "t1" }, { "case_id", "c1" }, { "status", "open" } },
            false },
        { "a completed task", "LAWYER",
            Json { { "id", "t1" }, { "case_id", "c1" }, { "status", "completed" } }, false },
        { "a task without a case", "OFFICE_OWNER", Json { { "id", "t1" }, { "status", "open" } }, false },
        { "a lawyer's case task", "LAWYER",
            Json { { "id", "t1" }, { "case_id", "c1" }, { "status", "open" } }, true },
        { "an owner's case task", "OFFICE_OWNER", Json { { "id", "t1" }, { "case_id", "c1" } }, true },
    };
    // "manual_required" brings one notice per saved task, with or without the editors, which is
    // what the size check in the loop relies on.
    server_->route("PATCH", "/api/v1/tasks/t1", jsonReply(R"({"filing_deadline_state": "manual_required"})"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signIn(officeUser(Json::array({ "tasks.write" }), c.role));
        closePage();
        notices_.clear();
        start(pages::completeCaseTask(page(), c.task));
        EditDialog *dialog = form();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Complete task"_qs);
        auto *editor = dialog->findChild<JudgmentEditor *>();
        ASSERT_EQ(editor != nullptr, c.editors);
        // The full body when there are no editors; a filled editor adds two members to it.
        Json expected { { "status", "completed" } };
        if (editor) {
            // Taken before the editors are filled, since the dialog has to grow to make room for
            // what they show. The growth may come with a later layout pass, so it is waited for.
            const int height = dialog->height();
            editor->state()->update(ruling());
            ASSERT_TRUE(addOrder(*dialog, u"Freeze the account"_qs, u"2026-01-09"_qs));
            EXPECT_TRUE(processUntil([&] { return dialog->height() > height; })) << "no room made for them";
            expected["urgent_orders"]
                = Json::array({ Json { { "title", "Freeze the account" }, { "due_date", "2026-01-09" } } });
            // The text entered as "decision" goes out as "judgment"; the other two members keep
            // their names.
            expected["case_judgment"] = Json { { "judgment", "Ruled for the client" },
                { "judgment_date", "2026-01-01" }, { "filing_kind", "appeal" } };
        }
        ASSERT_TRUE(submit(*dialog)) << errorOf(*dialog).toStdString();
        ASSERT_TRUE(finished());
        EXPECT_EQ(lastBody("/api/v1/tasks/t1", "PATCH"), expected);
        EXPECT_EQ(notices_.size(), 1u) << "the follow-up of the answer";
    }
    // Cancelled: nothing sent, no follow-up.
    const size_t sent = server_->requests().size();
    // The last run of the loop left its notice here, which would spoil the check for none below.
    notices_.clear();
    start(pages::completeCaseTask(page(), cases[3].task));
    EditDialog *dialog = form();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(finished());
    EXPECT_EQ(server_->requests().size(), sent);
    EXPECT_TRUE(notices_.isEmpty());
}

// The demo office grants no "sessions.write": its hearings open read-only.
class DemoDecisionTest : public test::DecisionFlowTest {
protected:
    // Stands in for the action of leaving the demo, which this test never takes.
    static Task<> noExit() { co_return; }
};

TEST_F(DemoDecisionTest, TheDemoHearingOpensItsReadOnlyView)
{
    // The demo session takes the place of the signed-in one before the page opens, and runs on the
    // test's clock and timers.
    session_ = std::make_unique<PublicDemoOfficeSession>([] { return noExit(); },
        PublicDemoOfficeSession::Options { .ownerPreview = false, .clock = &time_, .timers = &time_ });
    const Json list = test::runToEnd(context().api().get(u"/sessions"_qs));
    // Points into list, which therefore has to stay alive until the flow has been given its copy
    // of the item.
    const Json *items = json::find(list, "items");
    ASSERT_TRUE(items && items->is_array() && !items->empty());
    start(pages::sessionDecision(page(), items->front()));
    auto *view = test::shownWindow<RecordDialog>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), u"sessionView"_qs);
    view->reject();
    EXPECT_TRUE(finished());
}

// The editors stand beside the next-hearing choice, which keeps to the top of their column.
TEST_F(SessionDecisionTest, TheArabicFormLaysOutRightToLeftWithTheEditorsBesideTheChoice)
{
    // Set before decide(), which opens the page in that language.
    language_ = "ar";
    EditDialog *dialog = decide();
    ASSERT_NE(dialog, nullptr);
    // A judgment and an order make the editors tall, which is what could push the choice down in
    // its column.
    dialog->findChild<JudgmentEditor *>()->state()->update(ruling());
    ASSERT_TRUE(addOrder(*dialog, u"وقف التنفيذ"_qs, u"2026-01-08"_qs));
    // Runs the event loop for 20 ms so that the layout settles before positions are read.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    EXPECT_EQ(dialog->findChild<QPushButton *>(u"submit"_qs)->text(), u"التالي"_qs);
    QWidget *choice = dialog->input(u"next_session_choice"_qs);
    auto *label = dialog->findChild<QLabel *>(u"label-next_session_choice"_qs);
    auto *editors = dialog->findChild<QWidget *>(u"decisionEditors"_qs);
    ASSERT_TRUE(choice && label && editors);
    EXPECT_TRUE(test::firstColumnOnTheRight(choice, editors));
    // Makes sure that the case is a real one: with editors no taller than the choice, the next
    // check would prove nothing.
    EXPECT_GT(editors->height(), 3 * choice->height());
    // The choice may start below its label, but no lower than two label heights and 12 pixels.
    // With a label 16 high the limit is 2 * 16 + 12 = 44.
    EXPECT_LT(choice->geometry().top(), 2 * label->sizeHint().height() + 12)
        << "the choice sank under its label";
    dialog->reject();
    EXPECT_TRUE(finished());
}

} // namespace
} // namespace rarade
