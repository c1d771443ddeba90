#pragma once

#include "app/core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace rarade {

// What the owner typed and chose, as typed: kept by the list when a save is refused.
struct BulletinDraft {
    QString title;
    QString body;
    QString placement = QStringLiteral("modal");
    QString status = QStringLiteral("draft");
    bool operator==(const BulletinDraft &) const = default;
};

namespace bulletin_editor {
// The record's values, or a new bulletin's.
BulletinDraft draftOf(const std::optional<Json> &record);
// The five values sent: the texts trimmed, the expiry seven days after now, in UTC with milliseconds.
Json answer(const BulletinDraft &draft, const QDateTime &now);
} // namespace bulletin_editor

} // namespace rarade
