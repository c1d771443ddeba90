/*
 * Lists the office's legal period rules and lets the office owner add, suspend or activate them.
 * load() fetches the whole list into the model, and step() then moves between pages without
 * another request. Adding runs from a choice of draft through a prefilled form to a keyed POST;
 * changing asks for a reason and posts it with the rule's version. Both flows end in load(), so
 * the rows shown come from the server and not from the form. The suggestions are starting values
 * the user can edit, and the choice dialog and addRule() share their order.
 */
#include "app/cases/legal_periods_controller.h"

#include "app/cases/keyed_post.h"
#include "app/cases/legal_periods_classification.h"
#include "app/cases/shown_pages.h"
#include "app/core/abort.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/scrolling_dialog.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace legal_periods {

// Each row is case type, stage, days and whether the day of the judgment itself counts. The
// position matters: chooseDraft returns it shifted by 2 and addRule() looks it up again. The case
// types and stages must be values the form's options offer, or the prefilled choice matches none
// of them.
const std::vector<Suggestion> &suggestions()
{
    static const std::vector<Suggestion> table {
        { "investment", "appeal", 15, false },
        { "investment", "cassation", 30, false },
        { "labor", "appeal", 15, false },
        { "personal_status", "appeal", 15, false },
        { "personal_status", "cassation", 40, false },
        { "cheques", "appeal", 15, false },
        { "administrative", "appeal", 30, false },
        { "administrative", "cassation", 40, false },
        { "civil", "appeal", 30, false },
        { "civil", "cassation", 40, false },
        { "criminal", "appeal", 30, false },
        { "criminal", "cassation", 40, false },
        { "execution_dispute", "appeal", 7, true },
        { "petition_order", "appeal", 7, true },
    };
    return table;
}

// The kind "other" and any kind not named here share the last label, so an unknown value still
// shows as text.
QString triggerLabel(const QString &kind, bool arabic)
{
    if (kind == QLatin1String("judgment_issued")) {
        return inlineText(arabic, "من اليوم التالي لصدور الحكم", "From the day after the judgment");
    }
    if (kind == QLatin1String("judgment_issued_inclusive")) {
        return inlineText(arabic, "من يوم صدور الحكم", "From the day of the judgment");
    }
    if (kind == QLatin1String("judgment_served")) {
        return inlineText(
            arabic, "من اليوم التالي لإعلان الحكم", "From the day after the judgment is served");
    }
    if (kind == QLatin1String("event_date")) {
        return inlineText(arabic, "من تاريخ الواقعة", "From the date of the event");
    }
    return Strings::forLanguage(arabic)(QStringLiteral("other"));
}

// For civil, cassation and 40 days the line holds the Arabic type, the Arabic stage, then "40
// days" or its Arabic form. A case type without a label keeps its stored code.
QString suggestionLabel(const Suggestion &suggestion, bool arabic)
{
    QString type = QString::fromLatin1(suggestion.caseType);
    for (const auto &[value, label] : case_deadline_panel::caseTypeLabels()) {
        if (value == type) {
            type = label;
        }
    }
    // Two stages are told apart: whatever is not "appeal" reads as cassation. The stage stays
    // Arabic in both languages, as the type labels do.
    const QString stage = QLatin1String(suggestion.stage) == QLatin1String("appeal")
        ? QString::fromUtf8("استئناف")
        : QString::fromUtf8("طعن");
    // The Arabic names stand apart in an English line, which keeps "15 days" after them.
    const QString names = type + QStringLiteral(" · ") + stage;
    return (arabic ? names : isolatedRun(names)) + QStringLiteral(" · ") + QString::number(suggestion.days)
        + QLatin1Char(' ') + inlineText(arabic, "يوم", "days");
}

} // namespace legal_periods

namespace {

// Serves both the GET of the list and the POST of a new rule; change() builds the longer path of a
// single rule from the same segments.
const char *const kPath = "/office/zeziv-deadlines";

// What each named value of a row reads from its rule. The lambdas are kept by the model after this
// function returns, so they capture strings and arabic by value.
std::vector<RowValueSpec> ruleValues(const Strings &strings)
{
    const bool arabic = strings.isArabic();
    return {
        { "name", [](const Json &rule) -> QVariant { return json::textOr(rule, "name"); } },
        { "period",
            [strings, arabic](const Json &rule) -> QVariant {
                // Only the day count goes through writtenNumbers; the case type and stage appear
                // as their stored codes.
                return writtenNumbers(json::fieldText(rule, "period_days"), arabic) + QLatin1Char(' ')
                    + strings(QStringLiteral("days")) + QStringLiteral(" · ") + json::fieldText(rule, "field")
                    + QStringLiteral(" · ") + json::fieldText(rule, "stage");
            } },
        { "source",
            [](const Json &rule) -> QVariant {
                return json::fieldText(rule, "source_title") + QStringLiteral(" · ")
                    + json::fieldText(rule, "source_article");
            } },
        { "exceptions", [](const Json &rule) -> QVariant { return json::fieldText(rule, "exceptions"); } },
        { "active", [](const Json &rule) -> QVariant { return LegalPeriodsController::active(rule); } },
    };
}

// Form values arrive as text. period_days must leave as a JSON number, so "15" becomes 15, while
// the others stay strings.
Json ruleBody(const url::QueryItems &values)
{
    Json body = Json::object();
    for (const auto &[key, value] : values) {
        if (key == QLatin1String("period_days")) {
            // The form let through only a whole number.
            body["period_days"] = value.toLongLong();
        } else {
            body[json::toStd(key)] = json::toStd(value);
        }
    }
    return body;
}

// The draft choice: 0 when closed without one, 1 for manual entry, 2 on for the suggestions.
Task<int> chooseDraft(QWidget *host, const PageContext &context)
{
    // A button's result is its row plus 1, because QDialog gives 0 when it is rejected. Row 0 is
    // manual entry and returns 1; the suggestion at index 2, labor appeal, is row 3 and returns 4.
    const bool arabic = context.isArabic();
    const auto [dialog, layout, scroll, content, column] = scrollingDialog(host, context, "draftChoice",
        inlineText(arabic, "اختيار مسودة مدة قانونية", "Choose a draft deadline"));
    QStringList labels { inlineText(arabic, "إدخال يدوي", "Enter manually") };
    for (const legal_periods::Suggestion &suggestion : legal_periods::suggestions()) {
        labels << writtenNumbers(legal_periods::suggestionLabel(suggestion, arabic), arabic);
    }
    // i is captured by value, so each button keeps its own row.
    for (int i = 0; i < labels.size(); ++i) {
        auto *option = new QPushButton(labels[i], content);
        option->setObjectName(QStringLiteral("draft"));
        setButtonVariant(option, "text");
        QObject::connect(option, &QPushButton::clicked, dialog, [dialog, i] { dialog->done(i + 1); });
        column->addWidget(option);
    }
    scroll->setMinimumSize(420, 420);
    dialog->open();
    co_return co_await awaitDialog(dialog);
}

} // namespace

// The context parameter is moved into the base first, so the model is built from this->context().
LegalPeriodsController::LegalPeriodsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , model_(new RecordListModel({}, ruleValues(this->context().strings()), this->context().strings(), this))
{
}

// Asked at the start of addRule() and change(), before any dialog opens.
bool LegalPeriodsController::owner() const
{
    return context().session().role() == QLatin1String("OFFICE_OWNER");
}

// An exact match: a missing or different status counts as inactive, and change() then offers to
// activate the rule.
bool LegalPeriodsController::active(const Json &rule)
{
    return json::text(rule, "status") == QStringLiteral("ACTIVE");
}

// The handler is empty because load() already turns a failed read into the text in error_.
void LegalPeriodsController::reload()
{
    run(load(), [](const Error &) {});
}

// Emits changed() once with loading_ set and once with the outcome. A failed read leaves the
// earlier rows in the model beside the error text.
Task<> LegalPeriodsController::load()
{
    loading_ = true;
    error_.reset();
    emit changed();
    ApiClientGetOptions options { .abort = abortSignal() };
    std::optional<Json> answer;
    try {
        Json read = co_await context().api().get(QString::fromLatin1(kPath), std::move(options));
        // Reached only when the read succeeded; after a handled failure answer stays empty, and
        // both branches below are passed over with the error kept.
        answer = std::move(read);
    } catch (const AbortError &) {
        // An abort goes on to the caller, past the code below that sets members and emits
        // changed(). It is caught ahead of the general Error handler so that it is not shown as an
        // invalid answer.
        throw;
    } catch (const ApiFailure &failure) {
        // A live page only: its going aborts the read instead.
        error_ = forms::failureText(context().strings(), failure);
    } catch (const Error &) {
        // An answer the road could not read.
        error_ = context().strings()(QStringLiteral("invalidResponse"));
    }
    if (answer && !answer->is_object()) {
        error_ = context().strings()(QStringLiteral("invalidResponse"));
    } else if (answer) {
        std::vector<Json> items;
        // A missing "items", or one that is no list, gives an empty table and not an error;
        // entries that are not objects are left out.
        if (const Json *list = json::find(*answer, "items"); list && list->is_array()) {
            for (const Json &item : *list) {
                if (item.is_object()) {
                    items.push_back(item);
                }
            }
        }
        model_->reset(std::move(items));
        // A rule changed on a later page leaves that page shown.
        page_ = shown_pages::clamped(page_, std::size_t(model_->rowCount()));
    }
    loading_ = false;
    emit changed();
}

// pages may be negative to go back; the clamp keeps the result within the rows already loaded.
void LegalPeriodsController::step(int pages)
{
    page_ = shown_pages::clamped(page_ + pages, std::size_t(model_->rowCount()));
    emit changed();
}

Task<> LegalPeriodsController::addRule()
{
    if (!owner()) {
        co_return;
    }
    // The result is 0 for a closed dialog, 1 for manual entry, and from 2 on a suggestion: 4 gives
    // index 2, the 15 days of a labor appeal.
    const int chosen = co_await untilClosed(chooseDraft(host(), context()));
    if (chosen <= 0) {
        co_return;
    }
    std::optional<legal_periods::Suggestion> suggestion;
    if (chosen > 1) {
        suggestion = legal_periods::suggestions().at(size_t(chosen - 2));
    }
    co_await ruleForm(suggestion);
}

// Opens the form for a new rule and reloads the list afterwards. The suggestion for an execution
// dispute fills in the code "execution_dispute_appeal", 7 days and the trigger that counts the
// judgment day; the name, the source fields and the notes are left for the user.
Task<> LegalPeriodsController::ruleForm(std::optional<legal_periods::Suggestion> suggestion)
{
    const bool arabic = context().isArabic();
    // For manual entry this gives no value, so the field starts empty; otherwise read picks the
    // value out of the suggestion.
    const auto preset = [&](auto read) -> std::optional<QString> {
        if (!suggestion) {
            return std::nullopt;
        }
        return read(*suggestion);
    };
    url::QueryItems triggers;
    for (const char *kind :
        { "judgment_issued", "judgment_issued_inclusive", "judgment_served", "event_date", "other" }) {
        triggers.emplace_back(
            QString::fromLatin1(kind), legal_periods::triggerLabel(QString::fromLatin1(kind), arabic));
    }
    // These values must equal the stage strings in suggestions(), since a suggestion's stage is
    // preset as the chosen option.
    const url::QueryItems stages { { QStringLiteral("appeal"), inlineText(arabic, "استئناف", "Appeal") },
        { QStringLiteral("cassation"), inlineText(arabic, "طعن أمام المحكمة العليا", "Cassation") } };
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("code"),
            .label = QStringLiteral("code"),
            .required = true,
            .initial = preset([](const legal_periods::Suggestion &s) {
                return QString::fromLatin1(s.caseType) + QLatin1Char('_') + QString::fromLatin1(s.stage);
            }) },
        { .key = QStringLiteral("name"), .label = QStringLiteral("name"), .required = true },
        { .key = QStringLiteral("field"),
            .label = QStringLiteral("caseType"),
            .required = true,
            .initial
            = preset([](const legal_periods::Suggestion &s) { return QString::fromLatin1(s.caseType); }),
            .options = case_deadline_panel::caseTypeLabels() },
        { .key = QStringLiteral("stage"),
            .label = QStringLiteral("stage"),
            .required = true,
            .initial
            = preset([](const legal_periods::Suggestion &s) { return QString::fromLatin1(s.stage); }),
            .options = stages },
        { .key = QStringLiteral("period_days"),
            .label = QStringLiteral("days"),
            .required = true,
            .number = true,
            .integer = true,
            .initial = preset([](const legal_periods::Suggestion &s) { return QString::number(s.days); }) },
        { .key = QStringLiteral("trigger_kind"),
            .label = QStringLiteral("trigger_kind"),
            .required = true,
            .initial = suggestion && suggestion->inclusive ? QStringLiteral("judgment_issued_inclusive")
                                                           : QStringLiteral("judgment_issued"),
            .options = std::move(triggers) },
        { .key = QStringLiteral("source_title"), .label = QStringLiteral("source"), .required = true },
        { .key = QStringLiteral("source_article"), .label = QStringLiteral("article"), .required = true },
        { .key = QStringLiteral("source_url"), .label = QStringLiteral("source_url"), .required = true },
        { .key = QStringLiteral("exceptions"),
            .label = QStringLiteral("notes"),
            .required = true,
            .multiline = true },
    };
    // A plain lambda, not a coroutine: it hands its values over to postWithKey, whose own
    // parameters keep them alive during the request. The ApiClient is passed by reference and has
    // to outlive it.
    FormSubmit submit = [api = &context().api()](url::QueryItems values, QString key) {
        return postWithKey(*api, QString::fromLatin1(kPath), ruleBody(values), std::move(key));
    };
    co_await untilClosed(
        forms::editForm(host(), context(), QStringLiteral("name"), std::move(fields), std::move(submit)));
    // Runs whatever the form ended with, since its result is not looked at; a cancelled form also
    // reads the list again.
    co_await load();
}

// Suspends an active rule and activates any other. The direction is taken from the record as it
// was shown and settled before the form opens, so the path and the title always agree.
Task<> LegalPeriodsController::change(Json rule)
{
    if (!owner()) {
        co_return;
    }
    const bool suspend = active(rule);
    const QString id = json::fieldText(rule, "id");
    const QString path
        = api::path({ "office", "zeziv-deadlines", api::Id { id }, suspend ? "suspend" : "activate" });
    const Json *version = json::find(rule, "version");
    Json fixed = Json::object();
    // Sends back the version the record carried, unchanged: a rule read at version 3 is posted
    // with 3, and one without a version with null.
    fixed["expected_version"] = version ? *version : Json();
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("reason"),
            .label = QStringLiteral("reason"),
            .required = true,
            .multiline = true },
    };
    // path and fixed are captured by value, since the lambda is handed over to the form. Each
    // submission starts from a fresh copy of fixed, so a repeated one carries nothing over from
    // the last.
    FormSubmit submit = [api = &context().api(), path, fixed](url::QueryItems values, QString key) {
        Json body = fixed;
        for (const auto &[name, value] : values) {
            body[json::toStd(name)] = json::toStd(value);
        }
        return postWithKey(*api, path, std::move(body), std::move(key));
    };
    EditFormOptions options;
    options.sensitive = true;
    // The form's title key follows the direction: "suspend" for an active rule, "approve" for one
    // being activated.
    co_await untilClosed(
        forms::editForm(host(), context(), suspend ? QStringLiteral("suspend") : QStringLiteral("approve"),
            std::move(fields), std::move(submit), std::move(options)));
    // Reads the rules again, so the next change() works from the new status and version.
    co_await load();
}

} // namespace rarade

#include "moc_legal_periods_controller.cpp"
