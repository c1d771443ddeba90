#pragma once

#include "app/ui/kit/collapsible.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/typography.h"

#include <QMargins>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Pieces the inheritance and zakat pages build their redrawn screens from.
namespace rarade::calculator_widgets {

// Children side by side from the reading-start edge, wrapping onto further lines when narrow.
class WrapRow : public LayoutWidget {
    Q_OBJECT
public:
    explicit WrapRow(QWidget *parent = nullptr, int spacing = 8);
    void add(QWidget *child);

protected:
    int arrange(int width, bool apply) const override;

private:
    int spacing_;
};

// Widgets that survive a redraw under the same identity: a field being typed into keeps its text,
// cursor and focus while the screen around it is built anew. Take every kept widget of one redraw
// between begin() and end(); the ones not taken again go with the old screen. Every widget held is
// on the screen shown (taken widgets are placed in the new screen) or on the old one, which is
// deleted only after the next build, so the plain pointers never dangle while held.
class KeptWidgets {
public:
    void begin();
    // The widget of that identity from the last redraw, or a new one from make().
    QWidget *take(const QString &identity, const std::function<QWidget *()> &make);
    // Gives the focus back to a kept widget that held it before the redraw.
    void end();

private:
    std::map<QString, QWidget *> current_, previous_;
    QWidget *focused_ = nullptr;
};

// A scrolling column whose content is built anew on every redraw; the scroll position stays, and
// widgets taken from kept() during the build survive under their identity.
class RedrawnColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit RedrawnColumn(QWidget *parent = nullptr);
    KeptWidgets &kept() { return kept_; }
    void redraw(const std::function<QWidget *(QWidget *parent)> &build);

private:
    QVBoxLayout *column_;
    QWidget *content_ = nullptr;
    KeptWidgets kept_;
};

// A labelled one-line field written left to right, named identity, whatever the page's direction;
// the box holds the label above the field.
struct LabelledField {
    QWidget *box;
    QLineEdit *edit;
    QVBoxLayout *layout;
};
LabelledField labelledField(const QString &label, const QString &identity, const QString &value, bool numeric,
    QMargins margins, QWidget *theming);

// A wrapping plain-text paragraph with space around it.
QLabel *paragraph(const QString &text, QMargins margins, QWidget *parent = nullptr);
// A plain-text label of a style, wrapping, set at the reading-start edge.
QLabel *text(const QString &text, const TextStyle &style, QWidget *parent = nullptr);
// A wrapping hint line with some space above and below.
QLabel *hint(const QString &text, QWidget *parent = nullptr);
TextStyle bold(TextStyle style);

} // namespace rarade::calculator_widgets
