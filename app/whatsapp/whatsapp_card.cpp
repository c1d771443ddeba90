/*
 * Paints cards and badges from box descriptions and sets up stock Qt widgets through palettes and
 * fonts. One box description feeds both the card's layout margins and its painting, so content and
 * drawn edge agree. The helper functions read the theme colours once, from the parent they are
 * given, while the painted pieces read them again at each paint. The section header and the empty
 * notice build their text through the shared label helper and then override its wrapping,
 * alignment or colour.
 */
#include "app/whatsapp/whatsapp_card.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace detail {

namespace {

// Describes the card for both its constructor and its paint event. A change to the shadow here
// moves the content margins as well, because both callers take their room from this box.
OfficeBox cardBox(const WhatsAppAssistantColours &c, bool dark)
{
    OfficeBox box;
    box.gradient = BoxGradient { dark ? c.darkCard : QList<QColor> { c.cardTop, c.cardBottom },
        BoxGradient::Direction::startToEnd };
    box.border = Side { dark ? c.darkBorder : c.cardBorder, 1 };
    box.corners = Corners::all(28);
    QColor shadow = c.cardShadow;
    // The theme's shadow colour keeps its hue but loses its own alpha: 0.27 on a dark card, 0.15
    // on a light one.
    shadow.setAlphaF(dark ? 0.27 : 0.15);
    box.shadows = { BoxShadow { shadow, QPointF(0, 11), dark ? 30.0 : 24.0 } };
    return box;
}

} // namespace

WaCard::WaCard(int spacing, bool dark, QWidget *parent)
    : QWidget(parent)
    , dark_(dark)
{
    // The layout starts inside the room left for the shadow, then adds the spacing, so children
    // stay within the painted card. The room is measured once, here.
    const QMarginsF room = cardBox(assistant::colours(this), dark).shadowRoom();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(room.left()) + spacing, int(room.top()) + spacing,
        int(room.right()) + spacing, int(room.bottom()) + spacing);
    column->setSpacing(8);
}

void WaCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OfficeBox box = cardBox(assistant::colours(this), dark_);
    const QMarginsF room = box.shadowRoom();
    // The box is drawn smaller than the widget by the shadow room. Painted over the full rect, the
    // shadow would be clipped at the widget's edges.
    box.paint(painter, QRectF(rect()).marginsRemoved(room), layoutDirection());
}

WaBadge::WaBadge(IconGlyph glyph, bool strong, QWidget *parent)
    : QWidget(parent)
    , glyph_(std::move(glyph))
    , strong_(strong)
{
    // Leaves space around the 34-pixel square for its shadow: 4 + 34 + 4 = 42 across and 2 + 34 +
    // 10 = 46 down, with more below because the shadow is shifted down by 4.
    setFixedSize(42, 46);
}

void WaBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WhatsAppAssistantColours c = assistant::colours(this);
    OfficeBox box;
    box.gradient = BoxGradient { strong_ ? QList<QColor> { c.strongTop, c.strongBottom }
                                         : QList<QColor> { c.plainTop, c.plainBottom },
        BoxGradient::Direction::vertical };
    box.corners = Corners::all(11);
    box.shadows = { BoxShadow { c.badgeShadow, QPointF(0, 4), 8 } };
    const QRectF square(4, 2, 34, 34);
    box.paint(painter, square, layoutDirection());
    paintGlyph(painter, square, glyph_, 18, strong_ ? c.onDark : c.plainIcon);
}

} // namespace detail

namespace assistant {

WhatsAppAssistantColours colours(const QWidget *widget)
{
    return whatsAppAssistantColours(Theme::of(widget));
}

// The pointSize value is applied in pixels, and 0 keeps the size the label already has. Plain text
// format stops markup in the text from being rendered.
QLabel *label(const QString &text, QWidget *parent, int pointSize, bool bold)
{
    auto *line = new QLabel(text, parent);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    alignAtReadingStart(line);
    QFont font = line->font();
    if (pointSize > 0) {
        font.setPixelSize(pointSize);
    }
    font.setBold(bold);
    line->setFont(font);
    return line;
}

QWidget *section(const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 7);
    auto *heading = label(title, row, 15, true);
    heading->setObjectName(QStringLiteral("wa-section-title"));
    line->addWidget(heading, 1);
    auto *note = label(subtitle, row, 13);
    // Only the title may wrap; the note keeps to one line and so claims its full width before the
    // title gets the rest.
    note->setWordWrap(false);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, colours(parent).muted);
    note->setPalette(palette);
    // Trailing alignment follows the layout direction: right in English, left in Arabic.
    note->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    line->addWidget(note);
    return row;
}

QPushButton *button(const QString &text, const IconGlyph &glyph, bool primary, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    const WhatsAppAssistantColours c = colours(parent);
    // The program's style draws every button on a light ground: the icon keeps the accent.
    b->setIcon(glyphIcon(glyph, 15, c.accent));
    b->setIconSize(QSize(15, 15));
    b->setProperty("primary", primary);
    if (primary) {
        QPalette palette = b->palette();
        palette.setColor(QPalette::Button, c.accent);
        palette.setColor(QPalette::ButtonText, c.onDark);
        b->setPalette(palette);
    }
    return b;
}

QWidget *empty(const IconGlyph &glyph, const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("wa-empty"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(6, 14, 6, 14);
    column->setSpacing(0);
    column->addWidget(new detail::WaBadge(glyph, false, box), 0, Qt::AlignHCenter);
    column->addSpacing(7);
    auto *heading = label(title, box, 14, true);
    heading->setObjectName(QStringLiteral("wa-empty-title"));
    // Replaces the reading-start alignment that label has just set, as does the same call on the
    // note below.
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    column->addSpacing(3);
    auto *note = label(subtitle, box, 12);
    note->setAlignment(Qt::AlignHCenter);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, colours(parent).muted);
    note->setPalette(palette);
    column->addWidget(note);
    return box;
}

QLabel *tag(const QString &text, bool good, QWidget *parent)
{
    auto *pill = new QLabel(text, parent);
    pill->setObjectName(QStringLiteral("wa-tag"));
    pill->setTextFormat(Qt::PlainText);
    pill->setProperty("good", good);
    QFont font = pill->font();
    font.setPixelSize(11);
    font.setBold(true);
    pill->setFont(font);
    pill->setContentsMargins(8, 2, 8, 2);
    // A label does not paint its Window colour by default; without this the pill's ground would
    // not show.
    pill->setAutoFillBackground(true);
    const WhatsAppAssistantColours c = colours(parent);
    QPalette palette = pill->palette();
    palette.setColor(QPalette::WindowText, good ? c.good : c.amber);
    palette.setColor(QPalette::Window, good ? c.goodGround : c.amberGround);
    pill->setPalette(palette);
    // Maximum width keeps a layout from stretching the pill beyond its text and margins.
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return pill;
}

} // namespace assistant

} // namespace rarade

#include "moc_whatsapp_card.cpp"
