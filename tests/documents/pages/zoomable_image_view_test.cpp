/*
 * Shows a tall page in a small view and turns the wheel, checking that the picture starts fitted,
 * grows and shrinks with the wheel, stops shrinking at the fitted size and returns to it when a
 * new picture is set.
 */
#include "app/documents/pages/zoomable_image_view.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace rarade {
namespace {

// Sends one event worth the given number of notches, 120 units each; positive steps zoom in.
// sendEvent delivers at once, so the view can be checked right after the call.
void wheel(ZoomableImageView &view, int steps)
{
    const QPointF centre = QPointF(view.viewport()->rect().center());
    QWheelEvent event(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120 * steps),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

TEST(ZoomableImageView, FitsThePictureAndZoomsWithTheWheelNeverBelowFitted)
{
    ZoomableImageView view;
    view.resize(400, 300);
    view.show();
    QImage page(909, 1286, QImage::Format_RGB32);
    page.fill(Qt::white);
    view.setImage(page);
    test::settleWidgets();
    // Fitted: the whole page inside, its height filling the view.
    const QRectF shown = view.mapFromScene(view.sceneRect()).boundingRect();
    EXPECT_LE(shown.height(), view.viewport()->height() + 1);
    // fitInView keeps a margin of a few pixels.
    EXPECT_GE(shown.height(), view.viewport()->height() - 6);
    EXPECT_TRUE(view.fitted());

    struct Step {
        int steps;
        bool fitted;
    };
    // The steps add up over the loop: two in and one out leave the picture enlarged, five more out
    // stop at the fitted size, and a further one changes nothing. Zoom is relative to fitted,
    // hence the floor of 1.0.
    for (const Step step : { Step { 2, false }, Step { -1, false }, Step { -5, true }, Step { -1, true } }) {
        wheel(view, step.steps);
        EXPECT_EQ(view.fitted(), step.fitted) << step.steps;
        EXPECT_GE(view.zoom(), 1.0);
    }
    wheel(view, 3);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    // A new picture is shown fitted again.
    view.setImage(page);
    EXPECT_TRUE(view.fitted());
}

} // namespace
} // namespace rarade
