#include "app/platform/owner/owner_enrollment_panel.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace rarade {

namespace {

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

QString textOf(const Json &request, const char *key)
{
    return forms::textForm(json::find(request, key));
}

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

} // namespace

namespace owner_enrollment {

QString title(const Json &request)
{
    const QString name = contactText(request, "office_name");
    return name.isEmpty() ? textOf(request, "office_id") : name;
}

bool expired(const Json &request, qint64 nowMs)
{
    // An absent or unreadable expiry counts 0, so such a request has lapsed.
    const Json *expires = json::find(request, "expires_at");
    const double seconds = expires && expires->is_number() ? expires->get<double>() : 0;
    return seconds * 1000 <= double(nowMs);
}

Scope scopeOf(AppSession &session)
{
    ApiClient &api = session.api();
    return { session.userId(), api.server(), api.office(), api.token(), session.branchAccessRevision() };
}

std::vector<Json> rows(const Json &answer)
{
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

Json capacity(const url::QueryItems &values)
{
    struct Bound {
        const char *key;
        qint64 most;
    };
    constexpr Bound bounds[] = { { "users", 500 }, { "devices", 2000 }, { "computers_per_user", 20 } };
    Json body = Json::object();
    qint64 read[3] = {};
    for (size_t i = 0; i < std::size(bounds); ++i) {
        QString value;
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
                const QString state = textOf(request, "state");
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
                return contactOf(request) && textOf(request, "state") == QLatin1String("awaiting_review");
            } },
        { "office_id", [](const Json &request) -> QVariant { return textOf(request, "office_id"); } },
    };
    requests_ = new RecordListModel(std::move(columns), std::move(values), this->context().strings(), this);
}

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
    loading_ = true;
    error_.clear();
    Q_EMIT changed();
    run(loadNow(), [this](const ApiFailure &) {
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
    if (!current()) {
        co_return;
    }
    // A malformed answer fails the whole load: the rows shown before stay.
    std::vector<Json> records = owner_enrollment::rows(answer);
    requests_->reset(std::move(records));
    loading_ = false;
    Q_EMIT changed();
}

void OwnerEnrollmentController::review(int row)
{
    if (!current() || busy_ || row < 0 || row >= requests_->rowCount()) {
        return;
    }
    busy_ = true;
    Q_EMIT changed();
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
    const QString officeId = textOf(request, "office_id");
    std::vector<FieldSpec> fields { capacityField("users", u"عدد المستخدمين"),
        capacityField("devices", u"سعة الأجهزة"),
        capacityField("computers_per_user", u"أجهزة الكمبيوتر لكل مستخدم") };
    EditFormOptions formOptions;
    formOptions.sensitive = true;
    formOptions.previewText
        = QString::fromUtf16(u"اعتماد السعة لا يعتمد أجهزة محامي المكتب؛ يبقى ذلك لمالك المكتب.");
    FormSubmit submit = [this, officeId](url::QueryItems values, QString key) {
        return approveNow(this, officeId, std::move(values), std::move(key));
    };
    const QString title
        = QString::fromUtf16(u"اعتماد سعة") + QStringLiteral(" · ") + contactText(request, "office_name");
    const auto approved = co_await untilClosed(forms::editForm(
        host(), context, title, std::move(fields), std::move(submit), std::move(formOptions)));
    busy_ = false;
    if (approved && current()) {
        load();
    } else {
        Q_EMIT changed();
    }
}

Task<> OwnerEnrollmentController::approveNow(
    OwnerEnrollmentController *panel, QString officeId, url::QueryItems values, QString key)
{
    if (!panel->current()) {
        ApiFailure::Details details;
        details.status = 403;
        throw ApiFailure(QStringLiteral("unauthorized"), std::move(details));
    }
    Json body = owner_enrollment::capacity(values);
    // The id is one segment or nothing is sent: "/" or ".." must not carry the token elsewhere.
    const QString path
        = api::path({ "platform", "office-enrollment", "requests", api::Id { officeId }, "approve" });
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = panel->abortSignal();
    co_await panel->context().api().post(path, std::move(body), std::move(options));
}

OwnerEnrollmentPanel::OwnerEnrollmentPanel(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new OwnerEnrollmentController(context, this))
{
    setObjectName(QStringLiteral("OwnerEnrollmentPanel"));
    // Every text of the panel is Arabic, so it reads right to left in both faces.
    setLayoutDirection(Qt::RightToLeft);
    auto *outer = new QVBoxLayout(this);
    notice_ = plainLabel(
        QString::fromUtf16(u"هذه اللوحة خاصة بجلسة مالك المنصة الحالية."), this, "enrollment-notice");
    notice_->setAlignment(Qt::AlignCenter);
    outer->addWidget(notice_);

    body_ = new QWidget(this);
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QHBoxLayout;
    heading->addWidget(platform_page::line(QString::fromUtf16(u"طلبات تسجيل المكاتب"), body_,
                           "enrollment-title", TextRole::titleLarge),
        1);
    refresh_ = platform_page::refreshButton(body_, "enrollment-refresh", true);
    heading->addWidget(refresh_);
    close_ = new QPushButton(body_);
    close_->setObjectName(QStringLiteral("enrollment-close"));
    close_->setIcon(glyphIcon(filledIcon("close"), 22, Theme::of(this).scheme.primary));
    close_->setToolTip(QString::fromUtf16(u"إغلاق"));
    close_->setAccessibleName(close_->toolTip());
    heading->addWidget(close_);
    column->addLayout(heading);
    column->addWidget(
        plainLabel(QString::fromUtf16(u"اعتماد أجهزة محامي المكتب يبقى لدى مالك المكتب، لا في هذه اللوحة."),
            body_, "enrollment-hint"));
    BusyBarOptions busy;
    busy.thin = true;
    loadingBar_ = busyBar(body_, busy);
    loadingBar_->setObjectName(QStringLiteral("enrollment-loading"));
    column->addWidget(loadingBar_);
    PlainLabelOptions errorOptions;
    errorOptions.name = "enrollment-error";
    error_ = errorLine(body_, errorOptions);
    column->addWidget(error_);
    empty_ = plainLabel(QString::fromUtf16(u"لا توجد طلبات تسجيل."), body_, "enrollment-empty");
    column->addWidget(empty_);
    // The list scrolls under the fixed header; a hundred requests stay reachable.
    ScrollingOptions scrolling;
    scrolling.name = "enrollment-list";
    scrolling.sideways = false;
    scrolling.seeThrough = true;
    scrolling.margins = QMargins(0, 0, 0, 0);
    scrolling.spacing = 8;
    const ScrollingPart list = scrollingPart(body_, scrolling);
    list_ = list.column;
    list_->addStretch();
    listContent_ = list.content;
    column->addWidget(list.scroll, 1);
    outer->addWidget(body_);

    connect(refresh_, &QPushButton::clicked, controller_, &OwnerEnrollmentController::load);
    connect(close_, &QPushButton::clicked, this, [this] { finish(Json()); });
    // The panel as context: the listener goes with it.
    connect(&context.session(), &AppSession::changed, this, [this] { controller_->sessionChanged(); });
    connect(controller_, &PageController::changed, this, [this] { redraw(); });
    redraw();
    controller_->load();
}

void OwnerEnrollmentPanel::redraw()
{
    OwnerEnrollmentController &controller = *controller_;
    const bool current = controller.current();
    notice_->setVisible(!current);
    body_->setVisible(current);
    for (QWidget *card : cards_) {
        retire(card);
    }
    cards_.clear();
    if (!current) {
        return;
    }
    refresh_->setEnabled(!controller.loading() && !controller.busy());
    close_->setEnabled(!controller.busy());
    loadingBar_->setVisible(controller.loading());
    error_->setText(controller.error());
    error_->setVisible(!controller.error().isEmpty());
    const RecordListModel &requests = controller.requests();
    empty_->setVisible(requests.rowCount() == 0 && !controller.loading() && controller.error().isEmpty());
    for (int i = 0; i < requests.rowCount(); ++i) {
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(platform_page::line(requests.value(i, "title").toString(), content,
            "enrollment-request-title", TextRole::titleSmall));
        rows->addWidget(
            plainLabel(requests.value(i, "contact").toString(), content, "enrollment-request-contact"));
        rows->addWidget(
            plainLabel(requests.value(i, "state").toString(), content, "enrollment-request-state"));
        if (requests.value(i, "expired").toBool()) {
            rows->addWidget(
                plainLabel(QString::fromUtf16(u"انتهت صلاحية الطلب"), content, "enrollment-request-expired"));
        } else if (requests.value(i, "reviewable").toBool()) {
            auto *review = new QPushButton(QString::fromUtf16(u"مراجعة واعتماد السعة"), content);
            review->setObjectName(QStringLiteral("enrollment-") + requests.value(i, "office_id").toString());
            setButtonVariant(review, "outlined");
            review->setEnabled(!controller.busy());
            connect(review, &QPushButton::clicked, controller_, [this, i] { controller_->review(i); });
            rows->addWidget(review, 0, Qt::AlignLeading);
        }
        auto *card = new ReferenceCard(content, false, false, {}, QMargins(16, 12, 16, 12), listContent_);
        card->setObjectName(QStringLiteral("enrollment-request"));
        list_->insertWidget(list_->count() - 1, card);
        cards_.push_back(card);
    }
}

} // namespace rarade

#include "moc_owner_enrollment_panel.cpp"
