#pragma once

#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/measured_label.h"
#include "app/ui/kit/office_box.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/strings.h"
#include "app/ui/typography.h"

#include <QLabel>
#include <QMargins>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

// The small stateless pieces pages assemble their screens from: account-font text, status pill,
// empty and error cards, the brand mark, the phone page banner, the side panel, and displayAmount.
namespace rarade {

class ApiFailure;
class UserTypography;

// An amount without trailing zeros after the point; "—" for none. Nothing is rounded or grouped.
QString displayAmount(const QVariant &value);

// Takes a piece that a redraw replaces out of its parent at once and deletes it when the event loop
// comes back, since the piece may be the sender of the click that replaced it.
void retire(QWidget *piece);

// The thin line between the parts of a dialog or a card.
QWidget *dividerLine(QWidget *parent);

// How a scrolling part of a page is set: the scroll area's object name, whether its content may
// scroll sideways, whether what lies under it shows through, and the margins and spacing of the
// column inside (the style's when unset).
struct ScrollingOptions {
    const char *name = nullptr;
    // When false the content is held to the area's width and only scrolls downwards.
    bool sideways = true;
    // The area paints no background of its own: the card or page colour under it shows.
    bool seeThrough = false;
    std::optional<QMargins> margins = QMargins(24, 20, 24, 20);
    std::optional<int> spacing = 12;
};

// A frameless scroll area whose content follows its size, for a content the caller sets (and may
// set again on a redraw; QScrollArea::setWidget fills a content's background, which a see-through
// caller clears after it). The column's margins and spacing do not apply.
QScrollArea *scrollArea(QWidget *parent, const ScrollingOptions &options = {});

// A frameless scroll area holding a column, for the caller to place in its own layout: the body of a
// dialog, the list of a card, the lower part of a page.
struct ScrollingPart {
    QScrollArea *scroll;
    QWidget *content;
    QVBoxLayout *column;
};
ScrollingPart scrollingPart(QWidget *parent, const ScrollingOptions &options = {});

// Fills page with a frameless scroll area and returns the spaced column inside it, which the caller
// fills.
QVBoxLayout *scrollingColumn(QWidget *page, const ScrollingOptions &options = {});

// Keeps label's text at the reading-start edge of its layout direction, whatever script the text is
// in: a plain QLabel aligns by its text, so "2024/118" would sit at the far side of an Arabic tile.
void alignAtReadingStart(QLabel *label);
// The same for a plain text field's lines: an Arabic form's text starts at the right.
void alignAtReadingStart(QPlainTextEdit *edit);
// The same for a line edit that shows a date or a picked record.
void alignAtReadingStart(QLineEdit *edit);

// Which account typography a widget drawn with the account's fonts listens to: the one of the scope
// it stands in now, reached again when the widget moves or is shown.
class TypographyFollow {
public:
    // The typography above widget; refresh runs on each of its changes from now on.
    const UserTypography *follow(QWidget *widget, std::function<void()> refresh);

private:
    QMetaObject::Connection listener_;
    const UserTypography *listened_ = nullptr;
};

// A text drawn with the account's fonts when the account has custom fonts and the text a style.
class UserText : public MeasuredLabel {
    Q_OBJECT
public:
    UserText(const QString &text, std::optional<TextStyle> style = std::nullopt, QWidget *parent = nullptr);

    // The style to draw with: style changed to the account's heading or body font, or unchanged.
    static std::optional<TextStyle> effectiveStyle(
        const UserTypography *typography, const std::optional<TextStyle> &style);
    std::optional<TextStyle> effectiveStyle() const;
    void setStyle(std::optional<TextStyle> style);

protected:
    bool event(QEvent *event) override;

private:
    void apply();

    std::optional<TextStyle> style_;
    TypographyFollow typography_;
};

// The status of a record as a small coloured pill.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    StatusPill(const Strings &strings, const QString &status, bool caseMode, QWidget *parent = nullptr);

    struct Look {
        QColor color;
        bool filled; // filled with the colour and white text; else the colour at 0.09 and coloured text
    };
    static Look lookFor(const QString &status, bool caseMode);
    const Look &look() const { return look_; }
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look look_;
    UserText *label_;
};

// A card with the framed look of the reference pieces, used by the empty and error cards.
class PlainCard : public QWidget {
    Q_OBJECT
public:
    explicit PlainCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Shown where a list has no rows.
class EmptyState : public PlainCard {
    Q_OBJECT
public:
    explicit EmptyState(const Strings &strings, QWidget *parent = nullptr);
    // A list's own words for having nothing, in place of the general title and hint.
    EmptyState(const QString &title, QWidget *parent = nullptr);

private:
    EmptyState(const QString &title, const std::optional<QString> &hint, QWidget *parent);
};

// Shown where a load failed: the failure text and a retry button.
class ErrorCard : public PlainCard {
    Q_OBJECT
public:
    ErrorCard(const Strings &strings, const ApiFailure &failure, std::function<void()> onRetry,
        QWidget *parent = nullptr);
    // With the failure text already made.
    ErrorCard(const Strings &strings, const QString &failureText, std::function<void()> onRetry,
        QWidget *parent = nullptr);
};

// The sign-in page's logo line.
class BrandMark : public QWidget {
    Q_OBJECT
public:
    explicit BrandMark(QWidget *parent = nullptr);
};

// The heading of a module page in the phone layout.
class MobilePageBanner : public QWidget {
    Q_OBJECT
public:
    explicit MobilePageBanner(const QString &title, QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 360, 88 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    QLabel *title_;
};

// A side panel on the palette's banner gradient; everything inside is white.
class OfficeSidebar : public QWidget {
    Q_OBJECT
public:
    explicit OfficeSidebar(QWidget *child, QWidget *parent = nullptr);

    // A row of the panel: icon and title, the brand colour when selected.
    static QWidget *row(
        const IconGlyph &icon, const QString &title, bool selected, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace rarade
