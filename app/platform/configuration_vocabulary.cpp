/*
 * Turns the registry's JSON records into texts for the owner and judges whether a stage may still
 * be approved. Constant tables map server identifiers to catalog keys, and one linear lookup
 * serves them all, with a general text or a dash where a key is unknown. The two view builders
 * read a whole stage or revision record into plain strings, so the dialogs need no JSON
 * afterwards. Approval rests on two parts kept separate: the binding of the stage's own fields,
 * which time does not alter, and the expiry, compared with an instant the caller passes in.
 */
#include "app/platform/configuration_vocabulary.h"

#include "app/net/api/api.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/office_days.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <array>

namespace rarade {

namespace {

// A row here does two things: it names the setting, and it makes configurationKnownSetting() true
// for its key. A setting missing from the table is shown under the general label.
constexpr std::array labelTable {
    ConfigurationTerm { "storage.max_bytes", "configStorageCeiling" },
    ConfigurationTerm { "upload.max_bytes", "configUploadCeiling" },
    ConfigurationTerm { "features.zeziv_ai", "configZezivAiEnabled" },
    ConfigurationTerm { "features.digital_secretary", "configSecretaryEnabled" },
    ConfigurationTerm { "features.finance", "configFinanceEnabled" },
    ConfigurationTerm { "features.hr", "configHrEnabled" },
    ConfigurationTerm { "features.manual_upload", "configManualEnabled" },
    ConfigurationTerm { "branch_link.enabled", "configLinkEnabled" },
    ConfigurationTerm { "branch_link.case_sharing_enabled", "configCasesEnabled" },
    ConfigurationTerm { "branch_link.finance_sharing_enabled", "configFinanceSharingEnabled" },
    ConfigurationTerm { "notifications.channel", "configNotificationChannel" },
    ConfigurationTerm { "notifications.max_per_hour", "configNotificationCeiling" },
    ConfigurationTerm { "ai.model", "configAiAdapter" },
    ConfigurationTerm { "ai.requests_per_day", "configAiCeiling" },
    ConfigurationTerm { "support.enabled", "configSupportEnabled" },
    ConfigurationTerm { "support.delegation_enabled", "configDelegationEnabled" },
    ConfigurationTerm { "maintenance.enabled", "configMaintenanceEnabled" },
    ConfigurationTerm { "maintenance.max_minutes", "configMaintenanceMinutes" },
    ConfigurationTerm { "maintenance.diagnostic_view_enabled", "configDiagnosticViewEnabled" },
    ConfigurationTerm { "defaults.manual_upload_enabled", "configManualDefault" },
    ConfigurationTerm { "defaults.retention_days", "configRetentionDefault" },
    ConfigurationTerm { "performance.max_concurrency", "configConcurrency" },
    ConfigurationTerm { "performance.request_timeout_seconds", "configTimeout" },
    ConfigurationTerm { "rollout.percent", "configRollout" },
    ConfigurationTerm { "service.enabled", "configServiceEnabled" },
    ConfigurationTerm { "policy.max_staged_changes", "configStageCeiling" },
};

// The text values that may be shown; configurationValue() draws a dash for a text not listed here.
constexpr std::array valueTable {
    ConfigurationTerm { "none", "configurationNone" },
    ConfigurationTerm { "in_app", "configurationInApp" },
    ConfigurationTerm { "sandbox", "sandbox" },
    ConfigurationTerm { "approved_local", "configurationApprovedLocal" },
};

// The keys are the panel's own category names. The categories that sectionTable yields must appear
// among them; "history" and "governance" are here although no server section leads to them.
constexpr std::array categoryTable {
    ConfigurationTerm { "general", "configurationGeneral" },
    ConfigurationTerm { "devices", "configurationDevices" },
    ConfigurationTerm { "branches", "configurationBranches" },
    ConfigurationTerm { "features", "configurationFeatures" },
    ConfigurationTerm { "ai", "configurationAi" },
    ConfigurationTerm { "support", "configurationSupport" },
    ConfigurationTerm { "notifications", "configurationNotifications" },
    ConfigurationTerm { "performance", "configurationPerformance" },
    ConfigurationTerm { "exceptions", "configurationExceptions" },
    ConfigurationTerm { "history", "configurationHistory" },
    ConfigurationTerm { "governance", "configurationGovernance" },
};

// The second column is a category, not a catalog key, so it must not be passed to Strings as a
// text. Several sections may share a category: "maintenance_policy" and "screen_sharing_policy"
// both go to "support".
constexpr std::array sectionTable {
    ConfigurationTerm { "users_devices_branches", "devices" },
    ConfigurationTerm { "storage_upload_usage", "performance" },
    ConfigurationTerm { configurationFeatureSection, "features" },
    ConfigurationTerm { "group_link_policy", "branches" },
    ConfigurationTerm { "notification_channels", "notifications" },
    ConfigurationTerm { "ai_models_usage", "ai" },
    ConfigurationTerm { "delegated_technical_support", "support" },
    ConfigurationTerm { "maintenance_policy", "support" },
    ConfigurationTerm { "screen_sharing_policy", "support" },
    ConfigurationTerm { "new_office_defaults", "general" },
    ConfigurationTerm { "performance_concurrency", "performance" },
    ConfigurationTerm { "controlled_rollout", "exceptions" },
    ConfigurationTerm { "service_suspend_reactivate", "general" },
    ConfigurationTerm { "future_typed_registry", "general" },
};

// The keys are matched against a record's "scope_type", so they must keep the server's spelling;
// the row order is what scopes() hands out.
constexpr std::array scopeTable {
    ConfigurationTerm { "general", "configurationGlobalScope" },
    ConfigurationTerm { "office", "office" },
    ConfigurationTerm { "branch", "branch" },
    ConfigurationTerm { "user", "user" },
};

// A code missing here still gets a text, the general one for a protected invariant, so a new
// server code does not show raw.
constexpr std::array invariantTable {
    ConfigurationTerm { "tenant_isolation", "invariantTenant" },
    ConfigurationTerm { "branch_isolation", "invariantBranch" },
    ConfigurationTerm { "authentication", "invariantAuthentication" },
    ConfigurationTerm { "zeziv_data_access", "invariantZezivAccess" },
    ConfigurationTerm { "independent_case_consent", "invariantCaseConsent" },
    ConfigurationTerm { "independent_finance_consent", "invariantFinanceConsent" },
    ConfigurationTerm { "support_no_impersonation", "invariantNoImpersonation" },
    ConfigurationTerm { "support_no_zeziv_data", "invariantSupportPrivacy" },
    ConfigurationTerm { "owner_approved_maintenance", "invariantMaintenanceConsent" },
    ConfigurationTerm { "security_audit", "invariantSecurityAudit" },
    ConfigurationTerm { "immutable_identity", "invariantIdentity" },
    ConfigurationTerm { "one_branch_per_device", "invariantDeviceBranch" },
    ConfigurationTerm { "verified_backup", "invariantBackup" },
    ConfigurationTerm { "mandatory_zeziv_governance", "invariantZezivGovernance" },
};

// Returns the first exact, case-sensitive match, or null: "features.hr" gives "configHrEnabled",
// "Features.HR" gives null. The result points at a string literal and so never has to be freed.
const char *lookUp(std::span<const ConfigurationTerm> table, const QString &key)
{
    for (const ConfigurationTerm &term : table) {
        if (key == QLatin1String(term.key)) {
            return term.text;
        }
    }
    return nullptr;
}

// Both the found entry and the fallback are catalog keys, so an unknown identifier ends as a
// translated text and not as the identifier itself.
QString catalogText(const Strings &strings, std::span<const ConfigurationTerm> table, const QString &key,
    const char *fallback)
{
    const char *found = lookUp(table, key);
    return strings(QLatin1String(found ? found : fallback));
}

QString dash()
{
    return QString::fromUtf8("—");
}

// The object entries of a list member; anything else holds none.
std::vector<const Json *> objectsOf(const Json &record, std::string_view key)
{
    std::vector<const Json *> out;
    const Json *list = json::find(record, key);
    if (list && list->is_array()) {
        for (const Json &entry : *list) {
            if (entry.is_object()) {
                // The pointers lead into the record, which must outlive the returned vector and
                // stay unchanged while it is used.
                out.push_back(&entry);
            }
        }
    }
    return out;
}

// For display only; comparisons with the clock go through instantOf(), which parses the same kind
// of field.
QString momentOf(const Json &record, std::string_view key)
{
    return governance_widgets::displayLocalTimestamp(json::textOr(record, key));
}

// A text that does not parse gives an invalid QDateTime, which the callers must test with
// isValid() before they compare it. A trailing Z or an offset is honoured, and QDateTime compares
// instants, so the zone of the other side does not matter.
QDateTime instantOf(const Json &record, std::string_view key)
{
    return QDateTime::fromString(json::textOr(record, key).trimmed(), Qt::ISODateWithMs);
}

// The fields that must hold for the stage to be approvable whatever the time.
bool boundToItsScope(const Json &stage)
{
    // Static, so the pattern is compiled once. The digits must be lower case: 63 digits, or a
    // capital A among 64, fail.
    static const QRegularExpression hashForm(QStringLiteral("^[a-f0-9]{64}$"));
    const QString hash = json::textOr(stage, "preview_hash");
    if (!hashForm.match(hash).hasMatch()) {
        return false;
    }
    // The revision must be present as an integer; configurationText() would display another kind
    // of value, but the stage could not be approved with it.
    if (!json::integer(stage, "expected_revision")) {
        return false;
    }
    const Json *mfa = json::find(stage, "mfa");
    if (!mfa || !mfa->is_object()) {
        return false;
    }
    // The preview_hash member is dereferenced below without a null check because the pattern has
    // already matched text read from it. The other pointers are tested before use, and the
    // left-to-right order of the && chain is what makes that work.
    const Json *scopeHash = json::find(*mfa, "scope_hash");
    const Json *requestId = json::find(*mfa, "request_id");
    const Json *id = json::find(stage, "id");
    // JSON equality: a request id 7 is not the stage id "7".
    return scopeHash && *scopeHash == *json::find(stage, "preview_hash") && requestId && id
        && *requestId == *id && configurationPurpose(json::textOr(*mfa, "purpose"));
}

} // namespace

QString configurationLine(const Strings &strings, const QString &label, const QString &value)
{
    // Inside Arabic a date, a list or an id would be reordered around the colon.
    return label + QStringLiteral(": ") + (strings.isArabic() ? isolatedLeftToRight(value) : value);
}

// A string literal as the second argument selects this overload and is looked up in the catalog; a
// QString selects the one above and is printed as it stands. A catalog key passed as a QString
// would therefore appear raw.
QString configurationLine(const Strings &strings, const char *key, const QString &value)
{
    return configurationLine(strings, strings(QLatin1String(key)), value);
}

namespace configuration_tables {
// This span and those below view arrays that live as long as the program, so callers may keep
// them.
std::span<const ConfigurationTerm> labels()
{
    return labelTable;
}
std::span<const ConfigurationTerm> values()
{
    return valueTable;
}
std::span<const ConfigurationTerm> categories()
{
    return categoryTable;
}
std::span<const ConfigurationTerm> sections()
{
    return sectionTable;
}
std::span<const ConfigurationTerm> scopes()
{
    return scopeTable;
}
std::span<const ConfigurationTerm> invariants()
{
    return invariantTable;
}
} // namespace configuration_tables

QString configurationLabel(const Strings &strings, const QString &key)
{
    return catalogText(strings, labelTable, key, "configurationSetting");
}

// Shares the lookup with configurationLabel(), so a setting that can be edited has a name of its
// own.
bool configurationKnownSetting(const QString &key)
{
    return lookUp(labelTable, key) != nullptr;
}

// Tries a boolean, then an integer, then a listed text. With 5 the result is "5"; with "sandbox"
// it is that choice's catalog text. An unlisted text falls out of the inner test to the last dash,
// so raw server text is not shown as a value.
QString configurationValue(const Strings &strings, const Json *value)
{
    if (!value) {
        return dash();
    }
    if (const std::optional<bool> flag = json::asBoolean(*value)) {
        return strings(*flag ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (const std::optional<qint64> number = json::asInteger(*value)) {
        return QString::number(*number);
    }
    if (const std::optional<QString> text = json::asText(*value)) {
        if (const char *key = lookUp(valueTable, *text)) {
            return strings(QLatin1String(key));
        }
    }
    return dash();
}

QString configurationValue(const Strings &strings, const Json &value)
{
    return configurationValue(strings, &value);
}

// Gives a category name for matching, not a text to display: a definition whose "category" is
// "maintenance_policy" yields "support".
QString configurationSection(const Json &definition)
{
    const char *category = lookUp(sectionTable, json::textOr(definition, "category"));
    return QLatin1String(category ? category : "general");
}

QString configurationScopeLabel(const Strings &strings, const QString &scopeType)
{
    return catalogText(strings, scopeTable, scopeType, "configurationScope");
}

QString configurationInvariantLabel(const Strings &strings, const QString &code)
{
    return catalogText(strings, invariantTable, code, "configurationProtectedInvariant");
}

// Unlike configurationValue(), this shows what the server sent without a table. The elements of a
// list go through the same function, so [3, null, "x"] becomes "[3, —, x]" and an empty list "[]".
QString configurationText(const Json *value)
{
    if (!value || value->is_null()) {
        return dash();
    }
    // Texts are taken before dump(), which would put quotes around them.
    if (const std::optional<QString> text = json::asText(*value)) {
        return *text;
    }
    if (value->is_array()) {
        QStringList parts;
        for (const Json &element : *value) {
            parts << configurationText(&element);
        }
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // What is left, such as a number, a boolean or an object, is written as compact JSON: 1.5
    // gives "1.5".
    return json::fromStd(value->dump());
}

// An exact match is needed; a stage with another purpose, or none, fails boundToItsScope() and
// cannot be approved.
bool configurationPurpose(const QString &purpose)
{
    return purpose == QLatin1String("configuration.apply") || purpose == QLatin1String("configuration.reset")
        || purpose == QLatin1String("configuration.rollback");
}

// Builds a view even from an incomplete record, so the owner can still see what arrived. Whether
// it may be approved is carried by complete, expiry and conflicted, not by a failure here.
ConfigurationStageView configurationStageView(const Strings &strings, const Json &stage)
{
    ConfigurationStageView view;
    view.revision = configurationText(json::find(stage, "expected_revision"));
    view.offices = configurationText(json::find(stage, "affected_offices"));
    view.users = configurationText(json::find(stage, "affected_users"));
    const Json *rollback = json::find(stage, "rollback");
    // A named object, so that effects can be a plain reference in both cases; the pointers found
    // through it stay good until the function returns. With no usable rollback the lookups find
    // nothing, which gives dashes and no target.
    const Json noRollback = Json::object();
    const Json &effects = rollback && rollback->is_object() ? *rollback : noRollback;
    view.restoreKeys = configurationText(json::find(effects, "restore_keys"));
    const Json *target = json::find(effects, "target_revision");
    // A JSON null counts as no target and leaves the optional empty, so the dialog draws no row
    // for it.
    if (target && !target->is_null()) {
        view.rollbackTarget = configurationText(target);
    }
    view.dataDeleted = configurationValue(strings, json::find(effects, "data_deleted"));
    view.expiresAt = momentOf(stage, "expires_at");
    view.hash = json::textOr(stage, "preview_hash");
    // Each row has the setting as its title and three lines: scope with its id, current value, new
    // value. The scope's text serves as the label of the first line, so an "office" scope with id
    // 12 reads as the office text, a colon and 12.
    for (const Json *change : objectsOf(stage, "changes")) {
        view.changes.push_back({ configurationLabel(strings, json::textOr(*change, "key")),
            { configurationLine(strings,
                  configurationScopeLabel(strings, json::textOr(*change, "scope_type")),
                  configurationText(json::find(*change, "scope_id"))),
                configurationLine(strings, "configurationCurrentValue",
                    configurationValue(strings, json::find(*change, "current_value"))),
                configurationLine(strings, "configurationNewValue",
                    configurationValue(strings, json::find(*change, "new_value"))) } });
    }
    // The timing rows are built from their own list and matched to the changes only by the
    // setting's label; neither list needs the length of the other.
    for (const Json *timing : objectsOf(stage, "effective")) {
        view.effective.push_back({ configurationLabel(strings, json::textOr(*timing, "key")),
            { configurationLine(strings, "configurationEffectiveFrom", momentOf(*timing, "effective_from")),
                configurationLine(strings, "configurationExpiresAt", momentOf(*timing, "expires_at")),
                configurationLine(
                    strings, "configRollout", configurationText(json::find(*timing, "rollout_percent"))) } });
    }
    const Json *conflicts = json::find(stage, "conflicts");
    // Anything but an empty list (or none) blocks: a conflict the client cannot read is one still.
    view.conflicted = conflicts && !conflicts->is_null() && !(conflicts->is_array() && conflicts->empty());
    // Only object entries become rows, so the count of rows may be lower than that of the
    // conflicts: [5] sets conflicted and gives none, while [] does neither.
    for (const Json *conflict : objectsOf(stage, "conflicts")) {
        view.conflicts.push_back({ configurationLabel(strings, json::textOr(*conflict, "key")),
            { configurationLine(strings, "configurationNewValue",
                  configurationValue(strings, json::find(*conflict, "requested"))),
                configurationLine(strings, "configurationEffectiveValue",
                    configurationValue(strings, json::find(*conflict, "effective"))) } });
    }
    // The binding is judged once, here, as it depends on the record alone. The expiry is kept as
    // an instant, so that validAt() can compare it anew at each call.
    view.complete = boundToItsScope(stage);
    view.expiry = instantOf(stage, "expires_at");
    return view;
}

ConfigurationRevisionView configurationRevisionView(const Strings &strings, const Json &revision)
{
    ConfigurationRevisionView view;
    // Both revisions go into one value, so inside Arabic the pair is isolated as a whole and the
    // arrow keeps pointing from old to new: revisions 4 and 5 read "4 → 5".
    view.version = configurationLine(strings, "version",
        json::fieldText(revision, "previous_revision") + QStringLiteral(" → ")
            + json::fieldText(revision, "revision"));
    view.appliedAt = momentOf(revision, "applied_at");
    view.hash = json::textOr(revision, "preview_hash");
    const Json *changes = json::find(revision, "changes");
    for (const Json &change : api::records(changes ? *changes : Json())) {
        // Each change becomes a single string of three lines, which the history dialog puts into
        // one label. The value passes through configurationValue(), so a text outside the table
        // appears as a dash.
        view.changes << configurationLabel(strings, json::textOr(change, "key")) + QLatin1Char('\n')
                + configurationLine(strings,
                    configurationScopeLabel(strings, json::textOr(change, "scope_type")),
                    json::fieldText(change, "scope_id"))
                + QLatin1Char('\n') + configurationValue(strings, json::find(change, "value"));
    }
    return view;
}

// Answers from the raw record what validAt() answers from a view, and the two must stay in step.
// Conflicts play no part here, so a true result alone does not mean the dialog would allow
// approval. An expiry equal to now is already too late.
bool configurationStageValid(const Json &stage, const QDateTime &now)
{
    const QDateTime expiry = instantOf(stage, "expires_at");
    return boundToItsScope(stage) && expiry.isValid() && now < expiry;
}

} // namespace rarade
