/*
 * Turns the history records of a template type into display text and packs them into a list model.
 * revisionRows gives the model formatters that call revisionTitle and revisionSubtitle, so the
 * wording of a line is decided in those two functions alone.
 */
#include "app/templates/template_revision_rows.h"

#include "app/templates/template_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade::templates {

QString revisionTitle(bool arabic, const Json &row)
{
    return inlineText(arabic, "القالب", "Template") + u' ' + shownValue(row, "slot") + QStringLiteral(" · ")
        + inlineText(arabic, "الإصدار", "Revision") + u' ' + shownValue(row, "revision");
}

QString revisionSubtitle(bool arabic, const Json &row)
{
    const bool approved = json::boolean(row, "approved") == true;
    QString created = shownValue(row, "created_at");
    // 0x2066 opens a left-to-right isolate and 0x2069 closes it. They must stay paired: without
    // the closing mark, the separator and status appended below would fall inside the isolate.
    if (arabic) {
        // Isolated, so that the server's Latin time text neither turns the line left to right nor
        // takes the status to its other side.
        created = QChar(0x2066) + created + QChar(0x2069);
    }
    return created + QStringLiteral(" · ")
        + (approved ? inlineText(arabic, "معتمد", "Approved") : inlineText(arabic, "مسودة", "Draft"));
}

QString revisionsTitle(bool arabic, const Json &type)
{
    return arabic ? QStringLiteral("إصدارات ") + shownValue(type, "name")
                  : QStringLiteral("Template revisions");
}

std::unique_ptr<RecordListModel> revisionRows(bool arabic, const Strings &strings, std::vector<Json> rows)
{
    // The revisions page looks up "title", "subtitle" and "id" by these exact names, so a renamed
    // key must change there too. The formatters capture arabic by value because the model outlives
    // this call.
    auto model = std::make_unique<RecordListModel>(
        std::vector<ColumnSpec> {
            ColumnSpec { .key = "title",
                .format = [arabic](const Json &row) { return QVariant(revisionTitle(arabic, row)); } },
            ColumnSpec { .key = "subtitle",
                .format = [arabic](const Json &row) { return QVariant(revisionSubtitle(arabic, row)); } },
        },
        std::vector<RowValueSpec> {
            RowValueSpec { "id", [](const Json &row) { return QVariant(shownValue(row, "id")); } } },
        strings);
    model->reset(std::move(rows));
    return model;
}

} // namespace rarade::templates
