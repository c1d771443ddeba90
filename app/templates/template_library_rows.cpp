/*
 * Flattens the library's type records into rows of ready text and flags, so that drawing needs no
 * further look into the JSON. templateTypeRows walks the types and their slots, and the two line
 * builders read the same approved and latest summaries through slotRevision. The pointers handed
 * out by the lookups lead into the caller's JSON and last no longer than it does.
 */
#include "app/templates/template_library_rows.h"

#include "app/templates/document_templates_controller.h"
#include "app/templates/template_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"

#include <nlohmann/json.hpp>

namespace rarade::templates {

const Json *slotList(const Json &type)
{
    const Json *list = json::find(type, "slots");
    return list && list->is_array() ? list : nullptr;
}

const Json *slotRevision(const Json &slot, const char *which)
{
    const Json *value = json::find(slot, which);
    return value && !value->is_null() ? value : nullptr;
}

// The number is cut before it is joined and the whole line once more, so an oversized value from
// the server never reaches the layout. Without an approved revision the line ends after the "Rev."
// label.
QString galleryLine(bool arabic, const Json &slot)
{
    const Json *approved = slotRevision(slot, "approved");
    return text_cut::shown(inlineText(arabic, "القالب", "Template") + u' '
        + text_cut::shown(shownValue(slot, "slot")) + QStringLiteral(" · ")
        + inlineText(arabic, "إصدار", "Rev.") + u' '
        + (approved ? text_cut::shown(shownValue(*approved, "revision")) : QString()));
}

QString slotSubtitle(bool arabic, const Json &slot)
{
    const Json *approved = slotRevision(slot, "approved");
    if (!approved) {
        return inlineText(arabic, "لم يعتمد بعد", "Not approved");
    }
    QString text = inlineText(arabic, "معتمد — الإصدار", "Approved — revision") + u' '
        + text_cut::shown(shownValue(*approved, "revision"));
    const Json *latest = slotRevision(slot, "latest");
    // Revisions are compared by id, not by number. Approved id 7 with latest id 9 adds the suffix;
    // with both at 7, or without a latest one, the line stays as it is.
    if (latest && shownValue(*latest, "id") != shownValue(*approved, "id")) {
        text += inlineText(arabic, " · مسودة تحسين قيد المراجعة", " · improvement pending");
    }
    return text;
}

std::vector<TemplateTypeRow> templateTypeRows(bool arabic, const std::vector<Json> &types)
{
    std::vector<TemplateTypeRow> rows;
    rows.reserve(types.size());
    for (const Json &type : types) {
        // The id stays uncut, unlike the name, because a shortened id would no longer identify the
        // type.
        TemplateTypeRow row { .id = shownValue(type, "id"),
            .name = text_cut::shown(shownValue(type, "name")),
            .canCleanup = DocumentTemplatesController::canCleanup(type),
            .slotRows = {} };
        // A type without a slot list still gets its row, with no slot rows, so rows and types
        // match index by index.
        if (const Json *list = slotList(type)) {
            for (const Json &slot : *list) {
                const Json *approved = slotRevision(slot, "approved");
                const Json *latest = slotRevision(slot, "latest");
                // The pending test is the one slotSubtitle makes for its suffix, and the two must
                // change together. A slot with a latest but no approved revision is not pending.
                row.slotRows.push_back(TemplateSlotRow { .number = shownValue(slot, "slot"),
                    .approved = approved != nullptr,
                    .latest = latest != nullptr,
                    .pending = approved && latest && shownValue(*latest, "id") != shownValue(*approved, "id"),
                    .galleryLine = galleryLine(arabic, slot),
                    .subtitle = slotSubtitle(arabic, slot) });
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace rarade::templates
