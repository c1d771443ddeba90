/*
 * Lays a table and an optional detail side by side or stacked. The constructor fixes the
 * arrangement from width and selection, then setTable() and setDetail() add to it in that order;
 * follow() only resizes and never changes the arrangement.
 */
#include "app/ui/kit/master_detail.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rarade {

MasterDetail::MasterDetail(int width, bool selected, Share share, QWidget *parent)
    : QWidget(parent)
    , share_(share)
    , sideBySide_(besideAt(width, selected))
    , tableWidth_(tableWidthAt(width, sideBySide_))
{
    arrangement_ = sideBySide_ ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                               : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    arrangement_->setContentsMargins(0, 0, 0, 0);
    arrangement_->setSpacing(gap);
}

void MasterDetail::setTable(QWidget *table)
{
    table_ = table;
    if (share_ == Share::stretch) {
        arrangement_->addWidget(table, tableParts);
    } else if (sideBySide_) {
        table->setFixedWidth(tableWidth_);
        arrangement_->addWidget(table, 0, Qt::AlignTop);
    } else {
        arrangement_->addWidget(table);
    }
}

void MasterDetail::setDetail(QWidget *detail)
{
    const int stretch = share_ == Share::stretch ? allParts - tableParts : 1;
    arrangement_->addWidget(detail, stretch, sideBySide_ ? Qt::AlignTop : Qt::Alignment());
}

// Needs setTable() first. From 740 to 1000 the table grows from 728 * 17 / 26 = 476 to 988 * 17 /
// 26 = 646.
void MasterDetail::follow(int width)
{
    if (share_ == Share::fixedWidth && sideBySide_) {
        tableWidth_ = tableWidthAt(width, true);
        table_->setFixedWidth(tableWidth_);
    }
}

} // namespace rarade

#include "moc_master_detail.cpp"
