/*
 * Holds the state of a four-step debt form and computes results from it on demand. The portfolio
 * is a JSON document that keeps typed amounts and dates as text, so half-finished input survives
 * until it is corrected. Setters go through change, which applies the edit, reconciles payment
 * targets with the debts and emits changed; structural edits also raise the form revision that
 * inputName builds into input names. loadExamples sets the state directly and must run before
 * chooseExample can find anything. The rule controller is only read, to decide whether a result
 * may be shown.
 */
#include "app/calculators/debt_workspace.h"

#include "app/calculators/zeziv_debt_engine.h"
#include "app/core/errors.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace {

// Counted in UTF-16 units, as QString::size does, and on the untrimmed title.
constexpr int maxTitleLength = 40;

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

std::string stdText(const QString &text)
{
    return json::toStd(text);
}

// The writable counterpart of arrayOf. It answers null instead of an empty list, since there would
// be nothing in the portfolio to write to, and it never creates the member.
Json *arrayMember(Json &object, const char *key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        return nullptr;
    }
    return &found.value();
}

// Falls back to one shared empty array, so callers can loop over the reference without a null
// test. Otherwise the reference points into object and lasts only as long as that does.
const Json &arrayOf(const Json &object, std::string_view key)
{
    static const Json empty = Json::array();
    const Json *found = json::find(object, key);
    return found && found->is_array() ? *found : empty;
}

// Removes the entries of the list whose "id" is id.
void eraseWithId(Json &list, const QString &id)
{
    // erase already returns the following entry, so the iterator steps on only when nothing was
    // removed. An entry without a text id matches no id and stays.
    for (auto it = list.begin(); it != list.end();) {
        it = json::text(*it, "id") == id ? list.erase(it) : it + 1;
    }
}

// Missing or unreadable amounts count as 0. Totals can therefore be shown while the user is still
// typing, and checks for a positive amount reject such input without a separate error path.
qint64 readableBaisa(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    return value ? debtBaisa(*value).value_or(0) : 0;
}

// A count typed as a whole number; anything else is 0.
int wholeNumber(const QString &text)
{
    // Nine digits give at most 999999999, which fits in an int, so toInt cannot overflow.
    if (text.isEmpty() || text.size() > 9) {
        return 0;
    }
    for (const QChar c : text) {
        // Only ASCII digits count; a number typed in Arabic-Indic digits gives 0.
        if (c < u'0' || c > u'9') {
            return 0;
        }
    }
    return text.toInt();
}

const QString noticeText
    = u8("تغيّر نطاق الديون أو حُذف هدف تخصيص. بقيت المبالغ المتأثرة للمراجعة دون نقلها إلى هدف آخر.");

} // namespace

// The first text of each pair is the key that chooseExample looks up in the loaded examples, so it
// has to match the example document; the second is what the user reads.
const DebtChoices &debtExampleLabels()
{
    static const DebtChoices labels = {
        { u8("multiple"), u8("عدة ديون · تخصيص لدين معين") },
        { u8("unequal"), u8("أقساط غير متساوية") },
        { u8("split"), u8("تقسيم دفعة بين دينين") },
        { u8("confirmedOrder"), u8("ترتيب مؤكد لجميع الديون") },
        { u8("partialPending"), u8("دفعة مخصصة جزئيًا") },
        { u8("pending"), u8("دفعة دون تخصيص") },
        { u8("noSpill"), u8("زيادة قسط لا تسدد دينًا آخر") },
    };
    return labels;
}

// The codes are stored in a debt's "mode". setScheduleMode gives "custom" special treatment: it
// leaves the existing instalments as they are.
const DebtChoices &debtScheduleModes()
{
    static const DebtChoices modes = {
        { u8("single"), u8("دفعة واحدة") },
        { u8("monthly"), u8("أقساط شهرية متساوية") },
        { u8("custom"), u8("أقساط غير متساوية / مواعيد مخصصة") },
    };
    return modes;
}

const DebtChoices &debtPaymentModes()
{
    static const DebtChoices modes = {
        { u8("pending"), u8("غير محدد · يحتاج مراجعة") },
        { u8("debt"), u8("لدين معين: الأقدم داخله ثم القادم") },
        { u8("split"), u8("تقسيم يدوي بين ديون / أقساط") },
        { u8("all"), u8("تخصيص مؤكد: الأقدم عبر جميع الديون") },
    };
    return modes;
}

// validStep lets the first step pass only with "yes".
const DebtChoices &debtSamePartiesChoices()
{
    static const DebtChoices choices = {
        { u8("yes"), u8("نعم") },
        { u8("no"), u8("لا / غير محسوم") },
    };
    return choices;
}

// rules is held by reference, so the controller must outlive the workspace.
DebtWorkspace::DebtWorkspace(DebtRuleController &rules, QObject *parent)
    : QObject(parent)
    , rules_(rules)
    , examples_(Json::object())
    , portfolio_(newDebtPortfolio())
{
}

// Proves what loadExamples reads without further tests: a "multiple" object whose first debt has a
// text id. The other examples are tested only when chooseExample picks one.
void DebtWorkspace::checkExamples(const Json &examples)
{
    const Json *multiple = json::find(examples, "multiple");
    const Json *debts = multiple ? json::find(*multiple, "debts") : nullptr;
    if (!multiple || !multiple->is_object() || !debts || !debts->is_array() || debts->empty()
        || !json::text(debts->front(), "id")) {
        throw FormatError("The \"multiple\" example has no debt");
    }
}

void DebtWorkspace::loadExamples(const Json &examples)
{
    // Runs before any member changes, so a refused document leaves the form as it was. The
    // unguarded dereferences below depend on it.
    checkExamples(examples);
    const Json &multiple = *json::find(examples, "multiple");
    const QString id = *json::text(json::find(multiple, "debts")->front(), "id");
    Json portfolio = copyDebtData(multiple);
    // A second load replaces every value shown: the inputs are built afresh.
    if (!examples_.empty()) {
        ++formRevision_;
    }
    examples_ = copyDebtData(examples);
    portfolio_ = std::move(portfolio);
    selectedDebtId_ = id;
    step_ = 0;
    notice_.clear();
    emit changed(true);
}

// Falls back to the first debt when the selection names none, so null means that there are no
// debts at all. The pointer leads into portfolio_ and must not be kept across an edit that adds or
// removes debts.
const Json *DebtWorkspace::debt() const
{
    const Json &debts = arrayOf(portfolio_, "debts");
    for (const Json &debt : debts) {
        if (json::text(debt, "id") == selectedDebtId_) {
            return &debt;
        }
    }
    return debts.empty() ? nullptr : &debts.front();
}

Json *DebtWorkspace::mutableDebt()
{
    // Casting const away is valid here: a debt found always lies in portfolio_, which this
    // non-const method may change. The shared empty array of arrayOf has no element to return.
    return const_cast<Json *>(debt());
}

// Searches only the debt shown. An id that belongs to another debt gives null, and the setters
// then change nothing.
Json *DebtWorkspace::instalment(const QString &instId)
{
    Json *debt = mutableDebt();
    Json *items = debt ? arrayMember(*debt, "items") : nullptr;
    if (!items) {
        return nullptr;
    }
    for (Json &item : *items) {
        if (json::text(item, "id") == instId) {
            return &item;
        }
    }
    return nullptr;
}

Json *DebtWorkspace::payment(const QString &paymentId)
{
    Json *payments = arrayMember(portfolio_, "payments");
    if (!payments) {
        return nullptr;
    }
    for (Json &payment : *payments) {
        if (json::text(payment, "id") == paymentId) {
            return &payment;
        }
    }
    return nullptr;
}

// A line is addressed by its position, not by an id, so removing one shifts the numbers of those
// after it. Positions out of range and lines that are not objects give null.
Json *DebtWorkspace::split(const QString &paymentId, int line)
{
    Json *found = payment(paymentId);
    Json *splits = found ? arrayMember(*found, "splits") : nullptr;
    if (!splits || line < 0 || std::size_t(line) >= splits->size()
        || !(*splits)[std::size_t(line)].is_object()) {
        return nullptr;
    }
    return &(*splits)[std::size_t(line)];
}

// This is the text as typed and may not be a date. The rule policy accepts that and answers with
// its trial revision.
std::string DebtWorkspace::asOf() const
{
    return json::toStd(json::textOr(portfolio_, "asOf"));
}

int DebtWorkspace::debtCount() const
{
    return int(arrayOf(portfolio_, "debts").size());
}

// Counts across all debts, because maxInstalments limits the whole portfolio and not one debt.
int DebtWorkspace::instalmentCount() const
{
    int count = 0;
    for (const Json &debt : arrayOf(portfolio_, "debts")) {
        count += int(arrayOf(debt, "items").size());
    }
    return count;
}

int DebtWorkspace::paymentCount() const
{
    return int(arrayOf(portfolio_, "payments").size());
}

int DebtWorkspace::splitCount() const
{
    int count = 0;
    for (const Json &payment : arrayOf(portfolio_, "payments")) {
        count += int(arrayOf(payment, "splits").size());
    }
    return count;
}

// Decides whether forward may leave the current step. Step 0 needs the parties confirmed plus a
// title and a positive principal for each debt, step 1 a schedule that calculates, and step 2
// usable rules and a calculation without error. Step 3 is the last, so it falls to the default.
bool DebtWorkspace::validStep() const
{
    switch (step_) {
    case 0: {
        if (json::textOr(portfolio_, "sameParties") != u8("yes")) {
            return false;
        }
        for (const Json &debt : arrayOf(portfolio_, "debts")) {
            const std::optional<QString> title = json::text(debt, "title");
            if (!title || title->trimmed().isEmpty() || title->size() > maxTitleLength
                || readableBaisa(debt, "principal") <= 0) {
                return false;
            }
        }
        return true;
    }
    case 1: {
        // The schedule is judged on a copy without payments. Otherwise a mistake in a payment,
        // which belongs to the next step, would hold the user here.
        Json withoutPayments = copyDebtData(portfolio_);
        withoutPayments["payments"] = Json::array();
        return !json::contains(calculateDebts(withoutPayments), "error");
    }
    case 2:
        // The rule state is tested before the full calculation, and a refresh still running also
        // keeps the step closed.
        if (rules_.checkingRules() || rules_.rulesInvalid() || rules_.rulePolicy().blocks(asOf())) {
            return false;
        }
        return error().isEmpty();
    default:
        return false;
    }
}

// Runs the whole calculation on each call; an empty text means that it succeeded.
QString DebtWorkspace::error() const
{
    return json::textOr(calculateDebts(portfolio_), "error");
}

// With revision 2, the key "title" gives "2-title". A structural change moves it to "3-title", so
// the input counts as a new one and takes its value from the portfolio again.
QString DebtWorkspace::inputName(const QString &key) const
{
    return QString::number(formRevision_) + u'-' + key;
}

QString DebtWorkspace::rulesStatus() const
{
    // Comes first because a refused catalogue leaves the earlier policy in force, and its label
    // would read as if nothing were wrong.
    if (rules_.rulesInvalid()) {
        return u8("حزمة القواعد غير صالحة؛ النتيجة موقوفة.");
    }
    return rules_.rulePolicy().label(asOf());
}

// The order matters. The edit runs first so that targets are reconciled against the new debts, and
// the revision rises before the signal so that listeners already see the new input names. The edit
// is called before this returns, which lets callers capture locals by reference. A notice raised
// by an earlier edit is not cleared here.
void DebtWorkspace::change(const std::function<void()> &edit, DebtChangeOptions options)
{
    edit();
    if (reconcileDebtTargets(portfolio_, options.scope) > 0) {
        notice_ = noticeText;
    }
    if (options.structural) {
        ++formRevision_;
    }
    emit changed(options.structural);
}

void DebtWorkspace::back()
{
    change([this] { step_ = std::max(0, step_ - 1); });
}

void DebtWorkspace::forward()
{
    // A step that is not valid makes this do nothing, without emitting changed.
    if (step_ < 3 && validStep()) {
        change([this] { ++step_; });
    }
}

void DebtWorkspace::openStep(int step)
{
    // Clamps instead of refusing: 7 opens step 3 and -1 opens step 0. It does not ask validStep,
    // but resultState makes its own checks before giving a result.
    change([this, step] { step_ = std::clamp(step, 0, 3); });
}

bool DebtWorkspace::canAddDebt() const
{
    // Both limits apply: with room for another debt but no instalment left in the portfolio,
    // nothing can be added.
    return debtCount() < maxDebts && instalmentCount() < maxInstalments;
}

bool DebtWorkspace::canRemoveDebt() const
{
    // The last debt has to stay, so that the form has one to show.
    return debtCount() > 1;
}

void DebtWorkspace::selectDebt(const QString &id)
{
    change([this, id] { selectedDebtId_ = id; }, { .structural = true });
}

void DebtWorkspace::addDebt()
{
    if (!canAddDebt()) {
        return;
    }
    change(
        [this] {
            // The rarade:: prefix is needed, since the member of the same name hides the free
            // function inside this class.
            const Json &added = rarade::addDebt(portfolio_);
            selectedDebtId_ = json::textOr(added, "id");
            // Returns to the first step, where the title and principal of the new debt are
            // checked.
            step_ = 0;
        },
        { .structural = true, .scope = true });
}

void DebtWorkspace::removeDebt()
{
    const Json *shown = debt();
    if (!canRemoveDebt() || !shown) {
        return;
    }
    // The debt shown is the one removed, also when the selection names none.
    const QString id = json::textOr(*shown, "id");
    change(
        [this, id] {
            // Cannot be null: canRemoveDebt has just counted more than one entry in this array.
            Json &debts = *arrayMember(portfolio_, "debts");
            eraseWithId(debts, id);
            selectedDebtId_ = debts.empty() ? QString() : json::textOr(debts.front(), "id");
        },
        { .structural = true, .scope = true });
}

// Not structural, like the other setters for typed text: raising the form revision on each
// keystroke would replace the input being typed in.
void DebtWorkspace::setTitle(const QString &text)
{
    change([this, text] {
        if (Json *debt = mutableDebt()) {
            (*debt)["title"] = stdText(text);
        }
    });
}

void DebtWorkspace::setSource(const QString &code)
{
    change(
        [this, code] {
            if (Json *debt = mutableDebt()) {
                (*debt)["source"] = stdText(code);
            }
        },
        { .structural = true });
}

void DebtWorkspace::setPrincipal(const QString &text)
{
    change([this, text] {
        if (Json *debt = mutableDebt()) {
            (*debt)["principal"] = stdText(text);
            // Runs inside the edit, so that change reconciles the payment targets with its
            // outcome.
            rebuildDebt(portfolio_, *debt);
        }
    });
}

void DebtWorkspace::setScheduleMode(const QString &code)
{
    change(
        [this, code] {
            Json *debt = mutableDebt();
            if (!debt) {
                return;
            }
            // Read before the new mode overwrites it, since the test below needs both.
            const QString old = json::textOr(*debt, "mode");
            (*debt)["mode"] = stdText(code);
            // Switching to "custom" keeps the instalments as a starting point for editing by hand,
            // and choosing the current mode again discards nothing. Only a real change to another
            // mode resets the schedule.
            if (code != u8("custom") && code != old) {
                rebuildDebt(portfolio_, *debt, { .reset = true });
            }
        },
        { .structural = true });
}

void DebtWorkspace::setSameParties(const QString &code)
{
    change([this, code] { portfolio_["sameParties"] = stdText(code); }, { .structural = true });
}

bool DebtWorkspace::canAddInstalment() const
{
    return instalmentCount() < maxInstalments;
}

void DebtWorkspace::addInstalment()
{
    if (!canAddInstalment()) {
        return;
    }
    change(
        [this] {
            Json *debt = mutableDebt();
            Json *items = debt ? arrayMember(*debt, "items") : nullptr;
            if (!items) {
                return;
            }
            Json item = Json::object();
            // The id is taken from the whole portfolio and not just this debt, because split lines
            // refer to instalments by id.
            item["id"] = nextDebtId(portfolio_, "i");
            // The due date starts as the calculation date, while the blank amount reads as 0 until
            // something is typed.
            item["due"] = asOf();
            item["amount"] = "";
            items->push_back(std::move(item));
        },
        { .structural = true });
}

void DebtWorkspace::removeInstalment(const QString &instId)
{
    change(
        [this, instId] {
            Json *debt = mutableDebt();
            if (Json *items = debt ? arrayMember(*debt, "items") : nullptr) {
                // A split line may still name the erased instalment; change reconciles the targets
                // right after this edit.
                eraseWithId(*items, instId);
            }
        },
        { .structural = true });
}

void DebtWorkspace::setInstalmentDue(const QString &instId, const QString &text)
{
    change([this, instId, text] {
        if (Json *item = instalment(instId)) {
            (*item)["due"] = stdText(text);
        }
    });
}

void DebtWorkspace::setInstalmentAmount(const QString &instId, const QString &text)
{
    change([this, instId, text] {
        if (Json *item = instalment(instId)) {
            (*item)["amount"] = stdText(text);
        }
    });
}

// Covers only the debt shown, with unreadable amounts counted as 0.
qint64 DebtWorkspace::scheduleTotal() const
{
    qint64 total = 0;
    if (const Json *shown = debt()) {
        for (const Json &item : arrayOf(*shown, "items")) {
            total += readableBaisa(item, "amount");
        }
    }
    return total;
}

// Sets the principal to the sum of the instalments. It gives up if one amount is not positive:
// 100, blank and 50 would otherwise yield 150 and hide the unfinished line. rebuildDebt is not
// called, so the typed instalments stay as they are.
void DebtWorkspace::matchPrincipalToSchedule()
{
    const Json *shown = debt();
    if (!shown) {
        return;
    }
    const Json &items = arrayOf(*shown, "items");
    if (items.empty()) {
        return;
    }
    for (const Json &item : items) {
        if (readableBaisa(item, "amount") <= 0) {
            return;
        }
    }
    const QString principal = debtAmount(scheduleTotal());
    change(
        [this, principal] {
            if (Json *debt = mutableDebt()) {
                (*debt)["principal"] = stdText(principal);
            }
        },
        { .structural = true });
}

// Stored as a number, unlike the other typed fields: "12" gives 12, while "1x" gives 0.
void DebtWorkspace::setCount(const QString &text)
{
    change([this, text] {
        if (Json *debt = mutableDebt()) {
            (*debt)["count"] = wholeNumber(text);
            rebuildDebt(portfolio_, *debt);
        }
    });
}

void DebtWorkspace::setFirstDue(const QString &text)
{
    change([this, text] {
        if (Json *debt = mutableDebt()) {
            (*debt)["firstDue"] = stdText(text);
            rebuildDebt(portfolio_, *debt);
        }
    });
}

// The date also selects the rule revision, so an edit here can block or unblock the result.
void DebtWorkspace::setAsOf(const QString &text)
{
    change([this, text] { portfolio_["asOf"] = stdText(text); });
}

bool DebtWorkspace::canAddPayment() const
{
    return paymentCount() < maxPayments;
}

bool DebtWorkspace::canAddSplit() const
{
    return splitCount() < maxSplits;
}

void DebtWorkspace::addPayment()
{
    if (!canAddPayment()) {
        return;
    }
    change([this] { addDebtPayment(portfolio_); }, { .structural = true });
}

void DebtWorkspace::removePayment(const QString &paymentId)
{
    change(
        [this, paymentId] {
            if (Json *payments = arrayMember(portfolio_, "payments")) {
                eraseWithId(*payments, paymentId);
            }
        },
        { .structural = true });
}

void DebtWorkspace::setPaymentDate(const QString &paymentId, const QString &text)
{
    change([this, paymentId, text] {
        if (Json *found = payment(paymentId)) {
            (*found)["date"] = stdText(text);
        }
    });
}

void DebtWorkspace::setPaymentAmount(const QString &paymentId, const QString &text)
{
    change([this, paymentId, text] {
        if (Json *found = payment(paymentId)) {
            (*found)["amount"] = stdText(text);
        }
    });
}

void DebtWorkspace::setPaymentMode(const QString &paymentId, const QString &code)
{
    const Json *found = payment(paymentId);
    // A mode choice starts the payment afresh; choosing the mode it already has must not throw away
    // its debt and lines.
    if (!found || json::textOr(*found, "mode") == code) {
        return;
    }
    // The debt and the split lines belong to the old mode, so they are cleared in the same edit
    // that sets the new one.
    change(
        [this, paymentId, code] {
            if (Json *found = payment(paymentId)) {
                (*found)["mode"] = stdText(code);
                (*found)["debtId"] = "";
                (*found)["splits"] = Json::array();
            }
        },
        { .structural = true });
}

void DebtWorkspace::setPaymentDebt(const QString &paymentId, const QString &debtId)
{
    change(
        [this, paymentId, debtId] {
            if (Json *found = payment(paymentId)) {
                (*found)["debtId"] = stdText(debtId);
            }
        },
        { .structural = true });
}

void DebtWorkspace::addSplit(const QString &paymentId)
{
    if (!canAddSplit()) {
        return;
    }
    change(
        [this, paymentId] {
            Json *found = payment(paymentId);
            Json *splits = found ? arrayMember(*found, "splits") : nullptr;
            if (!splits) {
                return;
            }
            Json line = Json::object();
            line["debtId"] = "";
            // "?" means that no target has been chosen. It must differ from the empty text, which
            // splitTargets offers as the choice of the debt as a whole.
            line["instId"] = "?";
            line["amount"] = "";
            splits->push_back(std::move(line));
        },
        { .structural = true });
}

void DebtWorkspace::removeSplit(const QString &paymentId, int line)
{
    change(
        [this, paymentId, line] {
            Json *found = payment(paymentId);
            Json *splits = found ? arrayMember(*found, "splits") : nullptr;
            // Tests the range itself instead of calling split, so a line that is not an object can
            // be removed as well.
            if (splits && line >= 0 && std::size_t(line) < splits->size()) {
                splits->erase(splits->begin() + line);
            }
        },
        { .structural = true });
}

void DebtWorkspace::setSplitDebt(const QString &paymentId, int line, const QString &debtId)
{
    const Json *found = split(paymentId, line);
    // Choosing the line's own debt again would send its chosen target back to "?".
    if (!found || json::textOr(*found, "debtId") == debtId) {
        return;
    }
    change(
        [this, paymentId, line, debtId] {
            // The old target is an instalment of the previous debt, so it goes back to "?"
            // together with the change of debt.
            if (Json *found = split(paymentId, line)) {
                (*found)["debtId"] = stdText(debtId);
                (*found)["instId"] = "?";
            }
        },
        { .structural = true });
}

void DebtWorkspace::setSplitTarget(const QString &paymentId, int line, const QString &instId)
{
    change(
        [this, paymentId, line, instId] {
            if (Json *found = split(paymentId, line)) {
                (*found)["instId"] = stdText(instId);
            }
        },
        { .structural = true });
}

void DebtWorkspace::setSplitAmount(const QString &paymentId, int line, const QString &text)
{
    change([this, paymentId, line, text] {
        if (Json *found = split(paymentId, line)) {
            (*found)["amount"] = stdText(text);
        }
    });
}

// Unreadable lines count as 0, and so does a payment id that is not found.
qint64 DebtWorkspace::splitTotal(const QString &paymentId) const
{
    qint64 total = 0;
    for (const Json &found : arrayOf(portfolio_, "payments")) {
        if (json::text(found, "id") == paymentId) {
            for (const Json &line : arrayOf(found, "splits")) {
                total += readableBaisa(line, "amount");
            }
        }
    }
    return total;
}

// The placeholder has an empty code, the same value that setPaymentMode and addSplit store for a
// debt not yet chosen.
DebtChoices DebtWorkspace::debtChoices(bool withPlaceholder) const
{
    DebtChoices choices;
    if (withPlaceholder) {
        choices.emplace_back(QString(), u8("اختر الدين"));
    }
    for (const Json &debt : arrayOf(portfolio_, "debts")) {
        choices.emplace_back(json::textOr(debt, "id"), json::textOr(debt, "title"));
    }
    return choices;
}

// Lists the targets for one split line: the "?" placeholder, then the debt as a whole under an
// empty code, then its instalments numbered from 1. With an empty or unknown debtId only the
// placeholder remains.
DebtChoices DebtWorkspace::splitTargets(const QString &debtId) const
{
    DebtChoices choices = { { u8("?"), u8("اختر الوجهة") } };
    for (const Json &debt : arrayOf(portfolio_, "debts")) {
        if (debtId.isEmpty() || json::text(debt, "id") != debtId) {
            continue;
        }
        choices.emplace_back(QString(), u8("الدين: الأقدم أولًا ثم القادم"));
        int number = 0;
        for (const Json &item : arrayOf(debt, "items")) {
            choices.emplace_back(json::textOr(item, "id"),
                u8("القسط ") + QString::number(++number) + u8(" · ") + json::textOr(item, "due"));
        }
        break;
    }
    return choices;
}

DebtChoices DebtWorkspace::exampleChoices() const
{
    DebtChoices choices = { { QString(), u8("اختر حالة لتجربتها") } };
    // The labels are offered without asking which examples are loaded; chooseExample ignores a
    // code that it cannot find.
    choices.insert(choices.end(), debtExampleLabels().begin(), debtExampleLabels().end());
    return choices;
}

// Makes every check and the copy before the edit starts, so an unusable example leaves the current
// form untouched.
void DebtWorkspace::chooseExample(const QString &code)
{
    if (code.isEmpty()) {
        return;
    }
    const Json *example = json::find(examples_, stdText(code));
    const Json *debts = example ? json::find(*example, "debts") : nullptr;
    if (!example || !example->is_object() || !debts || !debts->is_array() || debts->empty()) {
        return;
    }
    const std::optional<QString> id = json::text(debts->front(), "id");
    if (!id) {
        return;
    }
    Json loaded = copyDebtData(*example);
    // Capturing the locals by reference is sound because change calls the edit before it returns.
    // It also lets the copy be moved into place instead of copied again.
    change(
        [this, &loaded, &id] {
            portfolio_ = std::move(loaded);
            selectedDebtId_ = *id;
            // Opens the last step at once, without passing through validStep.
            step_ = 3;
            // Drops the notice of the previous portfolio. The reconciling that follows in change
            // can still raise one for the example.
            notice_.clear();
        },
        { .structural = true });
}

// The order of the tests sets which message wins. A running check comes first, and a refused
// catalogue comes before blocks because the earlier policy is still in force then. The debts are
// calculated only when the rules allow a result.
DebtResultState DebtWorkspace::resultState() const
{
    using Kind = DebtResultState::Kind;
    if (rules_.checkingRules()) {
        return { Kind::checking, u8("جار التحقق من إصدار القواعد القانونية."), {} };
    }
    if (rules_.rulesInvalid()) {
        return { Kind::rulesInvalid, u8("تعذر التحقق من سلامة حزمة القواعد؛ أوقفت النتيجة."), {} };
    }
    if (rules_.rulePolicy().blocks(asOf())) {
        return { Kind::blocked, rules_.rulePolicy().label(asOf()), {} };
    }
    Json outcome = calculateDebts(portfolio_);
    if (const std::optional<QString> error = json::text(outcome, "error")) {
        // error holds its own copy of the text, so moving outcome in the same expression does not
        // disturb it.
        return { Kind::failed, *error, std::move(outcome) };
    }
    return { Kind::ready, QString(), std::move(outcome) };
}

} // namespace rarade

#include "moc_debt_workspace.cpp"
