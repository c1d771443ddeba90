#include "app/clients/sharing/office_share_page.h"

#include "app/clients/sharing/share_destination_icon.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

const QString previewPath = QStringLiteral("/channels/whatsapp/assistant/sharing/preview");
const QString sendPath = QStringLiteral("/channels/whatsapp/assistant/sharing/send");

Json member(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    return value ? *value : Json();
}

} // namespace

OfficeShareController::OfficeShareController(PageContext context, bool arabic, Json document, QString text,
    SharePasswordCheck confirmPassword, QObject *parent)
    : PageController(std::move(context), parent)
    , arabic_(arabic)
    , document_(std::move(document))
    , text_(std::move(text))
    , confirmPassword_(std::move(confirmPassword))
    , requestId_(api::requestUuid())
{
}

QString OfficeShareController::text(const char *arabic, const char *english) const
{
    return inlineText(arabic_, arabic, english);
}

bool OfficeShareController::usable(const Json &item)
{
    if (json::text(item, "status") != QLatin1String("approved")
        || json::text(item, "category") != QLatin1String("utility")) {
        return false;
    }
    const Json *variables = json::find(item, "variables");
    if (!variables || !variables->is_array()) {
        return false;
    }
    for (const Json &variable : *variables) {
        if (json::asText(variable) == QLatin1String("secure_link")) {
            return true;
        }
    }
    return false;
}

std::vector<std::pair<QString, QString>> OfficeShareController::entries() const
{
    std::vector<std::pair<QString, QString>> out;
    for (const Json &item : templates_) {
        const QString key = forms::textForm(json::find(item, "template_key"));
        QString label = json::text(item, "display_name").value_or(QString());
        if (label.isEmpty()) {
            label = key;
        }
        auto found
            = std::find_if(out.begin(), out.end(), [&key](const auto &entry) { return entry.first == key; });
        if (found == out.end()) {
            out.emplace_back(key, label);
        } else {
            // One revision per language: the last one names the entry.
            found->second = label;
        }
    }
    return out;
}

void OfficeShareController::start()
{
    busy_ = true;
    emit changed();
    run(load(), [](const std::exception &) {});
}

Task<> OfficeShareController::load()
{
    std::vector<Json> usableTemplates;
    std::optional<Json> client;
    bool failed = false;
    try {
        ApiClient &api = context().api();
        ApiClient::GetOptions templateOptions { .abort = abortSignal() };
        const Json answer = co_await api.get(
            QStringLiteral("/channels/whatsapp/assistant/templates"), std::move(templateOptions));
        if (const Json *items = json::find(answer, "items"); items && items->is_array()) {
            for (const Json &item : *items) {
                if (usable(item)) {
                    usableTemplates.push_back(item);
                }
            }
        }
        const Json *clientId = json::find(document_, "client_id");
        const QString id = clientId && !clientId->is_null() ? forms::textForm(clientId) : QString();
        if (!id.isEmpty()) {
            ApiClient::GetOptions clientOptions { .abort = abortSignal() };
            const QString path = api::path({ "clients", api::Id { id } });
            Json record = co_await api.get(path, std::move(clientOptions));
            if (record.is_object()) {
                client = std::move(record);
            } else {
                failed = true;
            }
        }
    } catch (const ApiFailure &) {
        failed = true;
    } catch (const FormatError &) {
        failed = true;
    }
    abortSignal().throwIfAborted();
    if (failed) {
        error_ = text("تعذر تجهيز المشاركة من المكتب", "Could not prepare office sharing");
    } else {
        templates_ = std::move(usableTemplates);
        if (client) {
            client_ = std::move(client);
        }
    }
    busy_ = false;
    emit changed();
}

void OfficeShareController::pickClient(QWidget *over)
{
    if (busy_) {
        return;
    }
    auto pick = [](OfficeShareController *self, QWidget *where) -> Task<> {
        std::optional<Json> picked = co_await self->untilClosed(
            forms::pickRecord(where, self->context(), QStringLiteral("clients")));
        if (picked) {
            self->client_ = std::move(*picked);
            emit self->changed();
        }
    };
    run(pick(this, over), [](const std::exception &) {});
}

void OfficeShareController::chooseTemplate(const QString &key)
{
    if (busy_) {
        return;
    }
    templateKey_ = key;
    emit changed();
}

void OfficeShareController::send(QWidget *over)
{
    if (!canSend()) {
        return;
    }
    run(sendNow(over), [](const std::exception &) {});
}

Task<bool> OfficeShareController::confirmMessage(QWidget *over, QString body)
{
    auto *dialog = new QDialog(over);
    dialog->setObjectName(QStringLiteral("officeShareConfirm"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setLayoutDirection(readingDirection(arabic_));
    applyCompactWorkspace(dialog);
    dialog->setWindowTitle(text("تأكيد المشاركة من واتساب المكتب", "Confirm office WhatsApp sharing"));
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new UserText(dialog->windowTitle(), Theme::of(over).text[TextRole::titleMedium], dialog);
    alignAtReadingStart(title);
    layout->addWidget(title);
    const auto [scroll, content, column]
        = scrollingPart(dialog, { .margins = QMargins(0, 0, 0, 0), .spacing = std::nullopt });
    const auto line = [&](const QString &said, const char *key) {
        auto *label = new QLabel(said, content);
        label->setObjectName(QLatin1String(key));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        alignAtReadingStart(label);
        column->addWidget(label);
        return label;
    };
    line(client_ ? forms::textForm(json::find(*client_, "name")) : QString(), "office-share-confirm-client");
    line(text("سيُرسل رابط آمن للمستند إلى بوابة العميل.",
             "A secure document link will be sent to the client portal."),
        "office-share-confirm-note");
    column->addSpacing(8);
    QLabel *message = line(body, "office-share-confirm-body");
    message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addStretch();
    layout->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *cancel = buttons->addButton(text("إلغاء", "Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("office-share-confirm-cancel"));
    QPushButton *send
        = buttons->addButton(text("إرسال من المكتب", "Send from office"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("office-share-confirm-send"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(send, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog->open();
    const int result = co_await untilClosed(awaitDialog(dialog));
    co_return result == QDialog::Accepted;
}

Task<> OfficeShareController::sendNow(QWidget *over)
{
    if (!canSend()) {
        co_return;
    }
    std::optional<QString> refusal;
    bool confirmed = false;
    try {
        const bool ok = co_await untilClosed(confirmPassword_(over, context()));
        confirmed = ok;
    } catch (const ApiFailure &failure) {
        refusal = forms::failureText(context().strings(), failure);
    }
    if (refusal) {
        // Nothing was sent; the user reads why and may try again.
        error_ = refusal;
        emit changed();
        co_return;
    }
    if (!confirmed || !canSend()) {
        co_return;
    }
    Json body = Json::object();
    body["request_id"] = requestId_.toStdString();
    body["client_id"] = member(*client_, "id");
    body["template_key"] = templateKey_->toStdString();
    body["text"] = text_.toStdString();
    body["document_id"] = member(document_, "id");
    body["expected_version"] = member(document_, "version");
    busy_ = true;
    emit changed();
    bool sent = false;
    bool failed = false;
    try {
        ApiClient &api = context().api();
        ApiClient::WriteOptions previewOptions { .abort = abortSignal() };
        const Json preview = co_await api.post(previewPath, body, std::move(previewOptions));
        busy_ = false;
        emit changed();
        QString message;
        if (const Json *items = json::find(preview, "items"); items && items->is_array() && !items->empty()) {
            message = json::text(items->front(), "body").value_or(QString());
        }
        const bool go = co_await confirmMessage(over, message);
        if (go) {
            busy_ = true;
            emit changed();
            Json sendBody = body;
            sendBody["template_revisions"] = member(preview, "template_revisions");
            sendBody["expected_preview_hash"] = member(preview, "preview_hash");
            ApiClient::WriteOptions sendOptions { .abort = abortSignal() };
            co_await api.post(sendPath, std::move(sendBody), std::move(sendOptions));
            sent = true;
        }
    } catch (const ApiFailure &) {
        failed = true;
    }
    abortSignal().throwIfAborted();
    if (failed) {
        error_ = text("لم تكتمل المشاركة؛ تحقق من ربط المكتب وموافقة العميل وقالب لغته وإتاحة بوابته.",
            "Sharing incomplete; check office connection, client consent, language template and portal "
            "access.");
    } else if (sent) {
        error_.reset();
    }
    busy_ = false;
    emit changed();
    if (sent) {
        emit this->sent();
    }
}

OfficeSharePage::OfficeSharePage(PageContext context, bool arabic, QString name, Json document, QString text,
    SharePasswordCheck confirmPassword, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , arabic_(arabic)
    , controller_(new OfficeShareController(
          context, arabic, std::move(document), std::move(text), std::move(confirmPassword), this))
{
    setObjectName(QStringLiteral("officeSharePage"));
    setLayoutDirection(readingDirection(arabic));
    applyCompactWorkspace(this);
    const Theme &theme = Theme::of(this);
    auto *layout = new QVBoxLayout(this);
    auto *title = new UserText(
        inlineText(arabic, "واتساب المكتب", "Office WhatsApp"), theme.text[TextRole::titleLarge], this);
    alignAtReadingStart(title);
    layout->addWidget(title);
    layout->addWidget(new ShareDestinationIcon(ShareDestination::officeWhatsApp, this), 0, Qt::AlignHCenter);
    auto *documentName = new UserText(name, theme.text[TextRole::headlineSmall], this);
    documentName->setObjectName(QStringLiteral("office-share-document"));
    documentName->setAlignment(Qt::AlignCenter);
    documentName->setWordWrap(true);
    layout->addWidget(documentName);
    clientRow_ = new QPushButton(this);
    clientRow_->setObjectName(QStringLiteral("office-share-client"));
    clientRow_->setIcon(glyphIcon(filledIcon("manage_search"), 20, theme.scheme.primary));
    connect(clientRow_, &QPushButton::clicked, this, [this] { controller_->pickClient(this); });
    layout->addWidget(clientRow_);
    auto *listLabel = new QLabel(inlineText(arabic, "قالب المشاركة", "Sharing template"), this);
    alignAtReadingStart(listLabel);
    layout->addWidget(listLabel);
    templates_ = new QListWidget(this);
    templates_->setObjectName(QStringLiteral("office-share-templates"));
    connect(templates_, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { controller_->chooseTemplate(item->data(Qt::UserRole).toString()); });
    layout->addWidget(templates_);
    noTemplates_ = new QLabel(
        inlineText(arabic, "أضف قالب مشاركة معتمدًا باللغة المفضلة للعميل من لوحة واتساب.",
            "Add an approved sharing template in the client’s preferred language from WhatsApp."),
        this);
    noTemplates_->setObjectName(QStringLiteral("office-share-no-templates"));
    noTemplates_->setWordWrap(true);
    alignAtReadingStart(noTemplates_);
    layout->addWidget(noTemplates_);
    auto *note = new QLabel(
        inlineText(arabic, "تُشارك نسخة المستند الحالية عبر بوابة العميل الآمنة، دون تعديل الأصل.",
            "The current document version is shared through the secure client portal."),
        this);
    note->setWordWrap(true);
    alignAtReadingStart(note);
    layout->addWidget(note);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("office-share-error"));
    error_->setWordWrap(true);
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(QStringLiteral("color: %1").arg(cssColor(theme.scheme.error)));
    alignAtReadingStart(error_);
    layout->addWidget(error_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("office-share-progress"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    send_ = new QPushButton(inlineText(arabic, "معاينة ثم إرسال", "Preview and send"), this);
    send_->setObjectName(QStringLiteral("office-share-send"));
    send_->setIcon(glyphIcon(filledIcon("send"), 20, theme.scheme.primary));
    connect(send_, &QPushButton::clicked, this, [this] { controller_->send(this); });
    layout->addWidget(send_);
    layout->addStretch();
    connect(controller_, &PageController::changed, this, &OfficeSharePage::refresh);
    connect(controller_, &OfficeShareController::sent, this, [this] {
        context_.notice(this,
            inlineText(
                arabic_, "أضيفت المشاركة إلى طابور واتساب المكتب", "Sharing queued for office WhatsApp"));
        // The shell's overlay goes with the page.
        deleteLater();
    });
    refresh();
    controller_->start();
}

void OfficeSharePage::refresh()
{
    const OfficeShareController &state = *controller_;
    const bool busy = state.busy();
    clientRow_->setText(state.client() ? forms::textForm(json::find(*state.client(), "name"))
                                       : inlineText(arabic_, "اختيار العميل", "Choose client"));
    clientRow_->setEnabled(!busy);
    const auto entries = state.entries();
    templates_->clear();
    for (const auto &[key, label] : entries) {
        auto *item = new QListWidgetItem(label, templates_);
        item->setData(Qt::UserRole, key);
        item->setSelected(state.templateKey() == key);
    }
    templates_->setEnabled(!busy);
    noTemplates_->setVisible(entries.empty() && !busy);
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    progress_->setVisible(busy);
    send_->setEnabled(state.canSend());
}

} // namespace rarade
