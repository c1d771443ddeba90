#include "app/ui/activity_history_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/theme_arabic_dates.h"

#include <nlohmann/json.hpp>

#include <QLocale>
#include <QPointer>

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

bool present(const Json &item, std::string_view key)
{
    const Json *value = json::find(item, key);
    return value != nullptr && !value->is_null();
}

} // namespace

QString actorTitle(const Strings &strings, const Json &item)
{
    if (const auto name = json::text(item, "actor_name"); name && !name->trimmed().isEmpty()) {
        return *name;
    }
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
    const QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return kDash;
    }
    const QDateTime local = parsed.toLocalTime();
    if (strings.isArabic()) {
        const QString time
            = QLocale(QLocale::Arabic, QLocale::Oman).toString(local.time(), QLocale::ShortFormat);
        return WesternDigitArabicMaterial::formatDate(
                   local.date(), WesternDigitArabicMaterial::DateFormat::mediumDate)
            + QStringLiteral(" · ") + WesternDigitArabicMaterial::westernDigits(time);
    }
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
            if (item.is_object()) {
                page.items.push_back(item);
            }
        }
    }
    return page;
}

} // namespace

ActivityHistoryController::ActivityHistoryController(
    ApiClient &api, Strings strings, QString panel, PermissionCheck can, QObject *parent)
    : QObject(parent)
    , api_(api)
    , strings_(std::move(strings))
    , panel_(std::move(panel))
    , can_(std::move(can))
{
}

void ActivityHistoryController::open()
{
    if (!can_ || !can_(kPermission)) {
        return;
    }
    page_ = 1;
    load();
}

void ActivityHistoryController::previousPage()
{
    if (canGoBack()) {
        --page_;
        load();
    }
}

void ActivityHistoryController::nextPage()
{
    if (canGoForward()) {
        ++page_;
        load();
    }
}

ActivityHistoryController::Scope ActivityHistoryController::scope() const
{
    return Scope { .server = api_.server(),
        .office = api_.office(),
        .token = api_.token(),
        .generation = api_.generation() };
}

void ActivityHistoryController::load()
{
    const quint64 number = ++loads_;
    state_ = State::Loading;
    rows_.clear();
    message_.clear();
    emit changed();
    launch(this, loadPage(number, scope(), panel_, page_),
        [this, number](const ApiFailure &failure) { fail(number, forms::failureText(strings_, failure)); });
}

Task<> ActivityHistoryController::loadPage(quint64 number, Scope started, QString panel, int page)
{
    QPointer<ActivityHistoryController> self(this);
    ApiClient::GetOptions options;
    options.query = url::QueryItems {
        { QStringLiteral("panel"), panel },
        { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(kPageSize) },
    };
    std::optional<QString> failure;
    AuditPage answer;
    try {
        auto reply = co_await api_.get(QStringLiteral("/audit"), std::move(options));
        if (!self) {
            co_return;
        }
        answer = readAuditPage(reply, panel);
    } catch (const ApiFailure &error) {
        if (!self) {
            co_return;
        }
        failure = forms::failureText(strings_, error);
    } catch (const Error &error) {
        // A local failure below the request road: the user sees the general text, the log the cause.
        qCWarning(lcActivity) << "activity history load failed:" << error.what();
        if (!self) {
            co_return;
        }
        failure = strings_.call(QStringLiteral("error"));
    }
    if (number != loads_ || scope() != started) {
        co_return;
    }
    if (failure) {
        fail(number, *failure);
        co_return;
    }
    total_ = answer.total;
    rows_.clear();
    rows_.reserve(answer.items.size());
    for (const Json &item : answer.items) {
        rows_.push_back(activity::row(strings_, item));
    }
    state_ = State::Loaded;
    emit changed();
}

void ActivityHistoryController::fail(quint64 number, const QString &text)
{
    if (number != loads_) {
        return;
    }
    state_ = State::Failed;
    rows_.clear();
    message_ = text;
    emit changed();
}

} // namespace rarade

#include "moc_activity_history_controller.cpp"
