/*
 * Walks the user through a campaign send: choosing clients, filling in the template form, reading
 * the server's preview and confirming. campaignFlow() drives the steps and stops when one is
 * cancelled or the page is no longer shown. The steps share one Run, where the first dialog leaves
 * the clients and previewNow() leaves the request and its preview. On confirmation that same
 * request, with the template revisions from the preview, goes out through the page's action(),
 * which refuses work while busy.
 */
#include "app/whatsapp/whatsapp_campaign.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/whatsapp/campaign_clients.h"
#include "app/whatsapp/whatsapp_assistant_state.h"
#include "app/whatsapp/whatsapp_card.h"

#include <nlohmann/json.hpp>

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

// Shared by pointer between the flow and the callbacks of its dialogs. pending is the body of the
// latest submit, and preview is filled only once the server has answered it.
struct Run {
    QStringList clients;
    std::optional<Json> pending;
    std::optional<Json> preview;
};

// Each submit is a new request with a new id; only a preview that came back lets the flow go on.
Task<> previewNow(ApiClient &api, std::shared_ptr<Run> run, url::QueryItems values, AbortSignal abort)
{
    // The request is stored and the old preview cleared before the post, so an earlier preview
    // cannot stand beside a newer request. If the post throws, preview stays empty and
    // campaignFlow() goes no further.
    run->pending = campaign::request(api::requestUuid(), values, run->clients);
    run->preview.reset();
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    auto answer = co_await api.post(QLatin1String(campaign::previewPath), *run->pending, std::move(options));
    run->preview = std::move(answer);
}

Task<> send(ApiClient &api, Json body, AbortSignal abort)
{
    ApiClient::WriteOptions options;
    options.abort = std::move(abort);
    co_await api.post(QLatin1String(campaign::sendPath), std::move(body), std::move(options));
}

std::vector<FieldSpec> campaignFields(const WhatsAppAssistantState &state,
    std::optional<QString> initialTemplate, std::optional<QString> initialCategory)
{
    // Inline pairs, not catalog keys: "Template" and "Category" are the form's own words here.
    const bool ar = state.context().isArabic();
    std::vector<FieldSpec> fields;
    FieldSpec key;
    key.key = QStringLiteral("template_key");
    key.label = inlineText(ar, u"القالب", u"Template");
    key.required = true;
    key.options = campaign::formChoices(state.templates());
    key.initial = std::move(initialTemplate);
    fields.push_back(std::move(key));
    FieldSpec category;
    category.key = QStringLiteral("category");
    category.label = inlineText(ar, u"نوع الرسالة", u"Category");
    category.required = true;
    category.options
        = url::QueryItems { { QStringLiteral("utility"), inlineText(ar, u"إجرائية", u"Utility") },
              { QStringLiteral("marketing"), inlineText(ar, u"تسويقية", u"Marketing") },
              { QStringLiteral("authentication"), inlineText(ar, u"تحقق", u"Authentication") } };
    // Without a category from the caller the form opens on utility; the template field gets no
    // such default.
    category.initial = initialCategory.value_or(QStringLiteral("utility"));
    fields.push_back(std::move(category));
    for (const QString &name : campaign::valueKeys()) {
        FieldSpec value;
        value.key = name;
        // The form shows the catalog's text for a key it holds.
        value.label = name;
        fields.push_back(std::move(value));
    }
    return fields;
}

// Completes once the page's running load or action has ended.
Task<> untilIdle(WhatsAppAssistantState &state)
{
    if (!state.busy()) {
        co_return;
    }
    Completion<> idle;
    auto heard = std::make_shared<QMetaObject::Connection>();
    *heard = QObject::connect(&state, &PageController::changed, &state, [&state, idle, heard] {
        // changed() is emitted for many reasons, so busy() is asked each time. The connection is
        // cut before completing, so a later change cannot complete idle a second time.
        if (!state.busy()) {
            QObject::disconnect(*heard);
            idle.complete();
        }
    });
    co_await idle;
}

} // namespace

CampaignPreviewDialog::CampaignPreviewDialog(const campaign::Preview &preview, bool arabic, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("wa-campaign-preview"));
    setLayoutDirection(readingDirection(arabic));
    setWindowTitle(inlineText(arabic, u"معاينة حسب لغة العميل", u"Preview by client language"));
    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("wa-campaign-preview-scroll"));
    scroll->setFixedWidth(560);
    scroll->setMinimumHeight(360);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    for (const QString &line : preview.lines) {
        // The face's own direction, whichever language's label opens the line.
        const QChar mark = arabic ? QChar(0x200F) : QChar(0x200E);
        auto *shown = assistant::label(mark + line, content, 13, true);
        shown->setObjectName(QStringLiteral("wa-campaign-language-line"));
        column->addWidget(shown);
    }
    auto *line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    // A copy for the row builder below, which then does not depend on how long the caller's
    // preview lives.
    std::vector<campaign::PreviewItem> items = preview.items;
    auto *rows = new PagedResultRows(
        int(items.size()), 1,
        [items](int index, QWidget *rowParent) {
            const campaign::PreviewItem &item = items[size_t(index)];
            auto *box = new QWidget(rowParent);
            box->setObjectName(QStringLiteral("wa-campaign-item"));
            // Each message is laid out in its own direction, not the dialog's: a right-to-left
            // item in an English dialog still starts at the right. AlignLeading on the body
            // follows this direction.
            box->setLayoutDirection(item.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            auto *lines = new QVBoxLayout(box);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->addWidget(assistant::label(item.heading, box, 12, true));
            auto *body = assistant::label(item.body, box, 13);
            body->setObjectName(QStringLiteral("wa-campaign-item-body"));
            body->setAlignment(Qt::AlignLeading | Qt::AlignTop);
            lines->addWidget(body);
            return box;
        },
        content);
    column->addWidget(rows);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(
        Strings::forLanguage(arabic)(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("wa-campaign-cancel"));
    confirm_ = buttons->addButton(inlineText(arabic, u"تأكيد الجدولة عبر Meta · قد تُحتسب رسوم",
                                      u"Confirm Meta queue · charges may apply"),
        QDialogButtonBox::AcceptRole);
    confirm_->setObjectName(QStringLiteral("wa-campaign-confirm"));
    // The button roles decide which signal fires, and campaignFlow() goes on only when the dialog
    // ends as Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
}

Task<> campaignFlow(WhatsAppAssistantState &state, std::optional<QString> initialTemplate,
    std::optional<QString> initialCategory)
{
    const bool ar = state.context().isArabic();
    auto run = std::make_shared<Run>();
    auto *clients = new CampaignClientsDialog(state.context(), state.host());
    clients->setAttribute(Qt::WA_DeleteOnClose);
    // The selection is copied out while the dialog still exists, since it deletes itself on
    // closing. On a cancel this does not run, so clients stays empty and the flow ends.
    QObject::connect(clients, &QDialog::accepted, clients,
        [run, clients] { run->clients = clients->controller().selection(); });
    clients->open();
    co_await state.untilClosed(awaitDialog(clients));
    // The page may have been left during the wait, so shown() is asked after each dialog before
    // the next step.
    if (run->clients.isEmpty() || !state.shown()) {
        co_return;
    }

    // The key the form passes is ignored, because previewNow() makes its own id for each submit.
    // Holding run by shared pointer lets the flow read the result after the form has closed.
    FormSubmit submit
        = [api = &state.context().api(), run, abort = state.abortSignal()](
              url::QueryItems values, QString) { return previewNow(*api, run, std::move(values), abort); };
    std::vector<FieldSpec> fields
        = campaignFields(state, std::move(initialTemplate), std::move(initialCategory));
    const QString title = inlineText(ar, u"إعداد إرسال قالب للعملاء", u"Prepare client template send");
    auto submitted = co_await state.untilClosed(
        forms::editForm(state.host(), state.context(), title, std::move(fields), std::move(submit)));
    if (!submitted || !run->pending || !run->preview || !state.shown()) {
        co_return;
    }

    const campaign::Preview preview = campaign::preview(*run->preview, ar);
    auto *dialog = new CampaignPreviewDialog(preview, ar, state.host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int confirmed = co_await state.untilClosed(awaitDialog(dialog));
    if (confirmed != QDialog::Accepted || !state.shown()) {
        co_return;
    }
    // The body sent is the one that was previewed, built from the same clients and form values.
    // The revisions come from the preview, so the request names the template revisions the user
    // was shown.
    Json body = std::move(*run->pending);
    body["template_revisions"] = preview.templateRevisions;
    // The user confirmed a paid send: one refused because a load runs must not look as if it went.
    // The text waits for that load, which would clear it.
    if (state.busy()) {
        // Only the error text waits here. The send is not tried again once the page is idle; the
        // user has to start the flow anew.
        co_await state.untilClosed(untilIdle(state));
        state.setError(state.actionFailure());
        co_return;
    }
    // Nothing is awaited between the busy test and this call, so action() does not refuse it. The
    // callable keeps its own copy of the body, since the flow ends here while the send goes on.
    state.action([api = &state.context().api(), body, abort = state.abortSignal()] {
        return send(*api, body, abort);
    });
}

} // namespace rarade

#include "moc_whatsapp_campaign.cpp"
