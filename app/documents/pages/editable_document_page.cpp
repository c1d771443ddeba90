/*
 * Keeps a page's edits as plain numbers, so turning and cropping touch no pixels until imageJob()
 * is rendered.
 */
#include "app/documents/pages/editable_document_page.h"

#include <nlohmann/json.hpp>

namespace rarade {

void EditableDocumentPage::rotate()
{
    turns = (turns + 1) % 4;
    // The old bottom edge becomes the left one: {0.1, 0.2, 0.3, 0.4} turns into {0.4, 0.1, 0.4,
    // 0.3}.
    crop = { 1 - crop.y - crop.height, crop.x, crop.height, crop.width };
}

void EditableDocumentPage::applyCrop(const QRectF &selection)
{
    crop = { crop.x + selection.left() * crop.width, crop.y + selection.top() * crop.height,
        crop.width * selection.width(), crop.height * selection.height() };
}

Json EditableDocumentPage::operation() const
{
    Json operation = Json::object();
    operation["index"] = index;
    operation["turns"] = turns;
    operation["crop"] = Json::array({ crop.x, crop.y, crop.width, crop.height });
    return operation;
}

} // namespace rarade
