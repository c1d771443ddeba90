/*
 * Runs each case action by itself on a small host and checks the form it opens, the exact request
 * it sends and the answer it ends with. That answer is a bool: true asks the page to load the case
 * again, false leaves it as it is. A test signs in with as(), sets its routes, calls start(),
 * picks up the dialog or picker with window(), fills and saves or rejects it, and reads result().
 * Tables of rows repeat these steps on the same server, so a count of requests is compared with
 * one taken earlier in the row. The archive tests add the notices, whose lifetime is measured by
 * moving time_ by hand.
 */
#include "tests/case_page/case_actions_test_support.h"

#include "app/ui/notices.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <memory>

namespace rarade {
namespace {

using namespace case_actions;
using test::jsonReply;
using test::processUntil;

class CaseActionsTest : public test::CaseActionsFixture { };

// One form from opening to request: who opens it, which keys it holds, what is typed and what must
// reach the server.
struct FormCase {
    const char *name;
    const char *role;
    Json permissions;
    test::CaseAction action;
    const char *method;
    const char *path;
    // Only the fields listed here are touched. Any other value in the expected body must come from
    // the form's own starting value, from the case or from the signed-in user.
    std::vector<std::pair<const char *, QString>> typed;
    // The whole body, in the order sent.
    Json body;
    // The keys the form holds as it opens, before anything is typed, compared in this order.
    QStringList fields;
    // What the action answers once saved: whether the page loads the case again.
    bool reloads = true;
};

TEST_F(CaseActionsTest, EachFormSendsExactlyWhatItsFieldsSay)
{
    // Most rows do without any permission: the actions open their forms without asking for a write
    // right. Hiding the controls from those who lack it is the page's part. The exception is
    // users.read, which adds the lawyer field to the hearing form.
    const Json perms = Json::array();
    // Some values are derived, not typed. The day 2026-03-01 is sent as midnight at +04:00, which
    // is 20:00 UTC on 28 February. The message row types only the body; recipient and channel
    // start from the client's details. In the lawyer's attendance, presence starts as attended and
    // lawyer_id is the signed-in user's 7, added after the form's fields, while the owner's form
    // has a lawyer field of its own and sends the u5 picked there.
    const std::vector<FormCase> cases {
        { "a cleared file number is sent as the empty text", "LAWYER", perms, editFileNumber, "PATCH",
            "/api/v1/cases/c1", { { "file_number", QString() } }, Json { { "file_number", "" } },
            { QStringLiteral("file_number") } },
        { "a file number is sent trimmed", "LAWYER", perms, editFileNumber, "PATCH", "/api/v1/cases/c1",
            { { "file_number", QStringLiteral("  F-10 ") } }, Json { { "file_number", "F-10" } },
            { QStringLiteral("file_number") } },
        { "the prosecution is a stage, the authority is not sent", "LAWYER", perms, setCaseClassification,
            "PATCH", "/api/v1/cases/c1",
            { { "case_type", QStringLiteral("criminal") },
                { "case_authority", QStringLiteral("prosecution") } },
            Json { { "case_type", "criminal" }, { "case_stage", "prosecution" } },
            { QStringLiteral("case_type"), QStringLiteral("case_authority"), QStringLiteral("case_stage") } },
        { "a court stage as chosen", "LAWYER", perms, setCaseClassification, "PATCH", "/api/v1/cases/c1",
            { { "case_type", QStringLiteral("civil") }, { "case_authority", QStringLiteral("court") },
                { "case_stage", QStringLiteral("appeal") } },
            Json { { "case_type", "civil" }, { "case_stage", "appeal" } },
            { QStringLiteral("case_type"), QStringLiteral("case_authority"), QStringLiteral("case_stage") } },
        { "a hearing without users.read: only the day, the case first", "LAWYER", perms, scheduleHearing,
            "POST", "/api/v1/sessions", { { "scheduled_at", QStringLiteral("2026-03-01") } },
            Json { { "case_id", "c1" }, { "scheduled_at", "2026-03-01T00:00:00+04:00" } },
            { QStringLiteral("scheduled_at") } },
        { "a hearing with users.read may name its lawyer", "LAWYER", Json::array({ "users.read" }),
            scheduleHearing, "POST", "/api/v1/sessions",
            { { "scheduled_at", QStringLiteral("2026-03-01") }, { "lawyer_id", QStringLiteral("u5") } },
            Json {
                { "case_id", "c1" }, { "scheduled_at", "2026-03-01T00:00:00+04:00" }, { "lawyer_id", "u5" } },
            { QStringLiteral("scheduled_at"), QStringLiteral("lawyer_id") } },
        { "a message starts with the client's phone and email", "LAWYER", perms, sendMessage, "POST",
            "/api/v1/messages", { { "body", QStringLiteral("Hearing moved") } },
            Json { { "case_id", "c1" }, { "recipient", "+968 9000 0001" }, { "channel", "email" },
                { "body", "Hearing moved" } },
            { QStringLiteral("recipient"), QStringLiteral("channel"), QStringLiteral("body") } },
        { "an agency number starts at the court of first instance", "LAWYER", perms, addDocketAlias, "POST",
            "/api/v1/cases/c1/docket-aliases",
            { { "office_name", QStringLiteral("Muscat") }, { "docket_number", QStringLiteral("77/2026") } },
            Json { { "authority", "first_instance" }, { "office_name", "Muscat" },
                { "docket_number", "77/2026" } },
            { QStringLiteral("authority"), QStringLiteral("office_name"), QStringLiteral("docket_number") } },
        { "a lawyer's attendance is their own, whatever the form holds", "LAWYER", perms, recordAttendance,
            "POST", "/api/v1/cases/c1/appearances",
            { { "session_id", QStringLiteral("s1") }, { "note", QStringLiteral("On time") } },
            Json { { "session_id", "s1" }, { "presence", "attended" }, { "note", "On time" },
                { "lawyer_id", 7 } },
            { QStringLiteral("session_id"), QStringLiteral("presence"), QStringLiteral("note") } },
        { "the owner names the lawyer who attended", "OFFICE_OWNER", perms, recordAttendance, "POST",
            "/api/v1/cases/c1/appearances",
            { { "session_id", QStringLiteral("s1") }, { "lawyer_id", QStringLiteral("u5") },
                { "presence", QStringLiteral("not_attended") }, { "note", QStringLiteral("Ill") } },
            Json { { "session_id", "s1" }, { "lawyer_id", "u5" }, { "presence", "not_attended" },
                { "note", "Ill" } },
            { QStringLiteral("session_id"), QStringLiteral("lawyer_id"), QStringLiteral("presence"),
                QStringLiteral("note") } },
    };
    for (const FormCase &row : cases) {
        SCOPED_TRACE(row.name);
        as(row.role, row.permissions);
        server_->route(row.method, row.path, jsonReply(R"({"id":"x"})"));
        // Four rows send PATCH to the same case, so each expects one request more than were there
        // before it, not a total of one.
        const size_t before = requestsTo(row.path, row.method).size();
        start(row.action);
        auto *dialog = window<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        // Checked before typing, so it is the opening state of the form that is compared.
        EXPECT_EQ(keys(*dialog), row.fields);
        for (const auto &[key, value] : row.typed) {
            set(*dialog, key, value);
        }
        // On failure the form's own error is printed, which tells a refused field from a refused
        // request.
        ASSERT_TRUE(save(*dialog)) << dialog->controller().error().value_or(QString()).toStdString();
        EXPECT_EQ(result(), row.reloads);
        const auto sent = requestsTo(row.path, row.method);
        ASSERT_EQ(sent.size(), before + 1);
        // The whole parsed body is compared, so a field sent in excess fails just as a missing one
        // does. That is how the authority is shown to stay out of the classification's request.
        EXPECT_EQ(json::parse(sent.back().body), row.body) << sent.back().body.toStdString();
        // A missing header and an empty one both end as an empty array here, and both fail.
        EXPECT_FALSE(sent.back().header("Idempotency-Key").value_or(QByteArray()).isEmpty());
    }
}

// Cancelling still answers true for all forms but the classification, so the page loads the case
// again although nothing was sent.
TEST_F(CaseActionsTest, ACancelledFormSendsNothingAndOnlyTheClassificationSkipsTheReload)
{
    struct Case {
        const char *name;
        const char *role;
        test::CaseAction action;
        bool reloads;
    };
    // The roles are chosen so that a form really opens: verification gives a lawyer none, so that
    // row signs in as the owner.
    const std::vector<Case> cases {
        { "file number", "LAWYER", editFileNumber, true },
        { "classification", "LAWYER", setCaseClassification, false },
        { "hearing", "LAWYER", scheduleHearing, true },
        { "message", "LAWYER", sendMessage, true },
        { "agency number", "LAWYER", addDocketAlias, true },
        { "attendance", "LAWYER", recordAttendance, true },
        { "verification", "OFFICE_OWNER",
            [](CaseActionTarget t) {
                // Verification needs the number it is about besides the target, so the lambda
                // supplies it and gives the action the same shape as the others.
                return verifyDocketAlias(std::move(t), Json { { "id", "a1" } });
            },
            true },
        { "archive request", "LAWYER", archive, true },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        as(row.role);
        // An empty list means no pending request, so the archive action opens its form for the
        // lawyer. With a pending one it would show a notice only, and there would be no dialog to
        // reject.
        server_->route("GET", "/api/v1/cases/c1/archive-requests", jsonReply("[]"));
        start(row.action);
        auto *dialog = window<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
        // Reading the result also shows that the action has ended, before the next row signs in
        // and starts another.
        EXPECT_EQ(result(), row.reloads);
        EXPECT_EQ(writes(), 0u);
    }
}

TEST_F(CaseActionsTest, ARetryAfterAFailureSendsTheSameKeyAndKeepsWhatWasTyped)
{
    as("LAWYER");
    // The route's handler keeps its own copy of the pointer, so the counter lasts as long as the
    // route does. It is atomic so that the handler may raise it from another thread.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server_->route("PATCH", "/api/v1/cases/c1", [calls](const test::FakeRequest &) {
        // The counter is raised before it is compared: the first call sees 1 and fails with 503,
        // the second sees 2 and succeeds.
        return ++*calls == 1 ? jsonReply(R"({"message":"busy"})", 503) : jsonReply(R"({"id":"c1"})");
    });
    start(editFileNumber);
    auto *dialog = window<EditDialog>();
    ASSERT_NE(dialog, nullptr);
    set(*dialog, "file_number", QStringLiteral("F-11"));
    // A failed save leaves the form open with its error and its text. The action has not ended, so
    // result() is read only after the second save.
    EXPECT_FALSE(save(*dialog));
    EXPECT_TRUE(dialog->controller().error().has_value());
    EXPECT_EQ(dialog->controller().text(field(*dialog, "file_number")), QStringLiteral("F-11"));
    // Nothing is typed again in between; the second request is built from what the form kept.
    EXPECT_TRUE(save(*dialog));
    EXPECT_EQ(result(), true);
    const auto sent = requestsTo("/api/v1/cases/c1", "PATCH");
    ASSERT_EQ(sent.size(), 2u);
    // The equal key lets a server recognise the second request as a repeat of the first, which
    // matters when the first was carried out but its answer was lost. A new key for each attempt
    // could record the change twice.
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    EXPECT_EQ(json::parse(sent[1].body), (Json { { "file_number", "F-11" } }));
}

TEST_F(CaseActionsTest, TheOwnerMustPickTheLawyerAndTheHearingsAreTheCasesNewestFirst)
{
    as("OFFICE_OWNER");
    server_->route("POST", "/api/v1/cases/c1/appearances", jsonReply("{}"));
    start(recordAttendance);
    auto *dialog = window<EditDialog>();
    ASSERT_NE(dialog, nullptr);
    // The hearing is the form's first field. Its filters go to the picker, which therefore offers
    // the sessions of case c1 only, the newest at the top.
    const FieldSpec &hearing = dialog->controller().fields().front();
    EXPECT_EQ(hearing.effectivePicker(), QStringLiteral("sessions"));
    EXPECT_EQ(hearing.filters,
        (url::QueryItems { { QStringLiteral("case_id"), QStringLiteral("c1") },
            { QStringLiteral("sort"), QStringLiteral("newest") } }));
    set(*dialog, "session_id", QStringLiteral("s1"));
    set(*dialog, "note", QStringLiteral("x"));
    // Hearing and note are filled and presence has a starting value, so the lawyer is the one gap
    // left. The form refuses by itself: the error stands on that field and no request leaves.
    EXPECT_FALSE(save(*dialog));
    EXPECT_TRUE(dialog->controller().fieldError(field(*dialog, "lawyer_id")).has_value());
    EXPECT_EQ(writes(), 0u);
}

TEST_F(CaseActionsTest, OnlyTheOwnerVerifiesAnAgencyNumberAndOnlyAfterThePassword)
{
    // The id holds a space on purpose. It must arrive in the path as a%201, which shows that the
    // id is encoded before it is put into the address.
    const Json alias { { "id", "a 1" }, { "status", "DRAFT" } };
    const auto verify = [alias](CaseActionTarget t) { return verifyDocketAlias(std::move(t), alias); };
    const QByteArray path = "/api/v1/case-docket-aliases/a%201/verify";

    as("LAWYER");
    // For a lawyer the action ends at once with false: no form, no request, and no reason to load
    // the case again.
    start(verify);
    EXPECT_EQ(result(), false);
    EXPECT_FALSE(showing<EditDialog>());
    EXPECT_EQ(writes(), 0u);

    // The last argument makes the sign-in count as not recent, so this time the form has to ask
    // for the password.
    as("OFFICE_OWNER", Json::array(), false);
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok":true})"));
    server_->route("POST", path, jsonReply("{}"));
    start(verify);
    auto *dialog = window<EditDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->controller().options().sensitive);
    set(*dialog, "reason", QStringLiteral("Checked at court"));
    // The password field appears only once the server has said that the sign-in is not recent, so
    // the test waits for it before filling it in.
    ASSERT_TRUE(processUntil([&] { return dialog->controller().passwordShown(); }));
    dialog->controller().setPassword(QStringLiteral("secret"));
    ASSERT_TRUE(save(*dialog, false));
    EXPECT_EQ(result(), true);
    // The posts are collected over all paths to check their order: the password is confirmed first
    // and the verification follows. Counting each path by itself would not show a wrong order.
    std::vector<QByteArray> posts;
    for (const test::FakeRequest &request : server_->requests()) {
        if (request.method == "POST") {
            posts.push_back(request.path);
        }
    }
    EXPECT_EQ(posts, (std::vector<QByteArray> { "/api/v1/auth/reauth", path }));
    // The body holds the reason alone; the password does not travel with the verification.
    EXPECT_EQ(lastBody(path), (Json { { "reason", "Checked at court" } }));
}

// The action runs in two steps, a picker and then a form. The form comes only when a case other
// than the open one was picked; otherwise the action ends with false and sends nothing.
TEST_F(CaseActionsTest, LinkingOpensTheFormOnlyForAnotherPickedCase)
{
    struct Case {
        const char *name;
        // The case tapped in the picker; none: the picker is cancelled.
        std::optional<int> row;
        bool form;
    };
    const std::vector<Case> cases {
        { "nothing picked", std::nullopt, false },
        { "this very case", 0, false },
        { "another case", 1, true },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        as("LAWYER");
        // The list contains the open case c1 itself, in row 0, so that picking it can be tried.
        // Row 1 is c2, the one that may be linked.
        server_->route("GET", "/api/v1/cases",
            jsonReply(Json { { "items",
                                 Json::array({ { { "id", "c1" }, { "number", "55/2026" } },
                                     { { "id", "c2" }, { "number", "60/2026" } } }) },
                { "total", 2 } }));
        server_->route("POST", "/api/v1/cases/c1/links", jsonReply("{}"));
        start(linkCase);
        auto *picker = window<RecordPicker>();
        ASSERT_NE(picker, nullptr);
        // No row means the picker is cancelled, which must end the same way as picking the open
        // case.
        if (!row.row) {
            picker->reject();
        } else {
            QList<RaisedResultRow *> rows;
            // The rows arrive with the server's answer, after the picker is already showing.
            // Indexing the list before both are there would read past its end.
            ASSERT_TRUE(processUntil([&] {
                rows = picker->findChildren<RaisedResultRow *>();
                return rows.size() == 2;
            }));
            QTest::mouseClick(rows[*row.row], Qt::LeftButton);
        }
        if (!row.form) {
            EXPECT_EQ(result(), false);
            EXPECT_FALSE(showing<EditDialog>());
            EXPECT_EQ(writes(), 0u);
            continue;
        }
        auto *dialog = window<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        set(*dialog, "description", QStringLiteral("Same land"));
        ASSERT_TRUE(save(*dialog));
        EXPECT_EQ(result(), true);
        // Only the description was typed. The other case's id comes from the picked row and
        // opposing_claim is the relation the form starts with.
        EXPECT_EQ(lastBody("/api/v1/cases/c1/links"),
            (Json { { "other_case_id", "c2" }, { "relation", "opposing_claim" },
                { "description", "Same land" } }));
    }
}

// The picker goes with its page, and the linking ends there: no form follows and nothing is sent.
TEST_F(CaseActionsTest, APageClosedUnderThePickerEndsTheLinking)
{
    as("LAWYER");
    server_->route("GET", "/api/v1/cases",
        jsonReply(Json {
            { "items", Json::array({ { { "id", "c2" }, { "number", "60/2026" } } }) }, { "total", 1 } }));
    start(linkCase);
    // The page takes the picker with it, and a QPointer turns null when its object is destroyed. A
    // plain pointer would be left dangling and could not show that.
    const QPointer<RecordPicker> picker = window<RecordPicker>();
    ASSERT_FALSE(picker.isNull());
    closePage();
    // Deletions asked for with deleteLater() are delivered here explicitly, since processEvents()
    // alone may leave them waiting. The events processed next give the ended action its chance to
    // open a form, so the checks below mean something.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker.isNull());
    EXPECT_FALSE(showing<EditDialog>());
    EXPECT_EQ(writes(), 0u);
}

TEST_F(CaseActionsTest, TheCaseTypeButtonNamesTheTypeInArabicInBothLanguages)
{
    as("LAWYER");
    const PageContext english = host_->controller->context();
    // A known type keeps its Arabic name even with English strings. The prompt that stands in for
    // a type follows the language instead.
    EXPECT_EQ(caseTypeLabel(english, Json { { "case_type", "labor" } }), QString::fromUtf8("العمالي"));
    // An unknown type and, in the check after it, a record without any type both fall back to the
    // prompt to set one.
    EXPECT_EQ(caseTypeLabel(english, Json { { "case_type", "unknown" } }),
        QStringLiteral("Set case type for deadlines"));
    EXPECT_EQ(caseTypeLabel(english.withStrings(Strings(QStringLiteral("ar"))), Json::object()),
        QString::fromUtf8("تحديد نوع القضية للمدد القانونية"));
}

TEST_F(CaseActionsTest, InArabicTheFormsReadRightToLeft)
{
    // Signed in as the owner with a pending request, archive opens its review here, so the review
    // is the archive form whose direction is checked.
    const test::CaseAction actions[] = { recordAttendance, archive, sendMessage };
    for (const test::CaseAction &action : actions) {
        // The language is set before as(), so that the host and its forms are made with it.
        language_ = "ar";
        as("OFFICE_OWNER");
        server_->route("GET", "/api/v1/cases/c1/archive-requests",
            jsonReply(R"([{"id":"r1","status":"pending","reason":"انتهت القضية","close_execution":false}])"));
        start(action);
        auto *dialog = window<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
        EXPECT_TRUE(test::laidOutRightToLeft(dialog));
        dialog->reject();
        // The value differs between actions and does not matter here; what counts is that the
        // action has ended before the next one starts.
        EXPECT_TRUE(result().has_value());
    }
}

// The archive: a request the owner approves, its review, and its notices of 4 seconds.
class ArchiveTest : public test::CaseActionsFixture {
protected:
    // One path for two uses: GET lists the case's requests and POST files a new one. Tests
    // therefore name the method when they count.
    static constexpr const char *requests = "/api/v1/cases/c1/archive-requests";

    // Reads the board of the host's window, where the actions put their notices. An empty string
    // means that none is showing.
    QString notice() { return NoticeBoard::of(host_->window(), time_)->current(); }
    // The notice is there up to its last moment and gone at 4 seconds.
    void expectShownFourSeconds(const QString &text)
    {
        EXPECT_EQ(notice(), text);
        // 3999 ms and then 1 ms make exactly 4000, so a notice that ends early fails the middle
        // check and one that lingers fails the last. The call leaves time_ four seconds further
        // on.
        time_.advance(std::chrono::milliseconds(3999));
        EXPECT_EQ(notice(), text);
        time_.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(notice(), QString());
    }
};

TEST_F(ArchiveTest, ALawyerFacingAPendingRequestIsOnlyTold)
{
    as("LAWYER");
    // The rejected request comes first, so the action has to look through the list for a pending
    // one and may not judge by the first entry.
    server_->route("GET", requests,
        jsonReply(R"([{"id":"r0","status":"rejected"},{"id":"r1","status":"pending","reason":"Done"}])"));
    start(archive);
    // False, as nothing has changed that the page would have to load again.
    EXPECT_EQ(result(), false);
    EXPECT_FALSE(showing<EditDialog>());
    EXPECT_EQ(writes(), 0u);
    expectShownFourSeconds(QString::fromUtf8("طلب الأرشفة بانتظار اعتماد مالك المكتب."));
}

// The same action that only informs a lawyer opens a decision form for the owner. The two rows
// cross the decision with the execution flag, so each value of both is seen once.
TEST_F(ArchiveTest, TheOwnerReviewsThePendingRequestEvenTheirOwn)
{
    struct Case {
        const char *name;
        // JSON text, put into the answer as it stands: "false" arrives as a boolean, not as a
        // string.
        const char *closeExecution;
        const char *decision;
        // The Arabic no or yes that the preview must show for the flag: false gives the first,
        // true the second.
        const char *preview;
        bool approve;
    };
    const std::vector<Case> cases {
        { "approved, execution stays open", "false", "approve", "لا", true },
        { "rejected, execution was to close", "true", "reject", "نعم", false },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        as("OFFICE_OWNER");
        // Filed by the owner themselves (user 7): the review still opens, the server decides.
        server_->route("GET", requests,
            jsonReply(
                QByteArray(R"({"items":[{"id":"r1","status":"pending","requested_by":7,"reason":"Settled",)")
                + R"("close_execution":)" + row.closeExecution + "}]}"));
        server_->route("POST", "/api/v1/cases/c1/archive-requests/r1/decision", jsonReply("{}"));
        start(archive);
        auto *dialog = window<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("مراجعة طلب أرشفة القضية"));
        EXPECT_TRUE(dialog->controller().options().sensitive);
        // The preview has two lines, the request's reason and then the execution flag in words, so
        // the owner sees what is being decided.
        EXPECT_EQ(dialog->controller().options().previewText,
            QString::fromUtf8("Settled\nإغلاق ملفات التنفيذ المرتبطة: ") + QString::fromUtf8(row.preview));
        set(*dialog, "decision", QString::fromLatin1(row.decision));
        set(*dialog, "reason", QStringLiteral("Reviewed"));
        ASSERT_TRUE(save(*dialog));
        EXPECT_EQ(result(), true);
        // The choice becomes a boolean: approve sends true, reject sends false. The execution flag
        // belongs to the request and is not sent again.
        EXPECT_EQ(lastBody("/api/v1/cases/c1/archive-requests/r1/decision"),
            (Json { { "approve", row.approve }, { "reason", "Reviewed" } }));
        // Deciding must not file a request of its own on top of the pending one.
        EXPECT_TRUE(requestsTo(requests, "POST").empty());
    }
}

TEST_F(ArchiveTest, WithoutAPendingRequestAnyoneFilesOne)
{
    struct Case {
        const char *role;
        // Null leaves the field untouched, and the form must then send false. The owner's row
        // chooses yes, which must arrive as true.
        const char *closeExecution;
        bool closes;
    };
    for (const Case &row : { Case { "LAWYER", nullptr, false }, Case { "OFFICE_OWNER", "yes", true } }) {
        SCOPED_TRACE(row.role);
        as(row.role);
        // An approved request is no longer pending, so it does not stand in the way of a new one,
        // and the owner gets the filing form instead of the review.
        server_->route("GET", requests, jsonReply(R"([{"id":"r0","status":"approved"}])"));
        server_->route("POST", requests, jsonReply("{}"));
        start(archive);
        auto *dialog = window<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("حفظ القضية ونقلها إلى الأرشيف"));
        EXPECT_TRUE(dialog->controller().options().sensitive);
        EXPECT_EQ(dialog->controller().options().previewText,
            QString::fromUtf8(
                "تُحفظ الملفات والمستندات وسجل الإجراءات. لا تتم الأرشفة إلا بعد اعتماد مالك المكتب."));
        if (row.closeExecution) {
            set(*dialog, "close_execution", QString::fromLatin1(row.closeExecution));
        }
        set(*dialog, "reason", QStringLiteral("Finished"));
        ASSERT_TRUE(save(*dialog));
        EXPECT_EQ(result(), true);
        // The form's yes or its untouched field is sent as a boolean, so the request always states
        // whether execution closes.
        EXPECT_EQ(lastBody(requests), (Json { { "close_execution", row.closes }, { "reason", "Finished" } }));
    }
}

// Without the list the action cannot know whether a request is pending, so it opens neither form.
// It ends with false and tells the failure in a notice that lasts as long as the others.
TEST_F(ArchiveTest, AFailingReadIsToldInItsOwnNoticeAndOpensNothing)
{
    as("LAWYER");
    server_->route("GET", requests, jsonReply(R"({"message":"down"})", 500));
    start(archive);
    EXPECT_EQ(result(), false);
    EXPECT_FALSE(showing<EditDialog>());
    expectShownFourSeconds(QString::fromUtf8("تعذر إكمال طلب الأرشفة. حدّث القضية وحاول مرة أخرى."));
}

TEST_F(ArchiveTest, APageClosedDuringTheReadOpensNothing)
{
    as("OFFICE_OWNER");
    // The answer holds a pending request, which would open the review for an owner. If the closed
    // page were ignored, a dialog would therefore appear.
    test::FakeReply held = jsonReply(R"([{"id":"r1","status":"pending","reason":"Done"}])");
    // The server keeps the answer back until it is released, which leaves time to close the page
    // in the middle of the read.
    held.holdUntilReleased = true;
    server_->route("GET", requests, held);
    start(archive);
    // The page may be closed only once the request has reached the server; closing earlier would
    // test an action that had not begun to read.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(requests, "GET").empty(); }));
    closePage();
    server_->releaseAll();
    // The condition is never true, so this simply runs the event loop for 50 ms. The late answer
    // gets its chance to open a form before the checks look for one.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(showing<EditDialog>());
    EXPECT_EQ(writes(), 0u);
}

} // namespace
} // namespace rarade
