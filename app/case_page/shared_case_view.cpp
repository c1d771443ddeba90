/*
 * Draws a shared case from a snapshot already in memory: a heading, a header with facts and
 * optional buttons, and the financial note if there is one. The constructor builds everything
 * once; afterwards only the add-to-bag button changes. A click on it goes to the controller's
 * pin(), whose changed() signal comes back to showPinning(), which redraws the button from the
 * controller's flags. fromArgs() is the way in from raw page arguments and falls back to an error
 * card when they hold no readable snapshot.
 */
#include "app/case_page/shared_case_view.h"

#include "app/case_page/case_page_text.h"

#include "app/net/api/api_failure.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

// The initialisers lean on the members' declaration order: controller_ comes after actions_
// because it is built with a copy of actions_.onAddToBag. The body's call to title() then needs
// both controller_ and snapshot_. The controller is a child of the view and goes with it.
SharedCaseView::SharedCaseView(const PageContext &context, QString caseId, SharedCaseSnapshot snapshot,
    SharedCaseActions actions, QWidget *parent)
    : QWidget(parent)
    , caseId_(std::move(caseId))
    , snapshot_(std::move(snapshot))
    , actions_(std::move(actions))
    , controller_(new SharedCaseController(context, actions_.onAddToBag, this))
{
    setObjectName(QStringLiteral("sharedCaseView"));
    setLayoutDirection(context.direction());
    const Strings &strings = context.strings();
    const bool arabic = strings.isArabic();
    setWindowTitle(title());

    QVBoxLayout *column = scrollingColumn(this, { .margins = QMargins(20, 16, 20, 20), .spacing = 16 });
    // The layout sits on the scrolled content widget, so the pieces below take that widget as
    // parent, not the view itself.
    QWidget *content = column->parentWidget();

    auto *heading
        = new UserText(writtenNumbers(title(), arabic), TextStyle { .size = 20, .weight = 800 }, content);
    heading->setObjectName(QStringLiteral("sharedCaseTitle"));
    alignAtReadingStart(heading);
    column->addWidget(heading);

    // Shown in the order added. Client and branch are left out entirely when the snapshot has
    // none, so no label stands beside an empty value.
    std::vector<std::pair<QString, QVariant>> facts;
    if (snapshot_.clientName) {
        facts.emplace_back(strings(QStringLiteral("client")), *snapshot_.clientName);
    }
    facts.emplace_back(strings(QStringLiteral("court")), snapshot_.court);
    if (snapshot_.branch) {
        facts.emplace_back(strings(QStringLiteral("branch")), *snapshot_.branch);
    }
    facts.emplace_back(inlineText(arabic, "المكتب الذي أضاف القضية", "Sharing office"), snapshot_.officeName);
    facts.emplace_back(
        inlineText(arabic, "تاريخ القضية", "Case date"), shared_case_view::caseDay(snapshot_.date));

    // Stays null when neither action is given, as from fromArgs(), and the header then gets no
    // buttons. Each button depends on its own action alone.
    QWidget *buttons = nullptr;
    if (actions_.onAddToBag || actions_.onAssign) {
        buttons = new QWidget(content);
        auto *row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        if (actions_.onAddToBag) {
            // Made without text or icon; showPinning() supplies both at the end of the
            // constructor.
            addToBag_ = new QPushButton(buttons);
            addToBag_->setObjectName(QStringLiteral("addToBag"));
            connect(addToBag_, &QPushButton::clicked, this, [this] { controller_->pin(); });
            row->addWidget(addToBag_);
        }
        if (actions_.onAssign) {
            auto *assign
                = new QPushButton(glyphIcon(filledIcon("group_add"), 18, context.theme().scheme.primary),
                    inlineText(arabic, "إسناد القضية للمحامين", "Assign case to lawyers"), buttons);
            assign->setObjectName(QStringLiteral("assignShared"));
            connect(assign, &QPushButton::clicked, this, [this] { actions_.onAssign(); });
            row->addWidget(assign);
        }
        row->addStretch();
    }
    auto *header = new CaseFileHeader(inlineText(arabic, "القضية", "Case"), snapshot_.number,
        inlineText(arabic, "القضية المشتركة", "Shared case"), snapshot_.title, facts,
        new StatusPill(strings, snapshot_.status, true), buttons, content);
    header->setObjectName(QStringLiteral("sharedCaseHeader"));
    column->addWidget(header);

    if (snapshot_.financialNote) {
        auto *note = new QLabel(*snapshot_.financialNote, content);
        note->setObjectName(QStringLiteral("financialNote"));
        // The sharing office wrote it: never markup.
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        alignAtReadingStart(note);
        auto *section
            = new ReferenceSection(inlineText(arabic, "البيان المالي المشارك", "Shared financial note"),
                outlinedIcon("account_balance_wallet"), note, std::nullopt, nullptr, false, content);
        section->setObjectName(QStringLiteral("sharedFinancialNote"));
        column->addWidget(section);
    }
    column->addStretch();

    // changed() comes only once pin() has been called, so the button's first state is drawn by
    // hand.
    connect(controller_, &SharedCaseController::changed, this, &SharedCaseView::showPinning);
    showPinning();
}

QString SharedCaseView::title() const
{
    return case_page::caseTitle(
        controller_->context().strings()(QStringLiteral("case360")), snapshot_.number);
}

void SharedCaseView::showPinning()
{
    // There is no button when the opener gave no add-to-bag action.
    if (!addToBag_) {
        return;
    }
    const bool arabic = controller_->context().isArabic();
    const bool pinned = controller_->pinnedToBag();
    addToBag_->setText(pinned ? inlineText(arabic, "في حقيبة اليوم", "In today’s bag")
                              : inlineText(arabic, "إضافة إلى حقيبة اليوم", "Add to today’s bag"));
    addToBag_->setIcon(glyphIcon(
        filledIcon(pinned ? "check" : "work_outline"), 18, controller_->context().theme().scheme.primary));
    // Three states: idle offers the action, a run keeps the same label but disables the button,
    // and a success shows the check mark and leaves it disabled. A failed run returns to idle.
    addToBag_->setEnabled(!pinned && !controller_->pinning());
}

namespace shared_case_view {

// Converts to the machine's zone before taking the day: 22:00 UTC on 1 May 2024 is 02:00 on 2 May
// at UTC+4, so it reads "02/05/2024" there.
QString caseDay(const QDateTime &date)
{
    return date.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QWidget *fromArgs(const PageContext &context, const Json &args, QWidget *parent)
{
    SharedCaseArgs read = SharedCaseArgs::of(args);
    if (!read.snapshot) {
        // The view reads nothing, so there is nothing to try again.
        auto *card = new ErrorCard(context.strings(), ApiFailure::invalidResponse(), {}, parent);
        // Found by object name, since the card creates the button itself; if there is no such
        // button, the card is shown as it is.
        if (auto *retry = card->findChild<QPushButton *>(QStringLiteral("retry"))) {
            retry->hide();
        }
        return card;
    }
    return new SharedCaseView(context, std::move(read.caseId), std::move(*read.snapshot), {}, parent);
}

} // namespace shared_case_view
} // namespace rarade

#include "moc_shared_case_view.cpp"
