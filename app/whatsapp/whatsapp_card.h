#pragma once

#include "app/ui/kit/office_icons.h"
#include "app/ui/theme_whatsapp.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The assistant page's drawn pieces: its card and badge on the kit's box decoration, and the section
// header, button, empty notice and status pill that its views share.
namespace rarade {

namespace detail {

// A rounded card with a one-pixel border, a gradient and a soft shadow: light (white cards) or dark
// (the hero, with white text).
class WaCard : public QWidget {
    Q_OBJECT
public:
    WaCard(int spacing, bool dark, QWidget *parent = nullptr);
    bool dark() const { return dark_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool dark_;
};

// A 34 by 34 rounded square holding a glyph: strong (red, white glyph) or plain.
class WaBadge : public QWidget {
    Q_OBJECT
public:
    WaBadge(IconGlyph glyph, bool strong, QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 34, 34 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconGlyph glyph_;
    bool strong_;
};

} // namespace detail

namespace assistant {

WhatsAppAssistantColours colours(const QWidget *widget);
// A label for server or page text, plain and wrapping.
QLabel *label(const QString &text, QWidget *parent, int pointSize = 0, bool bold = false);
// The title taking the free width and the note at the end edge.
QWidget *section(const QString &title, const QString &subtitle, QWidget *parent);
QPushButton *button(const QString &text, const IconGlyph &glyph, bool primary, QWidget *parent);
// The notice of an empty section: a plain badge, a title and a centred subtitle.
QWidget *empty(const IconGlyph &glyph, const QString &title, const QString &subtitle, QWidget *parent);
// A rounded pill: green text on pale green when good, else amber.
QLabel *tag(const QString &text, bool good, QWidget *parent);

} // namespace assistant

} // namespace rarade
