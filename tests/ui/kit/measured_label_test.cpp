#include "kit_test_support.h"

#include "app/ui/kit/measured_label.h"

#include <QFont>
#include <QLabel>

#include <functional>

using namespace rarade;

using MeasuredLabelTest = KitTest;

namespace {

// A label of several lines at the widths the test asks, so that each change moves the height.
void prepare(QLabel &label)
{
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    QString text;
    for (int i = 0; i < 40; ++i) {
        text += QStringLiteral("موكل باسم طويل ");
    }
    label.setText(text);
}

} // namespace

// After each change the label has seen (asked at widths before it, so that a kept height would be
// stale), its height at every width is what Qt's own label of the same state answers.
TEST_F(MeasuredLabelTest, AKeptHeightFollowsWhatTheLabelNowShows)
{
    struct Case {
        const char *what;
        std::function<void(QLabel &)> change;
    };
    const Case cases[] = {
        { "nothing", [](QLabel &) {} },
        { "a longer text", [](QLabel &l) { l.setText(l.text() + l.text()); } },
        { "a shorter text", [](QLabel &l) { l.setText(QStringLiteral("قصير")); } },
        { "a text of the same length",
            [](QLabel &l) { l.setText(QString(l.text().size(), QLatin1Char('W'))); } },
        { "a larger font",
            [](QLabel &l) {
                QFont f = l.font();
                f.setPointSizeF(f.pointSizeF() * 2);
                l.setFont(f);
            } },
        { "no wrapping", [](QLabel &l) { l.setWordWrap(false); } },
        { "margins", [](QLabel &l) { l.setContentsMargins(40, 10, 40, 10); } },
        { "a margin", [](QLabel &l) { l.setMargin(30); } },
        { "an indent", [](QLabel &l) { l.setIndent(60); } },
        { "a minimum width", [](QLabel &l) { l.setMinimumWidth(400); } },
        { "selectable", [](QLabel &l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); } },
        { "a style sheet",
            [](QLabel &l) {
                l.setStyleSheet(QStringLiteral("QLabel { font-size: 30px; padding: 12px; }"));
            } },
    };
    const int widths[] = { 120, 200, 333, 640, 121, 200 };
    for (const Case &c : cases) {
        MeasuredLabel measured;
        QLabel plain;
        prepare(measured);
        prepare(plain);
        for (int width : widths) {
            ASSERT_EQ(measured.heightForWidth(width), plain.heightForWidth(width))
                << c.what << " before, at " << width;
        }
        c.change(measured);
        c.change(plain);
        for (int width : widths) {
            EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width))
                << c.what << " at " << width;
        }
    }
}

// More widths than it keeps, asked in turn and again: each answer is still the one for its width.
TEST_F(MeasuredLabelTest, EachWidthGetsItsOwnHeight)
{
    MeasuredLabel measured;
    QLabel plain;
    prepare(measured);
    prepare(plain);
    for (int round = 0; round < 3; ++round) {
        for (int width = 60; width <= 1260; width += 75) {
            EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width)) << width;
        }
    }
    EXPECT_GT(measured.heightForWidth(60), measured.heightForWidth(1260));
}
