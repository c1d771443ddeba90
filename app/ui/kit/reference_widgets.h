#pragma once

#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/office_icons.h"

#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QBoxLayout;

// The page kit of the office pages: cards, choice chips, icon tiles, raised sections with a heading,
// the page header and a responsive row of metric tiles. All take their colours from the palette in
// force.
namespace rarade {

class ReferenceCard : public QWidget {
    Q_OBJECT
public:
    ReferenceCard(QWidget *child, bool selected = false, bool panel = false, std::function<void()> onTap = {},
        QMargins padding = QMargins(16, 16, 16, 16), QWidget *parent = nullptr);

    bool selected() const { return selected_; }
    bool tappable() const { return bool(onTap_); }
    // The frame of the card for its state and palette.
    OfficeBox frame() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool selected_, panel_, pressed_ = false;
    std::function<void()> onTap_;
};

class ReferenceChoice : public QWidget {
    Q_OBJECT
public:
    ReferenceChoice(const QString &label, IconGlyph icon, bool selected, std::function<void(bool)> onSelected,
        QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString label_;
    IconGlyph icon_;
    bool selected_;
    std::function<void(bool)> onSelected_;
};

class ReferenceIcon : public QWidget {
    Q_OBJECT
public:
    ReferenceIcon(IconGlyph icon, double size, bool strong, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    static void paint(QPainter &painter, const QRectF &square, const IconGlyph &icon, bool strong,
        const DesktopPalette &palette);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconGlyph icon_;
    double size_;
    bool strong_;
};

class ReferenceSection : public LayoutWidget {
    Q_OBJECT
public:
    ReferenceSection(const QString &title, IconGlyph icon, QWidget *child,
        std::optional<QString> subtitle = {}, QWidget *trailing = nullptr, bool panel = false,
        QWidget *parent = nullptr);

    // The width of the heading that decides where the trailing piece goes.
    static constexpr int trailingBesideWidth = 680;
    // The width the section's frame and padding take from its own width.
    static constexpr int horizontalChrome = 2 * 22;
    bool trailingBeside() const { return beside_; }
    QWidget *trailing() const { return trailing_; }
    QWidget *heading() const { return heading_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 720; }
    void paintEvent(QPaintEvent *event) override;

private:
    bool panel_;
    QWidget *heading_;
    QWidget *trailing_;
    QWidget *child_;
    mutable bool beside_ = false;
};

class ReferencePageHeader : public QWidget {
    Q_OBJECT
public:
    ReferencePageHeader(const QString &title, const QString &subtitle, IconGlyph icon, QWidget *action,
        QWidget *parent = nullptr);
};

struct ReferenceMetric {
    QString label;
    QString value;
    IconGlyph icon;
};

class ReferenceMetrics : public LayoutWidget {
    Q_OBJECT
public:
    explicit ReferenceMetrics(std::vector<ReferenceMetric> metrics, QWidget *parent = nullptr);

    // Tiles per row for width and text scale.
    static int tilesPerRow(double width, double textScale, int count);
    static double tileWidth(double width, int perRow) { return (width - (perRow - 1) * 12) / perRow; }
    const std::vector<QWidget *> &tiles() const { return tiles_; }

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 960; }

private:
    std::vector<QWidget *> tiles_;
};

} // namespace rarade
