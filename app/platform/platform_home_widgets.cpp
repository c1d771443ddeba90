/*
 * Measures, cuts and paints the widgets of the owner home. One line-breaking helper serves both
 * the height a long label asks for and the cut it shows, so the two agree at a given width. The
 * banner paints its picture itself and leaves the words to child labels, with a shade between that
 * has to follow each resize. Counters and shortcuts are put together from kit parts, the card or
 * the button around them taking the clicks.
 */
#include "app/platform/platform_home_widgets.h"

#include "app/dashboard/home/home_header_image.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

namespace rarade {

namespace {

constexpr int bannerHeight = 170;

// The lines text breaks into at width in font.
QStringList brokenLines(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    // A line has no length until its width is set, and the next one starts where it ends. The
    // pieces keep the spaces at their breaks, so the size of the first is also the offset of the
    // second in the text, which cut() relies on.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

TwoLineLabel::TwoLineLabel(QString text, QWidget *parent)
    : QLabel(parent)
    , full_(std::move(text))
{
    // Plain text shows markup in a label literally; word wrap makes QLabel's size policy depend on
    // heightForWidth().
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(full_);
}

QSize TwoLineLabel::minimumSizeHint() const
{
    return { 0, fontMetrics().lineSpacing() };
}

// Counts the lines of full_, not of the text shown, so a cut never changes the height asked for.
// Five lines at a spacing of 20 give min(2, 5) * 20 = 40; empty text still takes one line.
int TwoLineLabel::heightForWidth(int width) const
{
    const int lines = std::min<int>(2, std::max<qsizetype>(1, brokenLines(full_, font(), width).size()));
    return lines * fontMetrics().lineSpacing();
}

void TwoLineLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    cut(event->size().width());
}

// Starts from full_ each time, so a label widened again gets its whole text back and loses its
// tooltip.
void TwoLineLabel::cut(int width)
{
    const QStringList lines = brokenLines(full_, font(), std::max(1, width));
    if (lines.size() <= 2) {
        setText(full_);
        setToolTip(QString());
        return;
    }
    // Takes everything after the first line, not just the second, so that the text overruns the
    // width and gets its ellipsis. After a first line of 12 characters it starts at index 12.
    const QString second = fontMetrics().elidedText(full_.mid(lines[0].size()), Qt::ElideRight, width);
    setText(lines[0].trimmed() + u'\n' + second);
    setToolTip(full_);
}

PlatformHomeBanner::PlatformHomeBanner(bool arabic, QWidget *parent)
    : QWidget(parent)
    , image_(QStringLiteral(":/assets/zirore_vavoz_oman_header.jpg"))
    , shade_(new HomeHeaderShade(this, arabic ? Qt::RightEdge : Qt::LeftEdge,
          withAlpha(QColor::fromRgba(home_header_image::kNearBlack), 200), 0.85))
{
    setObjectName(QStringLiteral("platform-home-banner"));
    setMinimumHeight(bannerHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(4);
    layout->addStretch();
    const QColor white = DesktopPalette::of(this).onBrand();
    auto *over = plainLabel(inlineText(arabic, u"إدارة المنصة", u"Platform management"),
        TextStyle { .size = 14, .weight = 600, .color = white }, this,
        { .name = "platform-home-banner-kicker" });
    layout->addWidget(over);
    auto *title = plainLabel(inlineText(arabic, u"نظرة شاملة على المنصة", u"Platform overview"),
        TextStyle { .size = 26, .weight = 800, .color = white }, this,
        { .name = "platform-home-banner-title" });
    layout->addWidget(title);
    // The shade goes under both labels but still over the picture, which the banner paints beneath
    // its children.
    shade_->lower();
}

void PlatformHomeBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout holds the shade, so its size has to be set here.
    shade_->setGeometry(rect());
}

void PlatformHomeBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 20, 20);
    painter.setClipPath(box);
    painter.fillRect(rect(), QColor::fromRgba(home_header_image::kNearBlack));
    if (!image_.isNull()) {
        // Scales the picture until it covers the box and centres it: 1600 by 800 on a box of 800
        // by 170 becomes 800 by 400, drawn from y = (170 - 400) / 2 = -115, and the clip cuts the
        // overflow. Without a picture the dark fill stays.
        const QSize covered = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRect(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered),
            image_);
    }
}

PlatformHomeCounter::PlatformHomeCounter(
    const QString &label, IconGlyph icon, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *inside = new QWidget;
    auto *column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *glyph = new GlyphIcon(icon, 26, Theme::of(parent ? parent : this).scheme.primary, inside);
    column->addWidget(glyph, 0, Qt::AlignLeading);
    value_ = plainLabel(QStringLiteral("—"), TextStyle { .size = 28, .weight = 900 }, inside,
        { .name = "platform-home-counter-value", .wrap = false });
    column->addWidget(value_);
    auto *name = new TwoLineLabel(label, inside);
    name->setObjectName(QStringLiteral("platform-home-counter-label"));
    column->addWidget(name);
    card_ = new ReferenceCard(inside, false, true, std::move(onTap), QMargins(16, 14, 16, 14), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
}

void PlatformHomeCounter::setValue(const QString &value)
{
    value_->setText(value);
}

QString PlatformHomeCounter::value() const
{
    return value_->text();
}

bool PlatformHomeCounter::tappable() const
{
    // The cast holds because the constructor sets card_ to a ReferenceCard and nothing reassigns
    // it.
    return static_cast<ReferenceCard *>(card_)->tappable();
}

PlatformHomeShortcut::PlatformHomeShortcut(
    const QString &key, const QString &label, IconGlyph fallback, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("platform-home-shortcut-") + key);
    setAccessibleName(label);
    auto *inside = new QHBoxLayout(this);
    inside->setContentsMargins(10, 6, 12, 6);
    inside->setSpacing(8);
    auto *icon = new JourneyIcon(
        key, std::move(fallback), Theme::of(parent ? parent : this).scheme.primary, 24, this);
    // Icon and label cover much of the button, so both let the mouse through to it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(icon);
    QLabel *text = plainLabel(label, this, { .name = "platform-home-shortcut-label", .wrap = false });
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(text);
}

// The button has no text of its own, so QPushButton's hint alone would ignore the icon and label;
// the larger of the two hints wins in each direction.
QSize PlatformHomeShortcut::sizeHint() const
{
    return layout()->sizeHint().expandedTo(QPushButton::sizeHint());
}

} // namespace rarade

#include "moc_platform_home_widgets.cpp"
