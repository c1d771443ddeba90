#pragma once

#include <QObject>

#include <optional>

class QScrollArea;
class QWidget;

// Keeps the reader's place in a scroll area whose body a page replaces on each redraw: the
// position held before the change returns as soon as the new body is tall enough to hold it (its
// height is known only once its layout has run). A child of the area, so it goes with it.
namespace rarade {

class ScrollPlace : public QObject {
public:
    explicit ScrollPlace(QScrollArea *scroll);

    // Takes the position to return to; none at the top. While a stand-in shows (a body set with keep
    // false, a spinner during a read) the place held before it stays: the stand-in's own top is not
    // the reader's place.
    void hold();
    // Sets body as the area's widget and returns to the position held, unless keep is false.
    void setBody(QWidget *body, bool keep = true);

private:
    QScrollArea *scroll_;
    int held_ = 0;
    bool standIn_ = false;
    std::optional<int> pending_;
};

} // namespace rarade
