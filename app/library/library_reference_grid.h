#pragma once

#include "app/ui/kit/layout_widget.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// The six large cards by which the library's index is browsed by section: a feature card of laws
// with the latest additions, royal decrees on red, two rows of the other sections and a last card
// with a painted bookshelf. Painted in one piece: six cards that are all drawing need no widgets.
namespace rarade::library {

struct LibrarySection {
    const char *key;
    const char *arabicTitle, *englishTitle, *arabicDescription, *englishDescription;
};

// The sections in their fixed order.
const std::array<LibrarySection, 6> &librarySections();

// The cards' places, in reading order from the start edge of a left-to-right grid.
struct ReferenceGridLayout {
    std::array<QRectF, 6> cards;
    double height = 0;
    double gap = 12;
    bool narrowWindow = false;
    bool wide = false;
    bool compact = false;
};

ReferenceGridLayout referenceGridLayout(double windowWidth, double available);

// A spine of the painted shelf: its rectangle, its height in percent of the box, and the index of
// its colour in the shelf palette.
struct ShelfSpine {
    QRectF rect;
    int width = 0;
    int heightPercent = 0;
    int colour = 0;
};

// The spines of a shelf filling box, from its right edge leftwards: the same every time.
std::vector<ShelfSpine> shelfSpines(const QRectF &box);

class LibraryReferenceGrid : public LayoutWidget {
    Q_OBJECT
public:
    struct Options {
        bool arabic = false;
        bool showCounts = false;
        // Each section's count, in the sections' order.
        std::array<qint64, 6> counts {};
        // The titles of the latest laws, newest first.
        QStringList recent;
        std::function<void(const QString &key)> onOpen;
    };

    explicit LibraryReferenceGrid(Options options, QWidget *parent = nullptr);

    // The card's count as shown: the number, or "—" without counts.
    QString countText(int index) const;
    // The titles of the recent entries card 0 shows, at most three.
    QStringList chipTitles() const;
    // The cards' rectangles as laid out now, in this widget's coordinates.
    std::array<QRectF, 6> cardRects() const;
    // Taps the card, as a click on it does.
    void open(int index) const;

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 900; }
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ReferenceGridLayout layoutNow() const;
    void paintCard(QPainter &painter, const ReferenceGridLayout &layout, int index) const;
    void paintShelf(QPainter &painter, const QRectF &box) const;
    QRectF mirrored(const QRectF &rect, const QRectF &within) const;

    Options options_;
    std::array<QImage, 5> icons_;
};

} // namespace rarade::library
