/*
 * Draws a list of case deadlines as a card, a strip or a board column, together with the dialog in
 * which one deadline is marked completed or ignored. The panel's controller holds the rows, the
 * page number, the busy flag and the failure; whenever it reports a change the panel throws its
 * body away and builds a new one from that state. Clicks go back to the controller or to the
 * callbacks in the options, never straight to the widgets' data. On the case page a keeper object
 * carries one panel from drawing to drawing, so its controller outlives the widgets around it.
 */
#include "app/case_page/case_deadline_panel.h"

#include "app/case_page/case_page.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Needs both the record's leave and a callback to open it with. The button and the tap handler in
// row() call onOpenCase without a check of their own, so they must stay behind this test.
bool openable(const CaseDeadlinePanelOptions &options, const RecordListModel &model, int row)
{
    return options.onOpenCase && model.value(row, "can_open_case").toBool();
}

// A decided action's status as coloured text on a light tint of its colour.
class DecisionChip : public QWidget {
public:
    DecisionChip(const QString &text, const QColor &colour, QWidget *parent)
        : QWidget(parent)
        , text_(text)
        , colour_(colour)
    {
        setObjectName(QStringLiteral("decision-chip"));
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QString text() const { return text_; }
    QSize sizeHint() const override
    {
        // Ten pixels at either side of the text, the same as the corner radius, and four above and
        // below. A text 60 wide in a font 16 high asks for 80 by 24.
        const QFontMetrics metrics(font());
        return { metrics.horizontalAdvance(text_) + 20, metrics.height() + 8 };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset leaves room for the smoothed edge inside the widget's rectangle.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, withAlpha(colour_, 28));
        painter.setPen(colour_);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    QColor colour_;
};

// The case page's one deadline panel across its drawings.
class CasePanelKeeper : public QObject {
public:
    using QObject::QObject;
    // Turns null by itself when the panel is destroyed, for instance together with the parent it
    // was placed in, so the next drawing can tell that it needs a new one.
    QPointer<CaseDeadlinePanel> panel;
    // The value the living panel was built with, kept to compare with the answer at the next
    // drawing.
    bool manual = false;
};

// Rows in a scroll area stand on the card as the other rows do: the area paints no ground of its own.
void showThrough(QScrollArea *scroll)
{
    // Call this only after setWidget(): it reaches for the area's widget, and setWidget() itself
    // turns that widget's background filling on.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
}

// The rows of the urgent strip over another page: as tall as a few rows, the rest scrolled to, so
// that the page under the strip keeps its room and no row is squeezed below its lines.
class FittingScroll : public QScrollArea {
public:
    static constexpr int shortest = 140;
    static constexpr int tallest = 280;

    explicit FittingScroll(QWidget *parent)
        : QScrollArea(parent)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // The height the rows need at the present width, up to the tallest: rows needing 200 ask for
    // 200, rows needing 500 ask for 280 and scroll. Wrapped text makes height depend on width,
    // hence the height-for-width question first. Without a widget the height is 0.
    QSize sizeHint() const override
    {
        const QWidget *rows = widget();
        const int width = viewport()->width();
        const int height = rows && rows->hasHeightForWidth() ? rows->heightForWidth(width)
            : rows                                           ? rows->sizeHint().height()
                                                             : 0;
        return { QScrollArea::sizeHint().width(), qMin(height, tallest) };
    }
    // Never more than the hint, so a short list is not forced to stand taller than its rows: rows
    // needing 90 give a minimum of 90, rows needing 500 give 140.
    QSize minimumSizeHint() const override { return { 0, qMin(shortest, sizeHint().height()) }; }
};

// A line that may open with a word of the other script (a case number before an Arabic title)
// still reads in the page's direction.
QString directed(const QString &text, bool arabic)
{
    // An invisible right-to-left or left-to-right mark. Being the first character with a strong
    // direction, it settles the direction of the whole line where that is taken from the text.
    return (arabic ? QChar(0x200F) : QChar(0x200E)) + text;
}

} // namespace

namespace case_deadline_panel {

void addCasePanel(CasePageSeams &seams)
{
    seams.deadlinePanel.push_back([](CasePage &page, CasePlace &place) {
        const bool manual = manualDeadlineAllowed(page.controller());
        // The page draws itself afresh on every change; its panel lives on from one drawing to the
        // next, keeping its page and its timer, until what it offers changes.
        const QString keeperName = QStringLiteral("case-deadline-keeper");
        // The keeper class has no Q_OBJECT, so Qt's own lookup cannot tell it by type. It is found
        // by its name among the page's direct children and then cast. As a child of the page it
        // goes when the page does.
        auto *keeper = dynamic_cast<CasePanelKeeper *>(
            page.findChild<QObject *>(keeperName, Qt::FindDirectChildrenOnly));
        if (!keeper) {
            keeper = new CasePanelKeeper(&page);
            keeper->setObjectName(keeperName);
        }
        // A panel's options are fixed when it is built. When the permission changes from false to
        // true, say, the old panel is deleted and a new one with the extra button starts its
        // reading from the beginning.
        if (!keeper->panel || keeper->manual != manual) {
            // Deleting at once also clears the QPointer; when the panel is already gone this
            // deletes null, which does nothing.
            delete keeper->panel.data();
            CaseDeadlinePanelOptions options;
            options.caseId = page.controller().caseId();
            options.allowManualDeadline = manual;
            keeper->panel = new CaseDeadlinePanel(page.context(), std::move(options), place.parent());
            keeper->manual = manual;
        }
        // Runs for a kept panel too: each drawing has a new place, and the panel has to be put
        // into it.
        place.add(keeper->panel);
    });
}

} // namespace case_deadline_panel

// Shows the deadline's title, its case number and due date, and three ways out. The outcome can be
// read from the dialog's result code or from choice_.
CaseDeadlineDecisionDialog::CaseDeadlineDecisionDialog(
    const PageContext &context, const DeadlineFacts &facts, QWidget *parent)
    : QDialog(parent)
{
    const bool arabic = context.isArabic();
    setWindowDirection(this, context);
    setObjectName(QStringLiteral("deadline-decision"));
    const QString title = facts.title.value_or(inlineText(arabic, u"الموعد النهائي", u"Deadline"));
    setWindowTitle(text_cut::shown(title));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *heading = plainLabel(directed(text_cut::shown(title), arabic), this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setFont(context.theme().font(TextRole::titleMedium));
    column->addWidget(heading);
    auto *content = plainLabel(
        text_cut::shown(writtenNumbers(facts.caseNumber + QStringLiteral(" · ") + facts.dueDate, arabic)),
        this);
    content->setObjectName(QStringLiteral("content"));
    column->addWidget(content);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Name, the two texts, result code and look of each button stand together, in the order of the
    // row. The name is also what button() searches by, so renaming an entry breaks its callers.
    const struct {
        const char *name;
        const char16_t *arabic, *english;
        int code;
        const char *variant;
    } choices[] = {
        { "back", u"رجوع", u"Back", backChoice, "text" },
        { "ignored", u"تجاهل", u"Ignore", ignoredChoice, "outlined" },
        { "completed", u"تم التنفيذ", u"Completed", completedChoice, "filled" },
    };
    for (const auto &choice : choices) {
        auto *button = new QPushButton(inlineText(arabic, choice.arabic, choice.english), this);
        button->setObjectName(QLatin1String(choice.name));
        setButtonVariant(button, choice.variant);
        // The handler needs the code by value, since the table and the loop's reference are gone
        // once the constructor returns.
        const int code = choice.code;
        // Back leaves choice_ untouched, so no decision is recorded in it. choice_ is set before
        // done(), because done() emits the dialog's finishing signals and a listener may read the
        // choice at once.
        connect(button, &QPushButton::clicked, this, [this, code] {
            if (code == completedChoice) {
                choice_ = QStringLiteral("completed");
            } else if (code == ignoredChoice) {
                choice_ = QStringLiteral("ignored");
            }
            done(code);
        });
        buttons->addWidget(button);
    }
    // Enter picks Completed unless another button has the focus. The lookup works only after the
    // loop, where the object names are given.
    button("completed")->setDefault(true);
    column->addLayout(buttons);
    setMinimumWidth(360);
}

// Takes one of the names "back", "ignored" or "completed"; for another name the result is null.
QPushButton *CaseDeadlineDecisionDialog::button(const char *choice) const
{
    return findChild<QPushButton *>(QLatin1String(choice));
}

CaseDeadlinePanel::CaseDeadlinePanel(const PageContext &context, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new CaseDeadlinePanelController(context, std::move(options), this))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("case-deadline-panel"));
    layout_->setContentsMargins(0, 0, 0, 0);
    // Connected before start(), so that no change the controller reports while starting is missed.
    // The first rebuild() comes in between and settles whether the panel is seen before any
    // reading.
    connect(controller_, &PageController::changed, this, &CaseDeadlinePanel::rebuild);
    rebuild();
    controller_->start();
}

// The counterpart of the check in rebuild(), which leaves a panel without a parent hidden. An
// empty panel stays hidden here as well; it appears when a later rebuild() finds something to
// show.
void CaseDeadlinePanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Loaded before it was placed (a page of its own, built before the shell puts it on screen):
    // it shows with its new parent, as it would have had it been placed first.
    if (event->type() == QEvent::ParentChange && !empty_ && isHidden() && parentWidget()) {
        show();
    }
}

// Builds the whole body anew from the controller's state, keeping nothing of the old widgets,
// their scroll position included. Must leave rows_ and rowsColumn_ matching the new body, as
// makeRows() relies on both.
void CaseDeadlinePanel::rebuild()
{
    const CaseDeadlinePanelController &state = *controller_;
    const Options &options = state.options();
    const bool arabic = context_.isArabic();
    const bool board = options.category.has_value();
    const bool none = state.model().rowCount() == 0;
    // The urgent strip shows only when something is urgent; a server without deadlines (404)
    // leaves the panel unseen.
    empty_ = !options.ownPage
        && ((!board && !state.loaded() && !state.failure())
            || (options.urgent && !options.loadAll && none && !state.failure()));
    if (body_) {
        // The buttons in the old body call the controller, whose change signal leads back here, so
        // the body may hold the very button being clicked. It goes through retire() and not
        // through a plain delete.
        retire(body_);
        body_ = nullptr;
    }
    // These point into the body just given up. Cleared, they make makeRows() begin again at row 0
    // and in the new column.
    rows_.clear();
    rowsColumn_ = nullptr;
    // A case panel is hidden until its first read answers. After that, no rows still leaves it
    // showing with its "no actions" line, whereas an urgent strip without rows stays hidden. A
    // failure shows the panel in either case, since the retry button is in it. A panel on its own
    // page never hides.
    if (empty_) {
        hide();
        return;
    }
    // A panel not yet placed is shown with its parent; shown alone it would be a window of its own.
    if (isHidden() && parentWidget()) {
        show();
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(board ? 10 : 4);
    if (!board) {
        auto *heading = new QHBoxLayout;
        // Urgent is asked first, so a panel that is both urgent and active carries the urgent
        // heading.
        const QString title = options.urgent
            ? inlineText(arabic, u"مطلوب إجراء عاجل", u"Urgent action required")
            : options.active
            ? inlineText(arabic, u"إجراء مطلوب", u"Action required")
            : inlineText(arabic, u"سجل المدد وقرارات القضية", u"Case deadlines and decisions");
        auto *label = plainLabel(title, content);
        label->setObjectName(QStringLiteral("heading"));
        label->setFont(context_.theme().font(TextRole::titleMedium));
        heading->addWidget(new GlyphIcon(roundedIcon("timer"), 22, context_.theme().scheme.primary, content));
        heading->addWidget(label, 1);
        if (options.onExpand) {
            auto *expand
                = new QPushButton(glyphIcon(roundedIcon("open_in_full"), 18, context_.theme().scheme.primary),
                    inlineText(arabic, u"تكبير اللوحة", u"Expand panel"), content);
            expand->setObjectName(QStringLiteral("expand"));
            setButtonVariant(expand, "text");
            connect(expand, &QPushButton::clicked, this, [onExpand = options.onExpand] { onExpand(); });
            heading->addWidget(expand);
        }
        if (state.loaded() && options.allowManualDeadline) {
            auto *manual
                = new QPushButton(glyphIcon(roundedIcon("event"), 18, context_.theme().scheme.primary),
                    inlineText(arabic, u"تحديد آخر موعد للتقديم", u"Set filing deadline"), content);
            manual->setObjectName(QStringLiteral("manual-deadline"));
            setButtonVariant(manual, "outlined");
            connect(manual, &QPushButton::clicked, this, [this] { controller_->addManual(); });
            heading->addWidget(manual);
        }
        column->addLayout(heading);
    }
    // The failure's text is the retry button's own label. Rows from an earlier read, if the model
    // still has them, are drawn below it.
    if (const std::optional<ApiFailure> &failure = state.failure()) {
        auto *retry = new QPushButton(glyphIcon(roundedIcon("refresh"), 18, context_.theme().scheme.error),
            forms::failureText(context_.strings(), *failure), content);
        retry->setObjectName(QStringLiteral("retry"));
        setButtonVariant(retry, "text");
        connect(retry, &QPushButton::clicked, this, [this] { controller_->load(); });
        column->addWidget(retry, 0, Qt::AlignLeading);
    }
    // Nothing is said of the actions before a read has answered.
    if (none && !state.busy() && !state.failure() && (state.loaded() || board)) {
        // Inside this block the label hides the flag of the same name; the test after the block
        // reads the flag again.
        auto *none = plainLabel(
            inlineText(arabic, u"لا توجد إجراءات في هذا العرض.", u"No actions in this view."), content);
        none->setObjectName(QStringLiteral("no-actions"));
        column->addWidget(none);
    }
    if (!none) {
        auto *list = new QWidget;
        rowsColumn_ = new QVBoxLayout(list);
        rowsColumn_->setContentsMargins(0, 0, 0, 0);
        rowsColumn_->setSpacing(board ? 8 : 0);
        // Every page of the list stands in a short area: its rows are made as they are scrolled to.
        makeRows(options.loadAll ? rowsAtOnce : std::size_t(state.model().rowCount()));
        // Three ways to hold the rows: a short scrolling area for the full list, an area fitted to
        // its rows for the urgent strip, and otherwise the bare list. In the first two the scroll
        // area takes ownership of the list; in the last it is given its parent here.
        if (options.loadAll) {
            QScrollArea *scroll = scrollArea(content, { .name = "rows-scroll" });
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            scroll->setMaximumHeight(168);
            scroll->setWidget(list);
            showThrough(scroll);
            QScrollBar *bar = scroll->verticalScrollBar();
            // Asks for more rows once less than a page, or just one page, is left below. With a
            // maximum of 500 and a page step of 168 that begins at 332. The list is the context
            // object, so the connection ends with it and cannot outlast the rows it serves.
            connect(bar, &QScrollBar::valueChanged, list, [this, bar](int value) {
                if (value >= bar->maximum() - bar->pageStep()) {
                    makeRows(rows_.size() + rowsAtOnce);
                }
            });
            column->addWidget(scroll);
        } else if (options.urgent && !board) {
            auto *scroll = new FittingScroll(content);
            scroll->setObjectName(QStringLiteral("rows-scroll"));
            scroll->setWidget(list);
            showThrough(scroll);
            column->addWidget(scroll, 1);
        } else {
            list->setParent(content);
            column->addWidget(list);
        }
    }
    if (state.page() > 1 || state.hasMore()) {
        auto *pager = new Pager(
            inlineText(arabic, u"السابق", u"Previous"), inlineText(arabic, u"التالي", u"Next"), content);
        pager->setObjectName(QStringLiteral("pager"));
        pager->setPage(state.page(), std::nullopt);
        // Both directions are shut while a read is running. Otherwise page 1 with more to come
        // allows only Next, and page 3 with nothing after it only Previous.
        pager->setAllowed(state.page() >= 2 && !state.busy(), state.hasMore() && !state.busy());
        connect(pager, &Pager::previousClicked, this, [this] { controller_->load(controller_->page() - 1); });
        connect(pager, &Pager::nextClicked, this, [this] { controller_->load(controller_->page() + 1); });
        column->addWidget(pager);
    }
    // The content was made without a parent, so each branch has to give it one: the panel itself
    // on a board, the card elsewhere.
    if (board) {
        body_ = content;
        content->setParent(this);
    } else {
        body_ = new ReferenceCard(content, false, true, {}, QMargins(16, 14, 16, 14), this);
    }
    layout_->addWidget(body_);
    // A child given to a parent that is already visible stays hidden until it is shown, which is
    // the case at each rebuild after the first.
    body_->show();
}

// The argument is the total wanted and not a number to add. With 45 records and 20 rows made, 40
// makes rows 20 to 39, and a following 60 makes 40 to 44. Once all are made further calls do
// nothing. rowsColumn_ must be set before the call.
void CaseDeadlinePanel::makeRows(std::size_t upTo)
{
    const std::size_t count = std::size_t(controller_->model().rowCount());
    QWidget *list = rowsColumn_->parentWidget();
    for (std::size_t i = rows_.size(); i < std::min(upTo, count); ++i) {
        QWidget *shown = row(int(i), list);
        rows_.push_back(shown);
        rowsColumn_->addWidget(shown);
    }
}

// Lays out the status mark, the record's lines and the open button, then wraps them in the board's
// raised row or in a plain tappable one. The wrapper is what gets returned, and it carries the
// record's id as a property.
QWidget *CaseDeadlinePanel::row(int index, QWidget *parent)
{
    const Options &options = controller_->options();
    const RecordListModel &model = controller_->model();
    const bool board = options.category.has_value();
    const QString status = model.value(index, "status").toString();
    const bool decided = status == u"completed" || status == u"ignored";
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const case_deadline_panel::Mark mark = case_deadline_panel::marker(
        status, model.value(index, "days").toLongLong(), context_.theme(), context_.isArabic());
    auto *icon = new GlyphIcon(mark.glyph, 24, mark.colour, content);
    icon->setObjectName(QStringLiteral("deadline-mark"));
    icon->setAccessibleName(mark.label);
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addWidget(recordLines(index, content), 1);
    const QString caseId = model.value(index, "case_id").toString();
    if (openable(options, model, index)) {
        auto *open
            = new QPushButton(glyphIcon(roundedIcon("folder_open"), 18, context_.theme().scheme.primary),
                inlineText(context_.isArabic(), u"فتح القضية", u"Open case"), content);
        open->setObjectName(QStringLiteral("open-case"));
        setButtonVariant(open, "text");
        // The callback and the id are copied into the handler, so the click does not read the
        // model, whose rows may have changed by then.
        connect(open, &QPushButton::clicked, this, [onOpen = options.onOpenCase, caseId] { onOpen(caseId); });
        line->addWidget(open, 0, Qt::AlignVCenter);
    }
    std::function<void()> onTap;
    // Acting comes before opening. A record that allows both opens its case only through the
    // button, while a tap anywhere else on the row goes to resolve(). A record that allows neither
    // leaves the handler empty, and the row has no tap target.
    if (model.value(index, "can_act").toBool()) {
        onTap = [this, record = model.record(index)] { controller_->resolve(record); };
    } else if (openable(options, model, index)) {
        onTap = [onOpen = options.onOpenCase, caseId] { onOpen(caseId); };
    }
    QWidget *shown;
    if (board) {
        const ActionColours &colours = context_.theme().actions;
        const QColor categoryColour = options.category == u"urgent" ? colours.urgentOrders.first
            : options.category == u"task"                           ? colours.lawyerTasks.first
                                                                    : colours.deadlines.first;
        // A decision outweighs the category: a completed record on the urgent board gets the done
        // colour, and one still open gets the urgent colour.
        const QColor accent = status == u"completed" ? colours.done
            : status == u"ignored"                   ? colours.ignored
                                                     : categoryColour;
        shown = new RaisedResultRow(
            content, std::move(onTap), false, decided, accent, QMargins(16, 12, 16, 12), parent);
    } else {
        // A plain list row: the whole row is the tap target when it has one.
        const bool tappable = bool(onTap);
        // The handler is moved away here, so whether there was one has to be asked beforehand. A
        // row without one gives up the cursor that would promise a tap.
        auto *row = new Tappable<QWidget>(std::move(onTap), parent);
        if (!tappable) {
            row->unsetCursor();
        }
        auto *layout = new QVBoxLayout(row);
        layout->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(content);
        shown = row;
    }
    shown->setObjectName(QStringLiteral("deadline-row"));
    shown->setProperty("record_id", model.value(index, "id").toString());
    return shown;
}

// Lines that depend on optional data are left out rather than shown empty, so rows of one list may
// differ in height.
QWidget *CaseDeadlinePanel::recordLines(int index, QWidget *parent)
{
    const CaseDeadlinePanelController &state = *controller_;
    const Options &options = state.options();
    const RecordListModel &model = state.model();
    const bool arabic = context_.isArabic();
    const QString status = model.value(index, "status").toString();
    auto *lines = new QWidget(parent);
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const QString text = model.value(index, "title").toString();
    // In a panel of one case the number would repeat on each row, so it is left out; elsewhere a
    // title "Appeal" in case 12/2024 reads "12/2024 · Appeal".
    const QString title
        = options.caseId ? text : model.value(index, "case_number").toString() + QStringLiteral(" · ") + text;
    // The direction mark is added after the cut, so that cutting cannot touch it. keepFull() is
    // handed the uncut title.
    auto *heading = plainLabel(directed(text_cut::shown(writtenNumbers(title, arabic)), arabic), lines);
    text_cut::keepFull(heading, title);
    heading->setObjectName(QStringLiteral("row-title"));
    if (options.category) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    column->addWidget(heading);
    auto *due = plainLabel(text_cut::shown(writtenNumbers(model.value(index, "due_date").toString(), arabic)
                               + QStringLiteral(" · ") + model.value(index, "countdown").toString()),
        lines);
    due->setObjectName(QStringLiteral("countdown"));
    column->addWidget(due);
    // An invalid value means that the record names no assignee; the line is then not made at all.
    if (const QVariant assignee = model.value(index, "assignee_name"); assignee.isValid()) {
        auto *lawyer = plainLabel(text_cut::shown(inlineText(arabic, u"المحامي المكلّف ", u"Assigned lawyer ")
                                      + assignee.toString()),
            lines);
        lawyer->setObjectName(QStringLiteral("assignee"));
        column->addWidget(lawyer);
    }
    // Only an open deadline can be assigned, and only where the controller offers assignment. The
    // button's text depends on whether somebody already has it.
    if (state.actionAssignment() && status == u"open") {
        const bool assigned = model.value(index, "assigned").toBool();
        auto *assign
            = new QPushButton(glyphIcon(roundedIcon("person_add"), 18, context_.theme().scheme.primary),
                assigned ? inlineText(arabic, u"تغيير الإسناد", u"Reassign")
                         : inlineText(arabic, u"إسناد لمحامٍ", u"Assign lawyer"),
                lines);
        assign->setObjectName(QStringLiteral("assign"));
        setButtonVariant(assign, "outlined");
        connect(assign, &QPushButton::clicked, this,
            [this, record = model.record(index)] { controller_->assign(record); });
        column->addWidget(assign, 0, Qt::AlignLeading);
    }
    if (status == u"completed" || status == u"ignored") {
        const ActionColours &colours = context_.theme().actions;
        column->addWidget(new DecisionChip(case_deadline_panel::decisionLabel(status, arabic),
                              status == u"completed" ? colours.done : colours.ignored, lines),
            0, Qt::AlignLeading);
    }
    // Asked separately from the status: the line follows from there being a name, so a decision
    // without one shows its chip alone.
    if (const QVariant decidedBy = model.value(index, "decided_by_name"); decidedBy.isValid()) {
        auto *decided = plainLabel(text_cut::shown(decidedBy.toString() + QStringLiteral(" · ")
                                       + writtenNumbers(governance_widgets::displayLocalTimestamp(
                                                            model.value(index, "decided_at").toString()),
                                           arabic)),
            lines);
        decided->setObjectName(QStringLiteral("decided"));
        column->addWidget(decided);
    }
    return lines;
}

} // namespace rarade

#include "moc_case_deadline_panel.cpp"
