/*
 * Draws two editors that sit inside a larger dialog: one for a single judgment, one for a list of
 * urgent court orders. Each widget owns a controller that holds the data and opens the entry form;
 * clicks go to the controller, its `changed` signal comes back, and `refresh` redraws from
 * `lines()`. The widgets keep no copy of the data, so a change has to go through the controller to
 * become visible.
 */
#include "app/case_page/judgment_editors.h"

#include "app/net/api/api_failure.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade::case_deadline_panel {
namespace {

// The tip doubles as the accessible name, since the button shows an icon and no text.
QToolButton *removeButton(const PageContext &context, const QString &tip, QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(filledIcon("close"), 18, context.theme().scheme.onSurfaceVariant));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// At most two lines of the judgment's text at this width, the second cut with an ellipsis.
QString twoLines(const QString &text, const QFont &font, int width)
{
    // Line breaks become spaces so the text is laid out as one paragraph, and the cap of 2000
    // characters bounds the layout work for a long judgment.
    const QString flat = text.left(2000).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    QTextLine second = layout.createLine();
    // When the text fits on the first line there is nothing left for a second one, and the line
    // that comes back is invalid and must not be given a width.
    if (second.isValid()) {
        second.setLineWidth(width);
    }
    layout.endLayout();
    // If the second line starts at 40 and holds 35 characters, a text of 75 ends there and is
    // returned whole; a text of 200 goes on to be cut.
    if (!second.isValid() || second.textStart() + second.textLength() >= flat.size()) {
        return flat;
    }
    // The remainder runs to the end of the text, not just of the second line. It is therefore
    // wider than the label, which is what makes `elidedText` add the ellipsis.
    const QString rest = flat.mid(second.textStart());
    return flat.left(second.textStart()) + QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
}

} // namespace

// --- judgment ------------------------------------------------------------------------------------

JudgmentEditor::JudgmentEditor(
    const PageContext &context, std::function<void(const std::optional<Json> &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , state_(new JudgmentEditorController(context, this))
{
    setObjectName(QStringLiteral("judgmentEditor"));
    state_->onChanged = std::move(onChanged);
    const bool arabic = context.isArabic();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(inlineText(arabic, "تم الحكم", "Judgment issued"), this);
    button_->setObjectName(QStringLiteral("judgmentIssued"));
    setButtonVariant(button_, "elevated");
    // The controller is the connection's context object, so the lambda is disconnected when the
    // controller is destroyed.
    connect(button_, &QPushButton::clicked, state_,
        [this] { state_->run(state_->edit(this), [](const ApiFailure &) {}); });
    column->addWidget(button_);

    row_ = new QWidget(this);
    row_->setObjectName(QStringLiteral("judgmentRow"));
    auto *line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout();
    text_ = plainLabel(QString(), row_, { .name = "judgmentText", .wrap = false });
    text_->setWordWrap(true);
    date_ = plainLabel(QString(), row_, { .name = "judgmentDate", .wrap = false });
    texts->addWidget(text_);
    texts->addWidget(date_);
    line->addLayout(texts, 1);
    QToolButton *remove = removeButton(context,
        inlineText(arabic, "إزالة الحكم من المسودة", "Remove judgment from draft"), row_, "removeJudgment");
    // An empty value removes the judgment; the controller then signals the change, and `refresh`
    // hides the row.
    connect(remove, &QToolButton::clicked, state_, [this] { state_->update(std::nullopt); });
    line->addWidget(remove, 0, Qt::AlignTop);
    column->addWidget(row_);

    connect(state_, &PageController::changed, this, &JudgmentEditor::refresh);
    // No change has been signalled yet, so the initial look, with the row hidden, has to be set by
    // hand.
    refresh();
}

void JudgmentEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cut of the judgment's text follows the width it is shown at.
    if (event->size().width() != event->oldSize().width()) {
        // Only a new width calls for a new cut. Setting the text can change the label's height,
        // and reacting to that too could make one refresh lead to another.
        refresh();
    }
}

QString JudgmentEditor::mark() const
{
    return state_->judgment() ? QStringLiteral("check") : QStringLiteral("gavel");
}

void JudgmentEditor::refresh()
{
    const std::optional<JudgmentEditorController::Lines> judgment = state_->lines();
    button_->setIcon(
        glyphIcon(filledIcon(judgment ? "check" : "gavel"), 20, state_->context().theme().scheme.primary));
    // The icon itself cannot be read back by name, so its name is also kept as a property of the
    // button.
    button_->setProperty("mark", mark());
    row_->setVisible(judgment.has_value());
    if (!judgment) {
        return;
    }
    const QString &text = judgment->text;
    // Before the first layout the label may have almost no width. At 40 pixels or less the cut
    // assumes 240 instead, so 30 gives 240 while 300 stays 300; a later resize cuts the text again
    // at the real width.
    const int shownWidth = text_->contentsRect().width();
    text_->setText(twoLines(text, text_->font(), shownWidth > 40 ? shownWidth : 240));
    text_->setToolTip(text.left(2000));
    date_->setText(judgment->date);
}

// --- court orders --------------------------------------------------------------------------------

CourtOrderEditor::CourtOrderEditor(const PageContext &context, UrgentOrders orders, QWidget *parent)
    : QWidget(parent)
    , state_(new CourtOrderEditorController(context, std::move(orders), this))
{
    setObjectName(QStringLiteral("courtOrderEditor"));
    const bool arabic = context.isArabic();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rows_ = new QVBoxLayout();
    column->addLayout(rows_);
    add_ = new QPushButton(inlineText(arabic, "أضف قرارًا مستعجلًا", "Add urgent court order"), this);
    add_->setObjectName(QStringLiteral("addUrgentOrder"));
    add_->setIcon(glyphIcon(filledIcon("timer"), 20, context.theme().scheme.primary));
    setButtonVariant(add_, "outlined");
    connect(add_, &QPushButton::clicked, state_,
        [this] { state_->run(state_->add(this), [](const ApiFailure &) {}); });
    column->addWidget(add_);
    connect(state_, &PageController::changed, this, &CourtOrderEditor::refresh);
    // The list is handed in by the owner and may already hold orders, which this first call draws.
    refresh();
}

void CourtOrderEditor::refresh()
{
    // `takeAt` gives up the layout item but does not delete the widget in it, so the row and the
    // item are disposed of separately. It returns null once the layout is empty, which ends the
    // loop.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            retire(old);
        }
        delete item;
    }
    const PageContext &context = state_->context();
    const QString tip = inlineText(context.isArabic(), "إزالة من القرار قبل الحفظ", "Remove from this draft");
    const std::vector<CourtOrderEditorController::Line> orders = state_->lines();
    for (int i = 0; i < int(orders.size()); ++i) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("urgentOrder"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout();
        QLabel *title = plainLabel(orders[size_t(i)].title, row, { .name = "orderTitle", .wrap = false });
        title->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(
            plainLabel(orders[size_t(i)].dueDate, row, { .name = "orderDueDate", .wrap = false }));
        line->addLayout(texts, 1);
        QToolButton *remove = removeButton(context, tip, row, "removeOrder");
        // The row captures its position at the time of drawing. That index stays right because
        // adding or removing an order signals a change, and the rows are then built afresh with
        // new indexes.
        connect(remove, &QToolButton::clicked, state_, [this, i] { state_->remove(i); });
        line->addWidget(remove, 0, Qt::AlignTop);
        rows_->addWidget(row);
    }
    // Evaluated on every redraw, so the button goes grey with the twelfth order and comes back
    // when one is removed.
    add_->setEnabled(state_->canAdd());
}

} // namespace rarade::case_deadline_panel

#include "moc_judgment_editors.cpp"
