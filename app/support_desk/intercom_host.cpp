#include "app/support_desk/intercom_host.h"

#include "app/support_desk/intercom_call_controls.h"
#include "app/support_desk/intercom_controller.h"
#include "app/ui/theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The raised card of a call, edged in the theme's red so that it reads as a call over any page.
class IntercomCard final : public QWidget {
public:
    IntercomCard(std::function<void()> onLayout, QWidget *parent)
        : QWidget(parent)
        , onLayout_(std::move(onLayout))
    {
        setObjectName(QStringLiteral("intercom-card"));
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    // The controls change their rows with the call's state; the card follows their height.
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            onLayout_();
        }
        return handled;
    }
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = Theme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        QPainterPath shape;
        shape.addRoundedRect(box, 14, 14);
        QColor shade = theme.scheme.onSurface;
        shade.setAlphaF(0.18);
        painter.fillPath(shape.translated(0, 2), shade);
        painter.fillPath(shape, theme.scheme.surface);
        painter.setPen(QPen(theme.scheme.error, 2));
        painter.drawPath(shape);
    }

private:
    std::function<void()> onLayout_;
};

} // namespace

OfficeIntercomHost::OfficeIntercomHost(
    PageContext context, IntercomMediaMaker makeMedia, bool arabic, QWidget *parent)
    : QWidget(parent)
    , context_(std::move(context))
    , makeMedia_(std::move(makeMedia))
    , arabic_(arabic)
{
    setObjectName(QStringLiteral("OfficeIntercomHost"));
}

OfficeIntercomHost::~OfficeIntercomHost()
{
    // The card's controls and any panel inside the child follow the controller: they go first.
    delete card_;
    card_ = nullptr;
    delete child_.data();
    if (controller_) {
        controller_->dispose();
    }
}

void OfficeIntercomHost::setChild(QWidget *child)
{
    // Made before the child comes in, so that panels inside it find it as they are placed.
    if (!controller_) {
        controller_ = std::make_unique<OfficeIntercomController>(
            context_.session(), context_.clock(), context_.timers(), makeMedia_);
        connect(controller_.get(), &OfficeIntercomController::changed, this, &OfficeIntercomHost::refresh);
    }
    if (child_ && child_ != child) {
        child_->deleteLater();
    }
    child_ = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        child->show();
    }
    refresh();
}

QWidget *OfficeIntercomHost::card() const
{
    return card_;
}

OfficeIntercomController *OfficeIntercomHost::of(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (const auto *host = qobject_cast<const OfficeIntercomHost *>(at)) {
            return host->controller();
        }
    }
    return nullptr;
}

void OfficeIntercomHost::refresh()
{
    const bool call = controller_ && controller_->call();
    if (call && !card_) {
        card_ = new IntercomCard([this] { placeCard(); }, this);
        auto *layout = new QVBoxLayout(card_);
        layout->setContentsMargins(20, 18, 20, 18);
        layout->addWidget(new OfficeIntercomCallControls(*controller_, arabic_, card_));
        card_->show();
    } else if (!call && card_) {
        card_->hide();
        card_->deleteLater();
        card_ = nullptr;
    }
    placeCard();
}

void OfficeIntercomHost::placeCard()
{
    if (!card_) {
        return;
    }
    const int width = this->width() < narrowWindow ? this->width() - 2 * cardMargin : cardWidth;
    const int height = card_->hasHeightForWidth() ? card_->heightForWidth(width) : card_->sizeHint().height();
    card_->setGeometry(this->width() - cardMargin - width, cardTop, width, height);
    // Above the frame, the desktop chrome's web view among it.
    card_->raise();
}

void OfficeIntercomHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (child_) {
        child_->setGeometry(rect());
    }
    placeCard();
}

} // namespace rarade

#include "moc_intercom_host.cpp"
