/*
 * Provides the small widgets of the suite pages and the line limit that keeps long texts within
 * their width. clampedLines does the cutting for SuiteCell, which repeats it from its full text at
 * every resize, and for SuiteChoiceDelegate, which does it while painting. The rest are label and
 * button makers, a row that wraps its children, and a panel whose header shows or hides its body.
 */
#include "app/calculators/pages/suite_widgets.h"

#include "app/ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

// Returns the text unchanged when it fits or when there is no width to fit it to. maxLines has to
// be at least 1, because the cut rewrites the last collected line.
QString clampedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    if (width <= 0) {
        return text;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Only a line beyond the limit causes a cut. With maxLines 3, the fourth line gets here:
        // the third is joined with everything from the fourth on and shortened to the width.
        if (static_cast<int>(lines.size()) == maxLines) {
            layout.endLayout();
            // The last line takes the rest of the text and ends in an ellipsis. Line separators keep
            // one paragraph, so numbers and dates keep their reading order across the lines.
            lines.last() = QFontMetrics(font).elidedText(
                lines.last() + QLatin1Char(' ') + text.mid(line.textStart()), Qt::ElideRight, width);
            return lines.join(QChar::LineSeparator);
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // Short enough: the text as it is, wrapped where it is drawn.
    return text;
}

namespace {

class SuiteCell : public QLabel {
public:
    SuiteCell(const QString &text, QWidget *parent)
        : QLabel(parent)
        , full_(isolatedNumbers(text))
        , tip_(text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setMaximumWidth(suiteCellMaxWidth);
        setText(full_);
    }

    // As wide as the text on one line, up to the widest a cell may be; wrapping below that.
    QSize sizeHint() const override
    {
        const int width
            = std::min(fontMetrics().horizontalAdvance(full_) + 2 * margin() + 4, suiteCellMaxWidth);
        return { width, heightForWidth(width) };
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cutting starts from full_ each time, so a cell that grows wider gets its text back.
        const QString shown = clampedLines(full_, font(), contentsRect().width(), suiteCellMaxLines);
        // setText asks for a new layout, so an unchanged text is not set again.
        if (shown != text()) {
            setText(shown);
        }
        setToolTip(shown == full_ ? QString() : tip_);
    }

private:
    QString full_;
    QString tip_;
};

} // namespace

void SuiteChoiceDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const int width = item.rect.width() - 16;
    // Lists of uniform entries give each the first one's height: cut to the lines that fit.
    const int fit = item.rect.height() / std::max(1, QFontMetrics(item.font).lineSpacing());
    // An entry 50 pixels high with a line spacing of 18 has room for 50 / 18 = 2 lines; one is
    // drawn however low the entry is.
    item.text = clampedLines(item.text, item.font, width, std::clamp(fit, 1, suiteChoiceMaxLines));
    item.features |= QStyleOptionViewItem::WrapText;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

QSize SuiteChoiceDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const int width = std::max(option.rect.width(), 240) - 16;
    const QFontMetrics metrics(item.font);
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, width, 10'000), Qt::TextWordWrap, item.text);
    // A wrapped height of 54 at a line spacing of 18 makes 3 lines and, if the limit allows them,
    // a height of 18 * 3 + 10 = 64; paint then finds room for 64 / 18 = 3.
    const int lines
        = std::clamp(wrapped.height() / std::max(1, metrics.lineSpacing()), 1, suiteChoiceMaxLines);
    return { width + 16, metrics.lineSpacing() * lines + 10 };
}

PieceBuilder suiteCellPiece(const QString &text)
{
    return [text](QWidget *parent) -> QWidget * { return new SuiteCell(text, parent); };
}

QLabel *suitePlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Otherwise QLabel would guess the format and could read a text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *suiteBoldLabel(const QString &text, double size, QWidget *parent)
{
    QLabel *label = suitePlainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(size);
    label->setFont(font);
    return label;
}

QPushButton *suiteIconButton(const QString &label, const IconGlyph &glyph, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    const Theme &theme = Theme::of(parent);
    const OfficeIconLook look { .glyph = glyph, .size = 18, .color = theme.scheme.primary };
    // The kit's office icon, drawn once into the button's icon.
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    // At a ratio of 1.5 this is 30 by 30 device pixels, still painted in 20 by 20 units.
    QPixmap picture(QSize(20, 20) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is copied into the icon.
        QPainter painter(&picture);
        OfficeIcon::paint(painter, QRectF(0, 0, 20, 20), look, theme);
    }
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(20, 20));
    button->setAccessibleName(label);
    return button;
}

SuiteFlowRow::SuiteFlowRow(QWidget *parent)
    : LayoutWidget(parent)
{
}

void SuiteFlowRow::add(QWidget *child)
{
    child->setParent(this);
    children_.push_back(child);
    relayout();
}

// Without apply it only measures the height. With width 200 and three children of 90 by 30, the
// second spans 98 to 188, the third would end at 286 and moves down to y 38, so the result is 68.
// Right to left, the first child lies at 200 - 0 - 90 = 110.
int SuiteFlowRow::arrange(int width, bool apply) const
{
    const int gap = 8;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget *child : children_) {
        const QSize size = child->sizeHint();
        // The test for x > 0 gives a child wider than the row a row of its own without leaving an
        // empty one above it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (apply) {
            const int left = rtl ? width - x - size.width() : x;
            child->setGeometry(left, y, size.width(), size.height());
        }
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

SuitePanel::SuitePanel(const QString &title, bool open, QWidget *parent)
    : QWidget(parent)
    , header_(new QToolButton(this))
    , body_(new QWidget(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The marker beside the title says whether the panel is open; closed, it points along the
    // reading direction.
    const auto titled
        = [title](bool now) { return (now ? QStringLiteral("▾ ") : QStringLiteral("◂ ")) + title; };
    header_->setText(titled(open));
    header_->setAccessibleName(title);
    header_->setCheckable(true);
    header_->setChecked(open);
    header_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header_->setAutoRaise(true);
    QFont font = header_->font();
    font.setBold(true);
    header_->setFont(font);
    column->addWidget(header_, 0, Qt::AlignLeading);
    auto *inner = new QVBoxLayout(body_);
    inner->setContentsMargins(8, 0, 8, 0);
    inner->setSpacing(8);
    body_->setVisible(open);
    column->addWidget(body_);
    // Connected after setChecked, so the initial state does not make the panel emit toggled.
    connect(header_, &QToolButton::toggled, this, [this, titled](bool now) {
        body_->setVisible(now);
        header_->setText(titled(now));
        emit toggled(now);
    });
}

// The cast holds because the constructor gives body_ a QVBoxLayout.
QVBoxLayout *SuitePanel::bodyLayout() const
{
    return static_cast<QVBoxLayout *>(body_->layout());
}

bool SuitePanel::isOpen() const
{
    return header_->isChecked();
}

} // namespace rarade
