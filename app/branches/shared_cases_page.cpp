/*
 * Draws the shared cases page from the controller's state and sends each click back to the
 * controller, so the widgets hold next to no state of their own. A change signal leads to
 * rebuild(), which shows the loading, error, folder or offices view. While the same folder stays
 * open at the same width class, the view is kept and refreshFolderParts() replaces its statistics,
 * chips, rows and details around the search field. The member pointers to those parts belong to
 * the current view and are cleared whenever it is replaced. Inviting an office and deleting a
 * folder run as coroutines that wait for a dialog to close and then continue through the
 * controller.
 */
#include "app/branches/shared_cases_page.h"

#include "app/branches/shared_case_details.h"
#include "app/branches/shared_case_folder_texts.h"
#include "app/branches/shared_cases_dialogs.h"
#include "app/branches/shared_cases_rows.h"
#include "app/branches/shared_folder_statistics.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rarade {

namespace text = shared_folder_text;
using text::ar;

namespace {

// Makes a widget with a vertical layout and no margins. columnOf() depends on that layout type.
// With a null parent, the caller has to place the widget in something that takes it over.
QWidget *column(QWidget *parent, int spacing = 12)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// The cast is unchecked, so pass only widgets whose layout is a QVBoxLayout, as column() makes
// them. A widget without a layout gives null.
QVBoxLayout *columnOf(QWidget *widget)
{
    return static_cast<QVBoxLayout *>(widget->layout());
}

// A card with a line of text in it.
QWidget *textCard(const QString &line, const char *name, QWidget *parent)
{
    auto *card = new ReferenceCard(
        plainLabel(line, nullptr, name), false, false, {}, QMargins(16, 16, 16, 16), parent);
    return card;
}

} // namespace

// Both signals are connected before start(), so a change announced during the start is not missed.
// The closing rebuild() draws the first view even when start() announced nothing.
SharedCaseFolderReviewPage::SharedCaseFolderReviewPage(
    const PageContext &context, Options options, QWidget *parent)
    : QWidget(parent)
    // The page's texts are Arabic whatever the language, and so are its notices and dialogs.
    , controller_(new SharedCasesController(context.withStrings(Strings::forLanguage(true)), options, this))
{
    setObjectName(QStringLiteral("sharedCaseFolderReviewPage"));
    setLayoutDirection(Qt::RightToLeft);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(24, 20, 24, 20);
    connect(controller_, &PageController::changed, this, [this] { rebuild(); });
    // Rows can change while no folder is open; refreshFolderParts() then returns at once because
    // its pointers are null.
    connect(&controller_->entryRows(), &RecordListModel::rowsChanged, this, [this] { refreshFolderParts(); });
    controller_->start();
    rebuild();
}

SharedCaseFolderReviewPage::~SharedCaseFolderReviewPage() = default;

void SharedCaseFolderReviewPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // wide_ holds the layout last drawn, so only crossing the threshold redraws: going from 849 to
    // 850 rebuilds, going from 850 to 1200 does not. The widget already has its new size when this
    // event arrives, so rebuild() can read width() itself.
    if ((event->size().width() >= wideFrom) != wide_) {
        rebuild();
    }
}

// Compares what should be shown with what was last drawn, then either refreshes the open folder
// view in place or replaces the whole view. Everything drawn below reads wide_, so it is set
// first.
void SharedCaseFolderReviewPage::rebuild()
{
    const SharedCasesController &c = *controller_;
    wide_ = width() >= wideFrom;
    Shape shape;
    // The order is the priority: loading hides an error, and both hide a selected folder. With a
    // folder selected during a load, the result is 1, not 3.
    shape.view = c.loading() ? 1 : c.loadError() ? 2 : c.selectedFolder() ? 3 : 4;
    shape.folder = c.selectedFolder();
    shape.ownSerial = c.ownSerial();
    shape.ownerView = c.ownerView();
    shape.wide = wide_;
    // Only the folder view may skip the full redraw, because its changing parts are covered by
    // refreshFolderParts() and its search field must survive typing. The offices view shows counts
    // and invitations that Shape does not hold, so an equal Shape would not prove it up to date.
    if (view_ && shape == shape_ && shape.view == 3) {
        refreshFolderParts();
        return;
    }
    shape_ = shape;
    if (view_) {
        retire(view_);
    }
    // These all point into the view just given up. Clearing them keeps refreshFolderParts() from
    // touching or retiring old widgets, and makes searchField() and scrollArea() return null in
    // views that have neither.
    folderParts_ = nullptr;
    statistics_ = chips_ = rows_ = details_ = split_ = nullptr;
    search_ = nullptr;
    scroll_ = nullptr;

    view_ = column(this);
    layout_->addWidget(view_);
    QVBoxLayout *outer = columnOf(view_);
    // The loading and error views end early and sit directly in the outer column, so scroll_ stays
    // null for them.
    if (c.loading()) {
        outer->addWidget(officesHeader(view_));
        outer->addWidget(busyBar(view_));
        outer->addStretch();
        return;
    }
    if (c.loadError()) {
        outer->addWidget(officesHeader(view_));
        QWidget *inner = column(nullptr);
        columnOf(inner)->addWidget(new ReferenceIcon(outlinedIcon("folder_shared"), 40, false, inner));
        columnOf(inner)->addWidget(plainLabel(*c.loadError(), inner, "loadError"));
        QPushButton *retry = sharedFolderButton(text::retry, "retry", inner);
        connect(retry, &QPushButton::clicked, controller_, &SharedCasesController::reload);
        columnOf(inner)->addWidget(retry, 0, Qt::AlignLeading);
        outer->addWidget(new ReferenceCard(inner, false, false, {}, QMargins(20, 20, 20, 20), view_));
        outer->addStretch();
        return;
    }
    // A right-to-left scroll area draws its bar on the left; a left-to-right one around the
    // right-to-left content draws it on the right, where this page wants it.
    scroll_ = new QScrollArea(view_);
    scroll_->setObjectName(QStringLiteral("sharedCasesScroll"));
    scroll_->setLayoutDirection(Qt::LeftToRight);
    // The content follows the width of the viewport, so its rows wrap or stretch instead of
    // running off the side, where no horizontal bar would reach them.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the content width constant; one that came and went would
    // change the width as the list grew or shrank.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *content = column(nullptr, 16);
    content->setObjectName(QStringLiteral("sharedCasesContent"));
    // Set explicitly because the content would otherwise inherit left to right from the scroll
    // area.
    content->setLayoutDirection(Qt::RightToLeft);
    QVBoxLayout *body = columnOf(content);
    // The 12 is the right margin, which keeps the cards clear of the bar drawn on that side.
    body->setContentsMargins(0, 0, 12, 0);
    if (!c.selectedFolder()) {
        body->addWidget(officesHeader(content));
        body->addWidget(c.serverMode() ? serverLine(content) : chooser(content));
        body->addWidget(officesView(content));
    } else {
        body->addWidget(folderView(content));
    }
    body->addStretch();
    // The content was made without a parent; the scroll area takes ownership of it here.
    scroll_->setWidget(content);
    outer->addWidget(scroll_);
}

// Heads the offices, loading and error views. In server mode the invite button is offered to an
// owner only; in the review it appears in either role. It stays visible but disabled during a
// load.
QWidget *SharedCaseFolderReviewPage::officesHeader(QWidget *parent)
{
    std::vector<QWidget *> actions;
    if (!controller_->serverMode() || controller_->ownerView()) {
        QPushButton *add = sharedFolderButton(text::addOffice, "addOffice", nullptr);
        add->setEnabled(!controller_->loading());
        connect(add, &QPushButton::clicked, this, [this] { invite(); });
        actions.push_back(add);
    }
    return new SharedFolderSectionHeader(
        ar(text::pageTitle), ar(text::partnerships), std::move(actions), parent);
}

// Lets the review switch between the sample offices and between the two roles. Each pick goes to
// the controller.
QWidget *SharedCaseFolderReviewPage::chooser(QWidget *parent)
{
    auto *row = new WrappingRow(12, parent);
    row->setObjectName(QStringLiteral("reviewChooser"));
    row->add(plainLabel(ar(text::reviewPreview), nullptr, { .name = "reviewPreview", .wrap = false }));
    auto *offices = new QComboBox;
    offices->setObjectName(QStringLiteral("reviewOffice"));
    for (const SharedFolderReviewOffice &office : SharedCaseFolderReviewModel::sampleOffices()) {
        offices->addItem(office.name + QStringLiteral(" • ") + office.serial, office.serial);
    }
    // Selects by serial, stored as item data, not by the displayed text. A serial that is not
    // among the samples gives -1, which leaves the box without a selection.
    offices->setCurrentIndex(offices->findData(controller_->ownSerial()));
    // activated is emitted for a user's pick and not for setCurrentIndex(), so drawing the chooser
    // never feeds a choice back to the controller.
    connect(offices, &QComboBox::activated, this,
        [this, offices](int index) { controller_->actAs(offices->itemData(index).toString()); });
    row->add(offices);
    auto *roles = new QComboBox;
    roles->setObjectName(QStringLiteral("reviewRole"));
    // The handler below goes by position: index 0 is the owner, anything else the lawyer.
    // Reordering these two items means changing the handler and the setCurrentIndex() call as
    // well.
    roles->addItem(ar(text::roleOwner), true);
    roles->addItem(ar(text::roleLawyer), false);
    roles->setCurrentIndex(controller_->ownerView() ? 0 : 1);
    connect(roles, &QComboBox::activated, this, [this](int index) { controller_->setOwnerView(index == 0); });
    row->add(roles);
    return row;
}

// Belongs to server mode only, since the connection is used without a null check.
QWidget *SharedCaseFolderReviewPage::serverLine(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("serverLine"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    SharedCaseFolderConnection *connection = controller_->connection();
    // Until the connection has an office the label is empty. It still takes the stretch, so the
    // refresh button keeps its place at the end of the line.
    const QString own = connection->hasOffice()
        ? connection->office().name + QStringLiteral(" • ") + connection->office().serial
        : QString();
    line->addWidget(plainLabel(own, row, "ownOffice"), 1);
    QPushButton *refresh = sharedFolderButton(text::refresh, "refresh", row);
    connect(refresh, &QPushButton::clicked, controller_, &SharedCasesController::reload);
    line->addWidget(refresh);
    return row;
}

// Lists accepted folders first, then invitations in both directions, under four counts. It is
// built anew on each rebuild, so nothing here has to be updated later.
QWidget *SharedCaseFolderReviewPage::officesView(QWidget *parent)
{
    const SharedCasesController &c = *controller_;
    QWidget *view = column(parent);
    QVBoxLayout *list = columnOf(view);
    const std::vector<SharedFolder> accepted = c.accepted();
    const std::vector<SharedFolder> invitations = c.invitations();
    int cases = 0;
    for (const SharedFolder &folder : accepted) {
        cases += c.entryCount(folder);
    }
    // Invitations are either incoming or sent, so one count gives both: with 5 invitations of
    // which 2 are incoming, the statistics show 2 and 5 - 2 = 3.
    int incoming = 0;
    for (const SharedFolder &folder : invitations) {
        incoming += c.incoming(*folder) ? 1 : 0;
    }
    list->addWidget(new SharedFolderStatistics(
        { { ar(text::linkedOffices), int(accepted.size()) }, { ar(text::sharedCases), cases },
            { ar(text::incomingInvitations), incoming },
            { ar(text::sentInvitations), int(invitations.size()) - incoming } },
        view));
    if (accepted.empty()) {
        list->addWidget(textCard(ar(text::noFolders), "noFolders", view));
    }
    for (const SharedFolder &folder : accepted) {
        const QString partner = folder->other(c.ownSerial());
        auto *inner = new QWidget;
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new ReferenceIcon(outlinedIcon("folder_shared"), 40, false, inner));
        QWidget *names = column(inner, 2);
        columnOf(names)->addWidget(plainLabel(
            c.officeName(partner), names, { .name = "partnerName", .role = TextRole::titleSmall }));
        columnOf(names)->addWidget(tintedLabel(
            ar(text::officeNumber) + u' ' + partner, Tint::muted, names, { .name = "partnerSerial" }));
        line->addWidget(names, 1);
        line->addWidget(plainLabel(QString::number(c.entryCount(folder)) + u' ' + ar(text::caseWord), inner,
            { .name = "caseCount", .wrap = false }));
        // Forward in the reading direction: towards the left of a right-to-left page.
        line->addWidget(
            new GlyphIcon(filledIcon("arrow_back"), 20, Theme::of(this).scheme.onSurfaceVariant, inner));
        // The click handler captures the folder by value, so it does not depend on the local list,
        // which is gone once this method returns.
        auto *card = new ReferenceCard(
            inner, false, false, [this, folder] { controller_->choose(folder); }, QMargins(16, 14, 16, 14),
            view);
        card->setObjectName(QStringLiteral("folderCard"));
        list->addWidget(card);
    }
    if (!invitations.empty()) {
        auto *heading = new QWidget(view);
        auto *line = new QHBoxLayout(heading);
        line->setContentsMargins(0, 8, 0, 0);
        line->addWidget(
            new GlyphIcon(filledIcon("email"), 20, Theme::of(this).scheme.onSurfaceVariant, heading));
        line->addWidget(plainLabel(ar(text::linkInvitations), heading, { .role = TextRole::titleSmall }), 1);
        list->addWidget(heading);
    }
    for (const SharedFolder &folder : invitations) {
        const bool in = c.incoming(*folder);
        auto *inner = new QWidget;
        auto *line = new QHBoxLayout(inner);
        line->setContentsMargins(0, 0, 0, 0);
        QWidget *names = column(inner, 2);
        columnOf(names)->addWidget(plainLabel(c.officeName(folder->other(c.ownSerial())), names,
            { .name = "partnerName", .role = TextRole::titleSmall }));
        columnOf(names)->addWidget(tintedLabel(ar(in ? text::incoming : text::awaitingApproval), Tint::muted,
            names, { .name = "invitationState" }));
        line->addWidget(names, 1);
        // Only an owner can answer, and only an invitation that came in. A sent one, or an
        // incoming one seen by a lawyer, gets a card with its state and no buttons.
        if (in && c.ownerView()) {
            QPushButton *reject = sharedFolderButton(text::reject, "reject", inner);
            QPushButton *accept = sharedFolderButton(text::accept, "accept", inner);
            // Both buttons run the same decision with a different flag, through runFlow() with the
            // text for a failed decision.
            connect(reject, &QPushButton::clicked, this, [this, folder] {
                controller_->runFlow(controller_->decide(folder, false), text::decisionFailed);
            });
            connect(accept, &QPushButton::clicked, this, [this, folder] {
                controller_->runFlow(controller_->decide(folder, true), text::decisionFailed);
            });
            line->addWidget(reject);
            line->addWidget(accept);
        }
        auto *card = new ReferenceCard(inner, false, false, {}, QMargins(16, 14, 16, 14), view);
        card->setObjectName(QStringLiteral("invitationCard"));
        list->addWidget(card);
    }
    return view;
}

// Needs a selected folder, which rebuild() has checked, because it is dereferenced straight away.
// Builds the fixed frame of header, search field and split, then lets refreshFolderParts() fill in
// the rest.
QWidget *SharedCaseFolderReviewPage::folderView(QWidget *parent)
{
    const SharedCasesController &c = *controller_;
    const SharedFolder folder = c.selectedFolder();
    const QString partner = folder->other(c.ownSerial());
    QWidget *view = column(parent);
    std::vector<QWidget *> actions;
    if (c.serverMode()) {
        QPushButton *refresh = sharedFolderButton(text::refresh, "refresh", nullptr);
        connect(refresh, &QPushButton::clicked, controller_, &SharedCasesController::reload);
        actions.push_back(refresh);
    }
    QPushButton *back = sharedFolderButton(text::backToOffices, "backToOffices", nullptr);
    connect(back, &QPushButton::clicked, this, [this] { controller_->choose(nullptr); });
    actions.push_back(back);
    QPushButton *add = sharedFolderButton(text::addCase, "addCase", nullptr);
    add->setIcon(glyphIcon(filledIcon("add"), 18, Theme::of(this).scheme.primary));
    connect(add, &QPushButton::clicked, controller_, &SharedCasesController::addCase);
    actions.push_back(add);
    if (c.ownerView()) {
        QPushButton *remove = sharedFolderButton(text::deleteFolder, "deleteFolder", nullptr);
        // The folder is captured when the button is made, so the deletion concerns the folder this
        // view shows.
        connect(remove, &QPushButton::clicked, this, [this, folder] { closeFolder(folder); });
        actions.push_back(remove);
    }
    columnOf(view)->addWidget(new SharedFolderSectionHeader(
        c.officeName(partner), ar(text::sharedCasesOf) + partner, std::move(actions), view));

    // The parts the filter and the search change; the search field stays.
    QWidget *card = column(nullptr);
    search_ = new QLineEdit(card);
    search_->setObjectName(QStringLiteral("caseSearch"));
    search_->setPlaceholderText(ar(text::searchCases));
    search_->setClearButtonEnabled(true);
    // The text is restored before the signal is connected, so drawing the view again, for instance
    // after a width change, does not send the old search to the controller as a new one.
    search_->setText(c.search());
    connect(search_, &QLineEdit::textChanged, controller_, &SharedCasesController::setSearch);
    QWidget *parts = column(view);
    folderParts_ = columnOf(parts);
    columnOf(view)->addWidget(parts);
    // Wide: the list and the details side by side, two thirds and one third, aligned at the top;
    // narrow: the details under the list.
    split_ = new QWidget(view);
    split_->setObjectName(QStringLiteral("caseSplit"));
    // The cast gives both branches the common type QBoxLayout, which the conditional needs.
    // refreshFolderParts() relies on that same base type when it adds the details.
    QBoxLayout *split = wide_ ? static_cast<QBoxLayout *>(new QHBoxLayout(split_)) : new QVBoxLayout(split_);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(12);
    auto *list = new ReferenceCard(card, false, false, {}, QMargins(16, 16, 16, 16), split_);
    list->setObjectName(QStringLiteral("caseList"));
    // The stretch of 2 pairs with the 1 given to the details: of 1212 pixels, 12 are spacing,
    // leaving about 800 and 400. Without details the list has the row to itself. The top alignment
    // keeps a shorter card from being stretched to the height of its neighbour.
    split->addWidget(list, 2, wide_ ? Qt::AlignTop : Qt::Alignment());
    columnOf(view)->addWidget(split_);
    QVBoxLayout *inside = columnOf(card);
    // Statistics above the card; chips, search and rows inside it.
    inside->addWidget(search_);
    // Must come after search_, folderParts_ and split_ with its layout are set, since all of them
    // are used there.
    refreshFolderParts();
    return view;
}

// Replaces the changing parts of the folder view around the search field, which is never removed
// and so keeps its text, cursor and focus. Does nothing outside the folder view.
void SharedCaseFolderReviewPage::refreshFolderParts()
{
    if (!folderParts_ || !search_) {
        return;
    }
    auto *inside = columnOf(search_->parentWidget());
    if (statistics_) {
        retire(statistics_);
    }
    if (chips_) {
        retire(chips_);
    }
    if (rows_) {
        retire(rows_);
    }
    if (details_) {
        retire(details_);
        // Details are not always drawn again, so the pointer has to be cleared; otherwise the next
        // refresh would retire the same widget twice. The three parts above are reassigned on
        // every pass.
        details_ = nullptr;
    }
    statistics_ = folderStatistics(folderParts_->parentWidget());
    folderParts_->addWidget(statistics_);
    chips_ = caseChips(search_->parentWidget());
    // Index 0 puts the chips above the search field and addWidget() puts the rows below it, giving
    // chips, search, rows on every refresh.
    inside->insertWidget(0, chips_);
    rows_ = caseRows(search_->parentWidget());
    inside->addWidget(rows_);
    if (const std::optional<SharedCaseDetail> detail = controller_->detail()) {
        // Dereferenced on the strength of detail() having a value, so the controller must keep the
        // two in step. The copy is captured by each action, which therefore acts on the case drawn
        // here even if another is selected later.
        const SharedFolderReviewEntry entry = *controller_->detailedEntry();
        SharedCaseDetailActions actions;
        actions.open = [this, entry] { controller_->openCase(entry); };
        actions.print = [this, entry] { controller_->printSummary(entry); };
        actions.documents = [this, entry] { controller_->openSharedDocuments(entry); };
        actions.changeAccess = [this, entry] { controller_->changeSharingAccess(entry); };
        actions.remove = [this, entry] { controller_->removeCase(entry); };
        details_ = sharedCaseDetails(*detail, std::move(actions), split_);
        static_cast<QBoxLayout *>(split_->layout())
            ->addWidget(details_, 1, wide_ ? Qt::AlignTop : Qt::Alignment());
    }
}

// The first three counts cover the whole folder, and only the last follows the filter and search.
// With 7 cases, 3 of them ours, the other office has 7 - 3 = 4; a search that leaves 2 changes
// just the last number.
QWidget *SharedCaseFolderReviewPage::folderStatistics(QWidget *parent)
{
    const SharedCasesController &c = *controller_;
    const std::vector<SharedFolderReviewEntry> &all = c.allEntries();
    int own = 0;
    for (const SharedFolderReviewEntry &entry : all) {
        own += entry.officeSerial == c.ownSerial() ? 1 : 0;
    }
    return new SharedFolderStatistics(
        { { ar(text::total), int(all.size()) }, { ar(text::fromOurOffice), own },
            { ar(text::fromOtherOffice), int(all.size()) - own },
            { ar(text::currentView), int(c.shownEntries().size()) } },
        parent);
}

QWidget *SharedCaseFolderReviewPage::caseChips(QWidget *parent)
{
    using Filter = SharedCasesController::CaseFilter;
    auto *row = new WrappingRow(8, parent);
    row->setObjectName(QStringLiteral("caseFilters"));
    const std::pair<const char *, Filter> chips[] = { { text::all, Filter::all },
        { text::fromOurOffice, Filter::own }, { text::fromOtherOffice, Filter::other } };
    for (const auto &[label, filter] : chips) {
        // A plain local for the lambda to capture, as not every compiler accepts capturing a
        // structured binding.
        const Filter chosen = filter;
        // The handler ignores the flag it is given, so clicking the chip that is already chosen
        // sets the same filter again and does not switch it off.
        auto *chip = new ReferenceChoice(ar(label), IconGlyph {}, controller_->caseFilter() == filter,
            [this, chosen](bool) { controller_->setCaseFilter(chosen); });
        chip->setObjectName(QStringLiteral("caseFilter"));
        row->add(chip);
    }
    return row;
}

// Builds the list under the search field: a heading line when wide, then either the rows or one
// line saying that nothing matches.
QWidget *SharedCaseFolderReviewPage::caseRows(QWidget *parent)
{
    const RecordListModel &rows = controller_->entryRows();
    QWidget *list = column(parent, 8);
    list->setObjectName(QStringLiteral("caseRows"));
    QVBoxLayout *lines = columnOf(list);
    const auto cells = [&](QWidget *owner, const QString &title, const QString &number, const QString &court,
                           bool heading) {
        auto *line = new QHBoxLayout(owner);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Shares of the width after spacing: in a line of 816, two gaps of 8 leave 800, split into
        // about 300, 200 and 300.
        const int stretches[] = { 3, 2, 3 };
        const QString texts[] = { title, number, court };
        for (int i = 0; i < 3; ++i) {
            QLabel *cell = plainLabel(texts[i], owner,
                { .name = "caseCell", .role = heading ? std::optional(TextRole::titleSmall) : std::nullopt });
            line->addWidget(cell, stretches[i]);
        }
    };
    if (wide_) {
        auto *heading = new QWidget(list);
        heading->setObjectName(QStringLiteral("caseHeading"));
        // This sets the margins to zero, so the heading's own margins can only be applied after
        // it.
        cells(heading, ar(text::caseHeading), ar(text::caseNumberHeading), ar(text::courtHeading), true);
        // In line with the cells of the rows' cards.
        heading->layout()->setContentsMargins(16, 0, 16, 0);
        lines->addWidget(heading);
    }
    // With no rows the method stops here and no list view is made; a wide page still shows the
    // heading above the message.
    if (rows.rowCount() == 0) {
        lines->addWidget(plainLabel(ar(text::noMatchingCases), list, "noMatchingCases"));
        return list;
    }
    auto *view = new SharedCaseRowsView(controller_->entryRows(), wide_, list);
    // Relies on row i of the model being shownEntries()[i]. The bounds check drops a click whose
    // row no longer exists in that list.
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const auto &shown = controller_->shownEntries();
        if (index.row() >= 0 && std::size_t(index.row()) < shown.size()) {
            // A copy rather than a reference, so openCase() still has its entry whatever select()
            // does to the list.
            const SharedFolderReviewEntry entry = shown[std::size_t(index.row())];
            controller_->select(entry);
            controller_->openCase(entry);
        }
    });
    lines->addWidget(view);
    return list;
}

// Opens the dialog and returns; the invitation is sent by the flow after the dialog closes
// accepted.
void SharedCaseFolderReviewPage::invite()
{
    // Shared by the dialog, which writes the serial, and the flow, which reads it. The dialog
    // deletes itself on closing, so the result cannot live inside it.
    auto chosen = std::make_shared<QString>();
    auto *dialog = new SharedFolderInviteDialog(*controller_, chosen, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine frame, while captures would stay in the lambda object, which is gone when
    // invite() returns and the flow is still waiting.
    auto flow = [](SharedCasesController *controller, SharedFolderInviteDialog *dialog,
                    std::shared_ptr<QString> chosen) -> Task<> {
        const int answer = co_await controller->untilClosed(awaitDialog(dialog));
        // Checked after the wait, when things may have changed: a cancelled dialog, an empty
        // serial or a controller no longer shown ends the flow without an invitation.
        if (answer != QDialog::Accepted || chosen->isEmpty() || !controller->shown()) {
            co_return;
        }
        co_await controller->invite(*chosen);
    };
    controller_->runFlow(flow(controller_, dialog, chosen), text::inviteFailed);
    dialog->open();
}

// The deletion itself happens while the dialog is open. An accepted answer means it is done, so
// the flow merely goes back to the offices, and a cancelled dialog leaves the folder open.
void SharedCaseFolderReviewPage::closeFolder(SharedFolder folder)
{
    auto *dialog = new SharedFolderCloseDialog(*controller_, folder, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // As in invite(), the pointers are passed as parameters so that they outlast this call.
    auto flow = [](SharedCasesController *controller, SharedFolderCloseDialog *dialog) -> Task<> {
        const int answer = co_await controller->untilClosed(awaitDialog(dialog));
        if (answer == QDialog::Accepted && controller->shown()) {
            controller->choose(nullptr);
        }
    };
    controller_->runFlow(flow(controller_, dialog), text::deleteFailed);
    dialog->open();
}

} // namespace rarade

#include "moc_shared_cases_page.cpp"
