#pragma once

#include "app/calculators/core/asset_reader.h"
#include "app/calculators/rule_fetcher.h"
#include "app/core/abort.h"
#include "app/core/clock.h"
#include "app/core/json.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The versioned rule package of the five procedure and dues calculators (their legal parameters and
// cited references, with a legal-review status and dates), and the store that holds the package in
// force while the hub is open: first the one shipped with the application, then the server's when
// it is newer, or the same version unchanged. A bad, older or silently changed package stops every
// result until a good one is accepted.
namespace rarade {

// The shipped package, a Qt resource.
inline constexpr const char *suiteRulesAsset = "assets/calculators/suite_rules.json";

// The five calculator codes with their Arabic titles, in validation (and display) order.
const std::vector<std::pair<std::string, QString>> &suiteTitles();

// A deep copy of a JSON map (the copy keeps 3.0 apart from 3 and the key order).
Json copyCalc(const Json &map);

// 00:00 UTC of a date text "YYYY-MM-DD" naming a real day of a year from 1900 to 2200; none for any
// other value (texts with spaces and numbers included).
std::optional<QDateTime> calcDate(const Json &value);

// The package in canonical form: object keys sorted by UTF-16 code units at every depth, compact.
// Two packages that differ only in key order have the same text.
std::string suiteCanonical(const Json &package);

// One validated package. Never changes after parsing.
class SuiteRules {
public:
    // Validates a decoded package (the argument is not changed). Throws FormatError whose text names
    // the first rule broken: "Invalid rule catalog", "Rule inventory", "Rule shape", "Parameters",
    // "Fee bands", "Fee order", "Fee effective date", "Parameter bounds", "Reference",
    // "Reference URL" or "Compensation bounds".
    static SuiteRules parse(const Json &package);

    const Json &package() const { return package_; }
    qint64 version() const;

    // A copy of the calculator's parameters.
    Json params(std::string_view code) const;
    // Copies of the calculator's references, in package order.
    Json references(std::string_view code) const;
    // Why the calculator's results are stopped now (suspended package, engine texts this client
    // cannot apply, a review dated after the Oman day or ended before it), or none.
    std::optional<QString> restriction(std::string_view code, const Clock &clock = Clock::system()) const;
    // Status, version and review date on one line.
    QString label() const;

private:
    explicit SuiteRules(Json package)
        : package_(std::move(package))
    {
    }

    Json package_;
};

struct SuiteRuleStoreOptions {
    Clock *clock = nullptr; // the system clock when null
    AssetReader readAsset; // readShippedAsset when empty
};

// The one holder of the suite package for the hub's life. Starts reading the shipped package at
// construction and then refreshes from the server when it has a fetcher. Tells its listeners
// (changed()) after every change; nothing after dispose().
class SuiteRuleStore : public QObject {
    Q_OBJECT

public:
    using Options = SuiteRuleStoreOptions;

    explicit SuiteRuleStore(RuleFetcher fetcher, Options options = {}, QObject *parent = nullptr);

    const std::optional<SuiteRules> &rules() const { return rules_; }
    bool failed() const { return failed_; }
    bool loading() const { return loading_; }
    bool stale() const { return stale_; }
    bool disposed() const { return ending_.aborted(); }
    qint64 generation() const { return generation_; }
    bool canRefresh() const { return static_cast<bool>(fetcher_); }

    // Reads the shipped package, then refreshes from the server. Never fails; failures become flags.
    Task<> loadBundled();
    // Asks the server once (nothing while a refresh runs, without a fetcher, or once disposed).
    // Never fails.
    Task<> refresh();
    // The text to show instead of the calculator's result, or none.
    std::optional<QString> restriction(std::string_view code) const;
    // Ends the store's life: a running refresh drops its outcome, listeners are released.
    void dispose();

signals:
    void changed();

private:
    // What one server answer changes, unless a later refresh started or the store was disposed.
    void install(qint64 generation, std::optional<Json> answer);
    void notify();

    RuleFetcher fetcher_;
    std::optional<SuiteRules> rules_;
    bool failed_ = false;
    bool loading_ = false;
    bool stale_ = false;
    qint64 generation_ = 0;
    Clock *clock_;
    AssetReader readAsset_;
    // Ends every wait when disposed or destroyed.
    AbortScope scope_;
    AbortSignal ending_;
};

} // namespace rarade
