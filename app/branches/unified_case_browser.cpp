/*
 * Builds the browsing page and leaves its data and actions to the controller. The controller is
 * created first, because the title, the finance button and the list are all set up from it. The
 * list view calls back into card() to build a row's widget, which reads the model's named values
 * and sends a tap back to the controller by row number.
 */
#include "app/branches/unified_case_browser.h"

#include "app/branches/unified_branch_colour.h"
#include "app/branches/unified_list_view.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

UnifiedCaseBrowser::UnifiedCaseBrowser(
    const PageContext &context, UnifiedCaseBrowserOptions options, QWidget *parent)
    : QWidget(parent)
    , controller_(new UnifiedCaseBrowserController(context, std::move(options), this))
{
    setObjectName(QStringLiteral("UnifiedCaseBrowser"));
    setLayoutDirection(context.direction());
    setWindowTitle(controller_->title());
    const Strings &s = context.strings();
    QVBoxLayout *column = scrollingColumn(this);
    column->addWidget(
        tintedLabel(s(QStringLiteral("casePermissionPolicy")), Tint::muted, this, { .name = "policy" }));
    // When this is false finance_ stays null, and the layout has no empty row in its place.
    if (controller_->financeShown()) {
        auto *row = new QHBoxLayout;
        finance_ = new QPushButton(
            glyphIcon(outlinedIcon("account_balance_wallet"), 18, context.theme().scheme.primary),
            s(QStringLiteral("unifiedFinance")), this);
        finance_->setObjectName(QStringLiteral("unifiedFinance"));
        setButtonVariant(finance_, "outlined");
        connect(finance_, &QPushButton::clicked, controller_, &UnifiedCaseBrowserController::openFinance);
        row->addWidget(finance_);
        row->addStretch();
        column->addLayout(row);
    }
    list_ = new UnifiedListView(
        *controller_, [this](int row, QWidget *parent) { return card(row, parent); }, this);
    column->addWidget(list_);
    column->addStretch();
}

QWidget *UnifiedCaseBrowser::card(int row, QWidget *parent)
{
    const RecordListModel &rows = controller_->rows();
    const bool arabic = controller_->context().isArabic();
    // Made without a parent, as it is handed to the ReferenceCard below. Its margins are zero
    // because the card brings its own.
    auto *inner = new QWidget;
    auto *line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    // The model's "colour" is a hue index, not a colour; shade() turns it into one.
    auto *icon = new GlyphIcon(
        outlinedIcon("account_tree"), 24, branch_colour::shade(rows.value(row, "colour").toInt()), inner);
    icon->setObjectName(QStringLiteral("branchIcon"));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainLabel(rows.value(row, "title").toString(), inner,
        PlainLabelOptions { .name = "rowTitle", .role = TextRole::titleSmall }));
    // The first text keeps its own direction, so that a name in the other script does not turn the
    // line's order.
    const QString lead = rows.value(row, "lead").toString();
    const QString branch = writtenNumbers(rows.value(row, "branch").toString(), arabic);
    texts->addWidget(tintedLabel(lead.isEmpty() ? branch : isolatedRun(lead) + QStringLiteral(" · ") + branch,
        Tint::muted, inner, { .name = "rowDetail" }));
    line->addLayout(texts, 1);
    // Left empty when rows do not open, which hands the card no action.
    std::function<void()> tap;
    if (controller_->rowsOpen()) {
        // Captures the row's number rather than its record, so the record is looked up at the tap;
        // openRow() ignores a number out of range.
        tap = [this, row] { controller_->openRow(row); };
    }
    auto *card = new ReferenceCard(inner, false, false, std::move(tap), QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("row"));
    return card;
}

} // namespace rarade

#include "moc_unified_case_browser.cpp"
