#include "app/support_desk/intercom_page.h"

#include "app/support_desk/intercom_panel.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

OfficeIntercomPage::OfficeIntercomPage(PageContext context, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OfficeIntercomPage"));
    const bool arabic = context.isArabic();
    setLayoutDirection(context.direction());
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *title = new QLabel(inlineText(arabic, "الإنتركوم الداخلي", "Office intercom"), body);
    title->setObjectName(QStringLiteral("intercom-page-title"));
    title->setFont(Theme::of(this).font(TextRole::titleMedium));
    column->addWidget(title);
    panel_ = new OfficeIntercomPanel(context, arabic, false, body);
    column->addWidget(panel_, 1);
    card_ = new ReferenceCard(body, false, true, {}, QMargins(20, 12, 20, 12), this);
    card_->setObjectName(QStringLiteral("intercom-page-card"));
    card_->setFixedWidth(cardWidth);
    // The picker fits the card's height; a call's controls may take more rather than be cut.
    card_->setMinimumHeight(cardHeight);
    card_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Centred in the content area, and as wide as the area allows up to the card's width.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->addWidget(card_, 1, 1);
}

void OfficeIntercomPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Narrower than the card's width when the content area is.
    card_->setFixedWidth(std::max(0, std::min(cardWidth, width() - 32)));
}

} // namespace rarade

#include "moc_intercom_page.cpp"
