/*
 * Builds the shared pieces that pages are put together from: scroll areas, reading-side alignment,
 * text in the user's chosen fonts, status pills, cards, banners and the sidebar. UserText looks up
 * the typography in scope and restyles itself when that changes; StatusPill and EmptyState put
 * their words in it. PlainCard paints the background that EmptyState and ErrorCard lay their
 * columns over, so their margins depend on its insets. Colours and fonts are looked up through a
 * widget, often the parent during construction, so the parent passed in decides the look.
 */
#include "app/ui/kit/common_widgets.h"

#include "app/ui/failure_texts.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"
#include "app/ui/user_typography.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Keeps a label's text, or a plain text field's lines, at the reading-start edge of the widget's
// direction, and follows a later change of it.
template<class Widget> class ReadingStartAlignment : public QObject {
public:
    // The filter is a child of the widget it watches, so it goes when the widget goes and nobody
    // has to keep a pointer to it.
    explicit ReadingStartAlignment(Widget *widget)
        : QObject(widget)
    {
        apply(widget);
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange) {
            apply(static_cast<Widget *>(watched));
        }
        // False lets the widget handle the direction change itself as well.
        return false;
    }

private:
    static Qt::Alignment side(const QWidget *widget)
    {
        return widget->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    }
    static void apply(QLabel *label)
    {
        // Without AlignAbsolute Qt mirrors left and right in a right-to-left widget, and the side
        // chosen here would be turned back. The vertical part is carried over, so a label centred
        // vertically stays so.
        label->setAlignment(Qt::AlignAbsolute | side(label) | (label->alignment() & Qt::AlignVertical_Mask));
    }
    // A line edit aligns by its text: a date would sit at the far side of an Arabic form.
    static void apply(QLineEdit *edit)
    {
        edit->setAlignment(Qt::AlignAbsolute | side(edit) | (edit->alignment() & Qt::AlignVertical_Mask));
    }
    // A plain text field lays its lines out from the left whatever its direction.
    static void apply(QPlainTextEdit *edit)
    {
        // The option is a copy: it has to be set on the document again to take effect.
        QTextOption option = edit->document()->defaultTextOption();
        option.setTextDirection(edit->layoutDirection());
        option.setAlignment(Qt::AlignAbsolute | side(edit));
        edit->document()->setDefaultTextOption(option);
    }
};

} // namespace

void retire(QWidget *piece)
{
    // Hiding the focus would hand it to the next control, and a scroll area scrolls to wherever
    // that is: the focus goes with the piece instead.
    if (QWidget *focus = QApplication::focusWidget();
        focus && (focus == piece || piece->isAncestorOf(focus))) {
        focus->clearFocus();
    }
    // Detaching takes the piece out of its parent at once, so a rebuilt page no longer finds it
    // there. The deletion waits for the event loop, so a piece can be retired from a handler of
    // its own signal. Hiding comes first because a widget without a parent is a window.
    piece->hide();
    piece->setParent(nullptr);
    piece->deleteLater();
}

QWidget *dividerLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

QScrollArea *scrollArea(QWidget *parent, const ScrollingOptions &options)
{
    auto *scroll = new QScrollArea(parent);
    if (options.name) {
        scroll->setObjectName(QLatin1String(options.name));
    }
    // The content follows the viewport's width, so wrapped texts reflow; its height may exceed the
    // viewport's and then scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (!options.sideways) {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The area and its viewport each fill a background of their own, so both are switched off for
    // the page behind to show.
    if (options.seeThrough) {
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
    }
    return scroll;
}

ScrollingPart scrollingPart(QWidget *parent, const ScrollingOptions &options)
{
    QScrollArea *scroll = scrollArea(parent, options);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    if (options.margins) {
        column->setContentsMargins(*options.margins);
    }
    if (options.spacing) {
        column->setSpacing(*options.spacing);
    }
    scroll->setWidget(content);
    // setWidget fills the content's background.
    content->setAutoFillBackground(!options.seeThrough);
    return { scroll, content, column };
}

QVBoxLayout *scrollingColumn(QWidget *page, const ScrollingOptions &options)
{
    // The page must not have a layout yet, since this one installs itself as the page's. The
    // caller adds its widgets to the returned inner column, not to the outer layout.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    const ScrollingPart part = scrollingPart(page, options);
    outer->addWidget(part.scroll);
    return part.column;
}

void alignAtReadingStart(QLabel *label)
{
    new ReadingStartAlignment<QLabel>(label);
}

void alignAtReadingStart(QPlainTextEdit *edit)
{
    new ReadingStartAlignment<QPlainTextEdit>(edit);
}

void alignAtReadingStart(QLineEdit *edit)
{
    new ReadingStartAlignment<QLineEdit>(edit);
}

// Trims the zeros at the end of a decimal by working on its text, so nothing is rounded: "12.500"
// gives "12.5" and "3.00" gives "3". Text of another shape comes back as it is, so "100" keeps its
// zeros and "1,200.50" is untouched. A null or invalid value shows a dash.
QString displayAmount(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("—");
    }
    const QString text = value.toString();
    static const QRegularExpression decimal(QStringLiteral("^(-?\\d+)\\.(\\d+)$"));
    const QRegularExpressionMatch match = decimal.match(text);
    if (!match.hasMatch()) {
        return text;
    }
    QString fraction = match.captured(2);
    while (fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    // When every decimal was a zero the point goes too.
    return fraction.isEmpty() ? match.captured(1) : match.captured(1) + QLatin1Char('.') + fraction;
}

UserText::UserText(const QString &text, std::optional<TextStyle> style, QWidget *parent)
    : MeasuredLabel(text, parent)
    , style_(std::move(style))
{
    // User text may contain markup characters; plain format shows them as typed.
    setTextFormat(Qt::PlainText);
    apply();
}

// Lays the user's typography over a style. A style counts as a heading from weight 600 or size 16,
// so size 12 at weight 600 takes the heading font and size 14 at weight 400 the body font. Family,
// fallback and weight are replaced, the weight becoming 700 or 400; size and colour stay. Without
// custom typography, or without a style, the style is returned unchanged.
std::optional<TextStyle> UserText::effectiveStyle(
    const UserTypography *typography, const std::optional<TextStyle> &style)
{
    if (!typography || !typography->custom() || !style) {
        return style;
    }
    const bool heading = style->weight.value_or(400) >= 600 || style->size.value_or(14) >= 16;
    TextStyle out = *style;
    out.family = heading ? typography->headingFont() : typography->bodyFont();
    out.fallback = QStringList { QString::fromLatin1(notoArabicFamily) };
    out.weight = (heading ? typography->headingBold() : typography->bodyBold()) ? 700 : 400;
    return out;
}

std::optional<TextStyle> UserText::effectiveStyle() const
{
    return effectiveStyle(TypographyScope::of(this), style_);
}

void UserText::setStyle(std::optional<TextStyle> style)
{
    style_ = std::move(style);
    apply();
}

bool UserText::event(QEvent *e)
{
    // A move or a first show can put the text under another theme or typography than the one it
    // was built with, so both are looked up again.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) {
        apply();
    }
    return MeasuredLabel::event(e);
}

// Finds the typography for the widget and moves the change listener when it is a different one.
// While it stays the same, the earlier connection and its refresh are kept, so repeated calls
// don't pile up listeners. The widget is the connection's context, so the refresh is not called
// after the widget is gone.
const UserTypography *TypographyFollow::follow(QWidget *widget, std::function<void()> refresh)
{
    const UserTypography *typography = TypographyScope::of(widget);
    if (typography != listened_) {
        QObject::disconnect(listener_);
        listened_ = typography;
        if (typography) {
            listener_ = QObject::connect(typography, &UserTypography::changed, widget, std::move(refresh));
        }
    }
    return typography;
}

void UserText::apply()
{
    // Following comes before the early return below, so a text without a style still tracks its
    // scope and is ready when a style is set.
    const UserTypography *typography = typography_.follow(this, [this] { apply(); });
    const std::optional<TextStyle> style = effectiveStyle(typography, style_);
    if (!style) {
        return;
    }
    const Theme &theme = Theme::of(this);
    setFont(theme.font(*style));
    if (style->color) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, *style->color);
        setPalette(p);
    }
}

// Chooses colour and filling for a status. The mode matters: "open" is red and filled in case
// mode, but green and tinted otherwise. An unknown status is grey in case mode and red outside it.
StatusPill::Look StatusPill::lookFor(const QString &status, bool caseMode)
{
    if (caseMode) {
        if (status == u"open") {
            return { QColor::fromRgba(0xFFB91E30), true };
        }
        if (status == u"on_hold") {
            return { QColor::fromRgba(0xFF8F5000), true };
        }
        if (status == u"closed") {
            return { QColor::fromRgba(0xFF206A44), true };
        }
        return { QColor::fromRgba(0xFF505661), true };
    }
    static const QStringList good { QStringLiteral("approved"), QStringLiteral("active"),
        QStringLiteral("completed"), QStringLiteral("done"), QStringLiteral("open") };
    return { good.contains(status) ? QColor::fromRgba(0xFF187849) : QColor::fromRgba(0xFFBA202B), false };
}

StatusPill::StatusPill(const Strings &strings, const QString &status, bool caseMode, QWidget *parent)
    : QWidget(parent)
    , look_(lookFor(status, caseMode))
{
    // The status itself is the key of its displayed text. A filled pill needs the contrasting
    // colour for its words; a tinted one uses the status colour for both words and background.
    label_ = new UserText(strings(status),
        TextStyle { .size = 12,
            .weight = 600,
            .color = look_.filled ? DesktopPalette::of(parent).onBrand() : look_.color },
        this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 3, 9, 3);
    layout->addWidget(label_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString StatusPill::text() const
{
    return label_->text();
}

QSize StatusPill::sizeHint() const
{
    // With the fixed size policy this keeps the pill as large as its text and margins, however
    // much room the surrounding layout has.
    return layout()->sizeHint();
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    OfficeBox box;
    QColor fill = look_.color;
    if (!look_.filled) {
        // The same colour at nine percent, so the words in the full colour stay readable on it.
        fill.setAlphaF(0.09f);
    }
    box.color = fill;
    box.corners = Corners::all(6);
    box.paint(painter, QRectF(rect()), layoutDirection());
}

PlainCard::PlainCard(QWidget *parent)
    : QWidget(parent)
{
}

void PlainCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme &theme = Theme::of(this);
    OfficeBox box;
    box.color = theme.card.color.value_or(theme.scheme.surface);
    box.border = Side { withAlpha(theme.scheme.onSurface, 17), 1 };
    box.corners = Corners::all(18);
    box.shadows = { { withAlpha(theme.scheme.onSurface, 16), QPointF(0, 4), 10 } };
    // The card is drawn smaller than the widget because painting is clipped at the widget's edge
    // and the shadow needs room, most of it below. Content margins count from the widget, not the
    // card: a bottom margin of 30 leaves 20 inside the card.
    box.paint(painter, QRectF(rect()).adjusted(6, 2, -6, -10), layoutDirection());
}

EmptyState::EmptyState(const Strings &strings, QWidget *parent)
    : EmptyState(strings(QStringLiteral("empty")), strings(QStringLiteral("emptyHint")), parent)
{
}

EmptyState::EmptyState(const QString &title, QWidget *parent)
    : EmptyState(title, std::nullopt, parent)
{
}

EmptyState::EmptyState(const QString &title, const std::optional<QString> &hint, QWidget *parent)
    : PlainCard(parent)
{
    const Theme &theme = Theme::of(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 22, 28, 30);
    column->setSpacing(8);
    auto *icon = new OfficeIcon({ .glyph = outlinedIcon("folder_open"), .size = 44 }, this);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *titleText = new UserText(title, theme.text[TextRole::titleMedium], this);
    titleText->setObjectName(QStringLiteral("emptyTitle"));
    titleText->setAlignment(Qt::AlignCenter);
    titleText->setWordWrap(true);
    column->addWidget(titleText);
    // No hint adds no label; a hint that is an empty string still adds one, with its spacing.
    if (hint) {
        auto *hintText = new UserText(*hint, theme.text[TextRole::bodySmall], this);
        hintText->setAlignment(Qt::AlignCenter);
        hintText->setWordWrap(true);
        column->addWidget(hintText);
    }
}

ErrorCard::ErrorCard(
    const Strings &strings, const ApiFailure &failure, std::function<void()> onRetry, QWidget *parent)
    : ErrorCard(strings, forms::failureText(strings, failure), std::move(onRetry), parent)
{
}

ErrorCard::ErrorCard(
    const Strings &strings, const QString &failureText, std::function<void()> onRetry, QWidget *parent)
    : PlainCard(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 22, 28, 30);
    column->setSpacing(10);
    column->addWidget(
        new GlyphIcon(filledIcon("cloud_off"), 36, QColor::fromRgba(0xFFBA202B), this), 0, Qt::AlignHCenter);
    auto *text = new QLabel(failureText, this);
    text->setObjectName(QStringLiteral("errorText"));
    text->setTextFormat(Qt::PlainText);
    // The message reads at the size of the page's body text, not the bare default font.
    text->setFont(Theme::of(parent).font(TextRole::bodyLarge));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *retry = new QPushButton(strings(QStringLiteral("retry")), this);
    retry->setObjectName(QStringLiteral("retry"));
    setButtonVariant(retry, "outlined");
    retry->setIcon(glyphIcon(filledIcon("refresh"), 20, Theme::of(parent).scheme.onSurface));
    // The button owns the callback, so it lives as long as the button does. An empty callback
    // leaves the click without effect.
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry) {
            onRetry();
        }
    });
    column->addWidget(retry, 0, Qt::AlignHCenter);
}

BrandMark::BrandMark(QWidget *parent)
    : QWidget(parent)
{
    const Theme &theme = Theme::of(parent);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(11);
    row->addStretch();
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("rarade-brand-logo"));
    logo->setAccessibleName(QStringLiteral("ZIRORE VAVOZ logo"));
    const QImage image(QStringLiteral(":/assets/brand/zirore_vavoz_logo.png"));
    // The logo is scaled to device pixels and then marked with the ratio: at a ratio of 2 it holds
    // up to 152 pixels a side and still takes 76 in the layout, so it stays sharp.
    const qreal dpr = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(QSize(76, 76) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    logo->setPixmap(pixmap);
    logo->setFixedSize(76, 76);
    logo->setAlignment(Qt::AlignCenter);
    row->addWidget(logo);
    auto *name = new QLabel(QStringLiteral("ZIRORE VAVOZ"), this);
    name->setFont(theme.font(TextStyle { .size = 17, .weight = 800, .letterSpacing = 1.1 }));
    name->setWordWrap(true);
    tint(name, theme.scheme.onSurface);
    // No stretch of its own: the two stretches keep logo and name together in the middle.
    row->addWidget(name);
    row->addStretch();
}

MobilePageBanner::MobilePageBanner(const QString &title, QWidget *parent)
    : QWidget(parent)
    , picture_(QStringLiteral(":/assets/library/justice.jpg"))
{
    // Scaling once here spares each repaint from working on the full picture. If the picture
    // cannot be read, the banner keeps its dark fill.
    if (!picture_.isNull()) {
        picture_ = picture_.scaledToWidth(640, Qt::SmoothTransformation);
    }
    setFixedHeight(88);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 8, 18, 8);
    title_ = new QLabel(title, this);
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    // The banner is 88 high with margins of 8, which leaves 72; the title stays within that
    // however long it is.
    title_->setMaximumHeight(64);
    title_->setFont(Theme::of(parent).font(TextStyle { .size = 21, .weight = 700 }));
    tint(title_, DesktopPalette::of(parent).onBrand());
    layout->addWidget(title_, 1, Qt::AlignVCenter);
}

// The order builds up the picture: the rounded clip first, so that all later layers share its
// corners, then the dark fill, the photograph and the shade. The title is a child widget and so is
// drawn above them.
void MobilePageBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 15, 15);
    painter.setClipPath(clip);
    painter.fillRect(rect(), QColor::fromRgba(0xFF111215));
    if (!picture_.isNull()) {
        // Covers the banner without distorting the picture and centres what sticks out. In a
        // banner 400 by 88, a picture of 640 by 320 becomes 400 by 200 and starts at -56, so 56 is
        // cut off above and below.
        const QSizeF covered = QSizeF(picture_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRectF(QPointF((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered),
            picture_);
    }
    // The shade keeps light text readable over a bright picture. It is denser at the left edge and
    // thins towards the right, whatever the layout direction.
    QLinearGradient shade(QPointF(0, 0), QPointF(width(), 0));
    shade.setColorAt(0, QColor::fromRgba(0xDD111215));
    shade.setColorAt(1, QColor::fromRgba(0x99111215));
    painter.fillRect(rect(), shade);
}

OfficeSidebar::OfficeSidebar(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 16, 14, 16);
    const QColor onBrand = DesktopPalette::of(this).onBrand();
    // Child widgets inherit these roles unless they set their own, so labels, fields and buttons
    // placed in the sidebar contrast with its banner colours.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, onBrand);
    p.setColor(QPalette::Text, onBrand);
    p.setColor(QPalette::ButtonText, onBrand);
    setPalette(p);
    if (child) {
        layout->addWidget(child);
    }
}

namespace {

// One sidebar entry. Its selected state is fixed when it is built, so showing another selection
// means building the rows again.
class SidebarRow : public QWidget {
public:
    SidebarRow(const IconGlyph &icon, const QString &title, bool selected, QWidget *parent)
        : QWidget(parent)
        , selected_(selected)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 9, 12, 9);
        row->setSpacing(10);
        const QColor onBrand = DesktopPalette::of(this).onBrand();
        row->addWidget(new GlyphIcon(icon, 20, onBrand, this));
        auto *label = new QLabel(title, this);
        label->setTextFormat(Qt::PlainText);
        tint(label, onBrand);
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Two pixels are left free above and below, so neighbouring rows stay four apart even in a
        // layout without spacing.
        const QRectF r = QRectF(rect()).adjusted(0, 2, 0, -2);
        const ResolvedCorners corners = resolveCorners(Corners::all(16), layoutDirection());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const DesktopPalette palette = DesktopPalette::of(this);
        painter.setBrush(selected_ ? palette.brand() : palette.onBrand(24));
        painter.drawPath(roundedPath(r, corners));
        // The border is drawn after the fill, along the same rectangle and corners, so that the
        // fill does not cover it.
        paintOfficeRaisedBorder(
            painter, r, { Corners::all(16), Side { palette.onBrand(35), 1 } }, layoutDirection());
    }

private:
    bool selected_;
};

} // namespace

// Hands out a row as a plain widget, since its class is local to these sources; the caller places
// it in a layout.
QWidget *OfficeSidebar::row(const IconGlyph &icon, const QString &title, bool selected, QWidget *parent)
{
    return new SidebarRow(icon, title, selected, parent);
}

void OfficeSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const DesktopPalette palette = DesktopPalette::of(this);
    const auto [start, end] = palette.banner();
    OfficeBox box;
    // The gradient's two ends come from the palette at each repaint, so a changed palette shows at
    // the next one.
    box.gradient = BoxGradient { { start, end }, BoxGradient::Direction::diagonal };
    box.corners = Corners::all(22);
    box.border = Side { palette.onBrand(65), 1 };
    box.paint(painter, QRectF(rect()), layoutDirection());
}

} // namespace rarade

#include "moc_common_widgets.cpp"
