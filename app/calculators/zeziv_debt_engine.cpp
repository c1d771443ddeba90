/*
 * Turns a debt portfolio in JSON into a position: how much of each instalment is paid, what is
 * still owed and where every payment went. DebtCalculation works in two passes. validate() checks
 * the input and copies debts and instalments into rows_ and debts_ and payments into payments_,
 * stopping at the first problem. apply() then spends the payments in date order by raising
 * Row::paid, and adds up the totals from the finished rows. The second pass checks nothing again,
 * so it must run after the first and on the same object.
 */
#include "app/calculators/zeziv_debt_engine.h"

#include "app/calculators/zeziv_debt_engine_detail.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace rarade {

namespace {

using namespace debt_detail;

// The Arabic messages below spell these limits out as words or digits, as errInstalmentCount does
// for maxInstalments, so a limit and its message have to change together.
constexpr std::size_t maxDebts = 6;
constexpr std::size_t maxPayments = 20;
constexpr std::size_t maxSplitLines = 30;
constexpr int maxTitleLength = 40;

const char *const errDebtCount = "أدخل من دين واحد إلى ستة ديون.";
const char *const errAsOf = "أدخل تاريخ حساب صحيحًا.";
const char *const errSameParties = "هذه التجربة للديون بين الطرفين نفسيهما وبالريال العماني.";
const char *const errDebtIdentity = "راجع اسم كل دين ونوعه.";
// Messages that end in a space or a colon are completed with the debt's title where they are
// thrown; errSumPrefix and errSumSuffix stand on either side of it.
const char *const errPrincipal = "أصل الدين غير صحيح: ";
const char *const errInstalmentCount = "يلزم قسط لكل دين وبحد إجمالي 36 قسطًا.";
const char *const errSchedule = "تحقق من جدول ";
const char *const errScheduleMismatch = "لم يتطابق الجدول مع إعدادات ";
const char *const errInstalment = "راجع تاريخ ومبلغ كل قسط في ";
const char *const errSumPrefix = "مجموع أقساط ";
const char *const errSumSuffix = " لا يساوي أصل الدين.";
const char *const errPaymentCount = "الحد الأقصى 20 دفعة.";
const char *const errPayment = "راجع تاريخ ومبلغ وطريقة تخصيص كل دفعة.";
const char *const errSplitCount = "الحد الأقصى 30 بند تخصيص.";
const char *const errSplitLine = "أدخل مبلغًا صحيحًا لكل تخصيص.";
const char *const errSplitTotal = "مجموع تخصيصات الدفعة يتجاوز مبلغها.";
const char *const errPaymentMode = "راجع طريقة تخصيص الدفعة.";
const char *const errIncomplete = "بيانات غير مكتملة؛ راجع الديون والأقساط والتخصيصات.";

// A value that is not a text matches no option, so a missing member is refused like an unknown
// word.
bool isOneOf(const Json &value, std::initializer_list<std::string_view> options)
{
    const std::string *text = textOf(value);
    return text && std::find(options.begin(), options.end(), std::string_view(*text)) != options.end();
}

// Builds a result object with its keys in the given order without the look-up that operator[]
// makes for every key (the results are rebuilt several times per redraw).
class ObjectBuilder {
public:
    explicit ObjectBuilder(std::size_t keys)
        : value_(Json::object())
    {
        // Reaches the vector that holds the object's pairs. Reserving saves regrowth and does not
        // limit the number of keys.
        value_.get_ref<Json::object_t &>().reserve(keys);
    }

    // Appends without looking for an equal key, so a caller must add each key once.
    ObjectBuilder &add(const char *key, Json value)
    {
        value_.get_ref<Json::object_t &>().emplace_back(key, std::move(value));
        return *this;
    }

    // Moves the object out, which ends the builder's use.
    Json take() { return std::move(value_); }

private:
    Json value_;
};

// A defect of the data's shape (a list or map of the wrong kind); reported as the one fixed message.
struct Incomplete { };

// A validation message that ends the calculation.
struct Stop {
    std::string message;
};

// The index must be below list.size(), because operator[] on a constant list does not check it;
// callers loop over a list that listMember has already accepted.
const Json &objectAt(const Json &list, std::size_t index)
{
    const Json &entry = list[index];
    if (!entry.is_object()) {
        throw Incomplete {};
    }
    return entry;
}

// A missing member reads as null and therefore ends in Incomplete too, instead of passing as an
// empty list.
const Json &listMember(const Json &object, std::string_view key)
{
    const Json &value = member(object, key);
    if (!value.is_array()) {
        throw Incomplete {};
    }
    return value;
}

// One instalment. di is its debt's position in debts_ and ii its position within that debt, both
// from zero. paid starts at zero, is raised by pay() alone and stays between 0 and amount.
struct Row {
    std::string id;
    std::size_t di = 0;
    std::size_t ii = 0;
    std::string due;
    qint64 amount = 0;
    qint64 paid = 0;
};

// The rows of one debt lie together in rows_ from firstRow on; chronological holds indexes into
// rows_, not positions within the debt.
struct DebtSummary {
    std::string id;
    std::string title;
    qint64 principal = 0;
    std::size_t firstRow = 0;
    std::vector<std::size_t> chronological; // this debt's rows, oldest due first
};

// The pointers lead into the caller's portfolio, so that JSON must stay alive and unchanged until
// run() returns.
struct SplitLine {
    const std::string *debtId;
    const std::string *instId;
    qint64 amount;
};

// Like SplitLine, borrows its texts from the portfolio. index keeps the payment's place in the
// input, which sorting by date would otherwise lose.
struct Payment {
    std::size_t index = 0;
    const std::string *id = nullptr;
    const std::string *date = nullptr;
    qint64 amount = 0;
    const std::string *mode = nullptr;
    const std::string *debtId = nullptr;
    std::vector<SplitLine> splits;
};

// Meant for a single run(): a second one would find every id already claimed and the rows already
// added.
class DebtCalculation {
public:
    explicit DebtCalculation(const Json &portfolio)
        : portfolio_(portfolio)
    {
    }

    Json run()
    {
        validate();
        return apply();
    }

private:
    // Accepts the prefix and one to eight digits without a leading zero, and records the id. "d1"
    // passes; "d", "d01" and "d0" do not. Since a repeated id fails as well, the call must be made
    // once per entry. One set serves debts, instalments and payments, whose prefixes keep them
    // apart.
    bool claim(const Json &value, char prefix)
    {
        const std::string *text = textOf(value);
        if (!text || text->size() < 2 || text->size() > 9 || (*text)[0] != prefix || (*text)[1] == '0') {
            return false;
        }
        if (!std::all_of(text->begin() + 1, text->end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        return claimed_.insert(*text).second;
    }

    // Zero is refused as well as an unreadable amount, so the smallest amount is 1 baisa.
    static std::optional<qint64> positiveAmount(const Json &value)
    {
        const std::optional<qint64> baisa = debtBaisa(value);
        if (!baisa || *baisa < 1) {
            return std::nullopt;
        }
        return baisa;
    }

    void validate()
    {
        if (!portfolio_.is_object()) {
            throw Incomplete {};
        }
        const Json &debts = listMember(portfolio_, "debts");
        if (debts.empty() || debts.size() > maxDebts) {
            throw Stop { errDebtCount };
        }
        if (!dateText(member(portfolio_, "asOf"))) {
            throw Stop { errAsOf };
        }
        // The copy is compared with other dates as text. This works because year, month and day
        // stand in that order with fixed widths, so text order is date order.
        asOf_ = *textOf(member(portfolio_, "asOf"));
        const std::string *same = textOf(member(portfolio_, "sameParties"));
        if (!same || *same != "yes") {
            throw Stop { errSameParties };
        }
        for (std::size_t di = 0; di < debts.size(); ++di) {
            validateDebt(objectAt(debts, di), di);
        }
        const Json &payments = listMember(portfolio_, "payments");
        if (payments.size() > maxPayments) {
            throw Stop { errPaymentCount };
        }
        // Counts across all payments, since the limit on split lines is for the portfolio and not
        // for one payment.
        std::size_t splitLines = 0;
        for (std::size_t index = 0; index < payments.size(); ++index) {
            validatePayment(objectAt(payments, index), index, splitLines);
        }
    }

    void validateDebt(const Json &debt, std::size_t di)
    {
        const Json &title = member(debt, "title");
        bool titleOk = false;
        if (const std::string *text = textOf(title)) {
            const QString qtitle = QString::fromStdString(*text);
            // Blank titles are refused, but the length is taken before trimming, so outer spaces
            // count towards the 40. QString counts UTF-16 units, so a character outside the basic
            // plane counts twice.
            titleOk = !qtitle.trimmed().isEmpty() && qtitle.size() <= maxTitleLength;
        }
        // The lines below dereference textOf() for id, title and mode without a test; this check
        // is what guarantees that they are texts.
        if (!claim(member(debt, "id"), 'd') || !titleOk
            || !isOneOf(member(debt, "source"), { "contract", "invoice", "judgment", "settlement", "other" })
            || !isOneOf(member(debt, "mode"), { "single", "monthly", "custom" })) {
            throw Stop { errDebtIdentity };
        }
        DebtSummary summary;
        summary.id = *textOf(member(debt, "id"));
        summary.title = *textOf(title);
        const std::string &name = summary.title;
        const std::string &mode = *textOf(member(debt, "mode"));

        const std::optional<qint64> principal = positiveAmount(member(debt, "principal"));
        if (!principal) {
            throw Stop { errPrincipal + name };
        }
        summary.principal = *principal;

        const Json &items = listMember(debt, "items");
        // rows_ already holds the instalments of the earlier debts, so the limit covers the
        // portfolio: after debts with 30 instalments, one with 7 is refused.
        if (items.empty() || rows_.size() + items.size() > maxInstalments) {
            throw Stop { errInstalmentCount };
        }

        // A generated schedule must still equal what its settings produce. Only a custom one may
        // have dates and amounts of its own.
        if (mode != "custom") {
            // A single debt ignores its "count" member. Refusing a count above the principal in
            // baisa keeps base at 1 or more.
            const std::optional<qint64> count = mode == "single" ? 1 : integerForm(member(debt, "count"));
            const Json &firstDue = member(debt, "firstDue");
            if (!count || *count < 1 || std::size_t(*count) != items.size() || *count > *principal
                || !dateText(firstDue)) {
                throw Stop { errSchedule + name + "." };
            }
            const qint64 base = *principal / *count;
            for (std::size_t k = 0; k < items.size(); ++k) {
                const Json &item = objectAt(items, k);
                const std::string *due = textOf(member(item, "due"));
                // The last instalment takes the remainder of the division. For 1000000 baisa in 3,
                // base is 333333 and the last is 1000000 - 2 * 333333 = 333334. rebuildDebt uses
                // the same formula, and the two must stay equal or freshly built schedules would
                // be refused.
                const qint64 expected = k + 1 == items.size() ? *principal - (*count - 1) * base : base;
                // An unreadable amount gives an empty optional, which differs from any expected
                // value and so counts as a mismatch.
                if (!due || *due != monthStep(*textOf(firstDue), int(k))
                    || debtBaisa(member(item, "amount")) != expected) {
                    throw Stop { errScheduleMismatch + name + "." };
                }
            }
        }

        summary.firstRow = rows_.size();
        // Cannot overflow: at most 36 amounts of at most 10^12 baisa each are added.
        qint64 sum = 0;
        for (std::size_t ii = 0; ii < items.size(); ++ii) {
            const Json &item = objectAt(items, ii);
            const Json &due = member(item, "due");
            const std::optional<qint64> amount = positiveAmount(member(item, "amount"));
            if (!claim(member(item, "id"), 'i') || !dateText(due) || !amount) {
                throw Stop { errInstalment + name + "." };
            }
            rows_.push_back(Row { *textOf(member(item, "id")), di, ii, *textOf(due), *amount, 0 });
            sum += *amount;
        }
        // This is the decisive check for custom schedules. It also lets apply() treat the rows'
        // amounts and the debts' principals as the same total.
        if (sum != *principal) {
            throw Stop { errSumPrefix + name + errSumSuffix };
        }
        summary.chronological.resize(items.size());
        // Fills in the row indexes before sorting: with firstRow 3 and two instalments, 3 and 4.
        // The sort is stable, so instalments due on the same day keep their order in the schedule.
        std::iota(summary.chronological.begin(), summary.chronological.end(), summary.firstRow);
        std::stable_sort(summary.chronological.begin(), summary.chronological.end(),
            [this](std::size_t a, std::size_t b) { return rows_[a].due < rows_[b].due; });
        // Must come before the move below, which empties summary.id. debts_.size() is the position
        // the debt is about to take.
        debtIndex_.emplace(summary.id, debts_.size());
        debts_.push_back(std::move(summary));
    }

    void validatePayment(const Json &payment, std::size_t index, std::size_t &splitLines)
    {
        const Json &date = member(payment, "date");
        const std::optional<qint64> amount = positiveAmount(member(payment, "amount"));
        const Json &debtId = member(payment, "debtId");
        // debtId only has to be a text here. Whether it names a debt is decided in spend(), which
        // leaves the money pending if it does not.
        if (!claim(member(payment, "id"), 'p') || !dateText(date) || !amount
            || !isOneOf(member(payment, "mode"), { "pending", "debt", "all", "split" })
            || !debtId.is_string()) {
            throw Stop { errPayment };
        }
        Payment entry;
        entry.index = index;
        entry.id = textOf(member(payment, "id"));
        entry.date = textOf(date);
        entry.amount = *amount;
        entry.mode = textOf(member(payment, "mode"));
        entry.debtId = textOf(debtId);

        const Json &splits = listMember(payment, "splits");
        splitLines += splits.size();
        if (splitLines > maxSplitLines) {
            throw Stop { errSplitCount };
        }
        qint64 lineTotal = 0;
        for (std::size_t s = 0; s < splits.size(); ++s) {
            const Json &split = objectAt(splits, s);
            const std::optional<qint64> lineAmount = positiveAmount(member(split, "amount"));
            const std::string *lineDebt = textOf(member(split, "debtId"));
            const std::string *lineInst = textOf(member(split, "instId"));
            if (!lineAmount || !lineDebt || !lineInst) {
                throw Stop { errSplitLine };
            }
            // The debt and instalment named by the line are not looked up here; spend() does that
            // as well.
            entry.splits.push_back(SplitLine { lineDebt, lineInst, *lineAmount });
            lineTotal += *lineAmount;
        }
        // Lines may add up to less than the payment, and apply() counts the rest as pending. Any
        // other mode must come without lines.
        if (*entry.mode == "split") {
            if (lineTotal > entry.amount) {
                throw Stop { errSplitTotal };
            }
        } else if (!entry.splits.empty()) {
            throw Stop { errPaymentMode };
        }
        payments_.push_back(std::move(entry));
    }

    // The outcome of one payment. For a payment that is not in the future, applied, pending and
    // unapplied add up to its amount: pending money has no valid target, unapplied money had one
    // that needed no more.
    struct Log {
        qint64 applied = 0;
        qint64 pending = 0;
        qint64 unapplied = 0;
        Json allocations = Json::array();
    };

    // Pays up to left on row; answers what it took.
    qint64 pay(Row &row, qint64 left, Log &log)
    {
        // Bounded by the money left and by what the row still lacks. A row paid in full takes
        // nothing and leaves no allocation entry.
        const qint64 take = std::min(left, row.amount - row.paid);
        if (take <= 0) {
            return 0;
        }
        row.paid += take;
        const DebtSummary &debt = debts_[row.di];
        ObjectBuilder allocation(5);
        allocation.add("debtId", debt.id);
        allocation.add("instId", row.id);
        allocation.add("title", debt.title);
        // Counted from one for display, while ii in the result rows counts from zero.
        allocation.add("number", qint64(row.ii + 1));
        allocation.add("amount", take);
        log.allocations.push_back(allocation.take());
        return take;
    }

    // Charges amount to one debt, to its oldest dues first when instId is empty, otherwise to the
    // named instalment alone. It adds to log instead of setting it, because a split payment calls
    // it once per line.
    void spend(qint64 amount, const std::string &debtId, const std::string &instId, Log &log)
    {
        const auto found = debtIndex_.find(debtId);
        if (found == debtIndex_.end()) {
            // An unknown debt leaves the whole amount pending and touches no row.
            log.pending += amount;
            return;
        }
        const DebtSummary &debt = debts_[found->second];
        qint64 left = amount;
        if (instId.empty()) {
            for (const std::size_t r : debt.chronological) {
                if (left == 0) {
                    break;
                }
                left -= pay(rows_[r], left, log);
            }
        } else {
            // Searches this debt's rows only, so an instalment of another debt is not found and
            // the amount stays pending. The same happens to "?", which claim() can never have
            // accepted as an id.
            const auto row = std::find_if(debt.chronological.begin(), debt.chronological.end(),
                [&](std::size_t r) { return rows_[r].id == instId; });
            if (row == debt.chronological.end()) {
                log.pending += amount;
                return;
            }
            left -= pay(rows_[*row], left, log);
        }
        // If 500 is spent on a debt whose rows lack 300 and 100, 400 is applied and 100 unapplied.
        // With a named instalment the excess does not move on to the debt's other rows.
        log.applied += amount - left;
        log.unapplied += left;
    }

    Json apply()
    {
        // chronology: earlier due, then the debt's place in the list, then the instalment's.
        std::vector<std::size_t> chronology(rows_.size());
        // rows_ was filled debt by debt and instalment by instalment, so the stable sort needs to
        // compare only the due dates to give the tie-breaks above.
        std::iota(chronology.begin(), chronology.end(), std::size_t(0));
        std::stable_sort(chronology.begin(), chronology.end(),
            [this](std::size_t a, std::size_t b) { return rows_[a].due < rows_[b].due; });

        std::vector<const Payment *> order;
        order.reserve(payments_.size());
        for (const Payment &payment : payments_) {
            order.push_back(&payment);
        }
        // Earlier payments fill the rows first, which decides what is left for later ones.
        // Payments of the same day keep their order in the portfolio.
        std::stable_sort(order.begin(), order.end(),
            [](const Payment *a, const Payment *b) { return *a->date < *b->date; });

        qint64 received = 0;
        qint64 applied = 0;
        qint64 pending = 0;
        qint64 unapplied = 0;
        qint64 futureReceipts = 0;
        Json logs = Json::array();
        logs.get_ref<Json::array_t &>().reserve(order.size());
        for (const Payment *payment : order) {
            Log log;
            // A payment dated on asOf_ itself counts as received. A later one touches no row; its
            // log entry shows zeros and its amount goes to futureReceipts only.
            const bool future = *payment->date > asOf_;
            if (future) {
                futureReceipts += payment->amount;
            } else if (*payment->mode == "pending") {
                log.pending = payment->amount;
            } else if (*payment->mode == "debt") {
                spend(payment->amount, *payment->debtId, std::string(), log);
            } else if (*payment->mode == "split") {
                qint64 covered = 0;
                for (const SplitLine &line : payment->splits) {
                    spend(line.amount, *line.debtId, *line.instId, log);
                    covered += line.amount;
                }
                // What the lines do not cover has no target: a payment of 1000 with lines of 600
                // and 300 adds 100 here, on top of lines that spend() left pending.
                log.pending += payment->amount - covered;
            } else {
                // The remaining mode, "all", goes through the rows of every debt by due date, so
                // one payment can settle instalments of several debts.
                qint64 left = payment->amount;
                for (const std::size_t r : chronology) {
                    if (left == 0) {
                        break;
                    }
                    left -= pay(rows_[r], left, log);
                }
                log.applied = payment->amount - left;
                log.unapplied = left;
            }
            if (!future) {
                received += payment->amount;
                applied += log.applied;
                pending += log.pending;
                unapplied += log.unapplied;
            }
            ObjectBuilder entry(9);
            entry.add("id", *payment->id);
            entry.add("index", qint64(payment->index));
            entry.add("date", *payment->date);
            entry.add("amount", payment->amount);
            entry.add("applied", log.applied);
            entry.add("pending", log.pending);
            entry.add("unapplied", log.unapplied);
            entry.add("allocations", std::move(log.allocations));
            entry.add("future", future);
            logs.push_back(entry.take());
        }

        // The amounts of one debt. remaining is the sum of overdue, dueToday and future, as each
        // row adds to exactly one of these three.
        struct Position {
            qint64 applied = 0;
            qint64 remaining = 0;
            qint64 overdue = 0;
            qint64 dueToday = 0;
            qint64 future = 0;
        };
        std::vector<Position> positions(debts_.size());
        Json rows = Json::array();
        rows.get_ref<Json::array_t &>().reserve(rows_.size());
        // Has to follow the payment loop, because paid is final only then.
        for (const Row &row : rows_) {
            const qint64 remaining = row.amount - row.paid;
            Position &position = positions[row.di];
            position.applied += row.paid;
            position.remaining += remaining;
            const char *status = "future";
            if (row.due < asOf_) {
                position.overdue += remaining;
                status = "overdue";
            } else if (row.due == asOf_) {
                position.dueToday += remaining;
                status = "today";
            } else {
                position.future += remaining;
            }
            const DebtSummary &debt = debts_[row.di];
            ObjectBuilder entry(11);
            entry.add("id", row.id);
            entry.add("debtId", debt.id);
            entry.add("title", debt.title);
            entry.add("number", qint64(row.ii + 1));
            entry.add("due", row.due);
            entry.add("amount", row.amount);
            entry.add("paid", row.paid);
            entry.add("di", qint64(row.di));
            entry.add("ii", qint64(row.ii));
            entry.add("remaining", remaining);
            // A row with nothing left is "paid" whatever its date; it has added zero to its group
            // above.
            entry.add("status", remaining == 0 ? "paid" : status);
            rows.push_back(entry.take());
        }

        // The applied field stays unused here: the overall figure comes from the payment logs,
        // which match the rows because pay() raises paid by the amount it reports.
        Position total;
        qint64 principal = 0;
        Json summaries = Json::array();
        summaries.get_ref<Json::array_t &>().reserve(debts_.size());
        for (std::size_t di = 0; di < debts_.size(); ++di) {
            const Position &position = positions[di];
            principal += debts_[di].principal;
            total.remaining += position.remaining;
            total.overdue += position.overdue;
            total.dueToday += position.dueToday;
            total.future += position.future;
            ObjectBuilder entry(8);
            entry.add("id", debts_[di].id);
            entry.add("title", debts_[di].title);
            entry.add("principal", debts_[di].principal);
            entry.add("applied", position.applied);
            entry.add("remaining", position.remaining);
            entry.add("overdue", position.overdue);
            entry.add("dueToday", position.dueToday);
            entry.add("future", position.future);
            summaries.push_back(entry.take());
        }

        ObjectBuilder result(14);
        result.add("rows", std::move(rows));
        result.add("debts", std::move(summaries));
        result.add("logs", std::move(logs));
        result.add("principal", principal);
        result.add("received", received);
        result.add("applied", applied);
        result.add("pending", pending);
        result.add("unapplied", unapplied);
        result.add("futureReceipts", futureReceipts);
        result.add("remaining", total.remaining);
        result.add("overdue", total.overdue);
        result.add("dueToday", total.dueToday);
        result.add("future", total.future);
        // True while received money still lacks a target, since the remaining amounts could change
        // once it is assigned. Future payments do not count.
        result.add("conditional", pending > 0);
        return result.take();
    }

    // A reference, not a copy; payments_ also points into it.
    const Json &portfolio_;
    std::string asOf_;
    // Ids seen so far, for refusing duplicates across the portfolio.
    std::unordered_set<std::string> claimed_;
    std::vector<Row> rows_;
    std::vector<DebtSummary> debts_;
    // From a debt's id to its position in debts_, used by spend().
    std::unordered_map<std::string, std::size_t> debtIndex_;
    std::vector<Payment> payments_;
};

// Callers tell a failure from a result by the "error" key, which a result never has.
Json failure(std::string message)
{
    Json error = Json::object();
    error["error"] = std::move(message);
    return error;
}

} // namespace

// Stop and Incomplete do not derive from std::exception, so each needs its own handler. A failure
// discards everything computed so far; there is no partial result.
Json calculateDebts(const Json &portfolio)
{
    try {
        return DebtCalculation(portfolio).run();
    } catch (const Stop &stop) {
        return failure(stop.message);
    } catch (const Incomplete &) {
        return failure(errIncomplete);
    } catch (const std::exception &) {
        // A value of an unexpected kind met while reading (nlohmann's type errors included).
        return failure(errIncomplete);
    }
}

} // namespace rarade
