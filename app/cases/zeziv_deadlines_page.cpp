/*
 * Shows legal deadline rules as cards, one page at a time, over a LegalPeriodsController that
 * holds the records, the page number, the loading state and the error. The constructor lays out
 * the fixed pieces, and redraw() fills them from the controller whenever it signals a change.
 * Buttons do not touch the cards themselves: they start work on the controller, and its changed
 * signal brings the result back here. The buttons that add, approve or suspend a rule are built
 * for the office owner alone.
 */
#include "app/cases/zeziv_deadlines_page.h"

#include "app/cases/cut_label.h"
#include "app/cases/shown_pages.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

ZezivDeadlinesPage::ZezivDeadlinesPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new LegalPeriodsController(context, this))
{
    setObjectName(QStringLiteral("ZezivDeadlinesPage"));
    const bool arabic = context.isArabic();
    auto *outer = new QVBoxLayout(this);
    const auto [scroll, body, column]
        = scrollingPart(this, { .margins = std::nullopt, .spacing = std::nullopt });
    outer->addWidget(scroll);
    auto *heading = new QHBoxLayout;
    heading->addWidget(
        plainLabel(inlineText(arabic, "المدد والإجراءات القانونية", "Zeziv procedure deadlines"), body,
            { .name = "heading", .role = TextRole::titleLarge }),
        1);
    auto *refresh = new QToolButton(body);
    refresh->setObjectName(QStringLiteral("refresh"));
    refresh->setIcon(glyphIcon(filledIcon("refresh"), 20, Theme::of(this).scheme.primary));
    refresh->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { controller_->reload(); });
    heading->addWidget(refresh);
    column->addLayout(heading);
    column->addWidget(
        plainLabel(inlineText(arabic,
                       "المدد المقترحة لا تصبح سارية إلا بعد التحقق من النص القانوني والاستثناءات واعتماد "
                       "المالك.",
                       "Suggestions are not operative until the office owner verifies and activates them."),
            body, { .name = "note", .role = TextRole::bodyMedium }));
    error_ = plainLabel(QString(), body, { .name = "error", .role = TextRole::bodyMedium });
    tint(error_, Theme::of(this).scheme.error);
    column->addWidget(error_);
    auto *progress = new QProgressBar(body);
    progress->setObjectName(QStringLiteral("progress"));
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage, as there
    // is no known amount of work to measure.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress_ = progress;
    column->addWidget(progress_);
    rules_ = new QWidget(body);
    rules_->setObjectName(QStringLiteral("rules"));
    rulesLayout_ = new QVBoxLayout(rules_);
    rulesLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rules_);
    // The pager only asks the controller to step; the page number is kept there and redraw() reads
    // it back, so the two cannot drift apart.
    pager_ = shown_pages::pager(
        context, [this](int pages) { controller_->step(pages); }, body);
    column->addWidget(pager_);
    column->addStretch(1);
    // Ownership is read here once. For other users add_ stays null, so callers of addButton() must
    // check it. The button goes into the outer layout, below the scroll area, and so stays in view
    // while the rules scroll.
    if (controller_->owner()) {
        add_ = new QPushButton(
            QStringLiteral("+ ") + inlineText(arabic, "إضافة مدة قانونية", "Add legal deadline"), this);
        add_->setObjectName(QStringLiteral("add"));
        setButtonVariant(add_, "filled");
        connect(add_, &QPushButton::clicked, this,
            [this] { controller_->run(controller_->addRule(), [](const Error &) {}); });
        auto *end = new QHBoxLayout;
        end->addStretch(1);
        end->addWidget(add_);
        outer->addLayout(end);
    }
    // Connected before reload(), so that a change signalled during the call is not missed, and
    // after all the widgets exist, since redraw() uses them unchecked. The direct redraw() below
    // draws the first state even if no signal has come yet.
    connect(controller_, &PageController::changed, this, &ZezivDeadlinesPage::redraw);
    controller_->reload();
    redraw();
}

void ZezivDeadlinesPage::redraw()
{
    progress_->setVisible(controller_->loading());
    error_->setText(controller_->error().value_or(QString()));
    error_->setVisible(controller_->error().has_value());
    // takeAt() hands over the layout item but not its widget, which still belongs to rules_, so
    // each is disposed of separately. The card goes through deleteLater() because a redraw can
    // start from a click on a button inside it; hiding it first keeps the old card from showing
    // beside the new ones until then.
    while (QLayoutItem *item = rulesLayout_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // This is the row count of the whole model, not of one page; the loop and the pager both work
    // out their bounds from it.
    const std::size_t rows = std::size_t(controller_->model().rowCount());
    const int page = controller_->page();
    for (std::size_t i = shown_pages::first(page); i < shown_pages::end(page, rows); ++i) {
        // i is the row in the model, not the place on the page, because card() reads its values
        // and its record by that row.
        rulesLayout_->addWidget(card(int(i), rules_));
    }
    shown_pages::show(*pager_, page, rows, controller_->loading());
}

QWidget *ZezivDeadlinesPage::card(int index, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const RecordListModel &model = controller_->model();
    auto *inner = new QWidget(parent);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    const auto value = [&](const char *name) { return model.value(index, name).toString(); };
    texts->addWidget(cutLabel(value("name"), inner, { .name = "ruleTitle", .role = TextRole::titleSmall }));
    texts->addWidget(cutLabel(value("period"), inner, { .name = "ruleLine", .role = TextRole::bodyMedium }));
    texts->addWidget(cutLabel(value("source"), inner, { .name = "ruleLine", .role = TextRole::bodyMedium }));
    QLabel *exceptions
        = cutLabel(value("exceptions"), inner, { .name = "ruleLine", .role = TextRole::bodyMedium });
    // Caps the exceptions at two lines plus 2 pixels, so a long text cannot stretch the card: a
    // line spacing of 16 gives 34.
    exceptions->setMaximumHeight(exceptions->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(exceptions);
    row->addLayout(texts, 1);
    auto *end = new QVBoxLayout;
    const bool active = model.value(index, "active").toBool();
    QLabel *state = plainLabel(
        active ? inlineText(arabic, "معتمد", "Active") : inlineText(arabic, "غير مفعل", "Not active"), inner,
        { .name = "ruleState", .role = TextRole::labelLarge });
    tint(state, active ? Theme::of(parent).scheme.secondary : Theme::of(parent).actions.ignored);
    end->addWidget(state);
    if (controller_->owner()) {
        auto *change = new QPushButton(
            active ? inlineText(arabic, "تعليق", "Suspend") : inlineText(arabic, "اعتماد", "Approve"), inner);
        change->setObjectName(QStringLiteral("change"));
        setButtonVariant(change, "outlined");
        // The lambda holds the record rather than its row, so a click acts on the rule this card
        // was drawn from even if the model's rows have changed since.
        connect(change, &QPushButton::clicked, this, [this, rule = model.record(index)] {
            controller_->run(controller_->change(rule), [](const Error &) {});
        });
        end->addWidget(change);
    }
    end->addStretch(1);
    row->addLayout(end);
    auto *card = new ReferenceCard(inner, false, false, {}, QMargins(14, 12, 14, 12), parent);
    card->setObjectName(QStringLiteral("rule"));
    return card;
}

} // namespace rarade

#include "moc_zeziv_deadlines_page.cpp"
