/*
 * Draws a sideways-scrolling row of buttons, one per publisher in a JSON object that maps names to
 * counts. The window width picks one set of sizes, which the strip and its posters share so that
 * their heights fit together. A name leads to an artwork key, the key to a resource path, and the
 * path to an image that a poster loads when it is built. Painting then works from those stored
 * members alone. A click passes the publisher's name to the callback given to the strip.
 */
#include "app/library/publisher_posters.h"

#include "app/library/library_anchor.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace rarade::library {

const std::vector<std::pair<const char *, const char *>> &publisherArtwork()
{
    // A vector keeps the written order, which the hash in posterArtworkKey() loses. It is built on
    // the first call and lives until the program ends, so callers may hold the reference.
    static const std::vector<std::pair<const char *, const char *>> table {
        { "وزارة الدفاع", "i-def" },
        { "وزارة الداخلية", "i-int" },
        { "وزارة الخارجية", "i-globe" },
        { "شرطة عُمان السلطانية", "i-badge" },
        { "وزارة العدل والشؤون القانونية", "i-scales" },
        { "المجلس الأعلى للقضاء", "i-court" },
        { "الادعاء العام", "i-magnify" },
        { "جهاز الرقابة المالية والإدارية للدولة", "i-eye" },
        { "وزارة المالية", "i-coins" },
        { "وزارة الاقتصاد", "i-chart" },
        { "وزارة التجارة والصناعة وترويج الاستثمار", "i-factory" },
        { "البنك المركزي العُماني", "i-bank" },
        { "هيئة الخدمات المالية", "i-candles" },
        { "جهاز الضرائب", "i-receipt" },
        { "جهاز الاستثمار العُماني", "i-seed" },
        { "هيئة حماية المستهلك", "i-cart" },
        { "مركز عُمان المالي العالمي", "i-skyline" },
        { "وزارة الصحة", "i-heart" },
        { "وزارة التعليم", "i-edu" },
        { "وزارة العمل", "i-helmet" },
        { "وزارة التنمية الاجتماعية", "i-family" },
        { "صندوق الحماية الاجتماعية", "i-umbrella" },
        { "هيئة البحث العلمي والابتكار", "i-flask" },
        { "وزارة الإسكان والتخطيط العمراني", "i-house" },
        { "وزارة النقل والاتصالات وتقنية المعلومات", "i-plane" },
        { "وزارة الطاقة والمعادن", "i-energy" },
        { "وزارة الثروة الزراعية والسمكية وموارد المياه", "i-palm" },
        { "هيئة البيئة", "i-leaf" },
        { "هيئة تنظيم الخدمات العامة", "i-tap" },
        { "هيئة تنظيم الاتصالات", "i-tower" },
        { "الهيئة العامة للمناطق الاقتصادية الخاصة والمناطق الحرة", "i-port" },
        { "وزارة الثقافة والرياضة والشباب", "i-trophy" },
        { "وزارة التراث والسياحة", "i-fort" },
        { "وزارة الإعلام", "i-mic" },
        { "وزارة الأوقاف والشؤون الدينية", "i-mosque" },
    };
    return table;
}

// Matches the whole name exactly, with no trimming or folding, so a stray space or another
// spelling gives the fallback. "i-scales" is also the key of one listed publisher, so getting it
// back does not prove that a name is missing from the table.
QString posterArtworkKey(const QString &publisher)
{
    // The hash is filled once, on the first call. The names are Arabic and need fromUtf8, while
    // the keys are plain ASCII.
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> byName;
        for (const auto &[name, key] : publisherArtwork()) {
            byName.insert(QString::fromUtf8(name), QString::fromLatin1(key));
        }
        return byName;
    }();
    return keys.value(publisher, QStringLiteral("i-scales"));
}

QString posterAsset(const QString &key)
{
    return QStringLiteral(":/assets/library/") + key + QStringLiteral("-night.webp");
}

// The fields are strip, poster, artwork. A width of 700 gives a strip 220 high with posters 156
// wide and artwork 74 square; 701 gives 254, 188 and 94.
PosterSizes posterSizes(int windowWidth)
{
    return windowWidth <= 700 ? PosterSizes { 220, 156, 74 } : PosterSizes { 254, 188, 94 };
}

// Members are initialised in the order the class declares them: key_ needs publisher_, and
// artwork_ needs key_. An image that cannot be loaded stays null, and the poster is then painted
// without it.
PublisherPoster::PublisherPoster(const QString &publisher, qint64 count, PosterSizes sizes, QWidget *parent)
    : QAbstractButton(parent)
    , publisher_(publisher)
    , key_(posterArtworkKey(publisher))
    , count_(count)
    , sizes_(sizes)
    , artwork_(posterAsset(key_))
{
    setObjectName(QStringLiteral("publisher-poster"));
    setText(publisher);
    // The painted name may be cut after three lines; the tooltip still gives it whole.
    setToolTip(publisher);
    setCursor(Qt::PointingHandCursor);
    // sizeHint() reads sizes_, which is already set here.
    setFixedSize(sizeHint());
}

QSize PublisherPoster::sizeHint() const
{
    // The 20 pixels left out are the row's 4 above and 4 below plus 12 for the horizontal scroll
    // bar. Large: 254 - 20 = 234, and 234 + 8 = 242 of the strip's 254.
    return { sizes_.poster, sizes_.strip - 20 };
}

void PublisherPoster::paintEvent(QPaintEvent *)
{
    const Theme &theme = Theme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // One pixel in from the edge, so that the outline is not clipped by the widget's bounds.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(card, 18, 18);
    painter.fillPath(shape, isDown() ? theme.scheme.surfaceHigh : theme.scheme.surfaceLow);
    painter.setPen(QPen(underMouse() ? theme.scheme.primary : theme.scheme.outlineVariant, 1));
    painter.drawPath(shape);
    const double art = sizes_.artwork;
    // Centred across the card. For a large poster the card is 186 wide and starts at 1, so the
    // artwork starts at (186 - 94) / 2 + 1 = 47 and runs from 15 to 109 downwards.
    const QRectF artRect((card.width() - art) / 2 + card.left(), card.top() + 14, art, art);
    if (!artwork_.isNull()) {
        painter.drawImage(artRect, artwork_);
    }
    QFont name = font();
    name.setBold(true);
    name.setPixelSize(13);
    const QFontMetricsF metrics(name);
    // At most three lines of the name, the last cut with an ellipsis.
    QTextLayout lines(publisher_, name);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    lines.setTextOption(option);
    const double width = card.width() - 20;
    // Names start here whether or not there is artwork, so they line up along the strip. In a
    // large poster that is 119, which leaves 88 pixels above the count at 207.
    double y = artRect.bottom() + 10;
    lines.beginLayout();
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        QTextLine line = lines.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        shown.append(publisher_.mid(line.textStart(), line.textLength()).trimmed());
        // When text remains after the third line, everything from that line's start is elided into
        // one line's width, so the ellipsis stands for the whole rest.
        if (i == 2 && line.textStart() + line.textLength() < publisher_.size()) {
            shown.back() = metrics.elidedText(publisher_.mid(line.textStart()), Qt::ElideRight, width);
        }
    }
    lines.endLayout();
    painter.setFont(name);
    painter.setPen(theme.scheme.onSurface);
    for (const QString &text : shown) {
        painter.drawText(
            QRectF(card.left() + 10, y, width, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
        y += metrics.lineSpacing();
    }
    QFont figure = font();
    figure.setPixelSize(12);
    painter.setFont(figure);
    painter.setPen(theme.scheme.onSurfaceVariant);
    painter.drawText(
        QRectF(card.left(), card.bottom() - 26, card.width(), 18), Qt::AlignHCenter, QString::number(count_));
}

PublisherPosters::PublisherPosters(const Json &byPublisher, int windowWidth,
    std::function<void(const QString &)> onPublisher, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("publisher-posters"));
    const PosterSizes sizes = posterSizes(windowWidth);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(sizes.strip);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    if (byPublisher.is_object()) {
        for (const auto &[name, value] : byPublisher.items()) {
            const QString publisher = QString::fromStdString(name);
            qint64 count = 0;
            // Whole numbers are read as they are, fractions are cut towards zero (12.9 gives 12),
            // and a value that is no number counts as 0 but still gets its poster.
            if (value.is_number_integer()) {
                count = value.get<qint64>();
            } else if (value.is_number()) {
                count = qint64(value.get<double>());
            }
            auto *poster = new PublisherPoster(publisher, count, sizes, strip);
            // The callback and the name are captured by value, because the click comes long after
            // this constructor's arguments are gone. An empty callback makes the click do nothing.
            connect(poster, &QAbstractButton::clicked, this, [onPublisher, publisher] {
                if (onPublisher) {
                    onPublisher(publisher);
                }
            });
            row->addWidget(poster);
            // These pointers do not own the posters; the strip widget does, as their parent.
            posters_.push_back(poster);
        }
    }
    // The scroll area does not resize its widget, so the strip must take its size after the last
    // poster is in. Three large posters need 3 * 188 + 2 * 12 = 588 pixels across.
    strip->adjustSize();
    setWidget(strip);
    viewport()->setAutoFillBackground(false);
}

} // namespace rarade::library

#include "moc_publisher_posters.cpp"
