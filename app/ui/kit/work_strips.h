#pragma once

#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/registers.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Pieces of the work registers: one work item as a strip in its status colour, and the seven days
// of a week as cards with their hearing counts.
namespace rarade {

class ReferenceCard;

// One hearing, task or deadline: a register strip with an icon tile, the title, subtitle and status,
// and the trailing button or else a chevron towards the end edge.
class WorkStatusStrip : public RegisterStrip {
    Q_OBJECT
public:
    WorkStatusStrip(const QString &title, const QString &subtitle, const QString &status,
        const QColor &colour, const IconGlyph &icon, std::function<void()> onTap = {},
        QWidget *trailing = nullptr, QWidget *parent = nullptr);

    // The icon tile's gradient, top to bottom.
    static std::array<QColor, 3> tileGradient(const QColor &colour);
};

// The days of a week, Sunday first, each a card with its hearing count; one may be selected.
class WorkdayCards : public LayoutWidget {
    Q_OBJECT
public:
    WorkdayCards(std::vector<QDate> days, std::vector<int> counts, bool arabic, std::optional<int> selected,
        std::function<void(int)> onSelect, QWidget *parent = nullptr);

    // Cards per row for a width under a text scale.
    static int perRow(double width, double textScale, int count);
    static QString weekdayName(int position, bool arabic);
    const std::vector<ReferenceCard *> &cards() const { return cards_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 760; }

private:
    std::vector<ReferenceCard *> cards_;
};

} // namespace rarade
