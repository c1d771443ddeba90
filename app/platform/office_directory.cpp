/*
 * Builds a column of office cards once, in the constructor, from the rows its controller made of
 * the given records. A click on a card goes back to the controller with the card's row number, and
 * the controller opens that office's page. Nothing here listens for later changes to the rows, so
 * new records need a new widget.
 */
#include "app/platform/office_directory.h"

#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

PlatformOfficeDirectory::PlatformOfficeDirectory(
    const PageContext &context, const Json &records, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeDirectoryController(context, records, this))
{
    setObjectName(QStringLiteral("office-directory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const RecordListModel &rows = controller_->rows();
    if (rows.rowCount() == 0) {
        column->addWidget(plainLabel(context.text(u"لا توجد مكاتب لعرضها.", u"No offices to display."), this,
            "office-directory-empty"));
        // Only the note is shown then, but the controller and its empty model exist already, so
        // rows() can still be called.
        return;
    }
    const Theme &theme = context.theme();
    for (int row = 0; row < rows.rowCount(); ++row) {
        auto *content = new QWidget;
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new ReferenceIcon(filledIcon("business"), 40, false, content));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        PlainLabelOptions title;
        title.name = "office-name";
        title.role = TextRole::titleSmall;
        texts->addWidget(plainLabel(rows.value(row, "title").toString(), content, title));
        texts->addWidget(plainLabel(rows.value(row, "subtitle").toString(), content, "office-subtitle"));
        line->addLayout(texts, 1);
        line->addWidget(new EndChevron(18, theme.scheme.onSurfaceVariant, content));
        // The row number is captured by value, since the loop variable moves on. It names the
        // right office as long as the model keeps the rows the cards were built from.
        auto *card = new ReferenceCard(
            content, false, false, [this, row] { open(row); }, QMargins(16, 12, 16, 12), this);
        card->setObjectName(QStringLiteral("office-row"));
        column->addWidget(card);
    }
}

} // namespace rarade

#include "moc_office_directory.cpp"
