/*
 * Runs the finance dialogs as coroutines over the module page's state. Ledger entries, reviews and
 * payments share one path: a field list, a save function made by posting(), and acts::savedForm to
 * run both. A new claim takes two steps, an editor that yields the claim and a confirmation
 * without fields that posts it. The report only reads: its form's save function fetches the answer
 * into shared storage, and the report dialog opens after the form has closed.
 */
#include "app/modules/finance_forms.h"

#include "app/modules/act_form.h"
#include "app/modules/finance_report.h"
#include "app/modules/module_page_state.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <memory>
#include <tuple>

namespace rarade::finance {

namespace {

using acts::bodyOf;

// The client comes as a pointer and the rest by value, so the suspended request refers to neither
// the calling lambda nor its captures.
Task<> post(ApiClient *api, QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

// The returned function owns the path and the fixed part, so it outlives the caller's locals. It
// builds the body afresh from the values of each call, which lets a corrected form be submitted
// again.
FormSubmit posting(ModulePageState &state, QString path, Json fixed)
{
    return [api = &state.context().api(), path = std::move(path), fixed = std::move(fixed)](
               url::QueryItems values, QString key) {
        return post(api, path, bodyOf(fixed, values), std::move(key));
    };
}

QString today(const ModulePageState &state)
{
    // The day is the user's local one: at 22:30 UTC in a zone three hours ahead, this gives the
    // next day's date. The ISO form is what the date field starts with.
    return state.context().clock().nowUtc().toLocalTime().date().toString(Qt::ISODate);
}

auto requestContext(const ModulePageState &state)
{
    const ApiClient &api = state.context().api();
    // std::make_tuple stores values and not references, so a snapshot keeps what held when it was
    // taken and can be compared with a later one.
    return std::make_tuple(api.server(), api.office(), api.token(), state.session().userId());
}

Task<> readReport(ApiClient *api, url::QueryItems values, std::shared_ptr<std::optional<Json>> kept)
{
    url::QueryItems query;
    for (const auto &[name, value] : values) {
        // Blank filters are left out of the query: with only the period filled, period is the one
        // parameter sent.
        if (!value.isEmpty()) {
            query.emplace_back(name, value);
        }
    }
    ApiClient::GetOptions options;
    options.query = std::move(query);
    // A failed request throws here, before kept is written, so it leaves the stored answer as it
    // was.
    auto answer = co_await api->get(QStringLiteral("/reports/finance"), std::move(options));
    *kept = std::move(answer);
}

// The report is held by reference across the wait, so the caller has to keep it alive until this
// task ends; financeReport does so by awaiting it.
Task<> showReport(const ModulePageState &state, const Json &report)
{
    auto *days = new RecordListModel(dailyReceiptColumns(), state.s());
    days->reset(dailyReceipts(report));
    auto *dialog = new FinanceReportDialog(state.context(), reportReceived(report), days, state.host());
    // open() returns at once; the wait below is what holds the task until the dialog is destroyed.
    dialog->open();
    co_await state.untilClosed(acts::untilDestroyed(dialog));
}

// The editor registered by name: its answer is the claim when it is an object.
Task<std::optional<Json>> registeredEditor(Navigator *navigator)
{
    // Null or any other answer that is not an object becomes no claim, the same as a cancelled
    // editor.
    Json answer = co_await navigator->pushNamed(QStringLiteral("FeeClaimEditor"), Json::object());
    if (!answer.is_object()) {
        co_return std::nullopt;
    }
    co_return answer;
}

} // namespace

// The category is not asked for. It travels in the fixed part, and no field here has that key, so
// the entry stays in the section whose button was pressed.
Task<> addEntry(ModulePageState &state, QString category)
{
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("title"), .label = QStringLiteral("title"), .required = true },
        { .key = QStringLiteral("amount"),
            .label = QStringLiteral("amount"),
            .required = true,
            .number = true },
        { .key = QStringLiteral("entry_date"),
            .label = QStringLiteral("date"),
            .required = true,
            .date = true,
            .initial = today(state) },
    };
    const QString title = state.context().text("إضافة بند", "Add entry");
    FormSubmit submit
        = posting(state, QStringLiteral("/finance/ledger"), Json { { "category", json::toStd(category) } });
    EditFormOptions options;
    co_await acts::savedForm(state, title, std::move(fields), std::move(submit), std::move(options));
}

Task<> reviewEntry(ModulePageState &state, Json entry)
{
    const Strings &strings = state.s();
    // The option's code is posted and its label only shown, so "approved" is sent in whichever
    // language the page is. No decision is preselected.
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("state"),
            .label = QStringLiteral("status"),
            .required = true,
            .options = url::QueryItems { { QStringLiteral("approved"),
                                             financeLabel(strings, QStringLiteral("approved")) },
                { QStringLiteral("rejected"), financeLabel(strings, QStringLiteral("rejected")) } } },
        { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true },
    };
    const QString title = inlineText(strings.isArabic(), "مراجعة البند", "Review entry");
    // The id becomes a path segment of its own: entry 42 gives the segments finance/ledger, 42 and
    // review.
    const QString id = json::fieldText(entry, "id");
    FormSubmit submit
        = posting(state, api::path({ "finance/ledger", api::Id { id }, "review" }), Json::object());
    EditFormOptions options { .sensitive = true };
    co_await acts::savedForm(state, title, std::move(fields), std::move(submit), std::move(options));
}

// Returns a new list on each call, so a caller may move the fields out or add its own, as payment
// does with the amount.
std::vector<FieldSpec> settlementFields()
{
    return {
        { .key = QStringLiteral("paid_on"),
            .label = QStringLiteral("paidOn"),
            .required = true,
            .date = true },
        { .key = QStringLiteral("method"),
            .label = QStringLiteral("method"),
            .required = true,
            .initial = QStringLiteral("bank"),
            .options = url::QueryItems { { QStringLiteral("bank"), QStringLiteral("bank") },
                { QStringLiteral("cash"), QStringLiteral("cash") },
                { QStringLiteral("card"), QStringLiteral("card") },
                { QStringLiteral("other"), QStringLiteral("other") } } },
        { .key = QStringLiteral("reference"), .label = QStringLiteral("reference") },
        { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true },
    };
}

Task<> payment(ModulePageState &state, Json claim)
{
    std::vector<FieldSpec> fields { { .key = QStringLiteral("amount"),
        .label = QStringLiteral("amount"),
        .required = true,
        .number = true } };
    for (FieldSpec &field : settlementFields()) {
        fields.push_back(std::move(field));
    }
    const QString id = json::fieldText(claim, "id");
    FormSubmit submit
        = posting(state, api::path({ "finance/claims", api::Id { id }, "payments" }), Json::object());
    EditFormOptions options { .sensitive = true };
    co_await acts::savedForm(state, state.s()(QStringLiteral("addPayment")), std::move(fields),
        std::move(submit), std::move(options));
}

Task<> newClaim(ModulePageState &state, FeeClaimEditor editor)
{
    // The fallback ignores the widget it is given and opens the editor through the navigator.
    if (!editor) {
        editor
            = [navigator = &state.context().navigator()](QWidget *) { return registeredEditor(navigator); };
    }
    // Taken before the editor opens, to be compared with the state of things when it closes.
    const auto asked = requestContext(state);
    auto claim = co_await state.untilClosed(editor(state.host()));
    // The session can change while the editor is open. If, say, another user has signed in by
    // then, the tuples differ and the claim is dropped before any preview, request or reload.
    if (!claim || !claim->is_object() || requestContext(state) != asked) {
        co_return;
    }
    const Strings &strings = state.s();
    // The form's values are ignored and the body is a copy of the claim, the same one the preview
    // text is made from. What was confirmed is what is posted.
    FormSubmit submit = [api = &state.context().api(), body = *claim](url::QueryItems, QString key) {
        return post(api, QStringLiteral("/finance/claims"), body, std::move(key));
    };
    EditFormOptions options { .sensitive = true, .previewText = claimPreview(*claim, strings) };
    // Left empty, so the edit form serves purely as a confirmation of the preview text.
    std::vector<FieldSpec> fields;
    co_await state.untilClosed(forms::editForm(state.host(), state.context(),
        strings(QStringLiteral("addClaim")), std::move(fields), std::move(submit), std::move(options)));
    // Runs whatever the confirmation returned, so cancelling it reloads too.
    co_await state.load();
}

Task<> financeReport(ModulePageState &state)
{
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("period"),
            .label = QStringLiteral("period"),
            .required = true,
            .initial = QStringLiteral("monthly"),
            .options = url::QueryItems { { QStringLiteral("daily"), QStringLiteral("daily") },
                { QStringLiteral("weekly"), QStringLiteral("weeklyPeriod") },
                { QStringLiteral("monthly"), QStringLiteral("monthlyPeriod") } } },
        { .key = QStringLiteral("start"), .label = QStringLiteral("startDate"), .date = true },
        { .key = QStringLiteral("end"), .label = QStringLiteral("endDate"), .date = true },
        { .key = QStringLiteral("branch"), .label = QStringLiteral("branch") },
        { .key = QStringLiteral("client_id"),
            .label = QStringLiteral("client"),
            .picker = QStringLiteral("clients") },
        { .key = QStringLiteral("case_id"),
            .label = QStringLiteral("case"),
            .picker = QStringLiteral("cases") },
    };
    if (state.context().can(QStringLiteral("users.read"))) {
        fields.push_back({ .key = QStringLiteral("lawyer_id"),
            .label = QStringLiteral("lawyer"),
            .picker = QStringLiteral("users") });
    }
    // Shared because the save function fills it while the form is open and this task reads it
    // after the form has closed.
    auto kept = std::make_shared<std::optional<Json>>();
    // Reading the report as the form's save means a failure arrives while the filters are still on
    // screen. The write key is unused, since this is a GET.
    FormSubmit submit = [api = &state.context().api(), kept](url::QueryItems values, QString) {
        return readReport(api, std::move(values), kept);
    };
    EditFormOptions options;
    auto values = co_await state.untilClosed(
        forms::editForm(state.host(), state.context(), state.s()(QStringLiteral("financeReport")),
            std::move(fields), std::move(submit), std::move(options)));
    // The form was closed without a report being read, so there is nothing to show.
    if (!values) {
        co_return;
    }
    const Json answer = kept->value_or(Json::object());
    co_await showReport(state, answer);
}

} // namespace rarade::finance
