/*
 * Shows the open complaints as cards below a title, a refresh button, a busy bar, an error line
 * and an empty notice. The frame is built once; two signals then keep it current, rowsChanged
 * rebuilding the cards and changed setting what is visible. The first showing starts the read, and
 * after that the refresh button and a finished stop do. Each card's button hands its row number
 * back to the controller, which asks for the confirmation.
 */
#include "app/branches/branch_complaints.h"

#include "app/branches/branch_complaints_controller.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

PlatformBranchComplaints::PlatformBranchComplaints(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new BranchComplaintsController(context, this))
{
    setObjectName(QStringLiteral("PlatformBranchComplaints"));
    setLayoutDirection(context.direction());
    const bool arabic = context.isArabic();
    const QString title = inlineText(arabic, "شكاوى ربط الفروع", "Branch-link complaints");
    setWindowTitle(title);
    QVBoxLayout *column = scrollingColumn(this);
    auto *header = new QHBoxLayout;
    header->addWidget(plainLabel(title, this, { .name = "title", .role = TextRole::headlineSmall }), 1);
    refresh_ = new QToolButton(this);
    refresh_->setObjectName(QStringLiteral("refresh"));
    refresh_->setIcon(glyphIcon(outlinedIcon("refresh"), 20, tintColour(this, Tint::ink)));
    refresh_->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    refresh_->setAccessibleName(refresh_->toolTip());
    connect(refresh_, &QToolButton::clicked, controller_, &BranchComplaintsController::load);
    header->addWidget(refresh_);
    column->addLayout(header);
    busy_ = busyBar(this, { .name = "loading", .thin = true });
    column->addWidget(busy_);
    error_ = errorLine(this, { .name = "loadError" });
    column->addWidget(error_);
    empty_ = new ReferenceCard(plainLabel(inlineText(arabic, "لا توجد شكاوى مفتوحة على روابط نشطة",
                                              "No open complaints on active links"),
                                   nullptr, "emptyText"),
        false, false, {}, QMargins(16, 16, 16, 16), this);
    empty_->setObjectName(QStringLiteral("empty"));
    column->addWidget(empty_);
    list_ = new QWidget(this);
    list_->setObjectName(QStringLiteral("complaints"));
    listColumn_ = new QVBoxLayout(list_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(8);
    column->addWidget(list_);
    column->addStretch();
    // The two signals stay apart so that a change of the loading state or the error text does not
    // rebuild the cards.
    connect(&controller_->complaints(), &RecordListModel::rowsChanged, this, [this] { redrawComplaints(); });
    connect(controller_, &PageController::changed, this, [this] { redraw(); });
    // The controller starts out loading, so this first pass shows the busy bar and disables
    // refresh until the first read ends.
    redraw();
}

void PlatformBranchComplaints::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again after a hide, so started_ keeps a return to the page from
    // starting another read.
    if (!started_) {
        started_ = true;
        controller_->load();
    }
}

void PlatformBranchComplaints::redraw()
{
    const BranchComplaintsController &c = *controller_;
    busy_->setVisible(c.loading());
    refresh_->setEnabled(!c.loading());
    error_->setText(c.error().value_or(QString()));
    error_->setVisible(c.error().has_value());
    // Hidden during a read and after a failure, when having no rows does not mean there are no
    // complaints.
    empty_->setVisible(c.empty());
}

void PlatformBranchComplaints::redrawComplaints()
{
    // takeAt hands over the item, and deleting that leaves its widget alive, so the card is
    // retired separately. takeAt gives null once the column is empty, which ends the loop.
    while (QLayoutItem *item = listColumn_->takeAt(0)) {
        if (item->widget()) {
            retire(item->widget());
        }
        delete item;
    }
    const RecordListModel &complaints = controller_->complaints();
    const bool arabic = controller_->context().isArabic();
    for (int row = 0; row < complaints.rowCount(); ++row) {
        auto *inner = new QWidget;
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(
            new GlyphIcon(outlinedIcon("account_tree"), 22, tintColour(this, Tint::brand), inner));
        const QString link = complaints.value(row, "title").toString();
        // The two serials keep their order inside an Arabic line.
        line->addWidget(plainLabel(arabic ? isolatedLeftToRight(link) : link, inner,
                            { .name = "complaintTitle", .role = TextRole::titleSmall }),
            1);
        auto *stop = new QPushButton(inlineText(arabic, "إنهاء المشاركة", "End sharing"), inner);
        stop->setObjectName(QStringLiteral("stopSharing"));
        setButtonVariant(stop, "text");
        // The button holds the row number and not the complaint, which fits as long as the cards
        // are rebuilt with the rows. stop looks the record up at the click and ignores a number
        // outside the list.
        connect(stop, &QPushButton::clicked, controller_, [this, row] { controller_->stop(row); });
        line->addWidget(stop);
        auto *card = new ReferenceCard(inner, false, false, {}, QMargins(16, 12, 16, 12), list_);
        // An id of 17 names the card "complaint-17".
        card->setObjectName(QStringLiteral("complaint-") + complaints.value(row, "id").toString());
        listColumn_->addWidget(card);
    }
}

} // namespace rarade

#include "moc_branch_complaints.cpp"
