#include "app/platform/managed_offices_page.h"

#include "app/core/errors.h"
#include "app/modules/owner_password.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/offline/local_files_io.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace rarade {

namespace {

constexpr std::chrono::seconds readEvery { 30 };
const QString listPath = QStringLiteral("/platform/managed-offices");

[[noreturn]] void refuse()
{
    throw ApiFailure(QStringLiteral("invalid_response"));
}

const Json *statusOf(const Json &office)
{
    const Json *status = json::find(office, "status");
    return status && status->is_object() ? status : nullptr;
}

std::vector<const Json *> devicesOf(const Json &office)
{
    std::vector<const Json *> out;
    const Json *status = statusOf(office);
    const Json *devices = status ? json::find(*status, "devices") : nullptr;
    if (devices && devices->is_array()) {
        for (const Json &device : *devices) {
            if (device.is_object()) {
                out.push_back(&device);
            }
        }
    }
    return out;
}

Task<std::vector<PickedFile>> pickManagementFile(QWidget *parent, bool arabic)
{
    return pickFilesOnDisk(parent,
        inlineText(arabic, u"إضافة ملف إدارة المكتب", u"Import management connection"),
        QStringLiteral("JSON (*.json)"), false);
}

} // namespace

namespace managed_offices {

std::vector<Json> records(const Json &answer)
{
    const Json *items = answer.is_object() ? json::find(answer, "items") : nullptr;
    if (!items || !items->is_array()) {
        refuse();
    }
    std::vector<Json> out;
    out.reserve(items->size());
    for (const Json &item : *items) {
        if (!item.is_object()) {
            refuse();
        }
        out.push_back(item);
    }
    return out;
}

Json managementFile(const PickedFile &file)
{
    QByteArray bytes;
    if (!file.path.isEmpty()) {
        // The size first: a large file is refused without being read.
        if (QFileInfo(file.path).size() > maxFileBytes) {
            refuse();
        }
        try {
            // One byte past the limit tells a file that grew since it was measured.
            bytes = offline::readLocalFileHead(file.path, maxFileBytes);
        } catch (const FileSystemError &) {
            refuse();
        }
    } else if (file.bytes) {
        bytes = *file.bytes;
    } else {
        refuse();
    }
    if (bytes.size() > maxFileBytes) {
        refuse();
    }
    try {
        return json::parse(bytes);
    } catch (const FormatError &) {
        refuse();
    }
}

qint64 sequence(const QString &typed)
{
    bool whole = false;
    const qint64 value = typed.toLongLong(&whole);
    if (!whole) {
        refuse();
    }
    return value;
}

} // namespace managed_offices

ManagedOfficesController::ManagedOfficesController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    const bool arabic = this->context().isArabic();
    const auto text
        = [](const Json &office, const char *key) { return forms::textForm(json::find(office, key)); };
    std::vector<ColumnSpec> columns { { .key = "label" } };
    std::vector<RowValueSpec> values {
        { "office_id", [text](const Json &office) -> QVariant { return text(office, "office_id"); } },
        { "label", [text](const Json &office) -> QVariant { return text(office, "label"); } },
        { "last_checked",
            [](const Json &office) -> QVariant {
                return forms::shownForm(json::find(office, "last_checked"));
            } },
        { "attention",
            [](const Json &office) -> QVariant {
                const Json *error = json::find(office, "last_error");
                return error && !error->is_null();
            } },
        { "version",
            [](const Json &office) -> QVariant {
                const Json *status = statusOf(office);
                return forms::shownForm(status ? json::find(*status, "release_version") : nullptr);
            } },
        { "device_titles",
            [text](const Json &office) -> QVariant {
                QStringList titles;
                for (const Json *device : devicesOf(office)) {
                    titles << text(*device, "id");
                }
                return titles;
            } },
        { "device_lines",
            [](const Json &office) -> QVariant {
                QStringList lines;
                for (const Json *device : devicesOf(office)) {
                    lines << forms::shownForm(json::find(*device, "status")) + QStringLiteral(" • ")
                            + forms::shownForm(json::find(*device, "app_version")) + QStringLiteral(" • ")
                            + forms::shownForm(json::find(*device, "last_activity"));
                }
                return lines;
            } },
    };
    offices_ = new RecordListModel(std::move(columns), std::move(values), this->context().strings(), this);
    picker_ = [arabic](QWidget *over) { return pickManagementFile(over, arabic); };
}

void ManagedOfficesController::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    load();
    run(tick());
}

Task<> ManagedOfficesController::tick()
{
    for (;;) {
        co_await sleepFor(readEvery, context().timers(), abortSignal());
        load();
    }
}

void ManagedOfficesController::load()
{
    if (loading_) {
        return;
    }
    loading_ = true;
    Q_EMIT changed();
    run(loadNow(), [this](const ApiFailure &) {
        error_
            = inlineText(context().isArabic(), u"تعذر تحميل حالة المكاتب", u"Could not load office status");
        loading_ = false;
        Q_EMIT changed();
    });
}

Task<> ManagedOfficesController::loadNow()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(listPath, std::move(options));
    std::vector<Json> offices = managed_offices::records(answer);
    offices_->reset(std::move(offices));
    // The read an operation ends with leaves that operation's failure in view.
    if (keepError_) {
        keepError_ = false;
    } else {
        error_.clear();
    }
    loading_ = false;
    Q_EMIT changed();
}

void ManagedOfficesController::enroll(const QString &label)
{
    action({ Operation::enroll, label, {} });
}

void ManagedOfficesController::sync(int row)
{
    if (row < 0 || row >= offices_->rowCount()) {
        return;
    }
    action({ Operation::sync, offices_->value(row, "office_id").toString(), {} });
}

void ManagedOfficesController::publish(const QString &version, const QString &sequence)
{
    action({ Operation::publish, version, sequence });
}

void ManagedOfficesController::action(Request request)
{
    if (busy_) {
        return;
    }
    busy_ = true;
    error_.clear();
    keepError_ = false;
    Q_EMIT changed();
    run(actionNow(std::move(request)), [this](const ApiFailure &) {
        // The server's own message is never shown here: one text covers every failed operation.
        error_ = inlineText(context().isArabic(),
            u"لم تكتمل العملية؛ تحقق من الاتصال وملف إدارة المكتب والحزمة المجهزة",
            u"Operation incomplete; check the office connection, management file and prepared package");
        keepError_ = true;
        busy_ = false;
        Q_EMIT changed();
        load();
    });
}

Task<> ManagedOfficesController::actionNow(Request request)
{
    // The platform owner counts as recently confirmed, so no password is asked of the owner.
    const bool confirmed = co_await untilClosed(owner_password::confirmDesignPassword(host(), context()));
    if (confirmed) {
        co_await operate(std::move(request));
    }
    busy_ = false;
    Q_EMIT changed();
    load();
}

Task<> ManagedOfficesController::operate(Request request)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    ApiClient &api = context().api();
    if (request.operation == Operation::enroll) {
        std::vector<PickedFile> picked = co_await untilClosed(picker_(host()));
        if (picked.empty()) {
            co_return;
        }
        Json body = Json::object();
        const QString typed = request.text.trimmed();
        body["label"] = json::toStd(
            typed.isEmpty() ? inlineText(context().isArabic(), u"مكتب المحاماة", u"Law office") : typed);
        body["connection"] = managed_offices::managementFile(picked.front());
        co_await api.post(listPath, std::move(body), std::move(options));
    } else if (request.operation == Operation::sync) {
        // The id is one segment or nothing is sent: "/" or ".." must not carry the token elsewhere.
        const QString officeId = request.text;
        const QString path = api::path({ "platform", "managed-offices", api::Id { officeId }, "sync" });
        co_await api.post(path, Json::object(), std::move(options));
    } else {
        Json body = Json::object();
        body["version"] = json::toStd(request.text.trimmed());
        body["sequence"] = managed_offices::sequence(request.sequence);
        co_await api.post(listPath + QStringLiteral("/publish-release"), std::move(body), std::move(options));
    }
}

ManagedOfficesPage::ManagedOfficesPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , arabic_(context.isArabic())
    , controller_(new ManagedOfficesController(context, this))
{
    setObjectName(QStringLiteral("ManagedOfficesPage"));
    const bool ar = arabic_;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ScrollingPart part = platform_page::body(this, "managed-body");
    outer->addWidget(part.scroll);
    QWidget *content = part.content;
    QVBoxLayout *column = part.column;
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    column->addWidget(
        platform_page::line(inlineText(ar, u"المكاتب والتحديثات", u"Office monitoring and updates"), content,
            "managed-title", TextRole::titleLarge));
    column->addWidget(plainLabel(inlineText(ar, u"أضف ملف إدارة المكتب المخصص لهذا المكتب.",
                                     u"Import the management file issued for this office."),
        content, "managed-hint"));
    BusyBarOptions bar;
    bar.name = "managed-loading";
    bar.thin = true;
    busyBar_ = busyBar(content, bar);
    column->addWidget(busyBar_);
    PlainLabelOptions errorOptions;
    errorOptions.name = "managed-error";
    error_ = errorLine(content, errorOptions);
    column->addWidget(error_);

    column->addWidget(plainLabel(
        inlineText(ar, u"اسم المكتب في لوحة المتابعة", u"Office label"), content, "managed-label-caption"));
    label_ = new QLineEdit(content);
    label_->setObjectName(QStringLiteral("managed-label"));
    column->addWidget(label_);
    auto *buttons = new QHBoxLayout;
    enroll_ = new QPushButton(
        inlineText(ar, u"إضافة ملف إدارة المكتب", u"Import management connection"), content);
    enroll_->setObjectName(QStringLiteral("managed-enroll"));
    refresh_ = new QPushButton(inlineText(ar, u"تحديث الحالة", u"Refresh status"), content);
    refresh_->setObjectName(QStringLiteral("managed-refresh"));
    buttons->addWidget(enroll_);
    buttons->addWidget(refresh_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    column->addWidget(dividerLine(content));
    column->addWidget(platform_page::line(
        inlineText(ar, u"نشر حزمة Windows المجهزة محليًا", u"Publish the locally prepared Windows package"),
        content, "managed-publish-title", TextRole::titleSmall));
    auto *fields = new QHBoxLayout;
    const auto field
        = [&](const char16_t *arabic, const char16_t *english, const char *name, const QString &initial) {
              auto *box = new QVBoxLayout;
              box->addWidget(plainLabel(inlineText(ar, arabic, english), content));
              auto *input = new QLineEdit(initial, content);
              input->setObjectName(QString::fromLatin1(name));
              // Versions and numbers read left to right in both faces.
              input->setLayoutDirection(Qt::LeftToRight);
              box->addWidget(input);
              fields->addLayout(box, 1);
              return input;
          };
    version_ = field(u"الإصدار", u"Version", "managed-version", QStringLiteral("R4.1"));
    sequence_ = field(
        u"رقم النشر المتزايد", u"Increasing release sequence", "managed-sequence", QStringLiteral("1"));
    sequence_->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addLayout(fields);
    publish_ = new QPushButton(inlineText(ar, u"نشر الحزمة المجهزة", u"Publish prepared package"), content);
    publish_->setObjectName(QStringLiteral("managed-publish"));
    column->addWidget(publish_, 0, Qt::AlignLeading);

    column->addWidget(dividerLine(content));
    empty_ = plainLabel(
        inlineText(ar, u"لم يُربط مكتب بعد", u"No office enrolled yet"), content, "managed-empty");
    column->addWidget(empty_);
    cards_ = new QVBoxLayout;
    cards_->setSpacing(8);
    column->addLayout(cards_);
    column->addStretch(1);

    ManagedOfficesController *controller = controller_;
    connect(enroll_, &QPushButton::clicked, controller,
        [this, controller] { controller->enroll(label_->text()); });
    connect(refresh_, &QPushButton::clicked, controller, &ManagedOfficesController::load);
    connect(publish_, &QPushButton::clicked, controller,
        [this, controller] { controller->publish(version_->text(), sequence_->text()); });
    connect(controller, &PageController::changed, this, &ManagedOfficesPage::redraw);
    redraw();
}

void ManagedOfficesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->start();
}

void ManagedOfficesPage::redraw()
{
    const ManagedOfficesController &controller = *controller_;
    const bool ar = arabic_;
    const bool busy = controller.busy();
    busyBar_->setVisible(busy || controller.loading());
    error_->setText(controller.error());
    error_->setVisible(!controller.error().isEmpty());
    enroll_->setEnabled(!busy);
    refresh_->setEnabled(!busy);
    publish_->setEnabled(!busy);
    for (QWidget *card : shown_) {
        retire(card);
    }
    shown_.clear();
    const RecordListModel &offices = controller.offices();
    empty_->setVisible(offices.rowCount() == 0);
    const QString colon = QStringLiteral(": ");
    for (int i = 0; i < offices.rowCount(); ++i) {
        auto *body = new QWidget;
        auto *rows = new QVBoxLayout(body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(platform_page::line(
            offices.value(i, "label").toString(), body, "managed-office-label", TextRole::titleMedium));
        rows->addWidget(plainLabel(inlineText(ar, u"آخر فحص", u"Last checked") + colon
                + platform_page::leftToRight(offices.value(i, "last_checked").toString(), ar),
            body, "managed-office-checked"));
        if (offices.value(i, "attention").toBool()) {
            QLabel *attention = plainLabel(inlineText(ar, u"الاتصال أو المزامنة يحتاج متابعة",
                                               u"Connection or synchronization needs attention"),
                body, "managed-office-attention");
            tint(attention, Theme::of(this).platform.orange);
            rows->addWidget(attention);
        }
        rows->addWidget(plainLabel(inlineText(ar, u"الإصدار المتاح", u"Available version") + colon
                + platform_page::leftToRight(offices.value(i, "version").toString(), ar),
            body, "managed-office-version"));
        const QStringList titles = offices.value(i, "device_titles").toStringList();
        const QStringList lines = offices.value(i, "device_lines").toStringList();
        for (qsizetype d = 0; d < titles.size() && d < lines.size(); ++d) {
            auto *device = new QWidget(body);
            device->setObjectName(QStringLiteral("managed-device"));
            auto *deviceRows = new QVBoxLayout(device);
            deviceRows->setContentsMargins(8, 2, 8, 2);
            deviceRows->setSpacing(0);
            deviceRows->addWidget(
                plainLabel(platform_page::leftToRight(titles[d], ar), device, "managed-device-id"));
            QLabel *line
                = plainLabel(platform_page::leftToRight(lines[d], ar), device, "managed-device-line");
            tint(line, Tint::muted);
            deviceRows->addWidget(line);
            rows->addWidget(device);
        }
        auto *sync = new QPushButton(
            inlineText(ar, u"إرسال التحديث والتصميم وفحص الأجهزة", u"Send update, design and check devices"),
            body);
        sync->setObjectName(QStringLiteral("managed-sync"));
        sync->setEnabled(!busy);
        connect(sync, &QPushButton::clicked, controller_, [this, i] { controller_->sync(i); });
        rows->addWidget(sync, 0, Qt::AlignLeading);
        auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), this);
        card->setObjectName(QStringLiteral("managed-office"));
        cards_->addWidget(card);
        shown_.push_back(card);
    }
}

} // namespace rarade

#include "moc_managed_offices_page.cpp"
