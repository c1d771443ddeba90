/*
 * Sets up a list controller for the announcements and adds one editing flow to it: editor,
 * password, save, reload. bulletinShape() gives the base class the path, the reader and the fields
 * of a row. Each accepted answer renews version_, which the next save sends back as the version it
 * expects. Drafts are kept by bulletin id and go when their save succeeds or their bulletin leaves
 * the list.
 */
#include "app/platform/platform_bulletins_controller.h"

#include "app/core/errors.h"
#include "app/modules/owner_password.h"
#include "app/net/api/api_client.h"
#include "app/platform/platform_bulletins.h"
#include "app/platform/platform_page_top.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The list's answer: its items and version, both required.
std::vector<Json> listedBulletins(const Json &answer)
{
    // An answer that is not an object ends in the same error as one that lacks a field.
    const Json *items = answer.is_object() ? json::find(answer, "items") : nullptr;
    const std::optional<qint64> version
        = answer.is_object() ? json::integer(answer, "version") : std::nullopt;
    if (!items || !items->is_array() || !version) {
        throw FormatError("The announcement list lacks its items or version");
    }
    std::vector<Json> records;
    for (const Json &item : *items) {
        if (item.is_object()) {
            records.push_back(item);
        }
    }
    return records;
}

PlatformListController::Shape bulletinShape()
{
    PlatformListController::Shape shape;
    shape.path = bulletins::listPath;
    shape.read = listedBulletins;
    shape.columns.push_back(
        { "title", {}, [](const Json &record) -> QVariant { return json::textOr(record, "title"); } });
    shape.columns.push_back({ "line", {}, [](const Json &record) -> QVariant {
                                 return json::fieldText(record, "status") + QStringLiteral(" — ")
                                     + json::fieldText(record, "expires_at");
                             } });
    // accepted() looks rows up by the "id" value, so that name has to stay.
    shape.values = { { "id", [](const Json &record) -> QVariant { return json::fieldText(record, "id"); } },
        { "placement",
            [](const Json &record) -> QVariant { return json::fieldText(record, "placement"); } } };
    shape.failedKey = "announcementsLoadFailed";
    return shape;
}

} // namespace

PlatformBulletinsController::PlatformBulletinsController(PageContext context, QObject *parent)
    : PlatformListController(std::move(context), bulletinShape(), parent)
{
}

void PlatformBulletinsController::accepted(const Json &answer)
{
    // Typing for a bulletin the list no longer holds has nothing left to go back to.
    for (auto it = drafts_.begin(); it != drafts_.end();) {
        // The empty id marks the draft of a new bulletin. No row of the list stands for it, so it
        // is held without a search.
        bool held = it->first.isEmpty();
        for (int row = 0; !held && row < items().rowCount(); ++row) {
            held = items().value(row, "id").toString() == it->first;
        }
        it = held ? std::next(it) : drafts_.erase(it);
    }
    // The reader has refused an answer without it.
    version_ = json::integer(answer, "version").value_or(version_);
}

std::optional<BulletinDraft> PlatformBulletinsController::keptDraft(const QString &id) const
{
    const auto found = drafts_.find(id);
    if (found == drafts_.end()) {
        return std::nullopt;
    }
    return found->second;
}

Task<> PlatformBulletinsController::edit(std::optional<Json> record)
{
    const bool arabic = context().isArabic();
    const QString id = record ? json::fieldText(*record, "id") : QString();
    // Text typed earlier for this id and not saved takes precedence over the record's own values.
    const BulletinDraft start = keptDraft(id).value_or(bulletin_editor::draftOf(record));
    auto *editor = new BulletinEditor(arabic, start, host());
    editor_ = editor;
    editor->open();
    const int result = co_await untilClosed(awaitDialog(editor));
    editor_ = nullptr;
    if (result != QDialog::Accepted) {
        editor->deleteLater();
        co_return;
    }
    // The draft is copied out before the editor is handed over for deletion.
    const BulletinDraft typed = editor->draft();
    editor->deleteLater();
    const Json values = bulletin_editor::answer(typed, context().clock().nowUtc());
    // Stored before the password is asked for, so a cancelled prompt or a failed save leaves the
    // typing to be offered at the next edit.
    drafts_[id] = typed;
    saving_ = true;
    emit changed();
    bool saved = false;
    try {
        const bool confirmed = co_await owner_password::confirmDesignPassword(host(), context());
        // Stopping at the password sets no error; only the saving state is taken back.
        if (!confirmed) {
            saving_ = false;
            emit changed();
            co_return;
        }
        Json body = Json::object();
        // The id goes back as the JSON value it came as, so a number stays a number. A new
        // bulletin sends null.
        body["id"] = record && json::find(*record, "id") ? *json::find(*record, "id") : Json();
        for (const char *key : { "title", "body", "placement", "status", "expires_at" }) {
            // The lookup is dereferenced directly, so bulletin_editor::answer() has to supply all
            // five keys.
            body[key] = *json::find(values, key);
        }
        // This is the version of the list last accepted, read after the password wait, so a reload
        // during that wait counts. It lets the server tell a save based on an outdated list.
        body["expected_version"] = version_;
        body["audience"] = "all";
        body["tenant_id"] = nullptr;
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        co_await context().api().put(QLatin1String(bulletins::listPath), std::move(body), std::move(options));
        saved = true;
    } catch (const ApiFailure &) {
        setError(context().text(u"لم يُحفظ الإعلان؛ تحقق من كلمة المرور وأعد التحميل إذا تغيرت القائمة",
            u"Announcement not saved; check password and reload if the list changed"));
    }
    // The reload runs outside the try, so a failure in it is not reported as an announcement that
    // was not saved. saving_ stays true until the reload is over.
    if (saved) {
        drafts_.erase(id);
        co_await load();
    }
    saving_ = false;
    emit changed();
}

} // namespace rarade

#include "moc_platform_bulletins_controller.cpp"
