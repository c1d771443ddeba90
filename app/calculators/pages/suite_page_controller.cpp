/*
 * Turns the actions of a suite page's controls into changes of the wizard, then into a signal that
 * tells the page how much to bring up to date. Reads take a key and a record, find them in the
 * scenario, and give JSON null for a missing value instead of failing. Records are addressed by
 * list and position and looked up again on each call. A result needs the store's rules, so the
 * order is resultStop(), then outcome(), then report() with that outcome.
 */
#include "app/calculators/pages/suite_page_controller.h"

#include "app/calculators/zeziv_suite_engine.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Opens a cited source; a refused or unopenable link becomes a notice.
Task<> openReporting(QString url, LinkOpener opener, std::function<void()> onFailed)
{
    // Both expected failures set one flag, so onFailed runs once and after the handlers; other
    // exceptions leave the task. The parameters are values because the coroutine can outlive its
    // caller's arguments.
    bool failed = false;
    try {
        co_await openPublicLink(std::move(url), std::move(opener));
    } catch (const PublicLinkRefused &) {
        failed = true;
    } catch (const LinkHandlerFailed &) {
        failed = true;
    }
    if (failed) {
        onFailed();
    }
}

} // namespace

// The context parameter has been moved into the base by the time wizard_ is built, so the clock is
// read through this->context().
SuitePageController::SuitePageController(
    PageContext context, const QString &code, SuiteRuleStore &store, LinkOpener openLink, QObject *parent)
    : PageController(std::move(context), parent)
    , code_(code)
    , store_(store)
    , openLink_(std::move(openLink))
    , wizard_(json::toStd(code), this->context().clock())
{
    connect(&store_, &SuiteRuleStore::changed, this, &PageController::changed);
}

// The pointer reaches into the scenario and holds only until its list changes.
const Json *SuitePageController::resolve(const SuiteRecord &record) const
{
    if (record.none()) {
        return nullptr;
    }
    const Json *list = json::find(wizard_.scenario(), record.list);
    if (!list || !list->is_array() || record.index >= static_cast<int>(list->size())) {
        return nullptr;
    }
    const Json &item = list->at(static_cast<std::size_t>(record.index));
    return item.is_object() ? &item : nullptr;
}

// std::as_const picks the const overload, without which this would call itself forever; the cast
// only lifts the const that overload added.
Json *SuitePageController::resolve(const SuiteRecord &record)
{
    return const_cast<Json *>(std::as_const(*this).resolve(record));
}

// absent is static so that a reference to it can be returned; a vanished record and a missing key
// both give it.
const Json &SuitePageController::bound(const std::string &key, const SuiteRecord &record) const
{
    static const Json absent;
    const Json *map = record.none() ? &wizard_.scenario() : resolve(record);
    const Json *value = map ? json::find(*map, key) : nullptr;
    return value ? *value : absent;
}

QString SuitePageController::text(const std::string &key, const SuiteRecord &record) const
{
    return suiteText(bound(key, record));
}

std::optional<std::string> SuitePageController::choice(
    const std::string &key, const SuiteRecord &record) const
{
    const Json &value = bound(key, record);
    return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
}

bool SuitePageController::ticked(const std::string &key, const SuiteRecord &record) const
{
    const Json &value = bound(key, record);
    return value.is_boolean() && value.get<bool>();
}

int SuitePageController::count(const std::string &list) const
{
    const Json *items = json::find(wizard_.scenario(), list);
    return items && items->is_array() ? static_cast<int>(items->size()) : 0;
}

// A new override has no id. Its target select is known by place, as "overrides0", so choosing a
// target does not rename the select itself, while its text fields take the chosen target as owner.
QString SuitePageController::owner(const SuiteRecord &record, bool textField) const
{
    if (record.none()) {
        return QStringLiteral("main");
    }
    if (const Json *map = resolve(record)) {
        if (const auto id = json::text(*map, "id")) {
            return *id;
        }
        if (const auto target = json::text(*map, "target"); textField && target && !target->isEmpty()) {
            return *target;
        }
    }
    // Records without an id are told apart by their place in the list.
    return QStringLiteral("%1%2").arg(json::fromStd(record.list)).arg(record.index);
}

// Lists count by size alone: revision 4, step 1 and lists of 2, 0 and 1 entries give { 4, 1, 2, 0,
// 1 }. A changed member inside a list entry does not show here.
std::vector<qsizetype> SuitePageController::shape() const
{
    std::vector<qsizetype> out = { wizard_.revision(), wizard_.step() };
    for (const auto &[key, value] : wizard_.scenario().items()) {
        if (value.is_array()) {
            out.push_back(static_cast<qsizetype>(value.size()));
        }
    }
    return out;
}

void SuitePageController::edit(const std::string &key, Json value, const SuiteRecord &record, bool typing)
{
    Json *target = resolve(record);
    // A null target is passed to change() for the scenario itself, so a vanished record must stop
    // here or its edit would look like one of the scenario.
    if (!record.none() && !target) {
        return;
    }
    // Taken before the change for comparison; a difference means the inputs must be drawn afresh,
    // so changed() is emitted even while typing.
    const std::vector<qsizetype> before = shape();
    wizard_.change(key, std::move(value), target);
    if (typing && shape() == before) {
        Q_EMIT typed();
    } else {
        Q_EMIT changed();
    }
}

void SuitePageController::mutate(const std::function<void(SuiteWizard &)> &action)
{
    wizard_.mutate(action);
    Q_EMIT changed();
}

void SuitePageController::removeRecord(const std::string &list, int index)
{
    wizard_.mutate([&list, index](SuiteWizard &w) {
        Json *items = const_cast<Json *>(json::find(w.scenario(), list));
        // An index past the end removes nothing, yet changed() still follows.
        if (items && items->is_array() && index < static_cast<int>(items->size())) {
            items->erase(static_cast<std::size_t>(index));
        }
    });
    Q_EMIT changed();
}

void SuitePageController::loadExample(const QString &label)
{
    wizard_.loadExample(label);
    Q_EMIT changed();
}

void SuitePageController::chooseStep(int step)
{
    // Steps count from 0 and 3 is the result, so a click on that chip leaves the step alone.
    if (step < 3) {
        wizard_.setStep(step);
    }
    Q_EMIT changed();
}

void SuitePageController::back()
{
    wizard_.setStep(wizard_.step() - 1);
    Q_EMIT changed();
}

void SuitePageController::forward()
{
    wizard_.setStep(wizard_.step() + 1);
    Q_EMIT changed();
}

void SuitePageController::editAnswers()
{
    wizard_.setStep(2);
    Q_EMIT changed();
}

void SuitePageController::refreshRules()
{
    run(store_.refresh());
}

void SuitePageController::openReference(const QString &url)
{
    run(openReporting(url, openLink_, [this] { Q_EMIT referenceFailed(); }), [](const ApiFailure &) {});
}

std::optional<QString> SuitePageController::resultStop() const
{
    // A restriction wins over missing rules: its text is returned even when no rules are loaded.
    const std::optional<QString> restriction = store_.restriction(json::toStd(code_));
    if (restriction || !store_.rules()) {
        return restriction.value_or(QString());
    }
    return std::nullopt;
}

SuiteOutcome SuitePageController::outcome() const
{
    return SuiteOutcome::of(
        calculateSuite(json::toStd(code_), wizard_.scenario(), *store_.rules(), context().clock()));
}

std::vector<SuiteReference> SuitePageController::references() const
{
    const std::optional<SuiteRules> &rules = store_.rules();
    return rules ? suiteReferences(*rules, json::toStd(code_)) : std::vector<SuiteReference>();
}

CalculatorReport SuitePageController::report(const SuiteOutcome &outcome) const
{
    const std::optional<SuiteRules> &rules = store_.rules();
    if (!rules) {
        return CalculatorReport {};
    }
    return buildSuiteReport(json::toStd(code_), outcome, *rules);
}

} // namespace rarade

#include "moc_suite_page_controller.cpp"
