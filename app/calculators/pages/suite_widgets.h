#pragma once

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/registers.h"

#include <QFont>
#include <QString>
#include <QStyledItemDelegate>

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// Small pieces of the calculator wizard's screens: choices and table cells cut after a few lines,
// buttons with an office icon, a wrapping row of step chips and a collapsible panel.
namespace rarade {

inline constexpr int suiteNumericLimit = 20;
inline constexpr int suiteLineLimit = 200;
inline constexpr int suiteMultiLineLimit = 3000;
inline constexpr int suiteColumnMinWidth = 160;
inline constexpr int suiteCellMaxWidth = 400;
inline constexpr int suiteCellMaxLines = 6;
inline constexpr int suiteChoiceMaxLines = 2;

// The text when it takes at most maxLines lines at width; else its first maxLines lines, the last one
// cut with an ellipsis.
QString clampedLines(const QString &text, const QFont &font, int width, int maxLines);

// Choice lists whose entries take at most two lines.
class SuiteChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A result cell: wraps over at most six lines, then ends in an ellipsis with the whole text as its
// tooltip.
PieceBuilder suiteCellPiece(const QString &text);

// A wrapping plain-text label, and the same in bold at a size.
QLabel *suitePlainLabel(const QString &text, QWidget *parent);
QLabel *suiteBoldLabel(const QString &text, double size, QWidget *parent);

// A push button with an office icon before its label.
QPushButton *suiteIconButton(const QString &label, const IconGlyph &glyph, QWidget *parent);

// Buttons in a row that wraps to the next line when the width runs out, from the reading start.
class SuiteFlowRow : public LayoutWidget {
    Q_OBJECT
public:
    explicit SuiteFlowRow(QWidget *parent = nullptr);
    void add(QWidget *child);

protected:
    int arrange(int width, bool apply) const override;

private:
    std::vector<QWidget *> children_;
};

// A titled panel that opens and closes by its title.
class SuitePanel : public QWidget {
    Q_OBJECT
public:
    SuitePanel(const QString &title, bool open, QWidget *parent = nullptr);
    QVBoxLayout *bodyLayout() const;
    bool isOpen() const;
    QToolButton *header() const { return header_; }

signals:
    void toggled(bool open);

private:
    QToolButton *header_;
    QWidget *body_;
};

} // namespace rarade
