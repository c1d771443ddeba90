/*
 * Checks rule packages for the suite calculators, holds the accepted one and decides when results
 * may be shown. SuiteRules::parse is the gate: later methods dereference members without a test
 * because parse has proved them present. SuiteRuleStore loads the shipped package first and then,
 * if it has a fetcher, asks for a newer one; install swaps the rules only after comparing
 * versions. loading_, failed_ and rules_ together shape the answer of restriction, and changed
 * tells listeners to ask again. ending_ and generation_ keep late answers away from a store that
 * is finished.
 */
#include "app/calculators/suite_rule_store.h"

#include "app/calculators/core/calendar_date.h"
#include "app/calculators/core/oman_clock.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcSuiteRules, "rarade.calculators.suiterules", QtWarningMsg)

constexpr qint64 plainLimit = 10'000;
// Court fees are money amounts and need a wider limit than plainLimit, which covers the other
// calculators' parameters, such as day counts and the tax rate.
constexpr qint64 courtFeesLimit = 1'000'000'000;
constexpr qint64 feeBandLimit = 1'000'000'000'000;

// The exact parameter set of each calculator. checkRule refuses a package with a key missing or
// one too many, so a new parameter must be added here and to the packages together. A code not
// named below falls through to the empty alimony list.
const std::vector<std::string> &parameterKeys(std::string_view code)
{
    static const std::vector<std::string> labor = { "yearDays", "monthDays", "noticeMonthly", "noticeOther",
        "noticeProbation", "noticeEconomic", "compensationMinMonths", "compensationMaxMonths" };
    static const std::vector<std::string> deadlines = { "civilAppeal", "civilUrgent", "civilSupreme",
        "simplifiedAppeal", "investmentAppeal", "investmentUrgent", "investmentSupreme", "reconsideration" };
    static const std::vector<std::string> courtFees
        = { "thresholds", "bands", "nonFinancial", "personal", "adminFirst", "adminAppeal", "personalSupreme",
              "adhlSupreme", "adminSupreme", "otherSupreme", "investmentFrom" };
    static const std::vector<std::string> alimony;
    static const std::vector<std::string> lawyerFees = { "vatBasisPoints" };
    if (code == "labor") {
        return labor;
    }
    if (code == "deadlines") {
        return deadlines;
    }
    if (code == "courtFees") {
        return courtFees;
    }
    if (code == "lawyerFees") {
        return lawyerFees;
    }
    return alimony;
}

// The pointer leads into object and is good only while object lives unchanged. Null covers both a
// missing member and one that is not text.
const std::string *textMember(const Json &object, const char *key)
{
    const Json *value = json::find(object, key);
    return value && value->is_string() ? value->get_ptr<const std::string *>() : nullptr;
}

bool dateTextMember(const Json &object, const char *key)
{
    const Json *value = json::find(object, key);
    return value && calcDate(*value).has_value();
}

// Throws on each call, so code after a check that ends in refuse may rely on the refused condition
// being false.
void refuse(const char *message)
{
    throw FormatError(message);
}

// Dereferences both lookups without a test, so it may be called only once parse has confirmed that
// rules holds the code.
const Json &rulesOf(const Json &package, std::string_view code)
{
    return *json::find(*json::find(package, "rules"), code);
}

void checkParameter(std::string_view code, const std::string &key, const Json &value)
{
    if (code == "courtFees" && (key == "thresholds" || key == "bands")) {
        // Three thresholds separate four bands, and courtFees indexes the two lists on that
        // footing.
        const std::size_t length = key == "thresholds" ? 3 : 4;
        if (!value.is_array() || value.size() != length) {
            refuse("Fee bands");
        }
        for (const Json &item : value) {
            const std::optional<qint64> number = json::asInteger(item);
            if (!number || *number < 1 || *number > feeBandLimit) {
                refuse("Fee bands");
            }
        }
        // Both lists must rise strictly, so 100, 200, 200 fails at the third item. courtFees takes
        // the first threshold that reaches the total, which finds the right band only in rising
        // order. The comparison is between optionals, and the loop above has made sure that each
        // holds a number.
        for (std::size_t i = 1; i < value.size(); ++i) {
            if (!(json::asInteger(value[i]) > json::asInteger(value[i - 1]))) {
                refuse("Fee order");
            }
        }
        return;
    }
    if (key == "investmentFrom") {
        if (!calcDate(value)) {
            refuse("Fee effective date");
        }
        return;
    }
    const std::optional<qint64> number = json::asInteger(value);
    const qint64 limit = code == "courtFees" ? courtFeesLimit : plainLimit;
    // Zero is refused along with negative numbers, which also keeps yearDays and monthDays usable
    // as divisors in labor.
    if (!number || *number < 1 || *number > limit) {
        refuse("Parameter bounds");
    }
}

bool httpsAddress(const std::string &text)
{
    // Strict mode rejects a malformed address instead of repairing it. The address must also name
    // a host and carry no user name or password.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty()
        && url.userInfo().isEmpty();
}

void checkRule(std::string_view code, const Json &rule)
{
    const Json *params = json::find(rule, "params");
    const Json *references = json::find(rule, "references");
    if (!rule.is_object() || !textMember(rule, "engine") || !params || !params->is_object() || !references
        || !references->is_array() || references->empty() || references->size() > 8) {
        refuse("Rule shape");
    }
    const std::vector<std::string> &keys = parameterKeys(code);
    // Equal sizes with each expected key present mean that the two sets are the same, because an
    // object holds a key once. The size alone would let a misspelt key through.
    if (params->size() != keys.size() || !std::all_of(keys.begin(), keys.end(), [&](const std::string &key) {
            return params->contains(key);
        })) {
        refuse("Parameters");
    }
    for (const auto &[key, value] : params->items()) {
        checkParameter(code, key, value);
    }
    for (const Json &reference : *references) {
        const std::string *url = textMember(reference, "url");
        if (!reference.is_object() || !textMember(reference, "title") || !textMember(reference, "articles")
            || !url) {
            refuse("Reference");
        }
        if (!httpsAddress(*url)) {
            refuse("Reference URL");
        }
    }
}

} // namespace

// Besides naming the calculators, this list is the inventory for parse: a package must hold a rule
// for each code here and no others. A new calculator therefore needs an entry here, its keys in
// parameterKeys and a rule in the packages.
const std::vector<std::pair<std::string, QString>> &suiteTitles()
{
    static const std::vector<std::pair<std::string, QString>> titles = {
        { "labor", QString::fromUtf8("المستحقات العمالية") },
        { "deadlines", QString::fromUtf8("المواعيد والطعن") },
        { "courtFees", QString::fromUtf8("الرسوم القضائية") },
        { "alimony", QString::fromUtf8("متأخرات النفقة") },
        { "lawyerFees", QString::fromUtf8("أتعاب المحاماة") },
    };
    return titles;
}

Json copyCalc(const Json &map)
{
    return copyDebtData(map);
}

std::optional<QDateTime> calcDate(const Json &value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::optional<QDate> date
        = calendarDateFromText(std::string_view(value.get_ref<const std::string &>()));
    if (!date) {
        return std::nullopt;
    }
    // Midnight UTC stands for the day, so the machine's own time zone cannot shift a date.
    return QDateTime(*date, QTime(0, 0), QTimeZone::utc());
}

// install compares these texts to tell whether two packages of one version differ. The whole
// package goes in, so a changed reason or reference counts as much as a changed number.
std::string suiteCanonical(const Json &package)
{
    return json::canonical(package, { .allowFloats = true }).toStdString();
}

SuiteRules SuiteRules::parse(const Json &package)
{
    Json copy;
    try {
        // The checks below run on this copy and SuiteRules keeps it, so a later change to the
        // caller's package cannot undo them.
        copy = copyCalc(package);
    } catch (const FormatError &) {
        refuse("Invalid rule catalog");
    }
    const std::optional<qint64> version = json::integer(copy, "version");
    const std::string *status = textMember(copy, "status");
    const std::string *reviewed = textMember(copy, "reviewed_on");
    const std::string *validUntil = textMember(copy, "review_valid_until");
    const std::string *reason = textMember(copy, "reason");
    const Json *rules = json::find(copy, "rules");
    // The order of the tests matters: both dates are proved present and valid before validUntil
    // and reviewed are dereferenced. Equal dates pass. The reason is measured as a trimmed
    // QString, in UTF-16 units; a UTF-8 byte count would be about double for Arabic and let
    // shorter reasons through.
    if (!copy.is_object() || !version || *version < 0 || !textMember(copy, "engine") || !status
        || (*status != "TRIAL" && *status != "ACTIVE" && *status != "SUSPENDED")
        || !dateTextMember(copy, "reviewed_on") || !dateTextMember(copy, "review_valid_until")
        || *validUntil < *reviewed || !reason || QString::fromStdString(*reason).trimmed().size() < 10
        || !rules || !rules->is_object()) {
        refuse("Invalid rule catalog");
    }
    const std::vector<std::pair<std::string, QString>> &titles = suiteTitles();
    if (rules->size() != titles.size() || !std::all_of(titles.begin(), titles.end(), [&](const auto &title) {
            return rules->contains(title.first);
        })) {
        refuse("Rule inventory");
    }
    for (const auto &[code, title] : titles) {
        checkRule(code, rulesOf(copy, code));
    }
    const Json &labor = *json::find(rulesOf(copy, "labor"), "params");
    // checkRule has already shown both limits to be whole numbers, so they can be dereferenced.
    // Equal limits pass; reversed ones would leave labor no month count to accept.
    if (*json::integer(labor, "compensationMinMonths") > *json::integer(labor, "compensationMaxMonths")) {
        refuse("Compensation bounds");
    }
    return SuiteRules(std::move(copy));
}

qint64 SuiteRules::version() const
{
    return json::integer(package_, "version").value_or(0);
}

Json SuiteRules::params(std::string_view code) const
{
    const Json *rules = json::find(package_, "rules");
    const Json *rule = rules ? json::find(*rules, code) : nullptr;
    const Json *params = rule ? json::find(*rule, "params") : nullptr;
    // An unknown code gives an empty object and no error here; the failure comes later, when a
    // calculator asks param for a missing key.
    return params ? *params : Json::object();
}

Json SuiteRules::references(std::string_view code) const
{
    const Json *rules = json::find(package_, "rules");
    const Json *rule = rules ? json::find(*rules, code) : nullptr;
    const Json *references = rule ? json::find(*rule, "references") : nullptr;
    return references ? *references : Json::array();
}

std::optional<QString> SuiteRules::restriction(std::string_view code, const Clock &clock) const
{
    const QDateTime oman = omanNow(clock);
    // TRIAL is let through like ACTIVE; label is where the user sees the difference.
    if (*textMember(package_, "status") == "SUSPENDED") {
        return QString::fromUtf8("أوقف إصدار القواعد الحالي؛ يلزم تحديثه قبل الحساب.");
    }
    const Json *rules = json::find(package_, "rules");
    const Json *rule = rules ? json::find(*rules, code) : nullptr;
    const std::string *ruleEngine = rule ? textMember(*rule, "engine") : nullptr;
    // The package and the rule each name the engine they were written for; for labor the rule must
    // say "labor-v1". A package that names another engine is held back instead of being run
    // through these formulas.
    if (*textMember(package_, "engine") != "suite-v1" || !ruleEngine
        || *ruleEngine != std::string(code) + "-v1") {
        return QString::fromUtf8("إصدار القواعد يحتاج تحديث محرك الحاسبة.");
    }
    const QDateTime reviewed = *calcDate(*json::find(package_, "reviewed_on"));
    const QDateTime validUntil = *calcDate(*json::find(package_, "review_valid_until"));
    // The last valid day counts in full, because only the dates are compared there; the rules
    // expire on the next day by Oman time.
    if (reviewed > oman || validUntil.date() < oman.date()) {
        return QString::fromUtf8("انتهت صلاحية المراجعة أو تاريخها غير صالح؛ تحقق من القواعد الجديدة.");
    }
    return std::nullopt;
}

QString SuiteRules::label() const
{
    const bool active = *textMember(package_, "status") == "ACTIVE";
    return (active ? QString::fromUtf8("قواعد معتمدة في الحزمة") : QString::fromUtf8("نسخة مراجعة"))
        + QString::fromUtf8(" · الإصدار ") + QString::number(version()) + QString::fromUtf8(" · مراجعة ")
        + QString::fromStdString(*textMember(package_, "reviewed_on"));
}

// The load is launched from the constructor body, after the members it reads have been
// initialised, ending_ among them. A clock passed in is held by pointer and must outlive the
// store.
SuiteRuleStore::SuiteRuleStore(RuleFetcher fetcher, Options options, QObject *parent)
    : QObject(parent)
    , fetcher_(std::move(fetcher))
    , clock_(options.clock ? options.clock : &Clock::system())
    , readAsset_(options.readAsset ? std::move(options.readAsset) : AssetReader(readShippedAsset))
    , ending_(scope_.signal())
{
    launch(this, loadBundled(), [](const std::exception &error) {
        qCWarning(lcSuiteRules) << "suite rule load ended with a failure:" << error.what();
    });
}

void SuiteRuleStore::notify()
{
    // Once the store is ending, listeners hear nothing more, even if a member was just changed.
    if (!ending_.aborted()) {
        emit changed();
    }
}

Task<> SuiteRuleStore::loadBundled()
{
    if (ending_.aborted()) {
        co_return;
    }
    bool held = false;
    bool ended = false;
    try {
        // The read runs on unwatched when the store goes; this load then ends at the wait.
        Task<QByteArray> pending = readAsset_(QString::fromUtf8(suiteRulesAsset));
        auto bytes = co_await untilAborted(std::move(pending), std::optional<AbortSignal>(ending_));
        const Json package = json::parse(bytes);
        if (!package.is_object()) {
            throw FormatError("Invalid rule catalog");
        }
        rules_ = SuiteRules::parse(package);
        notify();
        held = true;
    } catch (const AbortError &) {
        // Disposed or destroyed while reading: nothing of the store is touched again.
        ended = true;
    } catch (const std::exception &error) {
        qCWarning(lcSuiteRules) << "shipped suite rules refused:" << error.what();
    }
    // ended belongs to the coroutine and not to the store, so it can be read even when the store
    // is gone. Returning here comes before failed_ or any other member is touched.
    if (ended) {
        co_return;
    }
    // Without valid shipped rules no fetch is started here, and failed_ blocks results until
    // install accepts a package from a later refresh.
    if (!held) {
        failed_ = true;
        notify();
        co_return;
    }
    if (fetcher_) {
        co_await refresh();
    }
}

Task<> SuiteRuleStore::refresh()
{
    // loading_ allows one fetch at a time: a second call returns at once and does not wait for the
    // first.
    if (!fetcher_ || loading_ || ending_.aborted()) {
        co_return;
    }
    // The number ties the answer to this fetch. dispose raises generation_ as well, which makes
    // install drop an answer that still gets through.
    const qint64 generation = ++generation_;
    // Set before notify, so listeners that call restriction in response are told that a check is
    // running.
    loading_ = true;
    notify();
    Task<std::optional<Json>> fetch
        = fetchRuleDocument(fetcher_, lcSuiteRules(), QStringLiteral("suite rule"));
    try {
        auto answer = co_await untilAborted(std::move(fetch), std::optional<AbortSignal>(ending_));
        install(generation, std::move(answer));
    } catch (const AbortError &) {
        // Disposed or destroyed while waiting: the answer is nobody's.
    }
}

// Settles a fetch in one of three ways: a good package replaces the rules and clears both flags, a
// refused one sets failed_, and no answer sets stale_. The held rules stay in the last two cases,
// but failed_ makes restriction stop all results, while it does not look at stale_, so a missing
// answer alone stops nothing.
void SuiteRuleStore::install(qint64 generation, std::optional<Json> answer)
{
    std::optional<SuiteRules> fresh;
    bool refused = false;
    if (answer) {
        try {
            fresh = SuiteRules::parse(*answer);
        } catch (const FormatError &error) {
            qCInfo(lcSuiteRules) << "server suite rules refused:" << error.what();
            refused = true;
        }
    }
    // With version 7 held, a 6 is refused, and so is a 7 whose canonical text differs; an
    // identical 7 or an 8 is installed.
    if (fresh && rules_) {
        const qint64 held = rules_->version();
        if (fresh->version() < held
            || (fresh->version() == held
                && suiteCanonical(fresh->package()) != suiteCanonical(rules_->package()))) {
            qCInfo(lcSuiteRules) << "server suite rules refused: Rollback or same-version mutation";
            fresh.reset();
            refused = true;
        }
    }
    // Checked before any member is written, loading_ included, so an outdated answer leaves no
    // trace in the state.
    if (generation_ != generation) {
        return;
    }
    if (fresh) {
        rules_ = std::move(fresh);
        failed_ = false;
        stale_ = false;
    } else if (refused) {
        failed_ = true;
    } else {
        // failed_ is left alone here: an absent answer does not lift an earlier refusal, only an
        // accepted package does.
        stale_ = true;
    }
    loading_ = false;
    notify();
}

std::optional<QString> SuiteRuleStore::restriction(std::string_view code) const
{
    // Comes first, so even valid rules in hand give no result while an update is awaited.
    if (loading_) {
        return QString::fromUtf8("جار التحقق من تحديث القواعد.");
    }
    if (failed_) {
        return QString::fromUtf8("حزمة القواعد غير سليمة أو تراجعت نسختها؛ أوقفت النتيجة.");
    }
    if (!rules_) {
        return QString::fromUtf8("جار تحميل قواعد الحاسبات.");
    }
    return rules_->restriction(code, *clock_);
}

void SuiteRuleStore::dispose()
{
    // Aborting comes first because it silences notify and ends a pending wait with AbortError. The
    // new generation then voids an answer that is already past its wait, and the disconnect drops
    // all receivers of changed.
    ending_.abort();
    ++generation_;
    disconnect(this, &SuiteRuleStore::changed, nullptr, nullptr);
}

} // namespace rarade

#include "moc_suite_rule_store.cpp"
