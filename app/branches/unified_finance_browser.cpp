/*
 * Puts a searchable list of finance records under two fixed notes on policy and read-only use. The
 * page makes the controller with the path and the row values, and gives the list view a function
 * that draws one card. The view calls that function for each row, and the card reads the finished
 * texts back from the controller's model. The page starts no load itself; the view does so when
 * first shown.
 */
#include "app/branches/unified_finance_browser.h"

#include "app/branches/unified_finance_rows.h"
#include "app/branches/unified_list_controller.h"
#include "app/branches/unified_list_view.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"

#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

// The controller is made in the initializer list because the view built below keeps a reference to
// it.
UnifiedFinanceBrowser::UnifiedFinanceBrowser(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new UnifiedListController(context, QStringLiteral("/branches/unified/finance"), true,
          unifiedFinanceValues(context.strings()), this))
{
    setObjectName(QStringLiteral("UnifiedFinanceBrowser"));
    setLayoutDirection(context.direction());
    const Strings &s = context.strings();
    setWindowTitle(s(QStringLiteral("unifiedFinance")));
    QVBoxLayout *column = scrollingColumn(this);
    column->addWidget(
        tintedLabel(s(QStringLiteral("financialSeparatePolicy")), Tint::muted, this, { .name = "policy" }));
    column->addWidget(tintedLabel(s(QStringLiteral("readOnly")), Tint::muted, this, { .name = "readOnly" }));
    list_ = new UnifiedListView(
        *controller_, [this](int row, QWidget *parent) { return card(row, parent); }, this);
    column->addWidget(list_);
    column->addStretch();
}

// The row is a position in the model as it stands now, so a card is valid only until the rows
// change.
QWidget *UnifiedFinanceBrowser::card(int row, QWidget *parent)
{
    const RecordListModel &rows = controller_->rows();
    const bool arabic = controller_->context().isArabic();
    auto *inner = new QWidget;
    auto *texts = new QVBoxLayout(inner);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(plainLabel(rows.value(row, "title").toString(), inner,
        PlainLabelOptions { .name = "financeTitle", .role = TextRole::titleSmall }));
    // These keys must match the names given in unifiedFinanceValues; they also serve as the
    // labels' object names. Unlike the title, these texts pass through writtenNumbers for the
    // page's language.
    for (const char *line : { "source", "due", "amounts" }) {
        texts->addWidget(plainLabel(writtenNumbers(rows.value(row, line).toString(), arabic), inner, line));
    }
    auto *card = new ReferenceCard(inner, false, false, {}, QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("financeRow"));
    return card;
}

} // namespace rarade

#include "moc_unified_finance_browser.cpp"
