// The editable dashboard: resize steps as a table and through the handle, drops on itself and on
// another panel, the width menu and hiding, the panel dialog (built-in, custom, blank, added), and
// the Arabic layout.
#include "app/dashboard/design/editable_design_dashboard.h"

#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/developer_design.h"
#include "tests/dashboard/design/design_scope_test_support.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace rarade::test {
namespace {

// Returns a copy as it is at the call, so it must be fetched again after a change. An unknown id
// gives a JSON null, on which at() throws, so a misspelt id cannot pass unnoticed.
Json panelNamed(const DeveloperDesign &design, const char *id)
{
    for (const Json &entry : design.panels()) {
        if (panelId(entry) == QLatin1String(id)) {
            return entry;
        }
    }
    return nullptr;
}

TEST(DesignEditingTest, AResizeStepIsAWholeNumberWithin130And500)
{
    struct Row {
        const char *name;
        double height;
        double delta;
        int stored;
    };
    // The change is added, and the result is rounded and held within 130 and 500: 190 + 10.6 is
    // 200.6 and gives 201, 190 - 400 gives 130, 480 + 60 gives 500. The bounds also apply to a
    // stored height outside them: 100 + 5 is still too low and gives 130.
    const Row rows[] = {
        { "down", 190, 25, 215 },
        { "up past the top", 190, -400, 130 },
        { "down past the bottom", 480, 60, 500 },
        { "a fraction rounds", 190, 10.6, 201 },
        { "a stored fraction rounds", 200.4, 0, 200 },
        { "already below", 100, 5, 130 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(design_editing::resized(row.height, row.delta), row.stored);
    }
}

class EditableDashboardTest : public PageTest {
protected:
    // Builds a board over design_ as it stands, so a test prepares the design first. At the
    // default width a panel of ten tenths is 1000 px wide and one of three tenths 300, which keeps
    // the expected sizes round.
    EditableDesignDashboard &show(std::map<QString, QWidget *> views = {}, int width = 1018)
    {
        // A second call destroys the earlier window with its board, so references from the first
        // call end here.
        window_ = std::make_unique<QWidget>();
        setWindowDirection(window_.get(), context());
        auto *board
            = new EditableDesignDashboard(&design_, std::move(views), context().isArabic(), window_.get());
        // The window has no layout, so the board gets its size by hand, with the height it asks
        // for at this width.
        board->setGeometry(0, 0, width, board->heightForWidth(width));
        window_->resize(width, board->height());
        window_->show();
        // Kept for dragHandle(), drop() and the dialog helpers, so show() has to run before any of
        // them.
        board_ = board;
        return *board;
    }
    // Drags the resize handle of id by these vertical steps, as a pointer would.
    void dragHandle(const char *id, std::initializer_list<double> steps)
    {
        QWidget *handle = board_->findChild<QWidget *>(QStringLiteral("resize-") + QLatin1String(id));
        // ASSERT_TRUE needs a function returning void and leaves only this helper; the test itself
        // goes on.
        ASSERT_TRUE(handle);
        QPointF at(100, 100);
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(5, 5), at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        for (const double step : steps) {
            // Only the global position moves, while the local one stays at (5, 5): the handle
            // travels with the edge it drags, so the distance has to come from the global one. The
            // 7 px sideways in each step must not change the height.
            at += QPointF(7, step);
            // A move names no button of its own and reports the left one as held, the way Qt sends
            // it during a drag.
            QMouseEvent move(
                QEvent::MouseMove, QPointF(5, 5), at, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
        }
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(5, 5), at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &release);
    }
    // A drag of `dragged` entering the panel `target` and dropped there; whether the target took it.
    bool drop(const char *dragged, const char *target, bool release = true)
    {
        QWidget *box = board_->box(QLatin1String(target));
        EXPECT_TRUE(box);
        QMimeData data;
        data.setData(QLatin1String(design_editing::panelMimeType), QByteArray(dragged));
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        // A target that refused the entering gets no drop, as in a real drag. With release false
        // the drag is left hovering, so a test can look at the mark.
        if (!enter.isAccepted() || !release) {
            return enter.isAccepted();
        }
        QDropEvent dropped(QPointF(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &dropped);
        return dropped.isAccepted();
    }

    DeveloperDesign design_;
    EditableDesignDashboard *board_ = nullptr;
    std::unique_ptr<QWidget> window_;
};

TEST_F(EditableDashboardTest, PanelsTakeTheRuleOfTheirWidthAndTheHeaderRow)
{
    // Set before show(), so the board is built with these widths and needs no update.
    design_.panel(u"attention"_qs, "width", 3);
    design_.panel(u"todaySessions"_qs, "width", 2);
    EditableDesignDashboard &board = show();
    // Three tenths of 1000 px, and the default height of 190 with 38 px on top for the title.
    EXPECT_EQ(board.box(u"attention"_qs)->size(), QSize(300, 228));
    // Two tenths would be 200 px, but a panel is not drawn narrower than 240 while the board has
    // the room.
    EXPECT_EQ(board.box(u"todaySessions"_qs)->width(), 240);
    QWidget *box = board.box(u"attention"_qs);
    for (const char *name :
        { "drag-attention", "edit-attention", "width-attention", "hide-attention", "resize-attention" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(box->findChild<QWidget *>(QLatin1String(name)));
    }
    EXPECT_EQ(box->findChild<QToolButton *>(u"edit-attention"_qs)->toolTip(), u"Edit panel title"_qs);
    EXPECT_EQ(box->findChild<QToolButton *>(u"hide-attention"_qs)->toolTip(), u"Hide panel"_qs);
    EXPECT_EQ(box->findChild<QWidget *>(u"editable-header"_qs)->height(), design_editing::headerHeight);
    // Below 240 px a panel takes what there is.
    EXPECT_EQ(show({}, 200).box(u"attention"_qs)->width(), 200);
}

TEST_F(EditableDashboardTest, TheResizeHandleFollowsThePointerWithinItsBounds)
{
    EditableDesignDashboard &board = show();
    struct Row {
        const char *name;
        std::initializer_list<double> steps;
        int height;
    };
    // The rows build on each other: every drag starts at the height the last one left. 190 + 25 is
    // 215; 215 - 180 is held at 130; the next starts from 130, not from 35, and gives 150. In the
    // last, 500 - 20.8 is 479.2 and gives 479. Rounding after each step would give 490 and then
    // 480, so the steps are summed before rounding.
    const Row rows[] = {
        { "down a little", { 10, 15 }, 215 },
        { "up past the top", { -50, -60, -70 }, 130 },
        { "back down from the top", { 20 }, 150 },
        { "down past the bottom", { 200, 200, 200 }, 500 },
        { "sideways only", { 0, 0 }, 500 },
        { "fractions", { -10.4, -10.4 }, 479 },
    };
    // A QPointer turns null when its widget is deleted, so the comparison after the loop fails if
    // any resize built a new box in its place.
    QPointer<QWidget> box = board.box(u"calendar"_qs);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        dragHandle("calendar", row.steps);
        const Json calendar = panelNamed(design_, "calendar");
        const Json *height = json::find(calendar, "height");
        ASSERT_TRUE(height);
        // The height is stored as a whole number even after steps in fractions.
        EXPECT_TRUE(height->is_number_integer());
        EXPECT_EQ(height->get<int>(), row.height);
        EXPECT_EQ(board.box(u"calendar"_qs)->height(), row.height + design_flow::titleRoom);
    }
    // The same box all along: the handle under the pointer never went.
    EXPECT_EQ(board.box(u"calendar"_qs), box.data());
    EXPECT_TRUE(design_.dirty());
}

TEST_F(EditableDashboardTest, APanelRefusesItselfAndTakesAnotherWhichMovesIt)
{
    EditableDesignDashboard &board = show();
    // Refused already on entering, so no drop is sent and the design stays clean.
    EXPECT_FALSE(drop("attention", "attention"));
    EXPECT_FALSE(design_.dirty());
    // An empty id names no panel, so it is refused like the panel itself.
    EXPECT_FALSE(drop("", "calendar"));
    // Marked red while another panel is over it.
    EXPECT_TRUE(drop("attention", "calendar", false));
    EXPECT_TRUE(board.dropMarked(u"calendar"_qs));
    // Ends the hover left open above; the mark must go although nothing was dropped.
    QDragLeaveEvent leave;
    QApplication::sendEvent(board.box(u"calendar"_qs), &leave);
    EXPECT_FALSE(board.dropMarked(u"calendar"_qs));

    EXPECT_TRUE(drop("attention", "calendar"));
    // "calendar" comes after "attention", so the dragged panel lands behind it: from place 0 to
    // place 4, where "calendar" stood, with the ones between moving up by one.
    EXPECT_EQ(panelIds(design_.panels()),
        QStringList({ u"todaySessions"_qs, u"appointments"_qs, u"resume"_qs, u"calendar"_qs, u"attention"_qs,
            u"recentDocuments"_qs, u"priorityCases"_qs, u"intercom"_qs }));
    EXPECT_TRUE(design_.dirty());
    // A drop ends the hover without a leave event, so the mark has to be taken away here too.
    EXPECT_FALSE(board.dropMarked(u"calendar"_qs));
    // The boxes follow the new order.
    EXPECT_EQ(board.boxes().at(4), board.box(u"attention"_qs));
}

TEST_F(EditableDashboardTest, TheWidthMenuAndTheHideButtonChangeThePanel)
{
    EditableDesignDashboard &board = show();
    // The menu is a child of the box, so it can be read and its actions triggered without opening
    // it on screen.
    auto *menu = board.box(u"resume"_qs)->findChild<QMenu *>(u"width-menu"_qs);
    ASSERT_TRUE(menu);
    QStringList offered;
    for (QAction *action : menu->actions()) {
        offered << action->text();
    }
    EXPECT_EQ(offered,
        QStringList({ u"2 / 10"_qs, u"3 / 10"_qs, u"4 / 10"_qs, u"5 / 10"_qs, u"6 / 10"_qs, u"7 / 10"_qs,
            u"10 / 10"_qs }));
    // Place 6 is the last entry, "10 / 10": the index counts the offered widths, which skip 8 and
    // 9, and is not a width itself.
    menu->actions().at(6)->trigger();
    EXPECT_EQ(panelNamed(design_, "resume").at("width"), 10);
    // The box is asked for again and already has its new width, with no second show().
    EXPECT_EQ(board.box(u"resume"_qs)->width(), 1000);

    QTest::mouseClick(board.box(u"resume"_qs)->findChild<QToolButton *>(u"hide-resume"_qs), Qt::LeftButton);
    // A hidden panel has no box at all, so box() gives null and seven of the eight are left.
    EXPECT_EQ(board.box(u"resume"_qs), nullptr);
    EXPECT_EQ(board.boxes().size(), 7u);
    // Still in the design, in its place.
    EXPECT_EQ(panelIds(design_.panels()).indexOf(u"resume"_qs), 3);
    EXPECT_EQ(panelNamed(design_, "resume").at("visible"), false);
}

TEST_F(EditableDashboardTest, TheBuiltInViewIsTheBodyAndAnOwnersTextIsPlain)
{
    Json custom = Json::object({ { "id", "custom-a" }, { "title", "Mine" }, { "content", "<b>x</b>" },
        { "width", 3 }, { "height", 190 }, { "visible", true } });
    // Added straight to the design before show(), so the board draws it when it is built.
    design_.design()["panels"].push_back(custom);
    auto *view = new QLabel(u"attention"_qs);
    EditableDesignDashboard &board = show({ { u"attention"_qs, view } });
    EXPECT_TRUE(board.box(u"attention"_qs)->isAncestorOf(view));
    auto *text = board.box(u"custom-a"_qs)->findChild<QLabel *>(u"design-content-text"_qs);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), u"<b>x</b>"_qs);
    // Left to detect the format itself, a QLabel would take "<b>x</b>" for rich text and show a
    // bold x without the tags.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

TEST_F(EditableDashboardTest, InArabicThePanelsRunFromTheRight)
{
    language_ = "ar";
    EditableDesignDashboard &board = show();
    EXPECT_TRUE(laidOutRightToLeft(&board));
    // These two fill the first row together, 7 + 3 tenths, so they lie side by side and their
    // order shows the direction.
    EXPECT_TRUE(firstColumnOnTheRight(board.box(u"attention"_qs), board.box(u"todaySessions"_qs)));
    EXPECT_EQ(board.box(u"attention"_qs)->findChild<QToolButton *>(u"hide-attention"_qs)->toolTip(),
        u"إخفاء اللوحة"_qs);
}

class PanelDialogTest : public EditableDashboardTest {
protected:
    // Opens the panel dialog of id (none: add) and returns it.
    DesignTextDialog *openFor(const char *id)
    {
        // A panel that exists goes through the board, as its edit button would have it. With no id
        // the dialog is started directly with nullopt, which asks for a new panel; launch() runs
        // it for the board and failures are ignored.
        if (id) {
            board_->editPanel(QLatin1String(id));
        } else {
            launch(board_, editDesignPanel(board_, &design_, false, std::nullopt), [](const ApiFailure &) {});
        }
        return openDesignDialog();
    }
    static void type(DesignTextDialog *dialog, const char *key, const QString &text)
    {
        QWidget *editor = dialog->editor(QLatin1String(key));
        // Titles are edited in a line edit and contents in a plain text edit, so whatever is not
        // the first is taken for the second. The dialog must have an editor for the key.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(text);
        } else {
            static_cast<QPlainTextEdit *>(editor)->setPlainText(text);
        }
    }
    void save(DesignTextDialog *dialog)
    {
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Waits for the dialog to close, so it is only for input that is accepted. The test with a
        // blank title clicks the button itself, since its dialog stays open.
        processUntil([] { return !openDesignDialog(); });
    }
};

TEST_F(PanelDialogTest, ABuiltInPanelChangesOnlyItsTitle)
{
    // A built-in panel offers no content field, so a content it happens to hold must come through
    // the save untouched.
    design_.panel(u"calendar"_qs, "content", "kept");
    show();
    DesignTextDialog *dialog = openFor("calendar");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Trial panel"_qs);
    EXPECT_EQ(dialog->width(), 440);
    EXPECT_EQ(dialog->editor(u"content"_qs), nullptr);
    auto *title = qobject_cast<QLineEdit *>(dialog->editor(u"title"_qs));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), u"التقويم"_qs);
    EXPECT_EQ(title->maxLength(), 160);
    // The panel() call at the top has already made the design dirty. Clearing that here means the
    // flag checked at the end comes from the dialog.
    design_.markSaved();
    type(dialog, "title", u"  Month  "_qs);
    save(dialog);
    EXPECT_EQ(panelNamed(design_, "calendar").at("title"), "Month");
    EXPECT_EQ(panelNamed(design_, "calendar").at("content"), "kept");
    EXPECT_TRUE(design_.dirty());
}

TEST_F(PanelDialogTest, ACustomPanelChangesTitleAndContent)
{
    design_.design()["panels"].push_back(Json::object({ { "id", "custom-a" }, { "title", "Mine" },
        { "content", "old" }, { "width", 3 }, { "height", 190 }, { "visible", true } }));
    show();
    DesignTextDialog *dialog = openFor("custom-a");
    ASSERT_TRUE(dialog && dialog->editor(u"content"_qs));
    auto *content = qobject_cast<QPlainTextEdit *>(dialog->editor(u"content"_qs));
    EXPECT_EQ(content->toPlainText(), u"old"_qs);
    // Past the limit the text is cut.
    type(dialog, "content", QString(1200, u'a'));
    // 1200 characters were set at once, not typed, so the limit of 1000 also holds for text that
    // arrives in one piece.
    EXPECT_EQ(content->toPlainText().size(), 1000);
    // The spaces and the line break around the text are trimmed only on saving, together giving
    // "new text".
    type(dialog, "content", u" new text \n"_qs);
    type(dialog, "title", u"Ours"_qs);
    save(dialog);
    EXPECT_EQ(panelNamed(design_, "custom-a").at("title"), "Ours");
    EXPECT_EQ(panelNamed(design_, "custom-a").at("content"), "new text");
}

TEST_F(PanelDialogTest, ABlankTitleSavesNothingAndCancelChangesNothing)
{
    show();
    DesignTextDialog *dialog = openFor("attention");
    ASSERT_TRUE(dialog);
    // Begins with the dialog already open, so every notification it counts would come from the
    // refused save or the cancel.
    QSignalSpy notified(&design_, &DeveloperDesign::notified);
    type(dialog, "title", u"   "_qs);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // Three spaces are blank once trimmed, so the dialog stays open and the user can correct the
    // title.
    EXPECT_EQ(openDesignDialog(), dialog);
    dialog->reject();
    processUntil([] { return !openDesignDialog(); });
    EXPECT_EQ(notified.count(), 0);
    EXPECT_EQ(design_.panels(), DeveloperDesign::defaultPanels());
}

TEST_F(PanelDialogTest, AddingAppendsAnOwnersPanelUnderANewUuid)
{
    show();
    DesignTextDialog *dialog = openFor(nullptr);
    ASSERT_TRUE(dialog && dialog->editor(u"content"_qs));
    type(dialog, "title", u" Notes "_qs);
    type(dialog, "content", u" Call the court. "_qs);
    save(dialog);
    const Json panels = design_.panels();
    // The eight default panels and the new one, which is the last.
    ASSERT_EQ(panels.size(), 9u);
    // A reference into the local copy of the panels, so that copy has to live until the end of the
    // test.
    const Json &added = panels.back();
    // The id is "custom-" and a random UUID, so only its form can be checked: version digit 4,
    // then 8, 9, a or b at the start of the fourth group.
    static const QRegularExpression v4(
        u"^custom-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_qs);
    EXPECT_TRUE(v4.match(panelId(added)).hasMatch()) << panelId(added).toStdString();
    EXPECT_EQ(added.at("title"), "Notes");
    EXPECT_EQ(added.at("content"), "Call the court.");
    // The dialog asks for neither width nor height, so a new panel starts at 3 and 190 and is
    // visible.
    EXPECT_EQ(added.at("width"), 3);
    EXPECT_EQ(added.at("height"), 190);
    EXPECT_EQ(added.at("visible"), true);
    EXPECT_TRUE(design_.dirty());
    // Drawn at once.
    EXPECT_TRUE(board_->box(panelId(added)));
}

} // namespace
} // namespace rarade::test
