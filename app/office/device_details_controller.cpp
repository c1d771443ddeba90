/*
 * Works out what a device tile shows and reads the device's recorded sign-ins page by page. The
 * constructor derives the head and the facts from the device row, then sets up a two-column model
 * and a paged list whose loader is readSessions(). The first read needs history mode and an opened
 * tile and goes through readAfterFrame(). The list's changed() signal is passed on as the
 * controller's own, so a listener needs just one connection.
 */
#include "app/office/device_details_controller.h"

#include "app/core/display_text.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/office/device_labels.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/paged_list_controller.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

QString dash()
{
    return QStringLiteral("—");
}

// A member's text as it may be shown: numbers as written, hidden marks gone.
QString member(const Json &record, const char *key)
{
    // Trimming comes after the marks are removed, so spaces that stood between marks go too. A
    // value of nothing but marks and spaces ends up empty and counts as absent.
    return withoutHiddenMarks(forms::textForm(json::find(record, key))).trimmed();
}

// An identifier, an address or a time as the server wrote it keeps its own order in an Arabic line.
QString leftToRight(const QString &text, bool arabic)
{
    return arabic ? isolatedLeftToRight(text) : text;
}

// The id, query and abort signal are taken by value because the coroutine may still be suspended
// when the caller's own objects are gone. The client is a reference and must outlive the read.
Task<std::optional<ListAnswer>> readSessions(
    ApiClient &api, QString deviceId, ListQuery query, AbortSignal abort)
{
    ApiClient::GetOptions options;
    // Inactive sign-ins are asked for too, since the "ends" column has a wording for revoked ones.
    options.query = url::QueryItems { { QStringLiteral("device_id"), std::move(deviceId) },
        { QStringLiteral("include_inactive"), QStringLiteral("true") },
        { QStringLiteral("page"), QString::number(query.page) },
        { QStringLiteral("page_size"), QString::number(query.pageSize) } };
    options.abort = std::move(abort);
    const Json answer = co_await api.get(QStringLiteral("/auth-sessions"), std::move(options));
    ListAnswer list;
    list.items = api::records(answer);
    // Without a total in the answer, the number of items received stands in for it: 20 items on
    // page 1 count as 20 in all, and pages() then offers no second page.
    list.total = json::total(answer).value_or(qint64(list.items.size()));
    co_return list;
}

} // namespace

// Lists the facts in a fixed display order and leaves out those whose member is empty once
// cleaned, so the result may be empty but holds no blank lines.
std::vector<DeviceFact> deviceFacts(const Json &device, bool arabic)
{
    std::vector<DeviceFact> facts;
    const auto add = [&](const char *key, const char *arabicLabel, const char *englishLabel, QString value) {
        facts.push_back(
            { QString::fromLatin1(key), inlineText(arabic, arabicLabel, englishLabel), std::move(value) });
    };
    const auto present = [&](const char *key) { return !member(device, key).isEmpty(); };
    if (present("device_type")) {
        add("device_type", "النوع", "Type", deviceTypeLabel(device, arabic));
    }
    if (present("os")) {
        add("os", "نظام التشغيل", "Operating system",
            arabic ? isolatedRun(member(device, "os")) : member(device, "os"));
    }
    if (present("app_version")) {
        add("app_version", "إصدار التطبيق", "App version",
            leftToRight(member(device, "app_version"), arabic));
    }
    // A row that claims a hardware source but has no serial gets no identifier line; the
    // installation ID is a fallback in the other branch only.
    if (forms::textForm(json::find(device, "serial_source")) == QLatin1String("hardware")) {
        if (present("device_serial")) {
            add("device_serial", "الرقم التسلسلي للجهاز", "Hardware serial number",
                leftToRight(member(device, "device_serial"), arabic));
        }
    } else {
        // Without a hardware serial the row's serial, or else the installation's id, names the app.
        const char *key = present("device_serial") ? "device_serial" : "installation_id";
        if (present(key)) {
            add(key, "معرّف بصمة التطبيق", "App installation ID", leftToRight(member(device, key), arabic));
        }
    }
    const auto time = [&](const char *key, const char *arabicLabel, const char *englishLabel) {
        if (present(key)) {
            add(key, arabicLabel, englishLabel, formatDeviceActivity(member(device, key), arabic));
        }
    };
    time("registered_at", "تاريخ التسجيل", "Registered");
    time("approved_at", "تاريخ الاعتماد", "Approved");
    time("last_activity", "آخر استخدام", "Last activity");
    if (present("last_ip")) {
        add("last_ip", "آخر عنوان اتصال", "Last connection address",
            leftToRight(member(device, "last_ip"), arabic));
    }
    time("revoked_at", "تاريخ إلغاء الاعتماد", "Revoked");
    return facts;
}

DeviceDetailsController::DeviceDetailsController(
    PageContext context, Json device, bool historyMode, bool opened, QObject *parent)
    : PageController(std::move(context), parent)
    , device_(std::move(device))
    , historyMode_(historyMode)
    , opened_(opened)
{
    // The parameter named context hides the accessor and has already been moved into the base
    // class, so this constructor must go through this->context().
    const bool arabic = this->context().isArabic();
    const QString kind = forms::textForm(json::find(device_, "device_type"));
    // An unknown or missing type gets the computer's icon; there is no separate picture for it.
    head_.icon = kind == u"phone" || kind == u"tablet" ? kind : QStringLiteral("computer");
    head_.title = deviceTypeLabel(device_, arabic);
    // Two lines: the type and approval state joined by a dot, then the last activity after its
    // label.
    head_.summary = head_.title + QStringLiteral(" · ") + deviceApprovalLabel(device_, arabic)
        + QLatin1Char('\n') + inlineText(arabic, "آخر نشاط", "Last activity") + QStringLiteral(": ")
        + formatDeviceActivity(json::find(device_, "last_activity"), arabic);
    facts_ = deviceFacts(device_, arabic);
    // A hardware serial tells one physical machine from another before the tile is opened.
    for (const DeviceFact &fact : facts_) {
        // The key alone is not enough: deviceFacts() also uses "device_serial" for a serial that
        // names the app's installation. The source is therefore tested again before the serial
        // goes into the head.
        if (fact.key == u"device_serial"
            && forms::textForm(json::find(device_, "serial_source")) == u"hardware") {
            head_.serialLine = fact.label + QStringLiteral(": ") + fact.value;
        }
    }
    // The sign-ins' times as the server sent them.
    const auto sentTime = [arabic](const Json &record, const char *key) {
        const QString value = member(record, key);
        return value.isEmpty() ? dash() : leftToRight(value, arabic);
    };
    std::vector<ColumnSpec> columns {
        { .key = "created_at",
            .format = [sentTime](const Json &record) -> QVariant { return sentTime(record, "created_at"); } },
        { .key = "ends",
            .format = [sentTime, arabic](const Json &record) -> QVariant {
                // A revocation takes precedence: a sign-in with both "revoked_at" and "expires_at"
                // shows the time it was revoked, not the one it would have expired.
                if (member(record, "revoked_at").isEmpty()) {
                    return inlineText(arabic, "تنتهي · ", "Expires · ") + sentTime(record, "expires_at");
                }
                return inlineText(arabic, "أُنهيت · ", "Revoked · ") + sentTime(record, "revoked_at");
            } },
    };
    // The model must exist before the list, which is given a reference to it just below.
    sessions_ = new RecordListModel(std::move(columns), this->context().strings(), this);
    PagedListOptions options;
    options.pageSize = pageSize;
    // The bar stands alone while a page reads: rows of another page never show under its number.
    options.clearWhileLoading = true;
    // The lambda is no coroutine itself: it returns the task of readSessions(), which owns its
    // arguments, so the running read does not lean on the lambda's captures.
    ListLoader loader = [this](ListQuery query, AbortSignal abort) -> Task<std::optional<ListAnswer>> {
        return readSessions(this->context().api(), forms::textForm(json::find(device_, "id")),
            std::move(query), std::move(abort));
    };
    list_ = new PagedListController(this->context(), *sessions_, std::move(loader), std::move(options), this);
    connect(list_, &PageController::changed, this, &PageController::changed);
    if (opened_) {
        readAfterFrame();
    }
}

// Setting the state it already has does nothing and sends no signal. On opening, the read is
// merely queued, so changed() goes out before it starts.
void DeviceDetailsController::setOpened(bool opened)
{
    if (opened_ == opened) {
        return;
    }
    opened_ = opened;
    if (opened_) {
        readAfterFrame();
    }
    emit changed();
}

void DeviceDetailsController::readAfterFrame()
{
    if (!historyMode_ || sessionsAsked()) {
        return;
    }
    // Queued on the controller: a tile that goes first drops it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again because the tile may have been closed since the call was queued, or
            // opened twice with two calls waiting.
            if (opened_ && !sessionsAsked()) {
                list_->open();
            }
        },
        Qt::QueuedConnection);
}

bool DeviceDetailsController::offersApproval() const
{
    const QString status = forms::textForm(json::find(device_, "status"));
    // Approval can be managed for a pending or approved device only, and by a user who holds the
    // permission; a row with another status, or none, offers nothing.
    return !historyMode_ && context().can(QStringLiteral("devices.manage"))
        && (status == QLatin1String("pending") || status == QLatin1String("approved"));
}

bool DeviceDetailsController::sessionsAsked() const
{
    // Closing the tile does not reset the list here, so reopening shows what was read before
    // instead of asking again.
    return list_->generation() > 0;
}

bool DeviceDetailsController::pages() const
{
    // With a page size of 20, a total of 20 on page 1 needs no pager and 21 does. Beyond page 1 it
    // is kept whatever the total, so the user can go back if the list has shrunk.
    return list_->total() > pageSize || list_->page() > 1;
}

} // namespace rarade
