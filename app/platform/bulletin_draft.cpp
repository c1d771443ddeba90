/*
 * Turns a stored bulletin into an editable draft, and a draft into the JSON values to send. A
 * missing placement or status leaves the draft's defaults, "modal" and "draft", in place.
 */
#include "app/platform/bulletin_draft.h"

#include "app/platform/platform_bulletins.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace bulletin_editor {

BulletinDraft draftOf(const std::optional<Json> &record)
{
    BulletinDraft draft;
    if (!record) {
        return draft;
    }
    draft.title = json::textOr(*record, "title");
    draft.body = json::textOr(*record, "body");
    if (const std::optional<QString> placement = json::text(*record, "placement")) {
        draft.placement = *placement;
    }
    if (const std::optional<QString> status = json::text(*record, "status")) {
        draft.status = *status;
    }
    return draft;
}

Json answer(const BulletinDraft &draft, const QDateTime &now)
{
    Json values = Json::object();
    values["title"] = draft.title.trimmed().toStdString();
    values["body"] = draft.body.trimmed().toStdString();
    values["placement"] = draft.placement.toStdString();
    values["status"] = draft.status.toStdString();
    // 604,800 seconds are seven days. The expiry is counted from now on each call, whatever the
    // status, and a record's earlier expiry is not carried over.
    values["expires_at"] = now.toUTC().addSecs(604'800).toString(Qt::ISODateWithMs).toStdString();
    return values;
}

} // namespace bulletin_editor

} // namespace rarade
