#pragma once

#include "app/ui/common/layout_widget.h"
#include "app/ui/typography.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

class QLabel;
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

// A titled section that opens and closes; closed at first.
class Collapsible : public QWidget {
    Q_OBJECT
public:
    Collapsible(const QString &title, QWidget *parent = nullptr);
    QVBoxLayout *content() const { return content_; }
    QPushButton *header() const { return header_; }
    void setOpen(bool open);
    bool isOpen() const;
    // Fills the content when the section is first opened: a long list of closed sections costs
    // only its headers.
    void fillWhenOpened(std::function<void(QVBoxLayout *content)> fill);

private:
    std::function<void(QVBoxLayout *)> fill_;
    QPushButton *header_;
    QWidget *body_;
    QVBoxLayout *content_;
};

// Widgets that survive a redraw under the same identity: a field being typed into keeps its text,
// cursor and focus while the screen around it is built anew. Take every kept widget of one redraw
// between begin() and end(); the ones not taken again go with the old screen.
class KeptWidgets {
public:
    void begin();
    // The widget of that identity from the last redraw, or a new one from make().
    QWidget *take(const QString &identity, const std::function<QWidget *()> &make);
    // Gives the focus back to a kept widget that held it before the redraw.
    void end();

private:
    std::map<QString, QPointer<QWidget>> current_, previous_;
    QPointer<QWidget> focused_;
};

// A plain-text label of a style, wrapping, set at the reading-start edge.
QLabel *text(const QString &text, const TextStyle &style, QWidget *parent = nullptr);
// A wrapping hint line with some space above and below.
QLabel *hint(const QString &text, QWidget *parent = nullptr);
TextStyle bold(TextStyle style);

} // namespace rarade::calculator_widgets
