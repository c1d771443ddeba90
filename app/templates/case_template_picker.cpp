/*
 * Draws the page on which a type and then one of its approved templates is picked; what it shows
 * is read from the controller. Every changed signal of the controller leads to refresh(), which
 * updates the fixed widgets and calls rebuild() when the list itself is out of date. Taps go the
 * other way as row indexes, to pickType() or choose(), and their effect comes back as another
 * changed. The page ends through finish(), called by the back button or by the close callback
 * handed to open(). On destruction the controller is detached before the child widgets go.
 */
#include "app/templates/case_template_picker.h"

#include "app/templates/case_template_picker_controller.h"
#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade::templates {

namespace {

// A range of 0 to 0 makes Qt draw a moving bar without a percentage, which suits waits of unknown
// length.
QProgressBar *progressLine(const char *name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    return bar;
}

} // namespace

// Builds every fixed widget first, then connects changed, draws once and only then opens the
// controller. The order matters: open() starts loading and emits changed at once, and refresh()
// uses all of these pointers without a null check. The controller is a child of the page and is
// deleted with it.
CaseTemplatePicker::CaseTemplatePicker(const PageContext &context, QString caseId, QWidget *parent)
    : QWidget(parent)
    , controller_(new CaseTemplatePickerController(context, std::move(caseId), this))
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("CaseTemplatePicker"));
    setWindowTitle(inlineText(arabic_, "إضافة مستند من القوالب", "Add document from templates"));
    const Theme &theme = context.theme();
    // The layout belongs to an inner content widget, so the fixed widgets take that widget as
    // their parent, not the page.
    QVBoxLayout *column = scrollingColumn(this);
    QWidget *content = column->parentWidget();

    auto *header = new QHBoxLayout;
    back_ = new QToolButton(content);
    back_->setObjectName(QStringLiteral("case-template-picker-back"));
    back_->setAutoRaise(true);
    // The arrow points back: towards the reading start.
    back_->setIcon(
        glyphIcon(roundedIcon(arabic_ ? "arrow_forward" : "arrow_back"), 22, theme.scheme.onSurface));
    back_->setToolTip(Strings::forLanguage(arabic_)(QStringLiteral("back")));
    back_->setAccessibleName(back_->toolTip());
    connect(back_, &QToolButton::clicked, this, [this] {
        // back() answers true only when no type is chosen and nothing runs. With a type chosen it
        // has already returned to the list, and the redraw comes through changed.
        if (controller_->back()) {
            finish(Json());
        }
    });
    header->addWidget(back_);
    auto *title = plainLabel(windowTitle(), TextStyle { .size = 20, .weight = 700 }, content);
    title->setObjectName(QStringLiteral("case-template-picker-title"));
    header->addWidget(title, 1);
    column->addLayout(header);

    loading_ = progressLine("case-template-picker-loading", content);
    column->addWidget(loading_);
    busy_ = progressLine("case-template-picker-busy", content);
    column->addWidget(busy_);
    continue_ = new QPushButton(inlineText(arabic_, "متابعة العمل أثناء الإعداد أو المعاينة",
                                    "Continue working during preparation or preview"),
        content);
    continue_->setObjectName(QStringLiteral("case-template-picker-continue"));
    setButtonVariant(continue_, "text");
    // Connected straight to the controller, which ends the page itself through the close callback.
    connect(
        continue_, &QPushButton::clicked, controller_, &CaseTemplatePickerController::continueInBackground);
    auto *continueRow = new QHBoxLayout;
    continueRow->addWidget(continue_);
    continueRow->addStretch();
    column->addLayout(continueRow);
    error_ = plainLabel(QString(), TextStyle { .size = 14, .color = theme.scheme.error }, content);
    error_->setObjectName(QStringLiteral("case-template-picker-error"));
    column->addWidget(error_);
    empty_ = plainLabel(
        inlineText(arabic_, "لا توجد قوالب في مكتبة المكتب بعد.", "No templates in this office library yet."),
        TextStyle { .size = 15 }, content);
    empty_->setObjectName(QStringLiteral("case-template-picker-empty"));
    column->addWidget(empty_);
    // Holds at most the one box that rebuild() makes, so a new list takes the place of the old one
    // without moving the widgets around it.
    linesLayout_ = new QVBoxLayout;
    linesLayout_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(linesLayout_);
    column->addStretch();

    connect(controller_, &PageController::changed, this, &CaseTemplatePicker::refresh);
    refresh();
    // An added document gives the result true; leaving without one gives a null Json.
    controller_->open(this, [this](bool added) { finish(added ? Json(true) : Json()); });
}

CaseTemplatePicker::~CaseTemplatePicker()
{
    // The controller, being a child, is destroyed only later, by the base class. Without this step
    // a changed emitted in between would call refresh() on a page already half destroyed.
    controller_->detach();
}

// Asking has an effect: with a type chosen, the call itself drops the type and answers false, so a
// second call, if nothing runs, answers true.
bool CaseTemplatePicker::canLeave()
{
    return controller_->back();
}

// Safe to call any number of times, as it only copies the controller's state into the widgets. The
// back button is off exactly while the continue button shows, so a running choice is left through
// the latter.
void CaseTemplatePicker::refresh()
{
    const CaseTemplatePickerController &state = *controller_;
    const bool busy = state.busy();
    loading_->setVisible(state.loading());
    busy_->setVisible(busy);
    continue_->setVisible(busy);
    back_->setEnabled(!busy);
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    empty_->setVisible(!state.loading() && !state.chosenType() && state.rows().rowCount() == 0);
    // The built list depends on the rows and on whether a type is chosen. A yes or no is enough
    // for the second, because the page offers types only while none is chosen. The start value -1
    // differs from the controller's first generation 0, so the first refresh always gets here.
    if (builtGeneration_ != state.rowsGeneration() || builtChosen_ != state.chosenType().has_value()) {
        rebuild();
    }
    // Null while the first load runs, since rebuild() then makes no box.
    if (lines_) {
        lines_->setEnabled(!busy);
    }
}

// Notes what is being built before anything else, so that a return during loading is not repeated
// by every later refresh. The first load shows it: generation 0 builds nothing, then the arriving
// rows raise it to 1 and the lines are made.
void CaseTemplatePicker::rebuild()
{
    const CaseTemplatePickerController &state = *controller_;
    builtGeneration_ = state.rowsGeneration();
    builtChosen_ = state.chosenType().has_value();
    if (lines_) {
        // The tap that led here came from one of its lines.
        retire(lines_);
        lines_ = nullptr;
    }
    if (state.loading()) {
        return;
    }
    // Created under the page, the box moves to the content widget when the layout takes it.
    lines_ = new QWidget(this);
    lines_->setObjectName(builtChosen_ ? QStringLiteral("case-template-picker-templates")
                                       : QStringLiteral("case-template-picker-types"));
    auto *layout = new QVBoxLayout(lines_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    if (state.chosenType()) {
        auto *name = plainLabel(state.chosenName(), TextStyle { .size = 17, .weight = 700 }, lines_);
        name->setObjectName(QStringLiteral("case-template-picker-type-name"));
        layout->addWidget(name);
        for (int slot = 0; slot < state.approvedRows().rowCount(); ++slot) {
            layout->addWidget(templateLine(slot, lines_));
        }
    } else {
        for (int index = 0; index < state.rows().rowCount(); ++index) {
            layout->addWidget(typeLine(index, lines_));
        }
    }
    linesLayout_->addWidget(lines_);
    lines_->show();
}

// The tap carries only the index, which holds as long as the rows do; replaced rows raise the
// generation and all lines are made again. With 2 approved slots the line reads "2 of 3 templates
// approved", shows the lock and has no tap; with 3 it shows the arrow and calls pickType().
QWidget *CaseTemplatePicker::typeLine(int index, QWidget *parent)
{
    const RecordListModel &types = controller_->rows();
    const Theme &theme = Theme::of(parent);
    const int approved = types.value(index, "approved").toInt();
    const bool complete = approved == CaseTemplatePickerController::slotsPerType;
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *position = plainLabel(QString::number(index + 1), TextStyle { .size = 18, .weight = 700 }, body);
    position->setWordWrap(false);
    row->addWidget(position);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        plainLabel(types.value(index, "name").toString(), TextStyle { .size = 16, .weight = 700 }, body));
    auto *count = plainLabel(
        QString::number(approved) + inlineText(arabic_, " من 3 قوالب معتمدة", " of 3 templates approved"),
        TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, body);
    count->setObjectName(QStringLiteral("case-template-type-count"));
    texts->addWidget(count);
    row->addLayout(texts, 1);
    // Completeness is tested first, so a locked type shows the lock in both languages. The arrow
    // points in the reading direction, left for Arabic.
    row->addWidget(new GlyphIcon(roundedIcon(!complete ? "lock"
                                         : arabic_     ? "chevron_left"
                                                       : "chevron_right"),
        22, theme.scheme.onSurfaceVariant, body));
    std::function<void()> onTap;
    if (complete) {
        onTap = [this, index] { controller_->pickType(index); };
    }
    auto *line = new RaisedResultRow(
        body, std::move(onTap), false, false, std::nullopt, QMargins(16, 12, 16, 12), parent);
    line->setObjectName(QStringLiteral("case-template-type-") + types.value(index, "id").toString());
    // A widget disabled on its own stays so when its parent is enabled again, so refresh() can
    // switch the whole box without unlocking this line.
    line->setEnabled(complete);
    return line;
}

// Here slot is the row in approvedRows(), counted from 0 and passed to choose(), while number is
// the slot's own label from the record. The two need not match, so the text and the object name
// use number.
QWidget *CaseTemplatePicker::templateLine(int slot, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    const RecordListModel &approved = controller_->approvedRows();
    const QString number = approved.value(slot, "slot").toString();
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(inlineText(arabic_, "القالب", "Template") + u' ' + number,
        TextStyle { .size = 15, .weight = 700 }, body));
    auto *revision = plainLabel(inlineText(arabic_, "الإصدار المعتمد", "Approved revision") + u' '
            + approved.value(slot, "revision").toString(),
        TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, body);
    revision->setObjectName(QStringLiteral("case-template-revision"));
    texts->addWidget(revision);
    row->addLayout(texts, 1);
    row->addWidget(new GlyphIcon(roundedIcon("open_in_new"), 22, theme.scheme.onSurfaceVariant, body));
    auto *line = new RaisedResultRow(
        body, [this, slot] { controller_->choose(slot); }, false, false, std::nullopt,
        QMargins(16, 12, 16, 12), parent);
    line->setObjectName(QStringLiteral("case-template-slot-") + number);
    return line;
}

} // namespace rarade::templates

#include "moc_case_template_picker.cpp"
