#pragma once

#include "app/ui/theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

// Icons: Material Icons glyphs in their three families, and the office icons that draw a small 3-D
// artwork ("assets/office_3d/<name>.webp") for the glyphs and journey keys of their tables.
namespace rarade {

enum class IconStyle { filled, outlined, rounded };

struct IconGlyph {
    QString name;
    IconStyle style = IconStyle::filled;
    bool operator==(const IconGlyph &) const = default;
};

inline IconGlyph filledIcon(const char *name)
{
    return { QString::fromLatin1(name), IconStyle::filled };
}
inline IconGlyph outlinedIcon(const char *name)
{
    return { QString::fromLatin1(name), IconStyle::outlined };
}
inline IconGlyph roundedIcon(const char *name)
{
    return { QString::fromLatin1(name), IconStyle::rounded };
}

struct IconShadow {
    QColor color;
    QPointF offset;
    double blur = 0;
};

// The codepoint of a glyph name (0 for an unknown name).
char32_t iconCodepoint(const QString &name);
QFont iconFont(IconStyle style, double pixelSize);
// A light edge at the top-left and a soft shade at the bottom-right.
std::vector<IconShadow> officeIconShadows();
// Paints the glyph centred in rect.
void paintGlyph(QPainter &painter, const QRectF &rect, const IconGlyph &glyph, double size,
    const QColor &color, const std::vector<IconShadow> &shadows = {});

// The glyph as an icon for buttons.
QIcon glyphIcon(const IconGlyph &glyph, double size, const QColor &color);

// The artwork of a glyph in the exact style of the table, if any.
std::optional<QString> officeIconArtwork(const IconGlyph &glyph);
// The artwork of an action or destination key, if any.
std::optional<QString> journeyArtwork(const QString &key);
QString artworkPath(const QString &name);
// The decoded artwork (cached); a null image when the file is missing.
QImage artworkImage(const QString &name);
// Paints an artwork scaled to fit the square without cropping.
void paintArtwork(QPainter &painter, const QRectF &square, const QString &name, double opacity = 1);

struct OfficeIconLook {
    IconGlyph glyph;
    std::optional<double> size;
    QColor color;
    std::optional<std::vector<IconShadow>> shadows; // none: the office icon shadows
    QString semanticsLabel;
    std::optional<QString> artwork;
};

// An icon that draws its artwork when it has one, else the glyph like a plain icon.
class OfficeIcon : public QWidget {
    Q_OBJECT
public:
    explicit OfficeIcon(OfficeIconLook look, QWidget *parent = nullptr);

    const OfficeIconLook &look() const { return look_; }
    void setColor(const QColor &color);
    // The artwork drawn, or none when the glyph is drawn.
    std::optional<QString> resolvedArtwork() const;
    // The size and opacity drawn under the icon theme in force.
    double drawnSize() const;
    double drawnOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints the icon of look in rect under theme.
    static void paint(QPainter &painter, const QRectF &rect, const OfficeIconLook &look, const Theme &theme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OfficeIconLook look_;
};

// An office icon whose artwork is chosen by an action or destination key.
class JourneyIcon : public OfficeIcon {
    Q_OBJECT
public:
    JourneyIcon(const QString &journey, IconGlyph icon, QColor color, double size, QWidget *parent = nullptr);
    static OfficeIconLook specFor(const QString &journey, IconGlyph icon, QColor color, double size);
};

// A plain glyph widget (no artwork), mirrored by the caller where needed.
class GlyphIcon : public QWidget {
    Q_OBJECT
public:
    GlyphIcon(IconGlyph glyph, double size, QColor color, QWidget *parent = nullptr);
    void setColor(const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconGlyph glyph_;
    double size_;
    QColor color_;
};

} // namespace rarade
