/*
 * Places the case page's widgets by arithmetic instead of with stock Qt layouts. Both arrange()
 * methods run one calculation for two purposes: they return the height needed at a given width,
 * and move the children only when apply is true, so measuring and placing cannot drift apart.
 * CaseTiles takes its columns from TileGrid::of, while CaseColumns follows the flag given to its
 * constructor. Right-to-left layouts mirror the x positions and leave the heights alone.
 * actionTile builds the card for one quick-access entry.
 */
#include "app/case_page/case_page_layout.h"

#include "app/case_page/case_page.h"

#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rarade {

TileGrid TileGrid::of(double width, int maxColumns, double minWidth)
{
    // n tiles need n * minWidth + (n - 1) * gap, so adding one gap to the width turns the count
    // into a plain division. For width 700 and minWidth 160, 710 / 170 gives 4.
    const int fit = static_cast<int>(std::floor((width + gap) / (minWidth + gap)));
    // A width below minWidth yields 0 and is raised to one column, whose tile is then narrower
    // than minWidth. The inner max keeps the clamp's upper bound from falling below its lower one.
    const int columns = std::clamp(fit, 1, std::max(1, maxColumns));
    return { columns, (width - gap * (columns - 1)) / columns };
}

CaseTiles::CaseTiles(int maxColumns, int minWidth, QWidget *parent)
    : LayoutWidget(parent)
    , maxColumns_(maxColumns)
    , minWidth_(minWidth)
{
}

void CaseTiles::add(QWidget *tile)
{
    // Reparenting hides a widget, hence the show() that follows. Nothing removes entries from
    // tiles_, so a tile has to live as long as the grid.
    tile->setParent(this);
    tile->show();
    tiles_.push_back(tile);
    relayout();
}

int CaseTiles::arrange(int width, bool apply) const
{
    const TileGrid grid = TileGrid::of(width, maxColumns_, minWidth_);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    int lineHeight = 0;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int column = static_cast<int>(i) % grid.columns;
        if (column == 0 && i > 0) {
            y += lineHeight + TileGrid::gap;
            lineHeight = 0;
        }
        // Edges at rounded positions, so the tiles of a line fill it to the pixel.
        const int left = static_cast<int>(std::lround(column * (grid.tileWidth + TileGrid::gap)));
        // With width 700 and four columns of 167.5, the edges are 0-168, 178-345, 355-523 and
        // 533-700: widths differ by a pixel, but the last tile ends exactly at 700.
        const int right
            = static_cast<int>(std::lround(column * (grid.tileWidth + TileGrid::gap) + grid.tileWidth));
        const int w = std::max(1, right - left);
        QWidget *tile = tiles_[i];
        const int h = tile->hasHeightForWidth() ? tile->heightForWidth(w) : tile->sizeHint().height();
        if (apply) {
            // Mirroring uses the right edge: the first tile above, 0-168, moves to x = 532 and
            // ends at 700.
            tile->setGeometry(rtl ? width - right : left, y, w, h);
        }
        lineHeight = std::max(lineHeight, h);
    }
    // The last line's height has not been added to y yet, since the loop adds it only when a
    // further line begins.
    return tiles_.empty() ? 0 : y + lineHeight;
}

CaseColumns::CaseColumns(bool wide, QWidget *main, QWidget *aside, QWidget *parent)
    : LayoutWidget(parent)
    , wide_(wide)
    , main_(main)
    , aside_(aside)
{
    main_->setParent(this);
    aside_->setParent(this);
}

namespace {

int heightAt(const QWidget *piece, int width)
{
    return piece->hasHeightForWidth() ? piece->heightForWidth(width) : piece->sizeHint().height();
}

} // namespace

int CaseColumns::arrange(int width, bool apply) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (wide_) {
        // At width 1200 the main column gets 1200 - 300 - 16 = 884. The floor of 1 keeps the width
        // positive when the aside leaves no room.
        const int mainWidth = std::max(1, width - CasePage::asideWidth - gap);
        const int mainHeight = heightAt(main_, mainWidth);
        const int asideHeight = heightAt(aside_, CasePage::asideWidth);
        if (apply) {
            main_->setGeometry(rtl ? width - mainWidth : 0, 0, mainWidth, mainHeight);
            aside_->setGeometry(rtl ? 0 : width - CasePage::asideWidth, 0, CasePage::asideWidth, asideHeight);
        }
        return std::max(mainHeight, asideHeight);
    }
    const int mainHeight = heightAt(main_, width);
    const int asideHeight = heightAt(aside_, width);
    if (apply) {
        main_->setGeometry(0, 0, width, mainHeight);
        aside_->setGeometry(0, mainHeight + gap, width, asideHeight);
    }
    return mainHeight + gap + asideHeight;
}

QWidget *actionTile(const CaseTile &tile, QWidget *parent)
{
    const DesktopPalette palette = Theme::of(parent).paletteOrDefault();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *icon = new GlyphIcon(tile.icon, 32, tile.primary ? palette.brand() : palette.ink(), content);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new MeasuredLabel(tile.title, content);
    // Plain text keeps a title containing angle brackets from being read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(14);
    titleFont.setWeight(QFont::Black);
    title->setFont(titleFont);
    tint(title, tile.primary ? palette.brand() : palette.ink());
    column->addWidget(title);
    auto *subtitle = new MeasuredLabel(tile.subtitle, content);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPointSizeF(12);
    subtitleFont.setWeight(QFont::DemiBold);
    subtitle->setFont(subtitleFont);
    QColor faded = palette.ink();
    faded.setAlphaF(2.0 / 3.0);
    tint(subtitle, faded);
    column->addWidget(subtitle);
    auto *card = new ReferenceCard(content, false, false, tile.onTap, QMargins(14, 14, 14, 14), parent);
    if (!tile.key.isEmpty()) {
        card->setObjectName(tile.key);
    }
    return card;
}

} // namespace rarade

#include "moc_case_page_layout.cpp"
