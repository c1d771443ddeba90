#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

// The configuration registry's identifiers as the owner reads them: setting keys, choice values,
// server sections, the panel's categories, scopes and protected invariants, each mapped to a
// catalog key. The server's identifiers are never shown raw except through these tables.
namespace rarade {

class Strings;

struct ConfigurationTerm {
    const char *key;
    const char *text; // a catalog key; for the section table, a category
};

namespace configuration_tables {
// In this order: the labels are also the settings the client knows how to edit.
std::span<const ConfigurationTerm> labels();
std::span<const ConfigurationTerm> values();
// The panel's filter chips, in order.
std::span<const ConfigurationTerm> categories();
// Server section to category.
std::span<const ConfigurationTerm> sections();
// Offered by a reset in this order.
std::span<const ConfigurationTerm> scopes();
std::span<const ConfigurationTerm> invariants();
} // namespace configuration_tables

// The server's section of the "features." settings, which the panel files under "features".
inline constexpr char configurationFeatureSection[] = "office_feature_permissions";

// The catalog text of a setting key, else "configurationSetting".
QString configurationLabel(const Strings &strings, const QString &key);
// Whether the label table holds the key: the settings the client may edit.
bool configurationKnownSetting(const QString &key);
// A setting's value: Yes/No, a whole number in decimal, a choice's text; "—" for anything else
// (absent when null, a fraction, a text outside the table, a list, an object).
QString configurationValue(const Strings &strings, const Json *value);
QString configurationValue(const Strings &strings, const Json &value);
// The panel category of a setting definition's "category": "general" when absent or unknown.
QString configurationSection(const Json &definition);
// The scope type's text, else "configurationScope".
QString configurationScopeLabel(const Strings &strings, const QString &scopeType);
// The invariant code's text, else "configurationProtectedInvariant".
QString configurationInvariantLabel(const Strings &strings, const QString &code);
// A value shown as it comes: a number in decimal form, a text as it is, a list as "[a, b]";
// "—" when absent or null.
QString configurationText(const Json *value);

// "label: value", the value kept in its own order inside Arabic text.
QString configurationLine(const Strings &strings, const QString &label, const QString &value);
// The same with the label's catalog key.
QString configurationLine(const Strings &strings, const char *key, const QString &value);

// The three purposes a stage's authenticator scope may carry.
bool configurationPurpose(const QString &purpose);

// What the review dialog draws of a stage record, read once when the stage arrives.
struct ConfigurationStageView {
    struct Row {
        QString title;
        QStringList lines;
    };
    QString revision;
    QString offices;
    QString users;
    QString restoreKeys;
    std::optional<QString> rollbackTarget;
    QString dataDeleted;
    QString expiresAt;
    QString hash;
    std::vector<Row> changes;
    std::vector<Row> effective;
    std::vector<Row> conflicts;
    bool conflicted = false;
    // Complete and bound to its authenticator scope; the expiry is judged apart, at each look.
    bool complete = false;
    QDateTime expiry;

    bool validAt(const QDateTime &now) const { return complete && expiry.isValid() && now < expiry; }
    bool approvableAt(const QDateTime &now) const { return validAt(now) && !conflicted; }
};

ConfigurationStageView configurationStageView(const Strings &strings, const Json &stage);

// What the detail of an applied revision draws, read once when the revision arrives: its version
// step, when it was applied, its hash and each change as "setting / scope: id / value" lines.
struct ConfigurationRevisionView {
    QString version;
    QString appliedAt;
    QString hash;
    QStringList changes;
};

ConfigurationRevisionView configurationRevisionView(const Strings &strings, const Json &revision);

// Whether a stage may be approved at now as far as its own fields go: a 64-digit lower-case hash,
// an integer revision, an expiry after now and an authenticator scope bound to that hash and id.
bool configurationStageValid(const Json &stage, const QDateTime &now);

} // namespace rarade
