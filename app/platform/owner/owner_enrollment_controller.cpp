/*
 * Fetches office enrollment requests, turns them into display rows, and approves one with a
 * capacity the owner enters. Loading and reviewing run as coroutines, and every path first asks
 * current(), which ties the controller to one session's identity. After each wait that check is
 * repeated, so an answer belonging to an earlier session is dropped. Progress and failures are
 * kept in loading_, busy_ and error_, and changed() tells the view to read them again. A
 * successful approval leads back into load(), so the list comes from the server and is not edited
 * locally.
 */
#include "app/platform/owner/owner_enrollment_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

// Null covers both an absent contact and one that is not an object, so callers need a single test
// before reading from it.
const Json *contactOf(const Json &request)
{
    const Json *contact = json::find(request, "contact");
    return contact && contact->is_object() ? contact : nullptr;
}

QString contactText(const Json &request, const char *key)
{
    const Json *contact = contactOf(request);
    return contact ? forms::textForm(json::find(*contact, key)) : QString();
}

// The role and the permission must both hold. The principal is tested first, so a session without
// one is turned down before its role is read.
bool owner(AppSession &session)
{
    return session.principal() && session.role() == QLatin1String("PLATFORM_OWNER")
        && session.can(QStringLiteral("platform.manage"));
}

[[noreturn]] void refuse()
{
    ApiFailure::Details details;
    details.status = 422;
    throw ApiFailure(QStringLiteral("validateInput"), std::move(details));
}

// The initial "1" is the lowest value capacity() accepts for every field, so an untouched form
// gives 1, 1 and 1, which passes all its checks.
FieldSpec capacityField(const char *key, const char16_t *label)
{
    FieldSpec field;
    field.key = QString::fromLatin1(key);
    field.label = QString::fromUtf16(label);
    field.required = true;
    field.number = true;
    field.integer = true;
    field.initial = QStringLiteral("1");
    return field;
}

// The request records of an answer: an object gives its "items" (absent: none), which must be a
// list of objects; any other shape fails with "invalid_response".
std::vector<Json> requestRecords(const Json &answer)
{
    // A bare list is accepted as well as an object with "items"; list points into answer, so the
    // records are copied out before returning.
    const Json *list = &answer;
    if (answer.is_object()) {
        list = json::find(answer, "items");
        if (!list) {
            return {};
        }
    }
    if (!list->is_array()) {
        throw ApiFailure(QStringLiteral("invalid_response"));
    }
    std::vector<Json> out;
    out.reserve(list->size());
    for (const Json &element : *list) {
        if (!element.is_object()) {
            throw ApiFailure(QStringLiteral("invalid_response"));
        }
        out.push_back(element);
    }
    return out;
}

} // namespace

namespace owner_enrollment {

QString title(const Json &request)
{
    const QString name = contactText(request, "office_name");
    return name.isEmpty() ? json::fieldText(request, "office_id") : name;
}

bool expired(const Json &request, qint64 nowMs)
{
    // An absent or unreadable expiry counts 0, so such a request has lapsed.
    const Json *expires = json::find(request, "expires_at");
    // The expiry is in seconds and the clock in milliseconds: 1,000 becomes 1,000,000, so at nowMs
    // 999,999 the request still stands and at exactly 1,000,000 it has lapsed.
    const double seconds = expires && expires->is_number() ? expires->get<double>() : 0;
    return seconds * 1000 <= double(nowMs);
}

// Gathers the values that current() compares. A new token or a new branch access revision alone is
// enough to make the scope differ, even for the same user.
Scope scopeOf(AppSession &session)
{
    ApiClient &api = session.api();
    return { session.userId(), api.server(), api.office(), api.token(), session.branchAccessRevision() };
}

Json capacity(const url::QueryItems &values)
{
    struct Bound {
        const char *key;
        qint64 most;
    };
    // The order matters: read[] is filled by the same index, so the comparison below relies on
    // users at 0, devices at 1 and computers per user at 2.
    constexpr Bound bounds[] = { { "users", 500 }, { "devices", 2000 }, { "computers_per_user", 20 } };
    Json body = Json::object();
    qint64 read[3] = {};
    for (size_t i = 0; i < std::size(bounds); ++i) {
        QString value;
        // The scan does not stop at a match, so the last of several values with one key wins. A
        // missing key leaves the text empty, which fails to parse and is refused.
        for (const auto &[key, text] : values) {
            if (key == QLatin1String(bounds[i].key)) {
                value = text;
            }
        }
        bool ok = false;
        const qint64 number = value.toLongLong(&ok);
        if (!ok || number < 1 || number > bounds[i].most) {
            refuse();
        }
        read[i] = number;
        body[bounds[i].key] = number;
    }
    // With 10 devices, 5 users and 3 computers each pass; 11 users, or 11 computers per user, are
    // refused although each is within its own bound.
    if (read[0] > read[1] || read[2] > read[1]) {
        refuse();
    }
    return body;
}

} // namespace owner_enrollment

OwnerEnrollmentController::OwnerEnrollmentController(PageContext context, QWidget *panel)
    : PageController(std::move(context), panel)
{
    std::vector<ColumnSpec> columns { { .key = "title" } };
    std::vector<RowValueSpec> values {
        { "title", [](const Json &request) -> QVariant { return owner_enrollment::title(request); } },
        { "contact",
            [](const Json &request) -> QVariant {
                return contactText(request, "owner_name") + QStringLiteral(" · ")
                    + contactText(request, "contact_email");
            } },
        { "state",
            [](const Json &request) -> QVariant {
                const QString state = json::fieldText(request, "state");
                if (state == QLatin1String("awaiting_review")) {
                    return QString::fromUtf16(u"بانتظار المراجعة");
                }
                if (state == QLatin1String("revoked")) {
                    return QString::fromUtf16(u"ملغى");
                }
                return state;
            } },
        // Read when the rows load: the panel's notion of "now" is its load's.
        { "expired",
            [this](const Json &request) -> QVariant {
                return owner_enrollment::expired(
                    request, this->context().clock().nowUtc().toMSecsSinceEpoch());
            } },
        { "reviewable",
            [](const Json &request) -> QVariant {
                // Expiry is not considered here, so a lapsed request can still be reviewable; the
                // view has to test "expired" first.
                return contactOf(request)
                    && json::fieldText(request, "state") == QLatin1String("awaiting_review");
            } },
        { "office_id",
            [](const Json &request) -> QVariant { return json::fieldText(request, "office_id"); } },
    };
    requests_ = new RecordListModel(std::move(columns), std::move(values), this->context().strings(), this);
}

// The first call that finds a shown panel and a managing owner fixes the scope; later calls only
// compare with it. The scope is never replaced, so another session cannot take over the panel.
bool OwnerEnrollmentController::current()
{
    AppSession &session = context().session();
    if (!host() || !owner(session)) {
        return false;
    }
    const owner_enrollment::Scope now = owner_enrollment::scopeOf(session);
    if (!scope_) {
        scope_ = now;
    }
    return *scope_ == now;
}

void OwnerEnrollmentController::sessionChanged()
{
    // The rows are emptied before changed() goes out, so a listener that redraws never sees the
    // former session's requests.
    if (!current()) {
        requests_->clear();
    }
    Q_EMIT changed();
}

void OwnerEnrollmentController::load()
{
    if (!current()) {
        Q_EMIT changed();
        return;
    }
    // The state is set and announced before the request starts, so the view shows progress at once
    // and an earlier error disappears.
    loading_ = true;
    error_.clear();
    Q_EMIT changed();
    run(loadNow(), [this](const ApiFailure &) {
        // A failure that arrives after the session changed leaves no message behind; listeners are
        // still told to redraw.
        if (current()) {
            error_ = QString::fromUtf16(u"تعذر تحميل الطلبات. تحقق من اتصال خدمة المنصة وتحديثها.");
            loading_ = false;
        }
        Q_EMIT changed();
    });
}

Task<> OwnerEnrollmentController::loadNow()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(
        QStringLiteral("/platform/office-enrollment/requests"), std::move(options));
    // The session may have changed while the request was under way, in which case the answer must
    // not fill this panel.
    if (!current()) {
        co_return;
    }
    // A malformed answer fails the whole load: the rows shown before stay.
    std::vector<Json> records = requestRecords(answer);
    requests_->reset(std::move(records));
    loading_ = false;
    Q_EMIT changed();
}

void OwnerEnrollmentController::review(int row)
{
    // busy_ allows one review at a time, and the row is checked against the present list because
    // it comes from a card drawn earlier.
    if (!current() || busy_ || row < 0 || row >= requests_->rowCount()) {
        return;
    }
    busy_ = true;
    Q_EMIT changed();
    // The record is passed by value, so the review keeps its own copy even if the list is reset
    // while the form is open.
    run(reviewNow(requests_->record(row)), [this](const ApiFailure &) {
        if (current()) {
            error_ = QString::fromUtf16(u"تعذر فتح الطلب. حدّث القائمة وتحقق من الاتصال.");
        }
        busy_ = false;
        Q_EMIT changed();
    });
}

Task<> OwnerEnrollmentController::reviewNow(Json request)
{
    const PageContext context = this->context();
    const QString officeId = json::fieldText(request, "office_id");
    std::vector<FieldSpec> fields { capacityField("users", u"عدد المستخدمين"),
        capacityField("devices", u"سعة الأجهزة"),
        capacityField("computers_per_user", u"أجهزة الكمبيوتر لكل مستخدم") };
    EditFormOptions formOptions;
    formOptions.sensitive = true;
    formOptions.previewText
        = QString::fromUtf16(u"اعتماد السعة لا يعتمد أجهزة محامي المكتب؛ يبقى ذلك لمالك المكتب.");
    // The form calls this on submitting. It captures the office's id and not a row, so the
    // approval stays with the request that was opened.
    FormSubmit submit = [this, officeId](url::QueryItems values, QString key) {
        return approveNow(this, officeId, std::move(values), std::move(key));
    };
    const QString title
        = QString::fromUtf16(u"اعتماد سعة") + QStringLiteral(" · ") + contactText(request, "office_name");
    const auto approved = co_await untilClosed(forms::editForm(
        host(), context, title, std::move(fields), std::move(submit), std::move(formOptions)));
    // Cleared before load() or changed(), because listeners read busy() as soon as they are
    // notified. A form closed without approval changes no rows and needs no new load.
    busy_ = false;
    if (approved && current()) {
        load();
    } else {
        Q_EMIT changed();
    }
}

// Static with by-value parameters: the coroutine's frame holds its own id, values and key across
// the wait, independent of the lambda that started it.
Task<> OwnerEnrollmentController::approveNow(
    OwnerEnrollmentController *panel, QString officeId, url::QueryItems values, QString key)
{
    // The form may have been open for a while, so the session is checked again just before the
    // write; a changed one fails with 403 and nothing is sent.
    if (!panel->current()) {
        ApiFailure::Details details;
        details.status = 403;
        throw ApiFailure(QStringLiteral("unauthorized"), std::move(details));
    }
    // Throws on values out of range before the path is built or the request is made.
    Json body = owner_enrollment::capacity(values);
    // The id is one segment or nothing is sent: "/" or ".." must not carry the token elsewhere.
    const QString path
        = api::path({ "platform", "office-enrollment", "requests", api::Id { officeId }, "approve" });
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = panel->abortSignal();
    co_await panel->context().api().post(path, std::move(body), std::move(options));
}

} // namespace rarade

#include "moc_owner_enrollment_controller.cpp"
