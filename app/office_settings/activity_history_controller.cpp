/*
 * Loads the audit entries of one panel a page at a time and turns them into display texts. Opening
 * the list makes it call fetchAudit, which sends the query, drops the answer if the session
 * changed during the wait, and otherwise has readAuditPage check it and take out the rows. The
 * model's column functions then get their texts from the functions in the activity namespace,
 * which can also be called on their own.
 */
#include "app/office_settings/activity_history_controller.h"

#include "app/net/api/api_client.h"
#include "app/ui/theme_arabic_dates.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <array>
#include <optional>
#include <utility>

namespace rarade {

namespace activity {

namespace {

const QString kDash = QStringLiteral("—");

// A missing key and a key holding null count alike as absent.
bool present(const Json &item, std::string_view key)
{
    const Json *value = json::find(item, key);
    return value != nullptr && !value->is_null();
}

} // namespace

QString actorTitle(const Strings &strings, const Json &item)
{
    // A name wins even when there is no actor_id. A name of blanks counts as none, but a usable
    // one is returned as it was sent, untrimmed.
    if (const auto name = json::text(item, "actor_name"); name && !name->trimmed().isEmpty()) {
        return *name;
    }
    if (!present(item, "actor_id")) {
        return strings(QStringLiteral("system"));
    }
    return strings(QStringLiteral("nameUnavailable"));
}

QString actionLabel(const Strings &strings, const QString &code)
{
    // The catalog holds the known codes; in English their text is the code itself.
    const QString key = QStringLiteral("audit:") + code;
    return Strings::holdsKey(key) ? strings(key) : code;
}

QString timeText(const Strings &strings, const QString &value)
{
    const QDateTime parsed = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return kDash;
    }
    // Convert before taking the date and the time apart: at UTC+4, 2024-03-05T20:30:00Z is 00:30
    // on 6 March, so the day changes too. A text without an offset was already read as local time.
    const QDateTime local = parsed.toLocalTime();
    if (strings.isArabic()) {
        // The locale decides which digits the time is written with, so the text goes through
        // westernDigits before it joins the date.
        const QString time
            = QLocale(QLocale::Arabic, QLocale::Oman).toString(local.time(), QLocale::ShortFormat);
        return WesternDigitArabicMaterial::formatDate(
                   local.date(), WesternDigitArabicMaterial::DateFormat::mediumDate)
            + QStringLiteral(" · ") + WesternDigitArabicMaterial::westernDigits(time);
    }
    // A fixed locale keeps the text independent of the system's settings: 14:30 on 5 March 2024
    // reads "Tue, Mar 5 · 2:30 PM".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(local.date(), QStringLiteral("ddd, MMM d")) + QStringLiteral(" · ")
        + english.toString(local.time(), QLocale::ShortFormat);
}

} // namespace activity

namespace {

// The answer for the requested panel. Another panel's answer is refused as unavailable; "items"
// that is no list as an invalid response. A total that counts nothing pages as unknown. The page
// shows at most its page size of what a server sends, moved out of the answer.
ListAnswer readAuditPage(Json &answer, const QString &panel, int pageSize)
{
    const auto answered = json::text(answer, "panel");
    // A missing panel differs from the requested one as well, so such an answer is also refused.
    if (!answer.is_object() || answered != panel) {
        throw ApiFailure(QStringLiteral("operationUnavailable"));
    }
    ListAnswer page;
    page.total = json::total(answer).value_or(0);
    // Missing or null "items" give an empty page, not a failure.
    if (const Json *items = json::find(answer, "items"); items != nullptr && !items->is_null()) {
        if (!items->is_array()) {
            throw ApiFailure::invalidResponse();
        }
        for (Json &item : *json::findMutable(answer, "items")) {
            // The limit counts the rows kept, not the entries read: with a page size of 15, a
            // stray number among 16 entries is skipped and 15 rows remain.
            if (page.items.size() == std::size_t(pageSize)) {
                break;
            }
            if (item.is_object()) {
                page.items.push_back(std::move(item));
            }
        }
    }
    return page;
}

// Who the request was made for: an answer for another sign-in, office or server no longer applies.
struct Scope {
    QString server;
    QString office;
    std::optional<QString> token;
    qint64 generation = 0;
    // All four members are compared, so a change in one of them is enough to make an answer stale.
    bool operator==(const Scope &) const = default;
};

Scope scopeOf(const ApiClient &api)
{
    return Scope {
        .server = api.server(), .office = api.office(), .token = api.token(), .generation = api.generation()
    };
}

Task<std::optional<ListAnswer>> fetchAudit(ApiClient &api, QString panel, ListQuery query, AbortSignal abort)
{
    // Taken before the wait, because the client may hold another sign-in, office or server by the
    // time the reply arrives.
    const Scope started = scopeOf(api);
    ApiClient::GetOptions options;
    options.abort = std::move(abort);
    options.query = url::QueryItems {
        { QStringLiteral("panel"), panel },
        { QStringLiteral("page"), QString::number(query.page) },
        { QStringLiteral("page_size"), QString::number(query.pageSize) },
    };
    auto reply = co_await api.get(QStringLiteral("/audit"), std::move(options));
    // Checked before the answer is read, so that a stale answer cannot raise a failure either. The
    // empty optional tells the list that there is nothing to apply.
    if (scopeOf(api) != started) {
        co_return std::nullopt;
    }
    co_return readAuditPage(reply, panel, query.pageSize);
}

std::vector<ColumnSpec> auditColumns(const Strings &strings)
{
    const QString dash = QStringLiteral("—");
    // The order must match the Column enum, since cells are read by its values. The functions hold
    // their own copies of strings and dash because they outlive this call.
    return {
        ColumnSpec { .key = "actor_name",
            .format = [strings](const Json &item) { return QVariant(activity::actorTitle(strings, item)); } },
        ColumnSpec { .key = "action",
            .format =
                [strings, dash](const Json &item) {
                    const auto action = json::text(item, "action");
                    return QVariant(action ? activity::actionLabel(strings, *action) : dash);
                } },
        ColumnSpec { .key = "created_at",
            .format =
                [strings, dash](const Json &item) {
                    const auto created = json::text(item, "created_at");
                    return QVariant(created ? activity::timeText(strings, *created) : dash);
                } },
    };
}

} // namespace

// The context parameter has been moved into the base class, so the other initialisers read
// this->context() instead. The model is declared before the list and therefore exists when the
// list is given it.
ActivityHistoryController::ActivityHistoryController(PageContext context, QString panel, QObject *parent)
    : PageController(std::move(context), parent)
    , panel_(std::move(panel))
    , model_(auditColumns(this->context().strings()), this->context().strings())
    , list_(new PagedListController(
          this->context(), model_,
          [this](ListQuery query, AbortSignal abort) {
              return fetchAudit(this->context().api(), panel_, std::move(query), std::move(abort));
          },
          { .pageSize = kPageSize, .clearWhileLoading = true }, this))
{
}

void ActivityHistoryController::open()
{
    if (!context().can(kPermission)) {
        return;
    }
    list_->open();
}

} // namespace rarade

#include "moc_activity_history_controller.cpp"
