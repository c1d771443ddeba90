/*
 * Draws a case's notes as a scrolling column of cards over a CaseNotesController, which holds the
 * data, the permission checks and the requests. The constructor builds the fixed parts once; after
 * that each changed signal runs rebuild(), which reads the controller's state afresh and replaces
 * the cards. Clicks go the other way, into load(), add(), step() and update(), and their outcome
 * comes back through changed.
 */
#include "app/cases/case_notes.h"

#include "app/cases/cut_label.h"
#include "app/cases/register_status.h"
#include "app/cases/shown_pages.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

CaseNotesPage::CaseNotesPage(
    const PageContext &context, QString caseId, QString caseNumber, bool openAdd, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new CaseNotesController(context, std::move(caseId), openAdd, this))
{
    setObjectName(QStringLiteral("CaseNotesPage"));
    setLayoutDirection(context.direction());
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    setWindowTitle(inlineText(arabic, "ملاحظات القضية", "Case notes") + u' ' + caseNumber);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *bar = new QHBoxLayout;
    auto *title = plainLabel(windowTitle(), this, "title");
    title->setFont(theme.font(TextRole::headlineSmall));
    bar->addWidget(title, 1);
    refresh_ = new QPushButton(glyphIcon(roundedIcon("refresh"), 20, theme.scheme.primary), QString(), this);
    refresh_->setObjectName(QStringLiteral("refresh"));
    refresh_->setToolTip(inlineText(arabic, "تحديث", "Refresh"));
    setButtonVariant(refresh_, "text");
    connect(refresh_, &QPushButton::clicked, controller_, &CaseNotesController::load);
    bar->addWidget(refresh_);
    column->addLayout(bar);
    auto *hint = plainLabel(inlineText(arabic, "ملاحظات داخلية ومتابعات — تظهر للمصرّح لهم بالقضية.",
                                "Internal notes and follow-ups for authorized case participants."),
        this, "hint");
    hint->setFont(theme.font(TextRole::bodySmall));
    column->addWidget(hint);
    // The permission is read once, while the page is built. Without it the button is never made
    // and add_ stays null, which rebuild() and callers of addButton() have to allow for.
    if (controller_->writable()) {
        add_ = new QPushButton(glyphIcon(roundedIcon("edit_note"), 18, theme.scheme.primary),
            inlineText(arabic, "إضافة ملاحظة", "Add note"), this);
        add_->setObjectName(QStringLiteral("add-note"));
        connect(add_, &QPushButton::clicked, this, [this] { controller_->add(); });
        column->addWidget(add_, 0, Qt::AlignLeading);
    }
    progress_ = busyBar(this, { .thin = true });
    column->addWidget(progress_);
    failure_ = errorLine(this, { .name = "failure", .readingStart = false });
    column->addWidget(failure_);
    auto *scroll = scrollArea(this);
    auto *list = new QWidget;
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    empty_ = plainLabel(inlineText(arabic, "لا توجد ملاحظات بعد", "No notes yet"), list, "empty");
    empty_->setAlignment(Qt::AlignCenter);
    listColumn->addWidget(empty_);
    // The cards get a layout of their own, so that rebuild() can clear them without touching the
    // empty label above or the stretch below.
    cards_ = new QVBoxLayout;
    cards_->setSpacing(8);
    listColumn->addLayout(cards_);
    // The stretch takes the spare height, so a few cards stay together at the top.
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    pager_ = shown_pages::pager(
        context, [this](int pages) { controller_->step(pages); }, this);
    column->addWidget(pager_);
    // Connected before start(), because load() emits changed before it returns and the page has to
    // hear it.
    connect(controller_, &PageController::changed, this, &CaseNotesPage::rebuild);
    // Shows the controller's initial state, which is loading. It must come after every widget
    // above is made, since rebuild() uses their pointers without a check, except for add_.
    rebuild();
    controller_->start();
}

// Reads the labels rather than the model, so it gives only the cards on the page, with each title
// as cutLabel() shows it. It finds them by the object name that card() sets.
QStringList CaseNotesPage::noteTitles() const
{
    QStringList out;
    for (int i = 0; i < cards_->count(); ++i) {
        if (QWidget *card = cards_->itemAt(i)->widget()) {
            if (auto *title = card->findChild<QLabel *>(QStringLiteral("note-title"))) {
                out << title->text();
            }
        }
    }
    return out;
}

// Sets each state both ways, shown or hidden, enabled or not, so it can run after any change
// without knowing what was shown before.
void CaseNotesPage::rebuild()
{
    const CaseNotesController &state = *controller_;
    if (add_) {
        // Matches the checks in add(), which returns at once when there are no lawyers. The button
        // also waits out a load and stays off after a failed one.
        add_->setEnabled(!state.loading() && !state.failure() && state.hasLawyers());
    }
    progress_->setVisible(state.loading());
    failure_->setText(state.failure() ? forms::failureText(context_.strings(), *state.failure()) : QString());
    failure_->setVisible(state.failure().has_value());
    const std::size_t rows = std::size_t(state.model().rowCount());
    // "No notes yet" is only true of a load that has finished and succeeded. The model is also
    // empty during the first load, and the label must not show then.
    empty_->setVisible(rows == 0 && !state.loading() && !state.failure());
    // The old cards leave the layout before the new ones enter it, otherwise a refresh would list
    // the notes twice.
    retireAll(cards_);
    // i is an index into the whole model and not into the page, as card() and menuOn() expect.
    for (std::size_t i = shown_pages::first(state.page()); i < shown_pages::end(state.page(), rows); ++i) {
        cards_->addWidget(card(int(i), cards_->parentWidget()));
    }
    shown_pages::show(*pager_, state.page(), rows, state.loading());
}

// Builds the card for one model row. The texts are taken at this moment, so a later change in the
// model shows only after the next rebuild().
QWidget *CaseNotesPage::card(int row, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const Strings &strings = context_.strings();
    const RecordListModel &model = controller_->model();
    const auto value = [&](const char *name) { return model.value(row, name).toString(); };
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new GlyphIcon(roundedIcon("event_note"), 22,
                        register_status::fixedColour(register_status::FixedColour::noteMark), content),
        0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = cutLabel(value("title"), content, { .name = "note-title" });
    title->setFont(Theme::of(parent).font(TextRole::titleSmall));
    texts->addWidget(title);
    // A system note shows its time in place of the author, the assignee and the status, and
    // menuOn() gives it no status menu either.
    if (model.value(row, "system_note").toBool()) {
        texts->addWidget(cutLabel(value("created_at"), content, { .name = "created-at" }));
    } else {
        texts->addWidget(cutLabel(
            inlineText(arabic, "بواسطة", "By") + u' ' + value("actor_name"), content, { .name = "by" }));
        texts->addWidget(cutLabel(inlineText(arabic, "إلى", "To") + u' ' + value("assignee_name")
                + QStringLiteral(" • ") + value("status"),
            content, { .name = "to" }));
    }
    line->addLayout(texts, 1);
    // The menu below keeps the note's id and not its row, because a reload can put another note on
    // the same row.
    const QString id = value("id");
    if (controller_->menuOn(row)) {
        auto *menuButton = new QToolButton(content);
        menuButton->setObjectName(QStringLiteral("note-status-") + id);
        menuButton->setIcon(glyphIcon(roundedIcon("expand_more"), 20, Theme::of(parent).scheme.onSurface));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        // The button owns the menu, so the menu goes when the card and its button are deleted.
        auto *menu = new QMenu(menuButton);
        // A menu is a window of its own: it takes the page's direction only when told.
        menu->setLayoutDirection(context_.direction());
        // These are the raw words sent to the server, while the menu shows their labels. Choosing
        // the third entry calls update(id, "completed").
        for (const char *status : { "pending", "in_progress", "completed" }) {
            QAction *action = menu->addAction(strings(QLatin1String(status)));
            action->setObjectName(QLatin1String(status));
            const QString chosen = QLatin1String(status);
            connect(action, &QAction::triggered, controller_,
                [this, id, chosen] { controller_->update(id, chosen); });
        }
        menuButton->setMenu(menu);
        line->addWidget(menuButton, 0, Qt::AlignTop);
    }
    auto *card
        = new ReferenceCard(content, false, false, std::function<void()>(), QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("note-") + id);
    return card;
}

} // namespace rarade

#include "moc_case_notes.cpp"
