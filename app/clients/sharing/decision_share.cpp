/*
 * Offers to share a saved hearing decision as a picture and carries that out in one coroutine.
 * shareSessionPortal() asks first, then shareNow() reads the case, fills four details from it, the
 * session and the hearing, has the user complete them if one is blank, draws the image and writes
 * it to the path picked. A snapshot of the session is taken before the question and compared again
 * after several waits, so a share begun under one session is dropped under another. Ordinary
 * failures come back to shareSessionPortal(), which logs them and shows one notice.
 */
#include "app/clients/sharing/decision_share.h"

#include "app/clients/pages/decision_image.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/local_files_io.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/theme.h"

#include <QLoggingCategory>

#include <array>
#include <memory>
#include <tuple>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcDecisionShare, "rarade.clients.decision_share", QtWarningMsg)

// The four details, in the form's order: their keys and labels.
constexpr const char *detailKeys[] = { "office_name", "case_number", "client_name", "opponent_name" };
// Parallel to detailKeys and to the details array: 0 is the office, 1 the case number, 2 the
// client and 3 the opposing party. All three must change together.
constexpr std::pair<const char *, const char *> detailLabels[] = { { "اسم المكتب", "Office name" },
    { "رقم الدعوى", "Case number" }, { "الموكل", "Client" }, { "الطرف المقابل", "Opposing party" } };

using Snapshot = std::tuple<QString, QString, std::optional<QString>, QString>;

// Two snapshots are equal only if all four parts are, so a new token alone, with the same user and
// office, counts as a change.
Snapshot snapshotOf(const PageContext &context)
{
    const ApiClient &api = context.api();
    return { api.server(), api.office(), api.token(), context.session().userId() };
}

// The question before anything is read: true only for "Share via WhatsApp".
Task<bool> askToShare(QWidget *page, const PageContext &context, QString decision)
{
    return askQuestion(page, context,
        {
            .name = "decisionShareQuestion",
            .title = context.text("مشاركة قرار الجلسة مع الموكل", "Share decision with client"),
            .text = std::move(decision),
            .confirm = context.text("مشاركة عبر واتساب", "Share via WhatsApp"),
            .cancel = context.text("تجاهل", "Skip"),
            .confirmName = "share",
            .cancelName = "skip",
            .heading = Theme::of(page).text[TextRole::titleMedium],
            .confirmIcon = glyphIcon(filledIcon("share"), 20, Theme::of(page).scheme.primary),
        });
}

} // namespace

// The rows appear in the image in the order they are added. details[0], the office, gets no row,
// since shareNow() passes it as the image's title.
std::vector<decision_image::Row> decisionImageRows(
    const std::array<QString, 4> &details, const Json &decision, bool arabic)
{
    const QString dot = QStringLiteral(" · ");
    std::vector<decision_image::Row> rows;
    rows.push_back({ inlineText(arabic, "رقم الدعوى", "Case number"), details[1] });
    rows.push_back({ inlineText(arabic, "أطراف الدعوى", "Case parties"),
        inlineText(arabic, "الموكل", "Client") + dot + details[2] + QLatin1Char('\n')
            + inlineText(arabic, "الطرف المقابل", "Opposing party") + dot + details[3] });
    const QString said = json::fieldText(decision, "decision");
    rows.push_back({ decision_image::decisionLabel(arabic), said.isEmpty() ? QStringLiteral("—") : said });
    // An absent key and an explicit null are treated alike: neither gives a row.
    if (const Json *next = json::find(decision, "next_session_at"); next && !next->is_null()) {
        // Only the part before the "T" is shown, which drops the time of day; a text without a "T"
        // is kept whole.
        const QString at = forms::textForm(next);
        rows.push_back(
            { inlineText(arabic, "الجلسة القادمة", "Next hearing"), at.section(QLatin1Char('T'), 0, 0) });
    }
    if (const Json *orders = json::find(decision, "urgent_orders"); orders && orders->is_array()) {
        for (const Json &order : *orders) {
            rows.push_back({ inlineText(arabic, "قرار فرعي", "Additional order"),
                json::fieldText(order, "title") + dot + json::fieldText(order, "due_date") });
        }
    }
    return rows;
}

namespace {

// The share from the case read on; false when it ended without a share (a cancel, a closed page or
// a changed session).
Task<> shareNow(
    PageController &page, Json hearing, Json decision, Snapshot snapshot, DecisionShareOptions options)
{
    const PageContext &context = page.context();
    const bool arabic = context.isArabic();
    // The hearing stands in for the case when it names none, so the lookups below work either way.
    Json record = hearing;
    const QString caseId = json::fieldText(hearing, "case_id");
    if (!caseId.isEmpty()) {
        const QString path = api::path({ "cases", api::Id { caseId } });
        ApiClient::GetOptions reading;
        // Tied to the page, so that closing it also ends the request.
        reading.abort = page.abortSignal();
        Json read = co_await context.api().get(path, std::move(reading));
        // An answer that is no object becomes an empty one, and every detail then falls back to
        // the hearing. A read that throws has no such fallback: it ends the share with the notice.
        record = read.is_object() ? std::move(read) : Json::object();
    }
    // Compared before the principal is read below, so that the office name comes from the session
    // that began the share.
    if (snapshotOf(context) != snapshot) {
        co_return;
    }
    const auto principal = context.session().principal();
    // The signed-in principal names its office at the top or under its user.
    QString office = principal ? json::fieldText(*principal, "office_name") : QString();
    if (office.isEmpty() && principal) {
        if (const Json *user = json::find(*principal, "user"); user && user->is_object()) {
            office = json::fieldText(*user, "office_name");
        }
    }
    if (office.isEmpty()) {
        office = json::fieldText(hearing, "office_name");
    }
    // The fallback is made field by field, so a case without a client name can still supply its
    // number. It tests for an empty text only: a value of spaces is kept and then counts as
    // missing below.
    const auto fromCase = [&](const char *key) {
        const QString value = json::fieldText(record, key);
        return value.isEmpty() ? json::fieldText(hearing, key) : value;
    };
    std::array<QString, 4> details;
    details[0] = office;
    details[1] = fromCase("case_number");
    details[2] = fromCase("client_name");
    details[3] = fromCase("opponent_name");
    bool missing = false;
    for (const QString &value : details) {
        missing = missing || value.trimmed().isEmpty();
    }
    // One blank detail is enough to open the form, which shows all four with the known ones filled
    // in, so those can be corrected too.
    if (missing) {
        std::vector<FieldSpec> fields;
        for (size_t i = 0; i < details.size(); ++i) {
            FieldSpec field;
            field.key = QString::fromLatin1(detailKeys[i]);
            field.label = context.text(detailLabels[i].first, detailLabels[i].second);
            field.required = true;
            field.initial = details[i];
            fields.push_back(std::move(field));
        }
        EditFormOptions form;
        form.submitLabel = context.text("إنشاء الصورة", "Create image");
        // The form has nothing to send, so its submit does nothing; the values are taken from the
        // result of editForm().
        FormSubmit submit = [](url::QueryItems, QString) -> Task<> { co_return; };
        const QString title = context.text("بيانات صورة القرار", "Decision image details");
        Task<std::optional<url::QueryItems>> editing = page.untilClosed(forms::editForm(
            page.host(), context, title, std::move(fields), std::move(submit), std::move(form)));
        auto values = co_await std::move(editing);
        // A cancelled form ends the share without a notice.
        if (!values) {
            co_return;
        }
        // The form's values replace the earlier ones entirely. Items are matched by key, not by
        // position, so their order does not matter; a key that does not come back leaves its
        // detail empty.
        for (size_t i = 0; i < details.size(); ++i) {
            details[i].clear();
            for (const auto &[key, value] : *values) {
                if (key == QLatin1String(detailKeys[i])) {
                    details[i] = value.trimmed();
                }
            }
        }
    }
    auto draw = page.untilClosed(options.draw
            ? options.draw(details[0], decisionImageRows(details, decision, arabic), arabic)
            : decision_image::decisionImage(
                details[0], decisionImageRows(details, decision, arabic), arabic));
    const QByteArray image = co_await std::move(draw);
    // Covers the time spent in the form as well as the drawing, before the user is asked for a
    // place to save.
    if (snapshotOf(context) != snapshot) {
        co_return;
    }
    ReportDesktop &desktop = options.desktop ? *options.desktop : ReportDesktop::system();
    // This desktop has no share service: the picture is saved where the user picks.
    const QString title = context.text("مشاركة صورة القرار", "Share decision image");
    const QString name = QStringLiteral("decision.png");
    const QString extension = QStringLiteral("png");
    // The signal taken first: a desktop's picker may take the page away before it returns.
    const AbortSignal abort = page.abortSignal();
    Task<std::optional<QString>> picking
        = untilAborted(desktop.pickSaveFile(page.host(), title, name, extension), abort);
    auto path = co_await std::move(picking);
    // A picker that answered as it took the page away answered no one.
    if (!path || abort.aborted()) {
        co_return;
    }
    // An exception from the writing goes up to shareSessionPortal() and becomes the notice there.
    Task<> writing = page.untilClosed(
        options.write ? options.write(*path, image) : offline::writeLocalFile(*path, image));
    co_await std::move(writing);
}

} // namespace

Task<> shareSessionPortal(PageController &page, Json hearing, Json decision, DecisionShareOptions options)
{
    const PageContext context = page.context();
    // Taken before the question, so a session changed while the question is open ends the share
    // even if the answer is yes.
    const Snapshot snapshot = snapshotOf(context);
    Task<bool> asking
        = page.untilClosed(askToShare(page.host(), context, json::fieldText(decision, "decision")));
    const bool share = co_await std::move(asking);
    if (!share || snapshotOf(context) != snapshot) {
        co_return;
    }
    bool failed = false;
    try {
        // Handlers are tried in order, so the one for AbortError must stay ahead of the general
        // one, which would log it and lead to a notice on a page that has gone. It is rethrown and
        // reaches the caller.
        co_await shareNow(page, std::move(hearing), std::move(decision), snapshot, std::move(options));
    } catch (const AbortError &) {
        // The page went: there is no one left to tell.
        throw;
    } catch (const std::exception &error) {
        // The decision itself is saved; only the picture is lost, and the user is told.
        qCWarning(lcDecisionShare) << "decision image share failed:" << error.what();
        failed = true;
    }
    // Reached with failed unset after a finished share and also after a cancel or a changed
    // session, which therefore stay silent.
    if (failed) {
        context.notice(page.host(),
            context.text(
                "حُفظ القرار. تعذّرت مشاركة الصورة.", "Decision saved. Image sharing could not be completed."));
    }
}

} // namespace rarade
