/*
 * Reads one office's control record into a summary and seven list models, and sends the owner's
 * decisions about it. A fetch first asks for a new inventory and then rereads the record while
 * that is awaited; a refresh only reads what is there. Both end in show, which drops the answer of
 * any read that a later one has replaced. Decisions run through sensitive forms that post to paths
 * under the office, and each accepted one is followed by a refresh.
 */
#include "app/platform/office_control_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/platform/office_directory_controller.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

namespace rarade {

using platform_page::leftToRight;

namespace {

// Tested in two places that must agree: the loop that keeps rereading, and the summary's flag for
// an inventory still awaited.
constexpr char awaitingInventory[] = "awaiting_office_inventory";

QString shownValue(const Json &record, const char *key)
{
    return forms::shownForm(json::find(record, key));
}

// A list of the control record: an "items" of the wrong kind reads as no rows, so that one odd
// list leaves the rest of the view to read.
std::vector<Json> listOf(const Json &control, const char *key)
{
    // An absent key and a malformed list both read as no rows. Only ApiFailure is caught, so any
    // other exception still reaches the caller.
    const Json *value = json::find(control, key);
    if (!value) {
        return {};
    }
    try {
        return api::records(*value);
    } catch (const ApiFailure &) {
        return {};
    }
}

// Copies the devices with this status in their original order. With statuses "approved", "pending"
// and "revoked", the first two land in one list each and the third in neither.
std::vector<Json> devicesOf(const std::vector<Json> &devices, const char *status)
{
    std::vector<Json> chosen;
    for (const Json &device : devices) {
        if (json::textOr(device, "status") == QLatin1String(status)) {
            chosen.push_back(device);
        }
    }
    return chosen;
}

// "other_name · other_serial", each absent part "—".
QString linkTitle(const Json &link, bool arabic)
{
    return shownValue(link, "other_name") + QStringLiteral(" · ")
        + leftToRight(shownValue(link, "other_serial"), arabic);
}

ColumnSpec column(const char *key, std::function<QVariant(const Json &)> format)
{
    return { key, {}, std::move(format) };
}

// The subtitle may be left empty, so it is tested before each call; calling an empty std::function
// throws std::bad_function_call.
RecordListModel *rowsModel(std::function<QString(const Json &)> title,
    std::function<QString(const Json &)> subtitle, const Strings &strings, QObject *parent)
{
    std::vector<ColumnSpec> columns;
    columns.push_back(column("title", [title](const Json &row) { return QVariant(title(row)); }));
    columns.push_back(column("subtitle",
        [subtitle](const Json &row) { return subtitle ? QVariant(subtitle(row)) : QVariant(QString()); }));
    return new RecordListModel(std::move(columns), strings, parent);
}

// The path is made in here, so that an id that is no one segment fails inside the form.
Task<> postDecision(ApiClient &api, std::function<QString()> path, Json body, QString key, AbortSignal abort,
    std::function<void(const Json &)> answered)
{
    // As this is a coroutine, a throw from path() is carried by the task to whoever awaits it,
    // instead of escaping while the form is still preparing the call.
    const QString to = path();
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = std::move(abort);
    Json answer = co_await api.post(to, std::move(body), std::move(options));
    // Reached only when the post succeeded; a failure thrown by the await above passes it by. The
    // call is unconditional, so callers must supply a function even if it does nothing.
    answered(answer);
}

} // namespace

OfficeControlController::OfficeControlController(PageContext context, Json office, QObject *parent)
    : PageController(std::move(context), parent)
    , office_(std::move(office))
{
    // The parameter was moved into the base and hides the method of the same name, so the context
    // has to be read through this->context() here.
    const Strings &strings = this->context().strings();
    const bool arabic = this->context().isArabic();
    branches_ = rowsModel(
        [this, arabic](const Json &branch) {
            // The main branch shows the office's name from the summary instead of its own. That is
            // why show fills summary_ before it resets this model.
            const QString name
                = json::boolean(branch, "main").value_or(false) ? summary_.name : shownValue(branch, "name");
            return leftToRight(shownValue(branch, "serial"), arabic) + QStringLiteral(" · ") + name;
        },
        {}, strings, this);
    const auto name = [](const Json &row) { return shownValue(row, "name"); };
    registrations_ = rowsModel(name, {}, strings, this);
    // Absent parts are left out along with their separator. A device with user "owner", no os and
    // type "laptop" reads "owner · laptop".
    const auto deviceLine = [](const Json &device) {
        QStringList parts;
        for (const char *key : { "user", "os", "type" }) {
            if (const auto text = json::text(device, key)) {
                parts << *text;
            }
        }
        return parts.join(QStringLiteral(" · "));
    };
    approvedDevices_ = rowsModel(name, deviceLine, strings, this);
    pendingDevices_ = rowsModel(name, deviceLine, strings, this);
    users_ = rowsModel(
        name,
        [strings, arabic](const Json &user) {
            // The lambda holds its own copy of the strings, so it does not depend on the
            // constructor's reference. A user without a boolean "active" reads as inactive.
            const QString active = json::boolean(user, "active").value_or(false)
                ? strings(QStringLiteral("active"))
                : inlineText(arabic, u"غير نشط", u"Inactive");
            return strings(json::textOr(user, "role")) + QStringLiteral(" · ") + active;
        },
        strings, this);
    const auto link = [arabic](const Json &row) { return linkTitle(row, arabic); };
    links_ = rowsModel(link, {}, strings, this);
    linkRequests_ = rowsModel(
        link,
        [arabic](const Json &) {
            return inlineText(arabic, u"طلب ربط قيد المعالجة", u"Branch link request in progress");
        },
        strings, this);
}

QString OfficeControlController::officeName() const
{
    return json::fieldText(office_, "name");
}

QString OfficeControlController::officeSubtitle() const
{
    return office_directory::subtitle(office_, context().strings(), QStringLiteral(" · "));
}

// Needs both the role and the permission; platform.manage under another role gives false.
bool OfficeControlController::manage() const
{
    return context().session().role() == QLatin1String("PLATFORM_OWNER")
        && context().can(QStringLiteral("platform.manage"));
}

// The office id comes from the record given at construction, not from the latest answer. With id
// 42, { "control", "fetch" } gives /platform/offices/42/control/fetch. The tail parts are appended
// as they are, so they must be plain literals; an id from data belongs in api::Id.
QString OfficeControlController::path(std::initializer_list<const char *> tail) const
{
    const QString office
        = api::path({ "platform", "offices", api::Id { forms::textForm(json::find(office_, "id")) } });
    QString out = office;
    for (const char *part : tail) {
        out += u'/' + QLatin1String(part);
    }
    return out;
}

// Joins two paths that each begin with a slash. For office 42, "branch-links", a record with id 7
// and "stop" give /platform/offices/42/branch-links/7/stop.
QString OfficeControlController::itemPath(
    const char *collection, const Json &record, const char *action) const
{
    return path({})
        + api::path({ collection, api::Id { forms::textForm(json::find(record, "id")) }, action });
}

// Takes the number the read was started with and compares it when a failure arrives, so a late
// failure of a replaced read cannot overwrite the state of the newer one.
void OfficeControlController::startRead(Task<> task, int read)
{
    started_ = true;
    setState({ Status::loading });
    run(std::move(task), [this, read](const ApiFailure &failure) {
        if (read == read_) {
            setState(State::failed(forms::failureText(context().strings(), failure), true));
        }
    });
}

// Two counters do different work: generation_ ends the rereading of an older fetch, and read_
// decides whose answer is shown. After a fetch at 1 and 1, a refresh leaves generation_ at 1 and
// moves read_ to 2, so the fetch's answer no longer reaches the view.
void OfficeControlController::fetch()
{
    ++generation_;
    ++read_;
    startRead(fetchDetails(generation_, read_), read_);
}

// Reads the record as the server has it now, without asking for a new inventory.
void OfficeControlController::refresh()
{
    ++read_;
    startRead(readOnce(read_), read_);
}

Task<Json> OfficeControlController::readControl()
{
    const QString to = path({ "control" });
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    co_return co_await context().api().get(to, std::move(options));
}

// Asks for the inventory, reads the record, and rereads only if the answer said the request was
// queued. When the rereads run out, the last record is shown anyway, with its summary still marked
// as awaiting.
Task<> OfficeControlController::fetchDetails(int generation, int read)
{
    const QString fetchPath = path({ "control", "fetch" });
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    const Json fetched = co_await context().api().post(fetchPath, Json::object(), std::move(options));
    // Another fetch may have started during the await, so the number is checked again before more
    // requests are made.
    if (generation != generation_) {
        co_return;
    }
    Json latest = co_await readControl();
    if (json::boolean(fetched, "queued").value_or(false)) {
        for (int i = 0; i < office_control::rereads; ++i) {
            // Tested before the first wait, so an inventory that is already in is shown without
            // delay.
            if (json::textOr(latest, "inventory_status") != QLatin1String(awaitingInventory)) {
                break;
            }
            co_await sleepFor(office_control::rereadEvery, context().timers(), abortSignal());
            if (generation != generation_) {
                co_return;
            }
            Json again = co_await readControl();
            latest = std::move(again);
        }
    }
    show(latest, read);
}

Task<> OfficeControlController::readOnce(int read)
{
    const Json latest = co_await readControl();
    show(latest, read);
}

// The common end of both kinds of read. A replaced answer returns without touching the state,
// which by then belongs to the newer read. An answer that is no object fails the page but leaves
// the summary and the rows from before in place.
void OfficeControlController::show(const Json &answer, int read)
{
    if (read != read_) {
        return;
    }
    if (!answer.is_object()) {
        setState(State::failed(context().strings()(QStringLiteral("invalidResponse")), true));
        return;
    }
    const QString inventory = json::textOr(answer, "inventory_status");
    const QString approval = json::textOr(answer, "approval_status");
    const Json *received = json::find(answer, "received_at");
    // Filled by position: five texts, then five flags. Two flags in the wrong order would still
    // compile, so keep this in step with the summary's declaration. An approval of "expired" or
    // "rejected" sets the fourth flag, and a received_at that is null counts as not received.
    summary_ = { forms::textForm(json::find(answer, "name")), json::textOr(answer, "status"),
        shownValue(answer, "created_at"), shownValue(answer, "user_limit"),
        shownValue(answer, "device_limit"), inventory == QLatin1String(awaitingInventory),
        inventory == u"stale", approval == u"pending", approval == u"expired" || approval == u"rejected",
        received && !received->is_null() };
    branches_->reset(listOf(answer, "branches"));
    registrations_->reset(listOf(answer, "pending_registrations"));
    const std::vector<Json> devices = listOf(answer, "devices");
    approvedDevices_->reset(devicesOf(devices, "approved"));
    pendingDevices_->reset(devicesOf(devices, "pending"));
    users_->reset(listOf(answer, "users"));
    links_->reset(listOf(answer, "branch_links"));
    linkRequests_->reset(listOf(answer, "branch_requests"));
    // Set last, so that whoever reacts to the loaded state finds the summary and all the models
    // already filled.
    setState({ Status::loaded });
}

// Serves two kinds of record: with stop it ends a branch link, without it it approves a
// registration request.
void OfficeControlController::decide(Json record, bool stop)
{
    run(decideNow(std::move(record), stop));
}

void OfficeControlController::proposeLink()
{
    run(proposeNow());
}

Task<> OfficeControlController::decideNow(Json record, bool stop)
{
    const PageContext context = this->context();
    const bool arabic = context.isArabic();
    std::vector<FieldSpec> fields;
    // Only ending a link asks for a reason. An approval adds no field, so its form is there for
    // the preview and the confirmation.
    if (stop) {
        FieldSpec reason;
        reason.key = QStringLiteral("reason");
        reason.label = QStringLiteral("reason");
        reason.required = true;
        reason.multiline = true;
        fields.push_back(std::move(reason));
    }
    // A link names the other office in "other_name", while a registration has only "name"; with
    // neither, the preview ends after the separator.
    QString other = json::text(record, "other_name").value_or(json::text(record, "name").value_or(QString()));
    EditFormOptions formOptions;
    formOptions.sensitive = true;
    formOptions.previewText = forms::textForm(json::find(office_, "name")) + QStringLiteral(" · ") + other;
    const QString title = stop
        ? inlineText(arabic, u"إنهاء ربط الفرعين", u"End branch linking")
        : inlineText(arabic, u"تفعيل طلب انضمام المحامي", u"Approve lawyer enrollment");
    QWidget *where = host();
    // Runs when the form is submitted, long after this point, so it holds its own copy of the
    // record. The key comes from the form and is passed on unchanged to the write options.
    FormSubmit submit = [this, record, stop, where](url::QueryItems values, QString key) -> Task<> {
        std::function<QString()> to = [this, record, stop] {
            return stop ? itemPath("branch-links", record, "stop")
                        : itemPath("registration-requests", record, "approve");
        };
        Json body = Json::object();
        for (const auto &[name, value] : values) {
            body[json::toStd(name)] = json::toStd(value);
        }
        std::function<void(const Json &)> answered = [this, where](const Json &answer) {
            if (shown() && json::textOr(answer, "status") == u"queued") {
                this->context().notice(where,
                    inlineText(this->context().isArabic(), u"أُرسل الاعتماد إلى خادم المكتب.",
                        u"Approval sent to the office server."));
            }
        };
        // Returned rather than awaited: this lambda is no coroutine. Everything but the api
        // reference goes by value into postDecision, so the task does not refer to locals that end
        // with this call.
        return postDecision(this->context().api(), std::move(to), std::move(body), std::move(key),
            abortSignal(), std::move(answered));
    };
    const auto decided = co_await untilClosed(
        forms::editForm(where, context, title, std::move(fields), std::move(submit), std::move(formOptions)));
    // A form closed without a decision changes nothing, so there is no new read. The shown() test
    // covers a page that left the view while the form was open.
    if (decided && shown()) {
        refresh();
    }
}

Task<> OfficeControlController::proposeNow()
{
    const PageContext context = this->context();
    const bool arabic = context.isArabic();
    FieldSpec serial;
    serial.key = QStringLiteral("target_serial");
    serial.label = QStringLiteral("targetBranchSerial");
    serial.required = true;
    FieldSpec share;
    share.key = QStringLiteral("share_cases");
    share.label = QStringLiteral("shareCases");
    share.required = true;
    // The choice travels through the form as the texts "true" and "false", and is turned into a
    // boolean when the body is made.
    share.options = url::QueryItems { { QStringLiteral("true"), QStringLiteral("true") },
        { QStringLiteral("false"), QStringLiteral("false") } };
    share.initial = QStringLiteral("true");
    std::vector<FieldSpec> fields { std::move(serial), std::move(share) };
    EditFormOptions formOptions;
    formOptions.sensitive = true;
    formOptions.previewText = inlineText(arabic, u"يُرسل الطلب إلى مالكي المكتبين للموافقة قبل التفعيل.",
        u"Both office owners must approve the request before activation.");
    FormSubmit submit = [this](url::QueryItems values, QString key) -> Task<> {
        std::function<QString()> to = [this] { return path({ "branch-requests" }); };
        QString target;
        bool shareCases = false;
        for (const auto &[name, value] : values) {
            if (name == u"target_serial") {
                // Spaces around the serial are dropped, so " 120 " is sent as "120".
                target = value.trimmed();
            } else if (name == u"share_cases") {
                shareCases = value == u"true";
            }
        }
        // Built by hand rather than copied from the form values as in decideNow, because
        // share_cases has to be a JSON boolean and not a string.
        Json body { { "target_serial", json::toStd(target) }, { "share_cases", shareCases } };
        std::function<void(const Json &)> answered = [](const Json &) {};
        return postDecision(this->context().api(), std::move(to), std::move(body), std::move(key),
            abortSignal(), std::move(answered));
    };
    const auto proposed = co_await untilClosed(
        forms::editForm(host(), context, inlineText(arabic, u"طلب ربط مكتب", u"Request office linking"),
            std::move(fields), std::move(submit), std::move(formOptions)));
    if (proposed && shown()) {
        refresh();
    }
}

} // namespace rarade

#include "moc_office_control_controller.cpp"
