#include "app/platform/office_control_page.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/platform/office_directory.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/row_button.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

using platform_page::leftToRight;

namespace {

constexpr char awaitingInventory[] = "awaiting_office_inventory";

QString shownValue(const Json &record, const char *key)
{
    return forms::shownForm(json::find(record, key));
}

// A list of the control record: an "items" of the wrong kind reads as no rows, so that one odd
// list leaves the rest of the view to read.
std::vector<Json> listOf(const Json &control, const char *key)
{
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
    const QString to = path();
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = std::move(abort);
    Json answer = co_await api.post(to, std::move(body), std::move(options));
    answered(answer);
}

} // namespace

OfficeControlController::OfficeControlController(PageContext context, Json office, QObject *parent)
    : PageController(std::move(context), parent)
    , office_(std::move(office))
{
    const Strings &strings = this->context().strings();
    const bool arabic = this->context().isArabic();
    branches_ = rowsModel(
        [this, arabic](const Json &branch) {
            const QString name
                = json::boolean(branch, "main").value_or(false) ? summary_.name : shownValue(branch, "name");
            return leftToRight(shownValue(branch, "serial"), arabic) + QStringLiteral(" · ") + name;
        },
        {}, strings, this);
    const auto name = [](const Json &row) { return shownValue(row, "name"); };
    registrations_ = rowsModel(name, {}, strings, this);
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

bool OfficeControlController::manage() const
{
    return context().session().role() == QLatin1String("PLATFORM_OWNER")
        && context().can(QStringLiteral("platform.manage"));
}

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

QString OfficeControlController::itemPath(
    const char *collection, const Json &record, const char *action) const
{
    return path({})
        + api::path({ collection, api::Id { forms::textForm(json::find(record, "id")) }, action });
}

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

void OfficeControlController::fetch()
{
    ++generation_;
    ++read_;
    startRead(fetchDetails(generation_, read_), read_);
}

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

Task<> OfficeControlController::fetchDetails(int generation, int read)
{
    const QString fetchPath = path({ "control", "fetch" });
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    const Json fetched = co_await context().api().post(fetchPath, Json::object(), std::move(options));
    if (generation != generation_) {
        co_return;
    }
    Json latest = co_await readControl();
    if (json::boolean(fetched, "queued").value_or(false)) {
        for (int i = 0; i < office_control::rereads; ++i) {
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
    setState({ Status::loaded });
}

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
    if (stop) {
        FieldSpec reason;
        reason.key = QStringLiteral("reason");
        reason.label = QStringLiteral("reason");
        reason.required = true;
        reason.multiline = true;
        fields.push_back(std::move(reason));
    }
    QString other = json::text(record, "other_name").value_or(json::text(record, "name").value_or(QString()));
    EditFormOptions formOptions;
    formOptions.sensitive = true;
    formOptions.previewText = forms::textForm(json::find(office_, "name")) + QStringLiteral(" · ") + other;
    const QString title = stop
        ? inlineText(arabic, u"إنهاء ربط الفرعين", u"End branch linking")
        : inlineText(arabic, u"تفعيل طلب انضمام المحامي", u"Approve lawyer enrollment");
    QWidget *where = host();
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
        return postDecision(this->context().api(), std::move(to), std::move(body), std::move(key),
            abortSignal(), std::move(answered));
    };
    const auto decided = co_await untilClosed(
        forms::editForm(where, context, title, std::move(fields), std::move(submit), std::move(formOptions)));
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
                target = value.trimmed();
            } else if (name == u"share_cases") {
                shareCases = value == u"true";
            }
        }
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

OfficeControlPage::OfficeControlPage(const PageContext &context, Json office, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new OfficeControlController(context, std::move(office), this))
{
    setObjectName(QStringLiteral("office-control-page"));
    setWindowTitle(forms::textForm(json::find(controller_->office(), "name")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 0);
    connect(controller_, &PageController::changed, this, &OfficeControlPage::rebuild);
    rebuild();
}

namespace {

QPushButton *fetchButton(QWidget *parent, QBoxLayout *column, bool arabic)
{
    return rowButton(parent, column, QStringLiteral("office-control-fetch"),
        glyphIcon(filledIcon("refresh"), 18, Theme::of(parent).scheme.onPrimary),
        inlineText(arabic, u"جلب البيانات", u"Fetch data"), "filled");
}

QWidget *noticeCard(const QString &text, QWidget *parent)
{
    return new ReferenceCard(plainLabel(text, nullptr, "office-control-notice"), false, true, {},
        QMargins(16, 12, 16, 12), parent);
}

} // namespace

void OfficeControlPage::rebuild()
{
    if (body_) {
        retire(body_);
    }
    ScrollingPart part = platform_page::body(this, "office-control-body");
    body_ = part.scroll;
    static_cast<QVBoxLayout *>(layout())->addWidget(body_, 1);
    if (!controller_->started()) {
        firstView(part.column, part.content);
    } else {
        const bool arabic = context_.isArabic();
        QPushButton *fetch = fetchButton(part.content, part.column, arabic);
        connect(fetch, &QPushButton::clicked, controller_, &OfficeControlController::fetch);
        const PageController::State &state = controller_->state();
        if (state.status == PageController::Status::loading) {
            auto *busy = new QProgressBar(part.content);
            busy->setObjectName(QStringLiteral("office-control-loading"));
            busy->setRange(0, 0);
            busy->setTextVisible(false);
            busy->setMaximumWidth(240);
            part.column->addWidget(busy, 0, Qt::AlignHCenter);
        } else if (state.status == PageController::Status::failed) {
            part.column->addWidget(plainLabel(state.failure, part.content, "office-control-failure"));
            auto *retry = rowButton(part.content, part.column, QStringLiteral("office-control-retry"),
                glyphIcon(filledIcon("refresh"), 18, Theme::of(this).scheme.primary),
                context_.strings()(QStringLiteral("retry")), "outlined");
            connect(retry, &QPushButton::clicked, controller_, &OfficeControlController::fetch);
        } else {
            controlView(part.column, part.content);
        }
    }
    part.column->addStretch();
    // The layout would show the new body only on the next turn of the loop; the view it replaces
    // is already gone.
    body_->show();
}

void OfficeControlPage::firstView(QVBoxLayout *column, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const Json &office = controller_->office();
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(plainLabel(forms::textForm(json::find(office, "name")), content, "office-control-name"));
    rows->addWidget(plainLabel(
        leftToRight(office_directory::subtitle(office, context_.strings(), QStringLiteral(" · ")), arabic),
        content, "office-control-subtitle"));
    QPushButton *fetch = fetchButton(content, rows, arabic);
    connect(fetch, &QPushButton::clicked, controller_, &OfficeControlController::fetch);
    auto *section
        = new ReferenceSection(inlineText(arabic, u"بيانات المكتب الأساسية", u"Basic office details"),
            filledIcon("business"), content, {}, nullptr, false, parent);
    section->setObjectName(QStringLiteral("office-control-basic"));
    column->addWidget(section);
}

QWidget *OfficeControlPage::section(const QString &title, const RecordListModel &rows, const char *name,
    QWidget *parent, QWidget *lead, std::optional<bool> decision, const RecordListModel *more)
{
    const bool arabic = context_.isArabic();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (lead) {
        lead->setParent(content);
        column->addWidget(lead, 0, Qt::AlignLeading);
    }
    if (rows.rowCount() == 0 && (!more || more->rowCount() == 0)) {
        column->addWidget(
            plainLabel(inlineText(arabic, u"لا توجد سجلات.", u"No records."), content, "section-empty"));
    }
    addRows(column, content, rows, decision);
    if (more) {
        addRows(column, content, *more, std::nullopt);
    }
    auto *card = new ReferenceSection(title, filledIcon("business"), content, {}, nullptr, false, parent);
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

void OfficeControlPage::addRows(
    QVBoxLayout *column, QWidget *content, const RecordListModel &rows, std::optional<bool> decision)
{
    const bool arabic = context_.isArabic();
    for (int row = 0; row < rows.rowCount(); ++row) {
        auto *line = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(rows.cell(row, 0).toString(), content, "row-title"));
        const QString subtitle = rows.cell(row, 1).toString();
        if (!subtitle.isEmpty()) {
            texts->addWidget(plainLabel(subtitle, content, "row-subtitle"));
        }
        line->addLayout(texts, 1);
        if (decision) {
            const bool stop = *decision;
            auto *button
                = new QPushButton(stop ? inlineText(arabic, u"إنهاء الربط", u"End linking")
                                       : inlineText(arabic, u"تفعيل الانضمام", u"Approve enrollment"),
                    content);
            button->setObjectName(stop ? QStringLiteral("end-link") : QStringLiteral("approve-enrollment"));
            connect(button, &QPushButton::clicked, controller_,
                [this, record = rows.record(row), stop] { controller_->decide(record, stop); });
            line->addWidget(button);
        }
        column->addLayout(line);
    }
}

void OfficeControlPage::controlView(QVBoxLayout *column, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const Strings &strings = context_.strings();
    const OfficeControlSummary &summary = controller_->summary();
    const auto pair = [arabic](const char16_t *ar, const char16_t *en) { return inlineText(arabic, ar, en); };
    if (summary.approvalPending) {
        column->addWidget(
            noticeCard(pair(u"اعتماد الانضمام بانتظار رد خادم المكتب.",
                           u"Enrollment approval is awaiting confirmation from the office server."),
                parent));
    }
    if (summary.approvalFailed) {
        column->addWidget(noticeCard(pair(u"تعذّر اعتماد طلب الانضمام من خادم المكتب.",
                                         u"The office server could not approve the enrollment."),
            parent));
    }
    if (summary.awaiting) {
        column->addWidget(noticeCard(pair(u"طلب البيانات بانتظار رد خادم المكتب.",
                                         u"Waiting for the office server to return its data."),
            parent));
    } else if (summary.stale) {
        column->addWidget(noticeCard(pair(u"تظهر آخر بيانات استلمتها المنصة من المكتب.",
                                         u"Showing the last data received from the office server."),
            parent));
    }

    // Office details: the name, the limits, then the branches.
    auto *details = new QWidget;
    auto *rows = new QVBoxLayout(details);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(plainLabel(summary.name, details, "office-details-name"));
    rows->addWidget(
        plainLabel(strings(summary.status) + QStringLiteral(" · ") + pair(u"تاريخ التسجيل", u"Registered")
                + QStringLiteral(": ") + leftToRight(summary.createdAt, arabic),
            details, "office-details-subtitle"));
    rows->addWidget(plainLabel(pair(u"حدود المكتب", u"Office limits"), details, "office-limits-title"));
    rows->addWidget(plainLabel(pair(u"المستخدمون", u"Users") + QStringLiteral(": ")
            + leftToRight(summary.userLimit, arabic) + QStringLiteral(" · ") + pair(u"الأجهزة", u"Devices")
            + QStringLiteral(": ") + leftToRight(summary.deviceLimit, arabic),
        details, "office-limits"));
    const RecordListModel &branches = controller_->branches();
    for (int row = 0; row < branches.rowCount(); ++row) {
        rows->addWidget(plainLabel(branches.cell(row, 0).toString(), details, "office-branch"));
    }
    auto *detailsCard = new ReferenceSection(pair(u"بيانات المكتب", u"Office details"),
        filledIcon("business"), details, {}, nullptr, false, parent);
    detailsCard->setObjectName(QStringLiteral("office-details"));
    column->addWidget(detailsCard);

    const bool manage = controller_->manage();
    if (!summary.awaiting || summary.received) {
        const bool approve = manage && !summary.awaiting && !summary.approvalPending;
        column->addWidget(section(pair(u"طلبات انضمام المستخدمين", u"Pending user enrollment"),
            controller_->registrations(), "office-registrations", parent, nullptr,
            approve ? std::optional<bool>(false) : std::nullopt));
        column->addWidget(section(pair(u"الأجهزة المعتمدة", u"Approved devices"),
            controller_->approvedDevices(), "office-approved-devices", parent));
        column->addWidget(section(pair(u"الأجهزة بانتظار الاعتماد", u"Devices awaiting approval"),
            controller_->pendingDevices(), "office-pending-devices", parent));
        column->addWidget(
            section(pair(u"المستخدمون", u"Users"), controller_->users(), "office-users", parent));
    }

    // Branch links: the proposal, the active links, then the requests in progress.
    QPushButton *propose = nullptr;
    if (manage) {
        propose = new QPushButton(glyphIcon(filledIcon("link"), 18, Theme::of(this).scheme.primary),
            pair(u"طلب ربط مكتب", u"Request office linking"));
        propose->setObjectName(QStringLiteral("propose-link"));
        connect(propose, &QPushButton::clicked, controller_, &OfficeControlController::proposeLink);
    }
    column->addWidget(section(pair(u"ربط الفروع", u"Branch links"), controller_->links(), "office-links",
        parent, propose, manage ? std::optional<bool>(true) : std::nullopt, &controller_->linkRequests()));
}

} // namespace rarade

#include "moc_office_control_page.cpp"
