/*
 * Presents the activity history as a dialog whose content area switches between a spinner, a
 * message and a paged list of cards. The first show starts the loading, the controller's changed
 * signal triggers a rebuild from its current state, and the pager buttons call back into the
 * controller. The dialog therefore keeps no paging state of its own. The coroutine at the end is
 * the way in: it checks the permission, opens the dialog and waits for it to close.
 */
#include "app/ui/activity_history_dialog.h"

#include "app/ui/paged_list.h"

#include "app/ui/ui_style.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr QSize kContentSize(600, 360);
constexpr int kIconSize = 28;

// A page of the content area that centres one widget.
QWidget *centred(QWidget *child, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    // The layout makes the page the child's parent. rebuild() relies on this when it reaches the
    // message page through message_->parentWidget().
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

} // namespace

// The controller is a child of the dialog and is destroyed with it.
ActivityHistoryDialog::ActivityHistoryDialog(const PageContext &context, QString panel, QWidget *parent)
    : QDialog(parent)
    , strings_(context.strings())
    , controller_(new ActivityHistoryController(context, std::move(panel), this))
{
    setObjectName(QStringLiteral("activityHistory"));
    setWindowDirection(this, context);
    setWindowTitle(pick("سجل الإجراءات", "Activity history"));
    auto *layout = new QVBoxLayout(this);

    content_ = new QStackedWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    // A fixed size keeps the dialog from resizing as the spinner, messages and lists of different
    // lengths take turns.
    content_->setFixedSize(kContentSize);
    layout->addWidget(content_);

    auto *spinner = new QProgressBar;
    spinner->setObjectName(QStringLiteral("spinner"));
    // An empty range turns the bar into a busy indicator, as the progress is not known.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    spinnerPage_ = centred(spinner, content_);
    content_->addWidget(spinnerPage_);

    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("message"));
    // Plain text, so that markup characters in a failure text are shown literally.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    message_->setMaximumWidth(kContentSize.width() - 40);
    content_->addWidget(centred(message_, content_));

    listPage_ = new QWidget(content_);
    auto *listLayout = new QVBoxLayout(listPage_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    const ui::PagedList list
        = ui::addPagedList(listLayout, listPage_, pick("السابق", "Previous"), pick("التالي", "Next"));
    rows_ = list.rows;
    previous_ = list.previous;
    pageLabel_ = list.pageLabel;
    next_ = list.next;
    content_->addWidget(listPage_);
    connect(previous_, &QPushButton::clicked, controller_, &ActivityHistoryController::previousPage);
    connect(next_, &QPushButton::clicked, controller_, &ActivityHistoryController::nextPage);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close
        = buttons->addButton(strings_.call(QStringLiteral("close")), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(controller_, &PageController::changed, this, &ActivityHistoryDialog::rebuild);
    // Shows the spinner for the initial idle state. It comes last because rebuild() uses the
    // widgets created above.
    rebuild();
}

void ActivityHistoryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for example after being hidden; only the first time
    // starts at page 1.
    if (!opened_) {
        opened_ = true;
        controller_->open();
    }
}

QString ActivityHistoryDialog::pick(const char *arabic, const char *english) const
{
    return QString::fromUtf8(strings_.isArabic() ? arabic : english);
}

void ActivityHistoryDialog::rebuild()
{
    // The last item of the layout is kept, since new cards are inserted in front of it.
    while (rows_->count() > 1) {
        // The pager button that started this rebuild may be among the senders: delete later.
        QLayoutItem *item = rows_->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt() hands over the layout item alone; its widget is a separate object, already
        // scheduled for deletion above.
        delete item;
    }

    switch (controller_->state().status) {
    // Idle shares the spinner, so the time before the first load looks like loading.
    case PageController::Status::idle:
    case PageController::Status::loading:
        content_->setCurrentWidget(spinnerPage_);
        return;
    case PageController::Status::failed:
        message_->setText(controller_->state().failure);
        content_->setCurrentWidget(message_->parentWidget());
        return;
    case PageController::Status::loaded:
        break;
    }
    // A loaded page without rows reuses the message page instead of showing an empty list.
    if (controller_->rows().empty()) {
        message_->setText(pick("لا توجد إجراءات مسجّلة لهذه اللوحة.", "No recorded activity for this panel."));
        content_->setCurrentWidget(message_->parentWidget());
        return;
    }

    // The style's reload icon stands in where the icon theme lacks the named one.
    const QIcon icon = QIcon::fromTheme(
        QStringLiteral("document-open-recent"), style()->standardIcon(QStyle::SP_BrowserReload));
    for (const ActivityRow &entry : controller_->rows()) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("card"));
        card->setStyleSheet(ui::cardStyle());
        auto *row = new QHBoxLayout(card);
        auto *iconLabel = new QLabel(card);
        iconLabel->setPixmap(icon.pixmap(kIconSize, kIconSize));
        row->addWidget(iconLabel, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(entry.title, card);
        title->setObjectName(QStringLiteral("title"));
        // Names come from the records, so a "<b>" in one must stay text.
        title->setTextFormat(Qt::PlainText);
        QFont titleFont = title->font();
        titleFont.setBold(true);
        title->setFont(titleFont);
        auto *subtitle = new QLabel(entry.action + QLatin1Char('\n') + entry.time, card);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setStyleSheet(ui::subtitleStyle());
        // Held to the leading edge: a Latin name in the Arabic dialog would otherwise follow its
        // own direction to the far side of the card.
        texts->addWidget(title, 0, Qt::AlignLeading);
        texts->addWidget(subtitle, 0, Qt::AlignLeading);
        row->addLayout(texts, 1);
        // Inserting before the kept last item preserves the controller's order: with only that
        // item present, the first card goes to index 0, the second to 1.
        rows_->insertWidget(rows_->count() - 1, card);
    }
    pageLabel_->setText(QString::number(controller_->page()));
    // Both limits are asked afresh on each rebuild, as they depend on the page and total just
    // loaded.
    previous_->setEnabled(controller_->canGoBack());
    next_->setEnabled(controller_->canGoForward());
    content_->setCurrentWidget(listPage_);
}

Task<> showPanelAudit(QWidget *parent, PageContext context, QString panel)
{
    // Tested before a dialog exists: the controller's open() does nothing without the permission,
    // and the dialog would stay on its spinner.
    if (!context.can(ActivityHistoryController::kPermission)) {
        co_return;
    }
    auto *dialog = new ActivityHistoryDialog(context, std::move(panel), parent);
    // The dialog frees itself when closed, so it is not touched after the wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_await awaitDialog(dialog);
}

} // namespace rarade

#include "moc_activity_history_dialog.cpp"
