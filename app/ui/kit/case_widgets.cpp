#include "app/ui/kit/case_widgets.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace rarade {

namespace {

constexpr int gap = 12;

QLabel *cairoLabel(const QString &text, double size, int weight, const QColor &colour, QWidget *parent)
{
    auto *label = new MeasuredLabel(QString(), parent);
    label->setTextFormat(Qt::PlainText);
    text_cut::showLine(label, text);
    label->setFont(Theme::of(parent).font(
        TextStyle { .family = QString::fromLatin1(cairoFamily), .size = size, .weight = weight }));
    tint(label, colour);
    return label;
}

class CaseMetricTile : public QWidget {
public:
    CaseMetricTile(const CaseMetric &metric, int index, QWidget *parent)
        : QWidget(parent)
        , index_(index)
    {
        const CaseHomeMetrics::TileLook look
            = CaseHomeMetrics::lookFor(index, DesktopPalette::of(parent).olive);
        auto *column = new QVBoxLayout(this);
        // Room for the soft shadow below the tile.
        column->setContentsMargins(16, 14, 16, 18);
        column->setSpacing(10);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new ReferenceIcon(metric.icon, 30, true, this), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        value_ = cairoLabel(metric.value, 19, 900, look.text, this);
        value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value_->setWordWrap(true);
        alignAtReadingStart(value_);
        texts->addWidget(value_);
        auto *label = cairoLabel(metric.label, 12, 800, look.text, this);
        label->setWordWrap(true);
        alignAtReadingStart(label);
        texts->addWidget(label);
        row->addLayout(texts, 1);
        column->addLayout(row);
        column->addStretch(1);
        bar_ = new QWidget(this);
        bar_->setFixedHeight(3);
        column->addWidget(bar_);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const DesktopPalette palette = DesktopPalette::of(this);
        const CaseHomeMetrics::TileLook look = CaseHomeMetrics::lookFor(index_, palette.olive);
        OfficeBox box;
        box.gradient = BoxGradient { { look.gradient[0], look.gradient[1], look.gradient[2] },
            BoxGradient::Direction::diagonal };
        box.corners = Corners::fixed(26, 14, 14, 26);
        box.border = Side { palette.onBrand(150), 1 };
        box.shadows = { { withAlpha(palette.ink(), 28), QPointF(0, 5), 12 } };
        box.paint(painter, QRectF(rect()).adjusted(0, 0, 0, -6), layoutDirection());
        const QRectF bar = bar_->geometry();
        // The bar runs from the start side to the end side.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QLinearGradient g(rtl ? bar.topRight() : bar.topLeft(), rtl ? bar.topLeft() : bar.topRight());
        g.setColorAt(0, look.bar.first);
        g.setColorAt(1, look.bar.second);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(g);
        painter.drawRoundedRect(bar, 1.5, 1.5);
    }

private:
    int index_;
    QLabel *value_;
    QWidget *bar_;
};

} // namespace

MetricGridLayout MetricGridLayout::of(double width, int count)
{
    MetricGridLayout out;
    if (count <= 0) {
        out.rows = 0;
        return out;
    }
    out.columns = std::clamp(int(std::floor((width + gap) / 215)), 1, count);
    out.rows = (count + out.columns - 1) / out.columns;
    out.perRow = (count + out.rows - 1) / out.rows;
    out.tileWidth = (width - (out.perRow - 1) * gap) / out.perRow;
    return out;
}

CaseHomeMetrics::TileLook CaseHomeMetrics::lookFor(int index, bool olive)
{
    const DesktopPalette palette { .olive = olive };
    const auto h = palette.highlight();
    const QColor sheet = palette.sheet();
    TileLook look;
    switch (index % 3) {
    case 0:
        look.gradient = olive
            ? std::array { QColor::fromRgba(0xFFFFFDF6), QColor::fromRgba(0xFFEADBBE),
                  QColor::fromRgba(0xFFD8C29A) }
            : std::array { sheet, QColor::fromRgba(0xFFECECEF), QColor::fromRgba(0xFFD4D4D8) };
        look.text = palette.ink();
        break;
    case 1:
        look.gradient = olive
            ? std::array { QColor::fromRgba(0xFF8FA46C), QColor::fromRgba(0xFF56673E), palette.deep() }
            : std::array { QColor::fromRgba(0xFF55555E), QColor::fromRgba(0xFF2A2A31), palette.deep() };
        look.text = palette.onBrand();
        break;
    default:
        look.gradient = h;
        look.text = olive ? palette.ink() : palette.onBrand();
        break;
    }
    if (olive && index % 3 == 0) {
        look.bar = { QColor::fromRgba(0xFFFF8F3A), QColor::fromRgba(0xFFBC4D15) };
    } else {
        look.bar = { withAlpha(look.text, 95), withAlpha(look.text, 40) };
    }
    return look;
}

CaseHomeMetrics::CaseHomeMetrics(std::vector<CaseMetric> metrics, QWidget *parent)
    : LayoutWidget(parent)
{
    for (std::size_t i = 0; i < metrics.size(); ++i) {
        tiles_.push_back(new CaseMetricTile(metrics[i], int(i), this));
    }
}

int CaseHomeMetrics::arrange(int width, bool apply) const
{
    const int count = int(tiles_.size());
    if (count == 0) {
        return 0;
    }
    const MetricGridLayout grid = MetricGridLayout::of(width, count);
    int y = 0;
    for (int first = 0; first < count; first += grid.perRow) {
        const int last = std::min(count, first + grid.perRow);
        int rowHeight = 100;
        for (int i = first; i < last; ++i) {
            rowHeight = std::max(rowHeight, tiles_[i]->heightForWidth(int(grid.tileWidth)));
        }
        if (apply) {
            for (int i = first; i < last; ++i) {
                const double x = (i - first) * (grid.tileWidth + gap);
                const int x0 = int(std::lround(x));
                const int x1 = int(std::lround(x + grid.tileWidth));
                tiles_[i]->setGeometry(QStyle::visualRect(
                    layoutDirection(), QRect(0, 0, width, 1), QRect(x0, y, x1 - x0, rowHeight)));
            }
        }
        y += rowHeight + gap;
    }
    return y - gap + 16;
}

QString metricValueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("—");
    }
    const QString text = value.toString();
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text;
}

CaseFileHeader::CaseFileHeader(const QString &firstLabel, const QString &firstValue, const QString &subtitle,
    const QString &title, const std::vector<std::pair<QString, QVariant>> &details, QWidget *status,
    QWidget *actions, QWidget *parent)
    : QWidget(parent)
{
    std::vector<CaseMetric> metrics { { firstLabel, metricValueText(firstValue), filledIcon("sell") } };
    for (const auto &[label, value] : details) {
        metrics.push_back({ label, metricValueText(value), filledIcon("info") });
    }
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    metrics_ = new CaseHomeMetrics(std::move(metrics), body);
    bodyLayout->addWidget(metrics_);
    if (actions) {
        bodyLayout->addWidget(actions);
    }
    // The section stretches its trailing piece under a narrow heading; the pill keeps to the start.
    QWidget *trailing = nullptr;
    if (status) {
        trailing = new QWidget;
        auto *row = new QHBoxLayout(trailing);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(status, 0, Qt::AlignVCenter);
        row->addStretch(1);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    section_ = new ReferenceSection(title, filledIcon("folder_open"), body, subtitle, trailing, true, this);
    layout->addWidget(section_);
}

const std::array<QRgb, 3> CaseStatusPainter::colours { 0xFFE12536, 0xFFE0A800, 0xFF34A46E };

std::vector<CaseStatusPainter::Arc> CaseStatusPainter::arcs() const
{
    std::vector<Arc> out;
    const qint64 total = counts[0] + counts[1] + counts[2];
    if (total <= 0) {
        return out;
    }
    double start = 0;
    for (int i = 0; i < 3; ++i) {
        if (counts[i] == 0) {
            continue;
        }
        const double span = double(counts[i]) / double(total) * 360;
        out.push_back({ start, span, colours[i] });
        start += span;
    }
    return out;
}

void CaseStatusPainter::paint(QPainter &painter, const QSizeF &box) const
{
    const double r = radius(box.width(), box.height());
    if (r <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(box.width() / 2 - r, box.height() / 2 - r, 2 * r, 2 * r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(track), stroke));
    painter.drawEllipse(circle);
    for (const Arc &arc : arcs()) {
        QPen pen(QColor::fromRgba(arc.colour), stroke);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        // Qt counts from 3 o'clock, anticlockwise, in sixteenths of a degree.
        const int startAngle = int(std::lround((90 - arc.start) * 16));
        const int spanAngle = int(std::lround(-arc.span * 16));
        painter.drawArc(circle, startAngle, spanAngle);
    }
    painter.restore();
}

namespace {

class DonutRing : public QWidget {
public:
    DonutRing(const std::array<qint64, 3> &counts, QWidget *parent)
        : QWidget(parent)
        , painter_ { counts }
    {
        setObjectName(QStringLiteral("dashboard-case-status-donut"));
        setFixedSize(120, 120);
    }
    // True when the counts changed (and the ring was scheduled for a repaint).
    bool setCounts(const std::array<qint64, 3> &counts)
    {
        if (counts == painter_.counts) {
            return false;
        }
        painter_.counts = counts;
        update();
        return true;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter_.paint(painter, QSizeF(size()));
    }

private:
    CaseStatusPainter painter_;
};

} // namespace

std::array<qint64, 3> RaradeCaseStatusDonut::read(const QMap<QString, qint64> &counts)
{
    std::array<qint64, 3> out {};
    for (int i = 0; i < 3; ++i) {
        out[i] = std::max<qint64>(0, counts.value(QString::fromLatin1(keys[i]), 0));
    }
    return out;
}

RaradeCaseStatusDonut::RaradeCaseStatusDonut(const QMap<QString, qint64> &counts,
    const QMap<QString, QString> &labels, const QString &title, QWidget *parent)
    : LayoutWidget(parent)
    , counts_(read(counts))
    , title_(title)
{
    const Theme &theme = Theme::of(parent);
    chart_ = new QWidget(this);
    chart_->setFixedSize(120, 120);
    auto *ring = new DonutRing(counts_, chart_);
    ring->move(0, 0);
    auto *centre = new QVBoxLayout(chart_);
    centre->setContentsMargins(22, 22, 22, 22);
    centre->setSpacing(0);
    centre->addStretch(1);
    TextStyle totalStyle = theme.text[TextRole::headlineSmall];
    totalStyle.weight = 800;
    totalLabel_ = new QLabel(chart_);
    totalLabel_->setFont(theme.font(totalStyle));
    totalLabel_->setAlignment(Qt::AlignCenter);
    centre->addWidget(totalLabel_);
    auto *titleLabel = new QLabel(title, chart_);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(theme.font(TextRole::labelSmall));
    titleLabel->setAlignment(Qt::AlignCenter);
    centre->addWidget(titleLabel);
    centre->addStretch(1);

    legend_ = new QWidget(this);
    auto *lines = new QVBoxLayout(legend_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(keys[i]);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *dot = new QWidget(legend_);
        dot->setFixedSize(9, 9);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                               .arg(QColor::fromRgba(CaseStatusPainter::colours[i]).name()));
        line->addWidget(dot, 0, Qt::AlignVCenter);
        auto *label = new QLabel(legend_);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(theme.font(TextRole::bodyMedium));
        const QString text = labels.value(key, key);
        // At most two lines, cut with an ellipsis.
        const QFontMetrics metrics(label->font());
        label->setText(metrics.elidedText(text, Qt::ElideRight, 2 * 220));
        label->setMaximumHeight(2 * metrics.lineSpacing());
        label->setObjectName(QStringLiteral("legend-") + key);
        line->addWidget(label, 1);
        legendCounts_[i] = new QLabel(legend_);
        legendCounts_[i]->setFont(theme.font(TextStyle { .weight = 800 }));
        legendCounts_[i]->setObjectName(QStringLiteral("count-") + key);
        line->addWidget(legendCounts_[i], 0, Qt::AlignVCenter);
        lines->addLayout(line);
    }
    refreshTexts();
}

void RaradeCaseStatusDonut::setCounts(const QMap<QString, qint64> &counts)
{
    counts_ = read(counts);
    if (static_cast<DonutRing *>(chart_->findChild<QWidget *>(QStringLiteral("dashboard-case-status-donut")))
            ->setCounts(counts_)) {
        ++ringChanges_;
    }
    refreshTexts();
}

void RaradeCaseStatusDonut::refreshTexts()
{
    totalLabel_->setText(QString::number(total()));
    chart_->setAccessibleName(title_ + QStringLiteral(": ") + QString::number(total()));
    for (int i = 0; i < 3; ++i) {
        legendCounts_[i]->setText(QString::number(counts_[i]));
    }
}

int RaradeCaseStatusDonut::arrange(int width, bool apply) const
{
    const bool beside = width >= 295;
    if (apply) {
        beside_ = beside;
    }
    const auto place = [this, width](QWidget *child, const QRect &r) {
        child->setGeometry(QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1), r));
    };
    if (beside) {
        const int legendWidth = std::max(0, width - 120 - 14);
        const int lh = legend_->heightForWidth(legendWidth) > 0 ? legend_->heightForWidth(legendWidth)
                                                                : legend_->sizeHint().height();
        const int h = std::max(120, lh);
        if (apply) {
            place(chart_, QRect(0, (h - 120) / 2, 120, 120));
            place(legend_, QRect(134, (h - lh) / 2, legendWidth, lh));
        }
        return h;
    }
    const int lh
        = legend_->heightForWidth(width) > 0 ? legend_->heightForWidth(width) : legend_->sizeHint().height();
    if (apply) {
        place(chart_, QRect((width - 120) / 2, 0, 120, 120));
        place(legend_, QRect(0, 130, width, lh));
    }
    return 130 + lh;
}

} // namespace rarade

#include "moc_case_widgets.cpp"
