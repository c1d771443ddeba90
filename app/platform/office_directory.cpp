#include "app/platform/office_directory.h"

#include "app/platform/office_control_page.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rarade {

namespace office_directory {

QString subtitle(const Json &office, const Strings &strings, const QString &separator)
{
    const QString serial = json::text(office, "serial").value_or(QStringLiteral("—"));
    return platform_page::leftToRight(serial, strings.isArabic()) + separator
        + strings(json::textOr(office, "status"));
}

RecordListModel *model(std::vector<Json> records, const Strings &strings, QObject *parent)
{
    std::vector<ColumnSpec> columns;
    columns.push_back({ "title", {},
        [](const Json &office) { return QVariant(forms::textForm(json::find(office, "name"))); } });
    columns.push_back({ "subtitle", {}, [strings](const Json &office) {
                           return QVariant(subtitle(office, strings, QStringLiteral("  ·  ")));
                       } });
    auto *rows = new RecordListModel(std::move(columns), strings, parent);
    rows->reset(std::move(records));
    return rows;
}

} // namespace office_directory

namespace {

Task<> pushControlPage(PageContext context, QString title, QWidget *page)
{
    co_await context.pushPage(std::move(title), page);
}

} // namespace

PlatformOfficeDirectory::PlatformOfficeDirectory(
    const PageContext &context, std::vector<Json> records, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new PageController(context, this))
    , rows_(office_directory::model(std::move(records), context.strings(), this))
{
    setObjectName(QStringLiteral("office-directory"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (rows_->rowCount() == 0) {
        column->addWidget(
            plainLabel(inlineText(context.isArabic(), u"لا توجد مكاتب لعرضها.", u"No offices to display."),
                this, "office-directory-empty"));
        return;
    }
    const Theme &theme = context.theme();
    for (int row = 0; row < rows_->rowCount(); ++row) {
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
        texts->addWidget(plainLabel(rows_->cell(row, 0).toString(), content, title));
        texts->addWidget(plainLabel(rows_->cell(row, 1).toString(), content, "office-subtitle"));
        line->addLayout(texts, 1);
        line->addWidget(new EndChevron(18, theme.scheme.onSurfaceVariant, content));
        auto *card = new ReferenceCard(
            content, false, false, [this, row] { open(row); }, QMargins(16, 12, 16, 12), this);
        card->setObjectName(QStringLiteral("office-row"));
        column->addWidget(card);
    }
}

void PlatformOfficeDirectory::open(int row)
{
    const Json &office = rows_->record(row);
    auto *page = new OfficeControlPage(context_, office);
    controller_->run(pushControlPage(context_, rows_->cell(row, 0).toString(), page));
}

} // namespace rarade

#include "moc_office_directory.cpp"
