/*
 * Draws a list of revisions from a ready-made model and passes the tapped record to the callback
 * it was given. The constructor takes over the model, then hands PagedResultRows a row count and a
 * function that builds the widget for one index. Texts come from the model's formatted values,
 * while a tap hands on the full record.
 */
#include "app/templates/template_revisions_page.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/record_list_model.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade::templates {

TemplateRevisionsPage::TemplateRevisionsPage(const PageContext &context, const QString &title,
    std::unique_ptr<RecordListModel> rows, std::function<void(const Json &revision)> onInspect,
    QWidget *parent)
    : QWidget(parent)
    , rows_(rows.release())
    , onInspect_(std::move(onInspect))
{
    // release() left the model without an owner; as a child of the page it is deleted with the
    // page and stays available to the row builder.
    rows_->setParent(this);
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("TemplateRevisionsPage"));
    setWindowTitle(title);
    QVBoxLayout *column = scrollingColumn(this);
    QWidget *content = column->parentWidget();
    const QColor muted = context.theme().scheme.onSurfaceVariant;
    const QColor chevron = context.theme().scheme.outline;
    // The count is taken once and nothing here listens to the model, so the rows must be complete
    // before the page is constructed.
    list_ = new PagedResultRows(
        rows_->rowCount(), quintptr(this),
        [this, muted, chevron, arabic](int index, QWidget *under) -> QWidget * {
            // Captures the index and looks the record up at the tap, so rows_ must keep its order
            // for as long as the page shows it. The callback is invoked without a test and must be
            // callable.
            auto *body = new Tappable<QWidget>([this, index] { onInspect_(rows_->record(index)); }, nullptr);
            body->setParent(under);
            // A revision with id 7 is named template-revision-7.
            body->setObjectName(QStringLiteral("template-revision-") + rows_->value(index, "id").toString());
            auto *line = new QHBoxLayout(body);
            line->setContentsMargins(0, 0, 0, 0);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *title = new UserText(
                rows_->value(index, "title").toString(), TextStyle { .size = 15, .weight = 700 }, body);
            // Shows server text literally: a value such as <b>2</b> appears with its tags instead
            // of in bold.
            title->setTextFormat(Qt::PlainText);
            alignAtReadingStart(title);
            auto *subtitle = new UserText(
                rows_->value(index, "subtitle").toString(), TextStyle { .size = 13, .color = muted }, body);
            subtitle->setTextFormat(Qt::PlainText);
            alignAtReadingStart(subtitle);
            texts->addWidget(title);
            texts->addWidget(subtitle);
            // Stretch 1 gives the texts all the spare width, which holds the chevron at the far
            // edge of the row.
            line->addLayout(texts, 1);
            // The chevron points onward in the reading direction.
            line->addWidget(
                new GlyphIcon(roundedIcon(arabic ? "chevron_left" : "chevron_right"), 22, chevron, body));
            return body;
        },
        content);
    column->addWidget(list_);
    // Takes the space left below, so a short list stays at the top.
    column->addStretch();
}

} // namespace rarade::templates

#include "moc_template_revisions_page.cpp"
