/*
 * Lays all texts out before painting, since the card heights, and with them the image height,
 * follow from how the texts wrap. draw turns the title and rows into cards, stacks them downwards
 * to find where each begins, makes an image of the resulting height and paints the cards in order,
 * then the footer. png encodes that image, and decisionImage runs png on a worker. Calls share
 * nothing but constants.
 */
#include "app/clients/pages/decision_image.h"

#include "app/core/errors.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/reading_direction.h"

#include <QBuffer>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace rarade::decision_image {

namespace {

constexpr double startY = 64;
constexpr double cardLeft = 32;
constexpr double cardRight = 1072;
constexpr double cardRadius = 56;
constexpr double cardPadding = 94;
constexpr double cardGap = 32;
constexpr double elevation = 12;
constexpr double footerWidth = 1040;

enum class Style { header, decision, plain };

// One text laid out in lines of a fixed height, ready to draw at its top left.
struct Block {
    // QTextLayout can't be copied or moved; held by pointer, it lets a Block move into a Laid and
    // the vector of cards.
    std::unique_ptr<QTextLayout> layout;
    double height = 0;
};

// Wraps the text to the width and advances by 1.55 times the pixel size per line, whatever height
// the glyphs need: two lines at size 40 give 2 * 62 = 124.
Block block(QString text, int size, bool arabic, double width, Qt::Alignment alignment)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Cairo"), QStringLiteral("NotoSansArabic") });
    font.setPixelSize(size);
    font.setWeight(QFont::Bold);
    // QTextLayout breaks lines only at the line separator.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    Block out { std::make_unique<QTextLayout>(text, font), 0 };
    QTextOption option;
    option.setTextDirection(readingDirection(arabic));
    // Absolute: with a right-to-left option, the leading alignment would put the line at the left.
    option.setAlignment(alignment | Qt::AlignAbsolute);
    // A word longer than the line is broken inside rather than running out of the card.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    const double lineHeight = lineHeightFactor * size;
    out.layout->beginLayout();
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
        // The width has to be set first: it lays the line out, and only then does height() below
        // have a value.
        line.setLineWidth(width);
        // The extra height of the line is shared above and below the glyphs.
        line.setPosition(QPointF(0, out.height + (lineHeight - line.height()) / 2));
        out.height += lineHeight;
    }
    out.layout->endLayout();
    return out;
}

// The line box spans x = 80 to 1024 once drawn at textLeft, so Arabic lines end at 1024 and the
// others begin at 80.
Block textLine(const QString &text, int size, bool arabic)
{
    return block(text, size, arabic, textWidth, arabic ? Qt::AlignRight : Qt::AlignLeft);
}

void drawBlock(QPainter &painter, const Block &text, QPointF at, const QColor &colour)
{
    painter.setPen(colour);
    text.layout->draw(&painter, at);
}

QLinearGradient gradient(QPointF from, QPointF to, std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient out(from, to);
    for (const auto &[at, colour] : stops) {
        out.setColorAt(at, colour);
    }
    return out;
}

struct Card {
    QString title;
    QString value;
    Style style;
};

struct Laid {
    Block title;
    Block value;
    Style style;
    // The padding of 94 is made up of 40 above the title, 12 between title and value and 42 below;
    // paintCard's offsets 40 and 52 rely on this split. With one line each at sizes 28 and 40, a
    // card is 43.4 + 62 + 94 = 199.4 high.
    double height() const { return title.height + value.height + cardPadding; }
};

// The header sets a large title over a smaller line; the other cards turn this round, a small
// label over a large value.
Laid lay(const Card &card, bool arabic)
{
    const bool header = card.style == Style::header;
    return { textLine(card.title, header ? 52 : 28, arabic), textLine(card.value, header ? 32 : 40, arabic),
        card.style };
}

void paintCard(QPainter &painter, const Laid &card, double y)
{
    const QRectF rect(QPointF(cardLeft, y), QPointF(cardRight, y + card.height()));
    QPainterPath shape;
    shape.addRoundedRect(rect, cardRadius, cardRadius);

    // The shadow: rings of the olive fading outwards, dropped by half the elevation.
    painter.setPen(Qt::NoPen);
    constexpr int rings = 6;
    // Each ring has a sixth of the shadow's alpha, and where they overlap the shadow deepens
    // towards the card. The widest (spread 12) reaches 6 out at the sides and 18 below, but starts
    // 3 under the card's top, so no shadow shows above.
    for (int i = rings; i >= 1; --i) {
        const double spread = elevation * i / rings;
        QColor ring = shadowOlive;
        ring.setAlphaF(shadowOlive.alphaF() / rings);
        painter.setBrush(ring);
        painter.drawRoundedRect(
            rect.adjusted(-spread / 2, elevation / 2 - spread / 4, spread / 2, elevation / 2 + spread),
            cardRadius + spread / 2, cardRadius + spread / 2);
    }

    const QPointF topRight = rect.topRight();
    const QPointF bottomLeft = rect.bottomLeft();
    switch (card.style) {
    case Style::header:
        painter.setBrush(gradient(topRight, bottomLeft,
            { { 0, headerGreens[0] }, { 0.5, headerGreens[1] }, { 1, headerGreens[2] } }));
        break;
    case Style::decision:
        painter.setBrush(
            gradient(topRight, bottomLeft, { { 0, decisionCreams[0] }, { 1, decisionCreams[1] } }));
        break;
    case Style::plain:
        painter.setBrush(gradient(topRight, bottomLeft, { { 0, plainWhites[0] }, { 1, plainWhites[1] } }));
        break;
    }
    painter.drawPath(shape);

    // The clip must end with restore, or the texts, the next card's shadow and its fill would be
    // cut to this card's shape.
    painter.save();
    painter.setClipPath(shape);
    const auto white = [](int alpha) { return QColor(255, 255, 255, alpha); };
    // A sheen over the fill: strongest at the top left, gone at 0.7 of the diagonal, faintly back
    // at the bottom right.
    painter.setBrush(gradient(rect.topLeft(), rect.bottomRight(),
        { { 0, white(101) }, { 0.32, white(20) }, { 0.7, white(0) }, { 1, white(54) } }));
    painter.drawPath(shape);
    // Inset by 2, the pen of width 3 covers 0.5 to 3.5 inside the edge, so the clip does not shave
    // the outline.
    const QRectF inner = rect.adjusted(2, 2, -2, -2);
    QPen outline(
        QBrush(gradient(inner.topLeft(), inner.bottomLeft(), { { 0, white(191) }, { 1, outlineBottom } })),
        3);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, cardRadius - 2, cardRadius - 2);
    painter.restore();

    const bool header = card.style == Style::header;
    const QColor titleColour = header   ? Qt::white
        : card.style == Style::decision ? decisionOrange
                                        : labelGreen;
    drawBlock(painter, card.title, QPointF(textLeft, y + 40), titleColour);
    drawBlock(
        painter, card.value, QPointF(textLeft, y + 52 + card.title.height), header ? Qt::white : valueInk);
}

} // namespace

QString decisionLabel(bool arabic)
{
    return inlineText(arabic, "قرار الجلسة", "Hearing decision");
}

QImage draw(const QString &title, const std::vector<Row> &rows, bool arabic, double *bottom)
{
    std::vector<Laid> cards;
    cards.push_back(
        lay({ title, inlineText(arabic, "إشعار بقرار الجلسة", "Hearing decision notice"), Style::header },
            arabic));
    // The decision row is known by its label alone: a caller must build it with decisionLabel in
    // the same language, or it is drawn as a plain card.
    const QString decision = decisionLabel(arabic);
    for (const Row &row : rows) {
        cards.push_back(
            lay({ row.label, row.value, row.label == decision ? Style::decision : Style::plain }, arabic));
    }
    // As wide as a card (1072 - 32) and drawn from cardLeft, so the centred text sits under the
    // middle of the cards.
    const Block footer = block(title, 26, arabic, footerWidth, Qt::AlignHCenter);

    // Worked through with no rows and a one-line title: the header is 224.2 high, so y = 64 +
    // 224.2 + 32 = 320.2, the footer starts at 336.2, y ends at 320.2 + 40.3 + 68 = 428.5 and the
    // image is 429 + 12 = 441 high.
    double y = startY;
    std::vector<double> tops;
    for (const Laid &card : cards) {
        tops.push_back(y);
        y += card.height() + cardGap;
    }
    const double footerTop = y + 16;
    y += footer.height + 68;
    if (bottom) {
        *bottom = y;
    }

    // A QImage, unlike a QPixmap, may be painted outside the GUI thread, which decisionImage
    // depends on.
    QImage image(imageWidth, int(std::ceil(y)) + 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(paper);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (size_t i = 0; i < cards.size(); ++i) {
        paintCard(painter, cards[i], tops[i]);
    }
    drawBlock(painter, footer, QPointF(cardLeft, footerTop), footerGrey);
    painter.end();
    return image;
}

QByteArray png(const QString &title, const std::vector<Row> &rows, bool arabic)
{
    QByteArray bytes;
    {
        const QImage image = draw(title, rows, arabic);
        // The buffer writes straight into bytes, and the enclosing block closes it before they are
        // returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            throw FormatError("Decision image could not be encoded");
        }
    }
    return bytes;
}

Task<QByteArray> decisionImage(QString title, std::vector<Row> rows, bool arabic)
{
    // The closure owns the title and rows, so the worker reads nothing that belongs to the caller.
    auto work
        = [title = std::move(title), rows = std::move(rows), arabic] { return png(title, rows, arabic); };
    QByteArray bytes = co_await runOnWorker(std::move(work));
    co_return bytes;
}

} // namespace rarade::decision_image
