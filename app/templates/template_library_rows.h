#pragma once

#include "app/core/json.h"

#include <QString>

#include <vector>

// What the template library page draws of its types, read when the library arrives: each type's
// id, name and whether its sources may be released, and each of its slots' lines.
namespace rarade::templates {

// One slot of a type as its line and gallery card show it.
struct TemplateSlotRow {
    // The slot's number as the server wrote it.
    QString number;
    bool approved = false;
    bool latest = false;
    // A newer revision than the approved one waits for review.
    bool pending = false;
    // See galleryLine and slotSubtitle.
    QString galleryLine;
    QString subtitle;
};

struct TemplateTypeRow {
    QString id;
    // Cut as laid out: a name of megabytes is cut, in the labels and the miniature alike.
    QString name;
    bool canCleanup = false;
    // As the type lists them.
    std::vector<TemplateSlotRow> slotRows;
};

// "Template 2 · Rev. 3" of a gallery card, "Approved — revision 3 · improvement pending" of a slot
// line.
QString galleryLine(bool arabic, const Json &slot);
QString slotSubtitle(bool arabic, const Json &slot);
// The rows of the library's types, in order.
std::vector<TemplateTypeRow> templateTypeRows(bool arabic, const std::vector<Json> &types);
// The type's slot records; none for a type without a list of them.
const Json *slotList(const Json &type);
// The slot's "approved" or "latest" revision summary; none when absent or null.
const Json *slotRevision(const Json &slot, const char *which);

} // namespace rarade::templates
