#include "app/templates/template_revisions_page.h"

#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade::templates {

TemplateRevisionsPage::TemplateRevisionsPage(const PageContext &context, const Json &type,
    std::vector<Json> rows, std::function<void(const Json &revision)> onInspect, QWidget *parent)
    : QWidget(parent)
    , rows_(std::move(rows))
    , onInspect_(std::move(onInspect))
{
    const bool arabic = context.isArabic();
    setObjectName(QStringLiteral("TemplateRevisionsPage"));
    setWindowTitle(arabic ? QStringLiteral("إصدارات ") + shownValue(type, "name")
                          : QStringLiteral("Template revisions"));
    QVBoxLayout *column = scrollingColumn(this);
    QWidget *content = column->parentWidget();
    const QColor muted = context.theme().scheme.onSurfaceVariant;
    const QColor chevron = context.theme().scheme.outline;
    list_ = new PagedResultRows(
        int(rows_.size()), quintptr(this),
        [this, arabic, muted, chevron](int index, QWidget *under) -> QWidget * {
            const Json &row = rows_[size_t(index)];
            auto *body = new Tappable<QWidget>([this, index] { onInspect_(rows_[size_t(index)]); }, nullptr);
            body->setParent(under);
            body->setObjectName(QStringLiteral("template-revision-") + shownValue(row, "id"));
            auto *line = new QHBoxLayout(body);
            line->setContentsMargins(0, 0, 0, 0);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *title = new UserText(rowTitle(arabic, row), TextStyle { .size = 15, .weight = 700 }, body);
            title->setTextFormat(Qt::PlainText);
            alignAtReadingStart(title);
            auto *subtitle
                = new UserText(rowSubtitle(arabic, row), TextStyle { .size = 13, .color = muted }, body);
            subtitle->setTextFormat(Qt::PlainText);
            alignAtReadingStart(subtitle);
            texts->addWidget(title);
            texts->addWidget(subtitle);
            line->addLayout(texts, 1);
            // The chevron points onward in the reading direction.
            line->addWidget(
                new GlyphIcon(roundedIcon(arabic ? "chevron_left" : "chevron_right"), 22, chevron, body));
            return body;
        },
        content);
    column->addWidget(list_);
    column->addStretch();
}

QString TemplateRevisionsPage::rowTitle(bool arabic, const Json &row)
{
    return inlineText(arabic, "القالب", "Template") + u' ' + shownValue(row, "slot") + QStringLiteral(" · ")
        + inlineText(arabic, "الإصدار", "Revision") + u' ' + shownValue(row, "revision");
}

QString TemplateRevisionsPage::rowSubtitle(bool arabic, const Json &row)
{
    const bool approved = json::boolean(row, "approved") == true;
    QString created = shownValue(row, "created_at");
    if (arabic) {
        // Isolated, so that the server's Latin time text neither turns the line left to right nor
        // takes the status to its other side.
        created = QChar(0x2066) + created + QChar(0x2069);
    }
    return created + QStringLiteral(" · ")
        + (approved ? inlineText(arabic, "معتمد", "Approved") : inlineText(arabic, "مسودة", "Draft"));
}

} // namespace rarade::templates

#include "moc_template_revisions_page.cpp"
