/*
 * Shows the office share page and passes the user's actions to its controller, which is the page's
 * child and owns the share's state. The widgets are built once in the constructor; after that,
 * each changed signal leads to refresh, which copies the controller's state into them. Clicks go
 * the other way: client, template and send buttons call the controller and do not alter the
 * widgets themselves. When the controller reports the share as sent, the page shows a notice and
 * removes itself.
 */
#include "app/clients/sharing/office_share_page.h"

#include "app/clients/sharing/share_destination_icon.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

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
    // The alignment keeps the icon at its fixed size in the middle instead of giving it the whole
    // row.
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
    // itemClicked reports user clicks and not selections made by code, so refresh can select the
    // chosen row again without calling the controller. The key comes from the item's data, as the
    // visible label is for display.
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
    // Plain text keeps the error from being read as markup.
    error_->setTextFormat(Qt::PlainText);
    error_->setStyleSheet(QStringLiteral("color: %1").arg(cssColor(theme.scheme.error)));
    alignAtReadingStart(error_);
    layout->addWidget(error_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("office-share-progress"));
    // A range of 0 to 0 makes Qt draw a moving busy bar without a percentage, which fits requests
    // of unknown length.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    layout->addWidget(progress_);
    send_ = new QPushButton(inlineText(arabic, "معاينة ثم إرسال", "Preview and send"), this);
    send_->setObjectName(QStringLiteral("office-share-send"));
    send_->setIcon(glyphIcon(filledIcon("send"), 20, theme.scheme.primary));
    connect(send_, &QPushButton::clicked, this, [this] { controller_->send(); });
    layout->addWidget(send_);
    layout->addStretch();
    // Connected before start is called below, because start emits changed straight away.
    connect(controller_, &PageController::changed, this, &OfficeSharePage::refresh);
    // The notice is given while the page still exists. deleteLater puts the removal off until
    // control is back in the event loop, so the controller, a child of this page, is not destroyed
    // while it is still emitting this signal.
    connect(controller_, &OfficeShareController::sent, this, [this] {
        context_.notice(this,
            inlineText(
                arabic_, "أضيفت المشاركة إلى طابور واتساب المكتب", "Sharing queued for office WhatsApp"));
        // The shell's overlay goes with the page.
        deleteLater();
    });
    // By now each widget that refresh touches has been created. This call shows the empty initial
    // state; start then turns the page busy and begins loading.
    refresh();
    controller_->start();
}

// Rewrites all changing parts from the controller's state and keeps nothing of its own, so it may
// run any number of times and in any state.
void OfficeSharePage::refresh()
{
    const OfficeShareController &state = *controller_;
    const bool busy = state.busy();
    clientRow_->setText(
        state.client() ? state.clientName() : inlineText(arabic_, "اختيار العميل", "Choose client"));
    clientRow_->setEnabled(!busy);
    const RecordListModel &entries = state.templates();
    // Clearing deletes the items along with their selection, so the loop rebuilds both from the
    // model.
    templates_->clear();
    for (int row = 0; row < entries.rowCount(); ++row) {
        const QString key = entries.value(row, "key").toString();
        auto *item = new QListWidgetItem(entries.value(row, "label").toString(), templates_);
        item->setData(Qt::UserRole, key);
        // With no template chosen the optional is empty and equals no key, so no row is selected.
        // With "b" chosen among "a" and "b", the second row is.
        item->setSelected(state.templateKey() == key);
    }
    templates_->setEnabled(!busy);
    // The list is also empty while the first load runs; the busy test keeps the hint from
    // appearing before the answer is known.
    noTemplates_->setVisible(entries.rowCount() == 0 && !busy);
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    progress_->setVisible(busy);
    send_->setEnabled(state.canSend());
}

} // namespace rarade
