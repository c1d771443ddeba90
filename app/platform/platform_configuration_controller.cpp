/*
 * Loads the setting definitions, their effective values and the revision history, and collects the
 * owner's edits locally until they are sent as one batch. Changes, category resets and rollbacks
 * share one path: a form posts a preview request, the owner reviews the answer, a proof is
 * obtained, and only then is the stage applied and everything loaded again. A generation counter
 * tells the newest load from older ones, whose results are dropped. Previews carry the revision
 * that was loaded when they were opened, and publish() is the one place that refills the three
 * list models and announces a change.
 */
#include "app/platform/platform_configuration_controller.h"

#include "app/administration/governance_approvals.h"
#include "app/modules/panel_load_graph.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/platform/configuration_history_dialog.h"
#include "app/platform/configuration_preview_dialog.h"
#include "app/platform/configuration_vocabulary.h"
#include "app/ui/failure_texts.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/office_days.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace rarade {

namespace {

constexpr char registryPath[] = "/platform/configuration/registry";
constexpr char effectivePath[] = "/platform/configuration/effective";
constexpr char historyPath[] = "/platform/configuration/history";

// Carries 422, the HTTP status for input that was understood but refused, so a local refusal has
// the same form as one from the server.
ApiFailure invalidInput()
{
    ApiFailure::Details details;
    details.status = 422;
    return ApiFailure(QStringLiteral("validateInput"), details);
}

ApiFailure invalidResponse()
{
    return ApiFailure(QStringLiteral("invalid_response"));
}

// The first pair of that name wins. An absent field gives no value, which differs from a field
// that is present but empty.
std::optional<QString> valueOf(const url::QueryItems &values, const char *key)
{
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return std::nullopt;
}

// Surrounding spaces are allowed: " 25 " gives 25. An empty text, "2.5" and a number too large for
// 64 bits all give no value.
std::optional<qint64> wholeNumber(const std::optional<QString> &text)
{
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// A bound of an integer setting: a number, its fraction dropped.
std::optional<double> boundOf(const Json &definition, std::string_view key)
{
    // The fraction is still there on return; stagedChange() cuts it when comparing. A missing or
    // non-numeric bound gives no value, and stagedChange() rejects such a definition.
    const Json *bound = json::find(definition, key);
    if (!bound || !bound->is_number()) {
        return std::nullopt;
    }
    return bound->get<double>();
}

// Accepts a null pointer or something that is not an array and returns an empty list, so callers
// can pass the result of a lookup directly. Null entries are skipped, and other entries without a
// text form are still listed through configurationText().
QStringList textsOf(const Json *list)
{
    QStringList out;
    if (list && list->is_array()) {
        for (const Json &entry : *list) {
            if (const std::optional<QString> text = json::asText(entry)) {
                out << *text;
            } else if (!entry.is_null()) {
                out << configurationText(&entry);
            }
        }
    }
    return out;
}

// Scopes outside the vocabulary have no label here, so stage() leaves them out of its form.
bool knownScope(const QString &type)
{
    for (const ConfigurationTerm &term : configuration_tables::scopes()) {
        if (type == QLatin1String(term.key)) {
            return true;
        }
    }
    return false;
}

// The scope a change or a reset is for: the first offered scope, and "global" as its id.
std::vector<FieldSpec> scopeFields(const url::QueryItems &scopes)
{
    // The list must not be empty, as its first entry is read for the initial choice; both callers
    // return early when it is.
    std::vector<FieldSpec> fields;
    fields.push_back({ .key = QStringLiteral("scope_type"),
        .label = QStringLiteral("configurationScope"),
        .required = true,
        .initial = scopes.front().first,
        .options = scopes });
    // This initial id suits the "general" scope. For a staged change in any other scope it has to
    // be replaced with a UUID, or stagedChange() refuses the form.
    fields.push_back({ .key = QStringLiteral("scope_id"),
        .label = QStringLiteral("configurationScopeId"),
        .required = true,
        .initial = QStringLiteral("global") });
    return fields;
}

// Bodies are made outside the coroutines: GCC 12 mishandles braced JSON in a coroutine frame.
Json applyBody(const Json &stage, const QString &proofId)
{
    // Id, revision and hash are copied from the previewed stage and not from the controller's
    // present state, so the request refers to what the owner reviewed even if a reload has
    // happened since. A missing id or revision is sent as null.
    Json body = Json::object();
    const Json *id = json::find(stage, "id");
    body["stage_id"] = id ? *id : Json();
    const Json *revision = json::find(stage, "expected_revision");
    body["expected_revision"] = revision ? *revision : Json();
    body["preview_hash"] = json::toStd(json::textOr(stage, "preview_hash"));
    body["mfa_proof_id"] = json::toStd(proofId);
    body["confirm"] = true;
    return body;
}

// Runs as the submit step of a form, which hands back the typed values but not the server's
// answer; the answer therefore travels through the shared slot. The arguments are taken by value
// because the coroutine can outlive the call that started it.
Task<> submitPreview(ApiClient *api, AbortSignal abort, QString path, Json body,
    std::shared_ptr<std::optional<Json>> kept, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = std::move(abort);
    Json answer = co_await api->post(std::move(path), std::move(body), std::move(options));
    // Throwing before the slot is filled leaves it empty, and preview() does not go on to the
    // review without it.
    if (!answer.is_object()) {
        throw invalidResponse();
    }
    *kept = std::move(answer);
}

// Wraps the synchronous check in a task because the form expects one from its submit step. Refused
// input is thrown inside that task, and the slot stays empty.
Task<> keepStaged(std::shared_ptr<std::optional<Json>> kept, Json definition, url::QueryItems values)
{
    *kept = platform_configuration::stagedChange(definition, values);
    co_return;
}

// The rows the panel draws of a list: "title" over "detail".
RecordListModel *rowsModel(const Strings &strings, QObject *parent,
    std::function<QVariant(const Json &)> title, std::function<QVariant(const Json &)> detail)
{
    std::vector<ColumnSpec> columns;
    columns.push_back({ .key = "title", .format = std::move(title) });
    columns.push_back({ .key = "detail", .format = std::move(detail) });
    return new RecordListModel(std::move(columns), strings, parent);
}

} // namespace

namespace platform_configuration {

// Turns the raw form values into the change object a preview sends, or throws. The scope and
// rollout are checked for both actions, the value only when one is being set.
Json stagedChange(const Json &definition, const url::QueryItems &values)
{
    // Static, so the pattern is compiled once. It accepts lower-case hexadecimal digits only; an
    // id with "A" to "F" is refused.
    static const QRegularExpression uuid(
        QStringLiteral("^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$"));
    Json change = Json::object();
    const QString scopeType = valueOf(values, "scope_type").value_or(QString());
    QString scopeId = valueOf(values, "scope_id").value_or(QString());
    // For the general scope whatever was typed as id is replaced with "global". Any other scope
    // type, an empty one included, needs a UUID.
    if (scopeType == QLatin1String("general")) {
        scopeId = QStringLiteral("global");
    } else if (!uuid.match(scopeId).hasMatch()) {
        throw invalidInput();
    }
    change["scope_type"] = json::toStd(scopeType);
    change["scope_id"] = json::toStd(scopeId);
    change["action"] = json::toStd(valueOf(values, "action").value_or(QString()));
    // The days are copied only if the form returned them, and they are not compared with each
    // other here.
    for (const char *day : { "effective_from", "expires_at" }) {
        if (const std::optional<QString> text = valueOf(values, day)) {
            change[day] = json::toStd(*text);
        }
    }
    change["key"] = json::toStd(json::textOr(definition, "key"));
    // Both ends are allowed: 0 and 100 pass, while -1, 101 and an empty field are refused.
    const std::optional<qint64> rollout = wholeNumber(valueOf(values, "rollout_percent"));
    if (!rollout || *rollout < 0 || *rollout > 100) {
        throw invalidInput();
    }
    change["rollout_percent"] = *rollout;
    // A reset carries no value. The return comes before the value checks, so whatever stands in
    // that field can neither block the reset nor slip into the change.
    if (valueOf(values, "action") == QStringLiteral("RESET")) {
        return change;
    }
    const QString type = json::textOr(definition, "type");
    const std::optional<QString> value = valueOf(values, "value");
    if (type == QLatin1String("integer")) {
        const std::optional<double> min = boundOf(definition, "min");
        const std::optional<double> max = boundOf(definition, "max");
        // Bounds missing from the definition are not the owner's mistake, so this is a StateError
        // and not the input failure used elsewhere in this method.
        if (!min || !max) {
            throw StateError("An integer setting needs numeric bounds");
        }
        const std::optional<qint64> number = wholeNumber(value);
        // Bounds are cut towards zero before comparing: with 1.5 and 10.9 the accepted range is 1
        // to 10, so 1 passes and 11 does not.
        if (!number || double(*number) < std::trunc(*min) || double(*number) > std::trunc(*max)) {
            throw invalidInput();
        }
        change["value"] = *number;
    } else if (type == QLatin1String("boolean")) {
        // The text must match exactly; a missing value differs from both and is refused too.
        if (value != QStringLiteral("true") && value != QStringLiteral("false")) {
            throw invalidInput();
        }
        change["value"] = value == QStringLiteral("true");
    } else {
        // Checked against the choices of the definition and not against the local vocabulary, so a
        // choice that has no label of its own can still be staged.
        if (!value || !textsOf(json::find(definition, "choices")).contains(*value)) {
            throw invalidInput();
        }
        change["value"] = json::toStd(*value);
    }
    return change;
}

} // namespace platform_configuration

PlatformConfigurationController::PlatformConfigurationController(
    PageContext context, PlatformConfigurationOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
{
    // The detail line reads effective_ through currentValue() and not just the record, so the
    // effective values have to be in place before publish() resets this model.
    settingsModel_ = rowsModel(
        this->context().strings(), this,
        [this](const Json &definition) -> QVariant {
            return configurationLabel(this->context().strings(), json::textOr(definition, "key"));
        },
        [this](const Json &definition) -> QVariant {
            const Strings &strings = this->context().strings();
            return configurationLine(
                strings, "configurationCurrentValue", configurationValue(strings, currentValue(definition)));
        });
    historyModel_ = rowsModel(
        this->context().strings(), this,
        [this](const Json &entry) -> QVariant {
            return configurationLine(
                this->context().strings(), "version", json::fieldText(entry, "revision"));
        },
        [](const Json &entry) -> QVariant {
            return governance_widgets::displayLocalTimestamp(json::textOr(entry, "applied_at"));
        });
    stagedModel_ = rowsModel(
        this->context().strings(), this,
        [this](const Json &change) -> QVariant {
            return configurationLabel(this->context().strings(), json::textOr(change, "key"));
        },
        [this](const Json &change) -> QVariant {
            const Strings &strings = this->context().strings();
            const QString value = configurationValue(strings, json::find(change, "value"));
            return configurationLine(strings,
                configurationScopeLabel(strings, json::textOr(change, "scope_type")),
                json::textOr(change, "scope_id") + QStringLiteral(" · ") + value);
        });
    // A proof step supplied by the caller is kept. approveStage() calls the function without
    // checking it, so it must be set from here on.
    if (!options_.proof) {
        options_.proof = [](QWidget *parent, PageContext context, QString purpose, QString requestId,
                             QString scopeHash) {
            return governanceProof(
                parent, std::move(context), std::move(purpose), std::move(requestId), std::move(scopeHash));
        };
    }
}

// Both are needed: the role without the permission is not enough, nor the permission without the
// role.
bool PlatformConfigurationController::authorized() const
{
    return context().session().role() == QLatin1String("PLATFORM_OWNER")
        && context().can(QStringLiteral("platform.manage"));
}

// A generation above zero means that the controller has started before, so further calls do
// nothing. Without authorization the counter is set to 1 by hand, which gives the same effect
// without sending a request.
void PlatformConfigurationController::start()
{
    if (generation_ > 0) {
        return;
    }
    if (authorized()) {
        load();
    } else {
        generation_ = 1;
        setBusy(false);
    }
}

// The visible definitions are copied, as visibleDefinitions() returns only pointers into
// definitions_. All three models are reset before the signal, so a listener never sees one list
// new and another old.
void PlatformConfigurationController::publish()
{
    std::vector<Json> visible;
    for (const Json *definition : visibleDefinitions()) {
        visible.push_back(*definition);
    }
    settingsModel_->reset(std::move(visible));
    historyModel_->reset(history_);
    stagedModel_->reset(staged_);
    Q_EMIT changed();
}

void PlatformConfigurationController::setBusy(bool busy)
{
    busy_ = busy;
    publish();
}

// Empties the loaded data at once and publishes, so nothing outdated is shown while the requests
// run. Staged changes are left alone and survive a reload.
void PlatformConfigurationController::load()
{
    if (!authorized()) {
        return;
    }
    // Raising the counter makes any load still under way outdated; its result is ignored when it
    // arrives.
    const int generation = ++generation_;
    busy_ = true;
    error_.reset();
    definitions_.clear();
    effective_ = Json::object();
    history_.clear();
    publish();
    // The failure handler is empty because loadNow() catches the API failures itself and keeps
    // their text in error_.
    run(loadNow(generation), [](const ApiFailure &) {});
}

Task<> PlatformConfigurationController::loadNow(int generation)
{
    // Asked again after each wait, because meanwhile a newer load may have begun, the session may
    // have lost its rights or the page may have been left.
    const auto current = [this, generation] { return generation == generation_ && authorized() && shown(); };
    try {
        const auto get = [this](const char *path) {
            ApiClient::GetOptions options;
            options.abort = abortSignal();
            return context().api().get(QLatin1String(path), std::move(options));
        };
        const auto required = [](const ApiFailure &) { return false; };
        // All three are in flight before the first is awaited.
        std::vector<panel_load_graph::Panel> reads;
        reads.push_back(
            { QStringLiteral("registry"), panel_load_graph::optional_(get(registryPath), required) });
        reads.push_back(
            { QStringLiteral("effective"), panel_load_graph::optional_(get(effectivePath), required) });
        reads.push_back(
            { QStringLiteral("history"), panel_load_graph::optional_(get(historyPath), required) });
        PanelLoadResult result = co_await panel_load_graph::together(std::nullopt, std::move(reads));
        // Leaves busy_ as it is: if a newer load made this one outdated, that load is still
        // running and will clear the flag.
        if (!current()) {
            co_return;
        }
        const Json &registry = result.panels.at(QStringLiteral("registry"));
        const Json &effective = result.panels.at(QStringLiteral("effective"));
        const Json *revision = json::find(registry, "revision");
        // A numeric revision is required, because previews send it as the expected one; without it
        // no change could name its starting point.
        if (!registry.is_object() || !effective.is_object() || !revision || !revision->is_number()) {
            throw invalidResponse();
        }
        // The lists are first built in local variables, so a failure while reading them does not
        // leave the members half old and half new.
        std::vector<Json> definitions;
        if (const Json *list = json::find(registry, "definitions")) {
            definitions = api::records(*list);
        }
        std::vector<Json> history = api::records(result.panels.at(QStringLiteral("history")));
        // A revision written with a fraction is cut towards zero, so 7.0 is kept as 7.
        revision_ = revision->is_number_integer() ? json::asInteger(*revision).value_or(0)
                                                  : qint64(std::trunc(revision->get<double>()));
        definitions_ = std::move(definitions);
        invariants_ = textsOf(json::find(registry, "protected_invariants"));
        effective_ = effective;
        history_ = std::move(history);
    } catch (const ApiFailure &failure) {
        // A failure of an outdated load is dropped as well, or it would put an error over the
        // newer load's result.
        if (!current()) {
            co_return;
        }
        error_ = forms::failureText(context().strings(), failure);
    }
    busy_ = false;
    publish();
}

// Filters the definitions already in memory; no request is made and the staged changes stay.
void PlatformConfigurationController::select(const QString &category)
{
    category_ = category;
    publish();
}

// The pointers lead into definitions_ and stay valid only until that list is cleared or replaced,
// so they must not be held across a wait. The order matches the rows of the settings model, which
// is what lets editSetting() take a row number.
std::vector<const Json *> PlatformConfigurationController::visibleDefinitions() const
{
    std::vector<const Json *> out;
    for (const Json &definition : definitions_) {
        if (configurationSection(definition) == category_) {
            out.push_back(&definition);
        }
    }
    return out;
}

bool PlatformConfigurationController::hasVisibleDefinitions() const
{
    return !visibleDefinitions().empty();
}

// An explicit null counts as no effective value and gives way to the default, while false and 0
// are real values and are returned. With neither, the result is null.
Json PlatformConfigurationController::currentValue(const Json &definition) const
{
    const Json *values = json::find(effective_, "values");
    const Json *value = values ? json::find(*values, json::toStd(json::textOr(definition, "key"))) : nullptr;
    if (value && !value->is_null()) {
        return *value;
    }
    const Json *fallback = json::find(definition, "default");
    return fallback ? *fallback : Json();
}

QStringList PlatformConfigurationController::invariantTexts() const
{
    QStringList out;
    for (const QString &code : invariants_) {
        out << configurationInvariantLabel(context().strings(), code);
    }
    return out;
}

// An index outside the list, for example from a row that has just gone, is ignored.
void PlatformConfigurationController::removeStaged(int index)
{
    if (index >= 0 && size_t(index) < staged_.size()) {
        staged_.erase(staged_.begin() + index);
        publish();
    }
}

// The index counts the rows of the chosen category, not all definitions: row 0 is the first
// visible one. stage() takes its own copy of the definition, so a reload while the form is open
// does not pull it away.
void PlatformConfigurationController::editSetting(int visibleIndex)
{
    const std::vector<const Json *> visible = visibleDefinitions();
    if (visibleIndex < 0 || size_t(visibleIndex) >= visible.size()) {
        return;
    }
    run(stage(*visible[size_t(visibleIndex)]));
}

// Builds a form from the definition, and stores the checked result locally; nothing is sent to the
// server from here.
Task<> PlatformConfigurationController::stage(Json definition)
{
    const Strings &strings = context().strings();
    const QString key = json::textOr(definition, "key");
    const QString type = json::textOr(definition, "type");
    const Json current = currentValue(definition);
    // Without a known key and one of these three types no fitting field can be built, so the owner
    // gets a notice instead of a form.
    if (!configurationKnownSetting(key)
        || !(type == QLatin1String("integer") || type == QLatin1String("boolean")
            || type == QLatin1String("selector"))) {
        context().notice(host(), strings(QStringLiteral("configurationUnknownSetting")));
        co_return;
    }
    url::QueryItems scopes;
    for (const QString &scope : textsOf(json::find(definition, "scopes"))) {
        if (knownScope(scope)) {
            scopes.push_back({ scope, configurationScopeLabel(strings, scope) });
        }
    }
    // None of the definition's scopes is in the vocabulary; the form could not offer a choice, and
    // scopeFields() needs at least one.
    if (scopes.empty()) {
        co_return;
    }
    FieldSpec value { .key = QStringLiteral("value"), .label = QStringLiteral("configurationNewValue") };
    if (type == QLatin1String("integer")) {
        value.number = true;
        value.integer = true;
    } else if (type == QLatin1String("boolean")) {
        // The option values are the very texts stagedChange() compares with, and the initial value
        // below uses the same two.
        value.options = url::QueryItems { { QStringLiteral("true"), QStringLiteral("true") },
            { QStringLiteral("false"), QStringLiteral("false") } };
    } else {
        url::QueryItems choices;
        for (const QString &choice : textsOf(json::find(definition, "choices"))) {
            bool known = false;
            for (const ConfigurationTerm &term : configuration_tables::values()) {
                if (choice == QLatin1String(term.key)) {
                    choices.push_back({ choice, QLatin1String(term.text) });
                    known = true;
                }
            }
            // A choice without a vocabulary entry is still offered, under a general label, so it
            // is not lost from the form.
            if (!known) {
                choices.push_back({ choice, QStringLiteral("configurationSetting") });
            }
        }
        value.options = std::move(choices);
    }
    // With neither an effective value nor a default the field starts empty.
    if (!current.is_null()) {
        value.initial = current.is_boolean() ? QString::fromLatin1(current.get<bool>() ? "true" : "false")
                                             : json::textForm(&current);
    }
    std::vector<FieldSpec> fields = scopeFields(scopes);
    fields.push_back({ .key = QStringLiteral("action"),
        .label = QStringLiteral("configurationChangeAction"),
        .required = true,
        .initial = QStringLiteral("SET"),
        .options = url::QueryItems { { QStringLiteral("SET"), QStringLiteral("configurationSet") },
            { QStringLiteral("RESET"), QStringLiteral("configurationReset") } } });
    fields.push_back(std::move(value));
    fields.push_back({ .key = QStringLiteral("effective_from"),
        .label = QStringLiteral("configurationEffectiveFrom"),
        .officeDay = true });
    fields.push_back({ .key = QStringLiteral("expires_at"),
        .label = QStringLiteral("configurationExpiresAt"),
        .officeDay = true });
    fields.push_back({ .key = QStringLiteral("rollout_percent"),
        .label = QStringLiteral("configRollout"),
        .required = true,
        .number = true,
        .integer = true,
        .initial = QStringLiteral("100") });
    EditFormOptions options;
    options.previewText = QStringList { configurationLabel(strings, key),
        configurationLine(strings, "configurationCurrentValue", configurationValue(strings, current)),
        strings(QStringLiteral("configurationScopePolicy")) }
                              .join(QLatin1Char('\n'));
    // The form returns only the typed values, so the change built from them comes back through
    // this slot, shared by the submit step and the code after the wait.
    auto kept = std::make_shared<std::optional<Json>>();
    FormSubmit submit = [kept, definition](url::QueryItems values, QString) {
        return keepStaged(kept, definition, std::move(values));
    };
    auto values
        = co_await untilClosed(forms::editForm(host(), context(), QStringLiteral("configurationStageSetting"),
            std::move(fields), std::move(submit), std::move(options)));
    // The slot is checked as well as the form's result, and the page may have been left in the
    // meantime; in each case nothing is staged.
    if (!values || !*kept || !shown()) {
        co_return;
    }
    Json change = std::move(**kept);
    const auto same = [&change](const Json &staged) {
        return json::textOr(staged, "key") == json::textOr(change, "key")
            && json::textOr(staged, "scope_type") == json::textOr(change, "scope_type")
            && json::textOr(staged, "scope_id") == json::textOr(change, "scope_id");
    };
    // One change is kept for each setting and scope: editing a setting twice for the same scope id
    // leaves one entry, the later one, at the end of the list, while two different scope ids leave
    // two.
    std::erase_if(staged_, same);
    staged_.push_back(std::move(change));
    publish();
}

void PlatformConfigurationController::previewChanges()
{
    if (staged_.empty()) {
        return;
    }
    QStringList labels;
    for (const Json &change : staged_) {
        labels << configurationLabel(context().strings(), json::textOr(change, "key"));
    }
    // Revision and changes are copied when the form opens. If a reload brings a newer revision
    // meanwhile, the request still names the one the changes were prepared against.
    const qint64 revision = revision_;
    Json changes = Json::array();
    for (const Json &change : staged_) {
        changes.push_back(change);
    }
    run(preview(
        QStringLiteral("configurationPreview"), labels.join(QLatin1Char('\n')), {},
        [revision, changes](const url::QueryItems &values) {
            Json body = Json::object();
            body["expected_revision"] = revision;
            body["reason"] = json::toStd(valueOf(values, "reason").value_or(QString()));
            body["changes"] = changes;
            return body;
        },
        QStringLiteral("/platform/configuration/preview")));
}

// Covers every setting in the chosen category, not a single row. Keys, labels and scopes are
// gathered as values up front, so the request does not depend on pointers into the loaded
// definitions.
void PlatformConfigurationController::resetPreview()
{
    const std::vector<const Json *> visible = visibleDefinitions();
    if (visible.empty()) {
        return;
    }
    QStringList keys;
    QStringList labels;
    for (const Json *definition : visible) {
        keys << json::textOr(*definition, "key");
        labels << configurationLabel(context().strings(), keys.back());
    }
    url::QueryItems scopes;
    for (const ConfigurationTerm &term : configuration_tables::scopes()) {
        const QString type = QLatin1String(term.key);
        // One request names one scope for all keys, so a scope is offered only if each visible
        // setting supports it: if one setting lists two scopes and another just the first of them,
        // only the first appears.
        const bool everywhere = std::all_of(visible.begin(), visible.end(), [&type](const Json *definition) {
            return textsOf(json::find(*definition, "scopes")).contains(type);
        });
        if (everywhere) {
            scopes.push_back({ type, QLatin1String(term.text) });
        }
    }
    if (scopes.empty()) {
        return;
    }
    std::vector<FieldSpec> fields = scopeFields(scopes);
    const qint64 revision = revision_;
    run(preview(
        QStringLiteral("configurationResetPreview"), labels.join(QLatin1Char('\n')), std::move(fields),
        [revision, keys](const url::QueryItems &values) {
            const QString type = valueOf(values, "scope_type").value_or(QString());
            Json body = Json::object();
            body["scope_type"] = json::toStd(type);
            // Other scope ids go as typed: the server judges them.
            body["scope_id"] = type == QLatin1String("general")
                ? std::string("global")
                : json::toStd(valueOf(values, "scope_id").value_or(QString()));
            body["reason"] = json::toStd(valueOf(values, "reason").value_or(QString()));
            body["expected_revision"] = revision;
            Json list = Json::array();
            for (const QString &key : keys) {
                list.push_back(json::toStd(key));
            }
            body["keys"] = std::move(list);
            return body;
        },
        QStringLiteral("/platform/configuration/reset/preview")));
}

void PlatformConfigurationController::rollbackPreview(int historyIndex)
{
    if (historyIndex < 0 || size_t(historyIndex) >= history_.size()) {
        return;
    }
    // The target revision keeps its JSON form and is sent back exactly as the history gave it, or
    // as null if the entry had none. It travels beside the expected revision, which is the one now
    // loaded.
    const Json *target = json::find(history_[size_t(historyIndex)], "revision");
    const Json targetRevision = target ? *target : Json();
    const qint64 revision = revision_;
    run(preview(
        QStringLiteral("configurationRollbackPreview"),
        configurationLine(context().strings(), "version", json::textForm(target)), {},
        [revision, targetRevision](const url::QueryItems &values) {
            Json body = Json::object();
            body["expected_revision"] = revision;
            body["target_revision"] = targetRevision;
            body["reason"] = json::toStd(valueOf(values, "reason").value_or(QString()));
            return body;
        },
        QStringLiteral("/platform/configuration/rollback/preview")));
}

// The shared course of all three previews: it adds the mandatory reason, lets the form post the
// request and passes the server's stage on for approval. Callers differ in their extra fields, the
// body they build from the values and the path.
Task<> PlatformConfigurationController::preview(QString title, QString previewText,
    std::vector<FieldSpec> fields, std::function<Json(const url::QueryItems &)> body, QString path)
{
    fields.push_back({ .key = QStringLiteral("reason"),
        .label = QStringLiteral("reason"),
        .required = true,
        .multiline = true });
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = std::move(previewText);
    auto kept = std::make_shared<std::optional<Json>>();
    ApiClient *api = &context().api();
    AbortSignal abort = abortSignal();
    // The body is built from the values of this very submission, so corrections made after a
    // refused attempt are included. The key the form supplies goes along with the request.
    FormSubmit submit = [api, abort, path, body, kept](url::QueryItems values, QString key) {
        return submitPreview(api, abort, path, body(values), kept, std::move(key));
    };
    auto values = co_await untilClosed(forms::editForm(
        host(), context(), std::move(title), std::move(fields), std::move(submit), std::move(options)));
    // Three things must hold before the review opens: the form was submitted, the server's answer
    // was kept and the page is still there.
    if (!values || !*kept || !shown()) {
        co_return;
    }
    Json stage = std::move(**kept);
    co_await approveStage(std::move(stage));
}

// The order matters: review first, then proof, then apply. Cancelling either of the first two ends
// the process with nothing applied and the staged changes intact.
Task<> PlatformConfigurationController::approveStage(Json stage)
{
    const bool approved = co_await untilClosed(ConfigurationPreviewDialog::review(host(), context(), stage));
    if (!approved || !shown()) {
        co_return;
    }
    const Json *mfa = json::find(stage, "mfa");
    const Json *scopeHash = mfa ? json::find(*mfa, "scope_hash") : nullptr;
    const Json *hash = json::find(stage, "preview_hash");
    // The proof is requested for a scope hash, so it must equal the hash of the preview just
    // reviewed; otherwise the proof would cover something else. A missing part or a mismatch ends
    // with a notice before any proof is asked for.
    if (!mfa || !mfa->is_object() || !scopeHash || !hash || *scopeHash != *hash) {
        context().notice(host(), context().strings()(QStringLiteral("invalidResponse")));
        co_return;
    }
    auto proof = co_await untilClosed(options_.proof(host(), context(), json::textOr(*mfa, "purpose"),
        json::textOr(*mfa, "request_id"), json::textOr(*mfa, "scope_hash")));
    if (!proof || !shown()) {
        co_return;
    }
    const Json body = applyBody(stage, *proof);
    // Derived from the stage and not made afresh for each attempt: stage 42 gives
    // "configuration-42" both times, which lets the two requests be recognised as one.
    const QString key = QStringLiteral("configuration-") + json::fieldText(stage, "id");
    std::optional<ApiFailure> failure;
    // Two attempts at most. The failure is reset at the start of each, so after the loop it
    // describes the last one only, and a successful second attempt counts as success.
    for (int attempt = 0; attempt < 2; ++attempt) {
        failure.reset();
        try {
            ApiClient::WriteOptions options;
            options.key = key;
            options.abort = abortSignal();
            co_await context().api().post(
                QStringLiteral("/platform/configuration/apply"), body, std::move(options));
        } catch (const ApiFailure &caught) {
            failure = caught;
        }
        // Only a lost answer is sent once more, under the same key.
        if (!failure || failure->code() != QLatin1String("offline") || !shown()) {
            break;
        }
    }
    if (!shown()) {
        co_return;
    }
    // Success or not, the data is read again, as a failed request may still have changed it.
    // load() is not used because it would empty the lists and could not be awaited; here the old
    // rows stay visible until the new ones arrive.
    const int generation = ++generation_;
    busy_ = true;
    error_.reset();
    publish();
    if (!failure) {
        // Cleared before the load, so its publish() already shows the empty list. A reset or a
        // rollback comes this way too and also discards the staged changes.
        staged_.clear();
        co_await loadNow(generation);
        context().notice(host(), context().strings()(QStringLiteral("configurationApplied")));
        co_return;
    }
    co_await loadNow(generation);
    const QString applied = json::textOr(stage, "preview_hash");
    // An apply can succeed although its answer was lost. If the reloaded history holds an entry
    // with this preview's hash, the stage went through and is reported as applied in spite of the
    // failure.
    const bool inHistory = std::any_of(history_.begin(), history_.end(),
        [&applied](const Json &entry) { return json::textOr(entry, "preview_hash") == applied; });
    if (inHistory) {
        staged_.clear();
        publish();
        context().notice(host(), context().strings()(QStringLiteral("configurationApplied")));
    } else {
        // The change is not in the history, so the staged entries are kept and the owner can
        // preview them again.
        context().notice(host(), forms::failureText(context().strings(), *failure));
    }
}

// Passes a copy of the entry, so a reload while the detail is being fetched does no harm. Failures
// appear as a notice and leave error_, which belongs to loading, untouched.
void PlatformConfigurationController::historyDetail(int historyIndex)
{
    if (historyIndex >= 0 && size_t(historyIndex) < history_.size()) {
        run(detailNow(history_[size_t(historyIndex)]), [this](const ApiFailure &failure) {
            context().notice(host(), forms::failureText(context().strings(), failure));
        });
    }
}

Task<> PlatformConfigurationController::detailNow(Json entry)
{
    // The revision is one path segment, so "a/b" or ".." cannot carry the owner's token elsewhere; a
    // dot segment inside it ("../x") is refused too, as a server that decodes %2F would walk it.
    const QString revision = json::fieldText(entry, "revision");
    // A revision of "7" is a single part and passes; "../x" splits into ".." and "x" and is
    // refused. "a/b" has no dot part and passes this check, and the path builder then keeps it as
    // one segment.
    const QStringList parts = revision.split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral(".")) || parts.contains(QStringLiteral(".."))) {
        throw invalidResponse();
    }
    const QString path = api::path({ "platform", "configuration", "history", api::Id { revision } });
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(path, std::move(options));
    if (!answer.is_object()) {
        throw invalidResponse();
    }
    // The answer may arrive after the page has been left, and the dialog must not open then.
    if (!shown()) {
        co_return;
    }
    const ConfigurationRevisionView view = configurationRevisionView(context().strings(), answer);
    Task<int> detail = configuration_history::show(host(), context(), view);
    co_await untilClosed(std::move(detail));
}

} // namespace rarade

#include "moc_platform_configuration_controller.cpp"
