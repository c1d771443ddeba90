/*
 * Lays out the strip of count tiles and the section header by hand. Each layout's arrange() serves
 * two passes with the same arithmetic: with apply false it only works out the height for a width,
 * with apply true it also places the children, so the measured height and the placed one agree.
 * Positions are worked out from the left and mirrored for a right-to-left page. The header's
 * painting reads the geometry that arrange() gave the title block, so it follows the layout.
 */
#include "app/branches/shared_folder_statistics.h"

#include "app/branches/shared_case_folder_texts.h"

#include "app/ui/kit/office_box.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace {

// Wrapping text grows taller as it narrows, so the height is asked for the given width where the
// widget supports that. Elsewhere heightForWidth() would answer -1, and the size hint is used.
int heightAt(const QWidget *piece, int width)
{
    return piece->hasHeightForWidth() ? piece->heightForWidth(width) : piece->sizeHint().height();
}

// A raised tile: the label over its count.
class StatisticTile : public QWidget {
public:
    StatisticTile(const QString &label, int count, bool primary, QWidget *parent)
        : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(4);
        column->addWidget(tintedLabel(label, Tint::muted, this, { .name = "statisticLabel" }));
        count_ = plainLabel(
            QString::number(count), this, { .name = "statisticCount", .role = TextRole::headlineSmall });
        if (primary) {
            tint(count_, Theme::of(this).scheme.primary);
        }
        column->addWidget(count_);
    }
    QLabel *count() const { return count_; }

protected:
    // The half-pixel inset centres the one-pixel pen on the edge pixels, so the outline is neither
    // blurred nor cut off at the sides.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme &theme = Theme::of(this);
        painter.setPen(QPen(theme.scheme.outlineVariant, 1));
        painter.setBrush(theme.scheme.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    QLabel *count_;
};

} // namespace

QPushButton *sharedFolderButton(const char *label, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(shared_folder_text::ar(label), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

SharedFolderStatistics::SharedFolderStatistics(
    const std::vector<std::pair<QString, int>> &tiles, QWidget *parent)
    : LayoutWidget(parent)
{
    setObjectName(QStringLiteral("sharedFolderStatistics"));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        auto *tile = new StatisticTile(tiles[i].first, tiles[i].second, i == 1, this);
        // Both vectors are filled in step, so one index names a tile and its count label. The
        // widgets belong to this parent, not to the vectors.
        tiles_.push_back(tile);
        counts_.push_back(tile->count());
    }
}

int SharedFolderStatistics::arrange(int width, bool apply) const
{
    // Without this, perRow would be 0 and the height returned would be -12.
    if (tiles_.empty()) {
        return 0;
    }
    // Fewer tiles than columns share the whole width: three tiles at 700 are three a row, each
    // (700 - 24) / 3 = 225.33 wide.
    const int perRow = std::min(int(tiles_.size()), width >= fourFrom ? 4 : 2);
    const double tileWidth = (width - gap * (perRow - 1)) / double(perRow);
    int y = 0;
    for (std::size_t first = 0; first < tiles_.size(); first += std::size_t(perRow)) {
        int rowHeight = 0;
        for (std::size_t i = first; i < std::min(tiles_.size(), first + std::size_t(perRow)); ++i) {
            // The tallest tile sets the height of its whole row, so a row is measured to its end
            // before the next loop places it.
            rowHeight = std::max(rowHeight, heightAt(tiles_[i], int(tileWidth)));
        }
        for (std::size_t i = first; apply && i < std::min(tiles_.size(), first + std::size_t(perRow)); ++i) {
            const int column = int(i - first);
            // The fraction is kept until here so that rounding does not add up: at 225.33 wide the
            // third tile starts at int(474.67) = 474.
            const int x = int(column * (tileWidth + gap));
            QRect place(x, y, int(tileWidth), rowHeight);
            // Reading order: the first tile at the right in a right-to-left page.
            if (layoutDirection() == Qt::RightToLeft) {
                place.moveLeft(width - x - int(tileWidth));
            }
            tiles_[i]->setGeometry(place);
        }
        y += rowHeight + gap;
    }
    // Takes off the gap added after the last row: two rows of 60 give 144 - 12 = 132.
    return y - gap;
}

SharedFolderSectionHeader::SharedFolderSectionHeader(
    const QString &title, const QString &subtitle, std::vector<QWidget *> actions, QWidget *parent)
    : LayoutWidget(parent)
{
    setObjectName(QStringLiteral("sharedFolderSectionHeader"));
    titleBlock_ = new QWidget(this);
    auto *column = new QVBoxLayout(titleBlock_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(tintedLabel(subtitle, Tint::muted, titleBlock_, { .name = "sectionSubtitle" }));
    column->addWidget(
        plainLabel(title, titleBlock_, { .name = "sectionTitle", .role = TextRole::headlineSmall }));
    if (!actions.empty()) {
        auto *row = new WrappingRow(8, this);
        row->setObjectName(QStringLiteral("sectionActions"));
        for (QWidget *action : actions) {
            row->add(action);
        }
        actions_ = row;
    }
}

int SharedFolderSectionHeader::arrange(int width, bool apply) const
{
    // Recorded in the measuring pass too, so oneLine() answers for the width last asked about.
    oneLine_ = width >= oneLineFrom;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto place = [&](QWidget *piece, int x, int y, int w, int h) {
        if (apply) {
            piece->setGeometry(rtl ? QRect(width - x - w, y, w, h) : QRect(x, y, w, h));
        }
    };
    int height = 0;
    if (!actions_) {
        height = heightAt(titleBlock_, width);
        place(titleBlock_, 0, 0, width, height);
    } else if (oneLine_) {
        int natural = 0;
        // The 8 matches the spacing given to WrappingRow, and the last one is taken off below.
        // Buttons of 100 and 120 need 228; at a width of 900 that is under the cap of 600, and the
        // title gets 900 - 228 - 16 = 656. The cast holds because the constructor stores nothing
        // but a WrappingRow in actions_.
        for (QWidget *piece : static_cast<WrappingRow *>(actions_)->pieces()) {
            natural += piece->sizeHint().width() + 8;
        }
        const int actionsWidth = std::min(width * 2 / 3, std::max(0, natural - 8));
        // Measured at the capped width, where the actions may wrap onto more lines.
        const int actionsHeight = heightAt(actions_, actionsWidth);
        const int titleHeight = heightAt(titleBlock_, width - actionsWidth - 16);
        height = std::max(titleHeight, actionsHeight);
        place(titleBlock_, 0, 0, width - actionsWidth - 16, titleHeight);
        place(actions_, width - actionsWidth, (height - actionsHeight) / 2, actionsWidth, actionsHeight);
    } else {
        const int titleHeight = heightAt(titleBlock_, width);
        const int actionsHeight = heightAt(actions_, width);
        place(titleBlock_, 0, 0, width, titleHeight);
        place(actions_, 0, titleHeight + 10, width, actionsHeight);
        height = titleHeight + 10 + actionsHeight;
    }
    // Room for the title's bar and the divider.
    return height + 14;
}

void SharedFolderSectionHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Theme &theme = Theme::of(this);
    QColor bar = theme.scheme.primary;
    bar.setAlpha(60);
    const QRect title = titleBlock_->geometry();
    const int barWidth = std::min(title.width(), 120);
    // Under the title's reading start.
    const int x = layoutDirection() == Qt::RightToLeft ? title.right() + 1 - barWidth : title.x();
    // QRect::bottom() is the last row inside, so the bar covers the second to fifth pixel rows
    // below the title block. That fits within the 10 left above stacked actions and within the 14
    // that arrange() adds, whose last row is the divider.
    painter.fillRect(QRect(x, title.bottom() + 2, barWidth, 4), bar);
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme.scheme.outlineVariant);
}

} // namespace rarade

#include "moc_shared_folder_statistics.cpp"
