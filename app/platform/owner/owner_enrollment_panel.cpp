/*
 * Builds the enrollment panel once and afterwards only refreshes it from its controller. User
 * actions go to the controller, whose changed() signal leads to redraw(), which reads the
 * controller's state and rebuilds the request cards. Either the notice or the body is visible,
 * depending on whether the session is still the panel's own. Session changes also pass through the
 * controller, so the rows are emptied before the panel draws again.
 */
#include "app/platform/owner/owner_enrollment_panel.h"

#include "app/net/session/app_session.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace rarade {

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
    // The trailing stretch keeps the cards at the top of the list; redraw() relies on it being the
    // last item.
    list_->addStretch();
    listContent_ = list.content;
    column->addWidget(list.scroll, 1);
    outer->addWidget(body_);

    connect(refresh_, &QPushButton::clicked, controller_, &OwnerEnrollmentController::load);
    connect(close_, &QPushButton::clicked, this, [this] { finish(Json()); });
    // The panel as context: the listener goes with it.
    connect(&context.session(), &AppSession::changed, this, [this] { controller_->sessionChanged(); });
    // Connected before load(), which emits changed() at once to show its progress.
    connect(controller_, &PageController::changed, this, [this] { redraw(); });
    // Settles which of the notice and the body is visible before the first load starts.
    redraw();
    controller_->load();
}

// Cards are rebuilt on every change instead of updated, so the row index held by a card's button
// matches the list it was drawn from.
void OwnerEnrollmentPanel::redraw()
{
    OwnerEnrollmentController &controller = *controller_;
    const bool current = controller.current();
    notice_->setVisible(!current);
    body_->setVisible(current);
    for (QWidget *card : cards_) {
        retire(card);
    }
    // Emptied together with the retiring above, so no card is retired twice, also when the session
    // is not current and the method returns early.
    cards_.clear();
    if (!current) {
        return;
    }
    // Refresh waits for both a load and a review, so its button cannot start a second load beside
    // the first. Closing is held back only by a review, not by a load.
    refresh_->setEnabled(!controller.loading() && !controller.busy());
    close_->setEnabled(!controller.busy());
    loadingBar_->setVisible(controller.loading());
    error_->setText(controller.error());
    error_->setVisible(!controller.error().isEmpty());
    const RecordListModel &requests = controller.requests();
    // The empty text needs a finished load without an error. As loading() starts out true, it does
    // not flash up before the first answer.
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
        // Expiry is tested first: a lapsed request that still awaits review shows the expiry line
        // and gets no review button.
        if (requests.value(i, "expired").toBool()) {
            rows->addWidget(
                plainLabel(QString::fromUtf16(u"انتهت صلاحية الطلب"), content, "enrollment-request-expired"));
        } else if (requests.value(i, "reviewable").toBool()) {
            auto *review = new QPushButton(QString::fromUtf16(u"مراجعة واعتماد السعة"), content);
            // The office's id makes the name differ between the cards of different offices.
            review->setObjectName(QStringLiteral("enrollment-") + requests.value(i, "office_id").toString());
            setButtonVariant(review, "outlined");
            review->setEnabled(!controller.busy());
            // Captures the index, not the record; review() checks it against the list again when
            // clicked.
            connect(review, &QPushButton::clicked, controller_, [this, i] { controller_->review(i); });
            rows->addWidget(review, 0, Qt::AlignLeading);
        }
        auto *card = new ReferenceCard(content, false, false, {}, QMargins(16, 12, 16, 12), listContent_);
        card->setObjectName(QStringLiteral("enrollment-request"));
        // Inserts just before the stretch, keeping the rows' order: with only the stretch the
        // count is 1 and the first card goes to 0, then the count is 2 and the next goes to 1.
        list_->insertWidget(list_->count() - 1, card);
        cards_.push_back(card);
    }
}

} // namespace rarade

#include "moc_owner_enrollment_panel.cpp"
