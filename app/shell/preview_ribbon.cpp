#include "app/shell/preview_ribbon.h"

#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr double bandFromCorner = 70;
constexpr double bandWidth = 24;
// The square the band's outer edge reaches across.
constexpr int cornerSide = 124;

} // namespace

// The band itself: drawn diagonally across its square, transparent to the mouse.
class PreviewRibbon::Band : public QWidget {
public:
    Band(const QString &text, QWidget *parent)
        : QWidget(parent)
        , text_(text)
    {
        setObjectName(QStringLiteral("preview-ribbon"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(cornerSide, cornerSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // From the corner, turned so that y points along the diagonal into the window: the band is
        // a strip across it at bandFromCorner, cut by the two edges.
        const bool atLeft = layoutDirection() == Qt::RightToLeft;
        painter.translate(atLeft ? 0 : width(), 0);
        painter.rotate(atLeft ? -45 : 45);
        const double reach = bandFromCorner + bandWidth;
        const QRectF band(-reach, bandFromCorner - bandWidth / 2, 2 * reach, bandWidth);
        painter.fillRect(band, tintColour(this, Tint::brand));
        painter.setFont(Theme::of(this).font(TextStyle { .size = 10.2, .weight = 900, .height = 1.0 }));
        painter.setPen(tintColour(this, Tint::onBrand));
        painter.drawText(band, Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

PreviewRibbon::PreviewRibbon(QWidget *child, QString text, QWidget *parent)
    : QWidget(parent)
    , text_(std::move(text))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    child->setParent(this);
    layout->addWidget(child);
    band_ = new Band(text_, this);
    band_->raise();
}

QRect PreviewRibbon::corner() const
{
    const bool atLeft = layoutDirection() == Qt::RightToLeft;
    return QRect(atLeft ? 0 : width() - cornerSide, 0, cornerSide, cornerSide);
}

void PreviewRibbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    band_->setGeometry(corner());
    band_->raise();
}

} // namespace rarade

#include "moc_preview_ribbon.cpp"
