#pragma once

#include "app/core/json.h"
#include "app/documents/pages/page_pictures.h"

#include <QByteArray>
#include <QRectF>

// One page of the page editor as plain values: where it came from, the picture it started with and
// the one shown now, and the turns and crop that make the one from the other.
namespace rarade {

struct EditableDocumentPage {
    // The page's position in the source when the editor opened; moving the page keeps it.
    int index = 0;
    QByteArray source;
    QByteArray current;
    int turns = 0; // quarter turns clockwise, 0 to 3
    PageCrop crop;

    static EditableDocumentPage fromPicture(int index, const QByteArray &picture)
    {
        return { .index = index, .source = picture, .current = picture };
    }

    // A quarter turn clockwise; the crop turns with the page, so the same part stays kept.
    void rotate();
    // Keeps the selection (left, top, right, bottom as fractions of the current picture) inside the
    // part already kept.
    void applyCrop(const QRectF &selection);

    // What transformPageImage makes the current picture from.
    ImageJob imageJob() const { return { .bytes = source, .turns = turns, .crop = crop }; }
    // What the server is told of the page: {"index", "turns", "crop": [x, y, w, h]}.
    Json operation() const;
};

} // namespace rarade
