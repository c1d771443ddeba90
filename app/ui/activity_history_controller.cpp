/*
 * Fetches one page of a panel's audit records at a time and converts it into rows ready for
 * display. Opening and paging set the page number and then go through load(), which numbers the
 * request, captures the session and starts a coroutine. Its reply or error is applied only while
 * both the number and the session still match, so a late answer cannot overwrite a newer one.
 * Every load that is still current ends in either the loaded or the failed state.
 */
#include "app/ui/activity_history_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/theme_arabic_dates.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <array>
#include <optional>
#include <utility>

namespace rarade {

Q_LOGGING_CATEGORY(lcActivity, "rarade.ui.activity", QtWarningMsg)

namespace activity {

namespace {

struct ActionLabel {
    const char *code;
    const char *arabic;
};

// Codes are compared exactly and only for Arabic. A code without an entry here is shown as it is.
constexpr std::array kActionLabels {
    ActionLabel { "device.approved", "اعتماد جهاز" },
    ActionLabel { "device.request_superseded", "إغلاق طلب جهاز مكرر" },
    ActionLabel { "device.registration_requested", "طلب ربط جهاز" },
    ActionLabel { "device.rejected", "رفض طلب ربط جهاز" },
    ActionLabel { "device.revoked", "إلغاء اعتماد جهاز" },
    ActionLabel { "registration.requested", "طلب انضمام مستخدم" },
    ActionLabel { "registration.approved", "قبول طلب انضمام مستخدم" },
    ActionLabel { "registration.rejected", "رفض طلب انضمام مستخدم" },
    ActionLabel { "auth.login", "تسجيل الدخول" },
    ActionLabel { "auth.logout", "تسجيل الخروج" },
};

const QString kDash = QStringLiteral("—");

QString pick(const Strings &strings, const char *arabic, const char *english)
{
    return QString::fromUtf8(strings.isArabic() ? arabic : english);
}

// A missing member and a JSON null both count as absent.
bool present(const Json &item, std::string_view key)
{
    const Json *value = json::find(item, key);
    return value != nullptr && !value->is_null();
}

} // namespace

QString actorTitle(const Strings &strings, const Json &item)
{
    // A name of nothing but spaces counts as no name. An accepted name is returned untrimmed.
    if (const auto name = json::text(item, "actor_name"); name && !name->trimmed().isEmpty()) {
        return *name;
    }
    // An item with "actor_id" null gives "System"; one with an id but no usable name gives "Name
    // unavailable".
    if (!present(item, "actor_id")) {
        return pick(strings, "النظام", "System");
    }
    return pick(strings, "الاسم غير متاح", "Name unavailable");
}

QString actionLabel(const Strings &strings, const QString &code)
{
    if (strings.isArabic()) {
        for (const ActionLabel &label : kActionLabels) {
            if (code == QLatin1String(label.code)) {
                return QString::fromUtf8(label.arabic);
            }
        }
    }
    return code;
}

QString timeText(const Strings &strings, const QString &value)
{
    // A text with "Z" or an offset is converted to local time below; one without either is already
    // read as local time.
    const QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return kDash;
    }
    const QDateTime local = parsed.toLocalTime();
    if (strings.isArabic()) {
        // The locale may write the time in its own digits, so the result passes through
        // westernDigits() before it is joined to the date.
        const QString time
            = QLocale(QLocale::Arabic, QLocale::Oman).toString(local.time(), QLocale::ShortFormat);
        return WesternDigitArabicMaterial::formatDate(
                   local.date(), WesternDigitArabicMaterial::DateFormat::mediumDate)
            + QStringLiteral(" · ") + WesternDigitArabicMaterial::westernDigits(time);
    }
    // A fixed locale keeps the English form independent of the computer's settings, with dates
    // such as "Mon, Mar 3".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(local.date(), QStringLiteral("ddd, MMM d")) + QStringLiteral(" · ")
        + english.toString(local.time(), QLocale::ShortFormat);
}

ActivityRow row(const Strings &strings, const Json &item)
{
    const auto action = json::text(item, "action");
    const auto created = json::text(item, "created_at");
    return ActivityRow {
        .title = actorTitle(strings, item),
        .action = action ? actionLabel(strings, *action) : kDash,
        .time = created ? timeText(strings, *created) : kDash,
    };
}

} // namespace activity

namespace {

struct AuditPage {
    qint64 total = 0;
    std::vector<Json> items;
};

// A number read as a count: a fraction is dropped; a number past 64 bits is no count at all.
std::optional<qint64> countOf(const Json &value)
{
    if (!value.is_number_float()) {
        return json::asInteger(value);
    }
    const double number = value.get<double>();
    // Checked before the cast, because converting a double outside the qint64 range is undefined.
    // The bound lies just under 2^63, about 9.22e18, and the negated test also catches NaN. A
    // value of 15.9 passes and becomes 15.
    if (!(number > -9.0e18 && number < 9.0e18)) {
        return std::nullopt;
    }
    return qint64(number);
}

// The answer for the requested panel. Another panel's answer is refused as unavailable; an
// answer whose "total" or "items" has the wrong form is refused as an invalid response.
AuditPage readAuditPage(const Json &answer, const QString &panel)
{
    const auto answered = json::text(answer, "panel");
    if (!answer.is_object() || answered != panel) {
        throw ApiFailure(QStringLiteral("operationUnavailable"));
    }
    AuditPage page;
    // A missing or null total stays 0, which leaves no next page to go to.
    if (const Json *total = json::find(answer, "total"); total != nullptr && !total->is_null()) {
        if (!total->is_number()) {
            throw ApiFailure::invalidResponse();
        }
        const auto count = countOf(*total);
        if (!count) {
            throw ApiFailure::invalidResponse();
        }
        page.total = *count;
    }
    if (const Json *items = json::find(answer, "items"); items != nullptr && !items->is_null()) {
        if (!items->is_array()) {
            throw ApiFailure::invalidResponse();
        }
        for (const Json &item : *items) {
            // Entries that are not objects are skipped without failing the page, so it may show
            // fewer rows than the array holds.
            if (item.is_object()) {
                page.items.push_back(item);
            }
        }
    }
    return page;
}

} // namespace

ActivityHistoryController::ActivityHistoryController(PageContext context, QString panel, QObject *parent)
    : PageController(std::move(context), parent)
    , panel_(std::move(panel))
{
}

void ActivityHistoryController::open()
{
    if (!context().can(kPermission)) {
        return;
    }
    page_ = 1;
    load();
}

void ActivityHistoryController::previousPage()
{
    // True only in the loaded state, so a click while a page is loading or after a failure changes
    // nothing.
    if (canGoBack()) {
        --page_;
        load();
    }
}

void ActivityHistoryController::nextPage()
{
    // With 31 records, page 2 has a successor because 2 * 15 = 30 is below 31; page 3 has none, as
    // 45 is not.
    if (canGoForward()) {
        ++page_;
        load();
    }
}

ActivityHistoryController::Scope ActivityHistoryController::scope() const
{
    const ApiClient &api = context().api();
    return Scope {
        .server = api.server(), .office = api.office(), .token = api.token(), .generation = api.generation()
    };
}

void ActivityHistoryController::load()
{
    // Raising the counter first makes every earlier load stale, whether it later succeeds or
    // fails.
    const quint64 number = ++loads_;
    const Scope started = scope();
    rows_.clear();
    setState({ .status = Status::loading });
    // The panel and page are handed over by value, so the coroutine keeps the values it was
    // started with.
    run(loadPage(number, started, panel_, page_),
        [this, number, started](const Error &error) { failed(number, started, error); });
}

Task<> ActivityHistoryController::loadPage(quint64 number, Scope started, QString panel, int page)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems {
        { QStringLiteral("panel"), panel },
        { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(kPageSize) },
    };
    options.abort = abortSignal();
    auto reply = co_await context().api().get(QStringLiteral("/audit"), std::move(options));
    // Another load or a change of session may have happened during the wait. This test must come
    // before the first write to a member.
    if (number != loads_ || scope() != started) {
        co_return;
    }
    // Parsed in full before any member changes; a refused answer throws from here and ends in
    // failed().
    const AuditPage answer = readAuditPage(reply, panel);
    total_ = answer.total;
    rows_.clear();
    rows_.reserve(answer.items.size());
    for (const Json &item : answer.items) {
        rows_.push_back(activity::row(context().strings(), item));
    }
    // Set last, so that whoever reacts to the loaded state finds the total and the rows already in
    // place.
    setState({ .status = Status::loaded });
}

void ActivityHistoryController::failed(quint64 number, const Scope &started, const Error &error)
{
    // The same test as after a reply: an error from a superseded load must not replace the newer
    // page.
    if (number != loads_ || scope() != started) {
        return;
    }
    QString text;
    if (const auto *failure = dynamic_cast<const ApiFailure *>(&error)) {
        text = forms::failureText(context().strings(), *failure);
    } else {
        // A local failure below the request road: the user sees the general text, the log the cause.
        qCWarning(lcActivity) << "activity history load failed:" << error.what();
        text = context().strings().call(QStringLiteral("error"));
    }
    rows_.clear();
    // The page number stays where it was, but paging is off outside the loaded state; open()
    // starts again from page 1.
    setState(State::failed(text, false));
}

} // namespace rarade

#include "moc_activity_history_controller.cpp"
