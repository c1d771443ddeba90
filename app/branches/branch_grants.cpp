/*
 * Builds two dialogs for sharing cases between linked branches. showGrants lists a link's grants,
 * waits for the dialog to close and returns one choice, create or revoke with an index, leaving
 * the request itself to the caller. OwnCasesDialog gathers cases for a grant: its buttons act on
 * an OwnCasesController, whose changed signal makes redraw rebuild the rows and set which buttons
 * work. The dialog holds no list of its own, so the controller's chosen cases are what the caller
 * gets.
 */
#include "app/branches/branch_grants.h"

#include "app/branches/branch_linking_dialogs.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

Task<GrantChoice> showGrants(QWidget *host, const PageContext &context, std::vector<GrantRow> grants)
{
    // context comes by reference and is used before the wait, not after; past co_await the
    // coroutine touches just the result and chosen.
    const Strings &strings = context.strings();
    ScrollingDialog parts = scrollingDialog(
        host, context, "linkedCasePermissions", strings(QStringLiteral("linkedCasePermissions")));
    QDialog *dialog = parts.dialog;
    const Theme &theme = Theme::of(dialog);
    parts.column->addWidget(plainLabel(strings(QStringLiteral("casePermissionPolicy")), parts.content));
    parts.column->addWidget(new ScopedPermissionLegend(strings,
        { QStringLiteral("CROSS_BRANCH_CASE_READ"), QStringLiteral("CROSS_BRANCH_CASE_WRITE"),
            QStringLiteral("ALL_LINKED_CASES_READ"), QStringLiteral("FINANCIAL_CROSS_BRANCH_READ") },
        parts.content));
    // Shared between the button handlers and the waiting coroutine. It starts as close with index
    // -1.
    auto chosen = std::make_shared<GrantChoice>();
    // The choice is stored before accept, since accept ends the wait that reads it.
    const auto choose = [dialog, chosen](GrantAction action, int grant) {
        *chosen = { action, grant };
        dialog->accept();
    };
    auto *grant = new QPushButton(strings(QStringLiteral("grantLinkedPermission")), parts.content);
    grant->setObjectName(QStringLiteral("grantLinkedPermission"));
    setButtonVariant(grant, "outlined");
    // No listed grant is meant here, hence -1.
    QObject::connect(grant, &QPushButton::clicked, dialog, [choose] { choose(GrantAction::create, -1); });
    parts.column->addWidget(grant, 0, Qt::AlignLeading);
    for (size_t i = 0; i < grants.size(); ++i) {
        auto *body = new QWidget(parts.content);
        auto *line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(grants[i].title, body, "grantTitle"));
        texts->addWidget(plainLabel(grants[i].actions, body, "grantActions"));
        line->addLayout(texts, 1);
        // A grant no longer in force stays in the list but gets no revoke button.
        if (grants[i].inForce) {
            auto *revoke = new QToolButton(body);
            revoke->setObjectName(QStringLiteral("revokeGrant"));
            revoke->setToolTip(strings(QStringLiteral("revokeGrant")));
            revoke->setAccessibleName(strings(QStringLiteral("revokeGrant")));
            revoke->setIcon(glyphIcon(outlinedIcon("block"), 20, theme.scheme.error));
            revoke->setAutoRaise(true);
            // i counts all grants, revoked ones too: with the second of three revoked, the last
            // button returns 2, not 1, and so matches the caller's list.
            QObject::connect(
                revoke, &QToolButton::clicked, dialog, [choose, i] { choose(GrantAction::revoke, int(i)); });
            line->addWidget(revoke, 0, Qt::AlignTop);
        }
        auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), parts.content);
        card->setObjectName(QStringLiteral("grant"));
        parts.column->addWidget(card);
    }
    parts.column->addStretch(1);
    auto *actions = new WrappingRow(8, dialog);
    dialog->resize(620, 520);
    closeRowAndOpen(actions, dialog, parts.layout, strings(QStringLiteral("close")));
    const int result = co_await awaitDialog(dialog);
    // An unaccepted dialog yields the default choice, close.
    if (result != QDialog::Accepted) {
        co_return GrantChoice {};
    }
    co_return GrantChoice(*chosen);
}

OwnCasesDialog::OwnCasesDialog(const PageContext &context, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(new OwnCasesController(context, this))
{
    setObjectName(QStringLiteral("specificCases"));
    setWindowDirection(this, context);
    const Strings &strings = context.strings();
    setWindowTitle(strings(QStringLiteral("specificCases")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(strings(QStringLiteral("searchHint")), this, "searchHint"));
    rows_ = new QVBoxLayout;
    layout->addLayout(rows_);
    pick_ = new QPushButton(strings(QStringLiteral("pickCase")), this);
    pick_->setObjectName(QStringLiteral("pickCase"));
    setButtonVariant(pick_, "outlined");
    pick_->setIcon(glyphIcon(outlinedIcon("search"), 18, Theme::of(this).scheme.primary));
    connect(pick_, &QPushButton::clicked, controller_, &OwnCasesController::pick);
    // Picks and removals reach the screen through this signal, and so does an add called from
    // outside.
    connect(controller_, &PageController::changed, this, [this] { redraw(); });
    layout->addWidget(pick_, 0, Qt::AlignLeading);
    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(strings(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    select_ = buttons->addButton(strings(QStringLiteral("select")), QDialogButtonBox::AcceptRole);
    select_->setObjectName(QStringLiteral("select"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 480);
    // Nothing is chosen yet, so this first pass leaves select disabled.
    redraw();
}

void OwnCasesDialog::redraw()
{
    // A click on a row's remove button leads here while that button's clicked signal is still
    // being delivered, so the old row goes to retire instead of being deleted on the spot.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            retire(old);
        }
        delete item;
    }
    const Strings &strings = context_.strings();
    const std::vector<ChosenCase> &chosen = controller_->chosen();
    for (const ChosenCase &held : chosen) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("chosenCase"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(held.title, row, "caseTitle"));
        texts->addWidget(plainLabel(held.clientName, row, "clientName"));
        line->addLayout(texts, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeRequirement"));
        remove->setToolTip(strings(QStringLiteral("removeRequirement")));
        remove->setIcon(glyphIcon(outlinedIcon("close"), 18, Theme::of(this).scheme.primary));
        remove->setAutoRaise(true);
        // id is copied because held refers into the list that remove erases from, and that entry
        // is gone after the call.
        connect(
            remove, &QToolButton::clicked, controller_, [this, id = held.id] { controller_->remove(id); });
        line->addWidget(remove);
        rows_->addWidget(row);
    }
    // With 200 cases chosen picking is off, and removing one turns it on again. The controller's
    // add checks the limit too, for cases that come by another way.
    pick_->setEnabled(int(chosen.size()) < limit);
    // Zero cases can't be confirmed with this button; cancel is the way out.
    select_->setEnabled(!chosen.empty());
}

} // namespace rarade

#include "moc_branch_grants.cpp"
