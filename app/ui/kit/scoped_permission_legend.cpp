/*
 * Stacks a policy sentence over a wrapping row of chips, one for each code that has a label key.
 * The texts are resolved once, in the constructor, so another language or list of codes needs a
 * new legend. A chip holds its glyph and label as child widgets and paints just the rounded frame
 * behind them. The frame's colours are read again at each paint, while the glyph's colour is fixed
 * when the chip is built.
 */
#include "app/ui/kit/scoped_permission_legend.h"

#include "app/ui/kit/named_permissions.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace rarade {

ScopedPermissionLegend::ScopedPermissionLegend(
    const Strings &strings, const QStringList &codes, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scoped-permission-legend"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(strings(QStringLiteral("namedPermissionScopePolicy")), this,
        { .name = "permission-policy", .role = TextRole::bodySmall }));
    chips_ = new WrappingRow(8, this);
    chips_->setObjectName(QStringLiteral("permission-chips"));
    for (const QString &code : codes) {
        // A code without a label key is skipped; a code listed twice gets two chips.
        if (const auto key = namedPermissionLabelKey(code)) {
            chips_->add(new PermissionChip(strings(*key), chips_));
        }
    }
    // Hidden rather than left out, so chips() has a row to return even with no chips.
    chips_->setVisible(!chips_->pieces().empty());
    column->addWidget(chips_);
}

PermissionChip::PermissionChip(const QString &label, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("permission-chip"));
    setAccessibleName(label);
    const Theme &theme = Theme::of(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    row->addWidget(new GlyphIcon(filledIcon("verified"), 16, theme.scheme.primary, this));
    row->addWidget(plainLabel(label, this, { .name = "permission-label", .wrap = false }));
}

void PermissionChip::paintEvent(QPaintEvent *)
{
    const Theme &theme = Theme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.scheme.outlineVariant, 1));
    painter.setBrush(theme.scheme.surfaceLow);
    // The half-pixel inset keeps the 1-wide outline inside the widget: at width 100 it runs from
    // 0.5 to 99.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(frame, 8, 8);
}

} // namespace rarade

#include "moc_scoped_permission_legend.cpp"
