#pragma once

#include "app/core/json.h"
#include "app/ui/kit/layout_widget.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <map>
#include <vector>

class QScrollArea;

// The drawn dashboard of a design: its visible panels in rows of tenths, a built-in panel as the
// view handed in under its id, any other as a card of its plain "content". The published one
// below; the editable one draws the same flow with the editing frame.
namespace rarade {

class DeveloperDesign;

namespace design_flow {

inline constexpr int gap = 9;
// Room for the title strip above a panel's content.
inline constexpr int titleRoom = 38;
inline constexpr int narrowest = 240;
inline constexpr int publishedFullWidthBelow = 600;
inline constexpr int editableFullWidthBelow = narrowest;

// "width" tenths of (available − 18), the room of a line of three with its two gaps, bounded to
// 240 … available; below fullWidthBelow the whole line.
int panelWidth(double tenths, int available, int fullWidthBelow);
// The boxes in reading order from the reading start, wrapping onto new lines, 9 px apart both ways;
// a line is as tall as its tallest box.
std::vector<QRect> place(const std::vector<QSize> &boxes, int available, bool rightToLeft);

} // namespace design_flow

// The flow both dashboards share: one box per shown panel, kept from one notification of the
// design to the next by panel id, so that a handle being dragged stays under the pointer.
class DesignPanelFlow : public LayoutWidget {
    Q_OBJECT
public:
    ~DesignPanelFlow() override;

    DeveloperDesign *design() const { return design_; }
    // The boxes shown, in reading order.
    std::vector<QWidget *> boxes() const;
    QWidget *box(const QString &id) const;

protected:
    // builtInViews become the flow's, shown in the box of their id while it is shown.
    DesignPanelFlow(DeveloperDesign *design, std::map<QString, QWidget *> builtInViews, int fullWidthBelow,
        QWidget *parent);

    virtual bool shows(const Json &panel) const;
    virtual QWidget *makeBox(const QString &id) = 0;
    // Brings a box (new or kept) up to date with its panel.
    virtual void fill(QWidget *box, const Json &panel) = 0;
    // The view handed in for id, or null.
    QWidget *builtInView(const QString &id) const;
    // The boxes again from the design's panels; subclasses call it once they are made.
    void sync();

    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return 1000; }
    int fullWidthBelow() const { return fullWidthBelow_; }

private:
    struct Shown {
        QString id;
        QWidget *box;
        double tenths;
        int height;
    };
    void release(QWidget *box);

    QPointer<DeveloperDesign> design_;
    std::map<QString, QWidget *> views_;
    int fullWidthBelow_;
    std::vector<Shown> shown_;
};

class PublishedDesignDashboard : public DesignPanelFlow {
    Q_OBJECT
public:
    // customOnly: only the owner's own panels (ids beginning "custom-").
    PublishedDesignDashboard(DeveloperDesign *design, std::map<QString, QWidget *> builtInViews,
        bool customOnly, QWidget *parent = nullptr);

protected:
    bool shows(const Json &panel) const override;
    QWidget *makeBox(const QString &id) override;
    void fill(QWidget *box, const Json &panel) override;

private:
    bool customOnly_;
};

// The card of a panel's own text: plain characters, 12 px in, scrolling when longer than the panel.
QScrollArea *designContentCard(const QString &objectName, QWidget *parent);
void setDesignContent(QWidget *card, const QString &text);

} // namespace rarade
