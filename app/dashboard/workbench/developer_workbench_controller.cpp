/*
 * Drives a role-by-role preview of the office application and the life of one dashboard design,
 * from reading the draft to leaving. open() selects a role, which makes a preview session, and
 * then reads the draft; a usable answer replaces design_ and selects the same role again. The
 * steps are coroutines sharing busy_, version_ and errorText_, and they report progress through
 * changed(). The version links them: the read sets it, a save sends it and takes over the one
 * answered, and a publish sends that. Publishing, and leaving when the user chooses to save, go
 * through finish() for a dirty design.
 */
#include "app/dashboard/workbench/developer_workbench_controller.h"

#include "app/dashboard/design/developer_design.h"
#include "app/modules/owner_password.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/http/managed_http_client.h"
#include "app/net/session/app_session.h"
#include "app/net/session/office_role_permissions.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace developer_workbench {

// The list takes the order in which the table's set is walked; nothing is sorted here, so the
// sorted result the header promises depends on that container. A role missing from the table gives
// an empty list.
QStringList rolePermissions(const QString &role)
{
    QStringList out;
    const auto &table = officeRolePermissions();
    if (const auto set = table.find(role); set != table.end()) {
        for (const QString &permission : set->second) {
            out.push_back(permission);
        }
    }
    return out;
}

} // namespace developer_workbench

namespace {

const QString draftPath = QStringLiteral("/platform/developer-design");

} // namespace

DeveloperWorkbenchController::DeveloperWorkbenchController(
    PageContext context, DeveloperWorkbenchSettings settings, QObject *parent)
    : PageController(std::move(context), parent)
    , settings_(std::move(settings))
    , design_(new DeveloperDesign(this))
{
}

// After this body the members go, and with them the sessions, before QObject deletes its children.
// So design_, a child of this controller, outlives the sessions that preview it.
DeveloperWorkbenchController::~DeveloperWorkbenchController()
{
    releasePreviews();
}

void DeveloperWorkbenchController::releasePreviews()
{
    // The sessions stay in the list after being closed and disposed, so previewSessions() still
    // returns them until the controller is destroyed.
    for (const auto &session : previewSessions_) {
        session->api().http().close();
        session->dispose();
    }
}

QString DeveloperWorkbenchController::text(const char16_t *arabic, const char16_t *english) const
{
    return inlineText(settings_.isArabic, arabic, english);
}

std::vector<DeveloperPreviewSession *> DeveloperWorkbenchController::previewSessions() const
{
    std::vector<DeveloperPreviewSession *> out;
    for (const auto &session : previewSessions_) {
        out.push_back(session.get());
    }
    return out;
}

void DeveloperWorkbenchController::open()
{
    // Selecting before the read gives the preview a session while the request runs. When the
    // owner's draft is then read, the second select() leaves two sessions in previewSessions_.
    select(selectedRole_);
    run(loadDesign(), [](const ApiFailure &) {});
}

void DeveloperWorkbenchController::select(const QString &role)
{
    // loadDesign() passes selectedRole_ itself, so role may be a reference to this very member;
    // assigning a QString to itself is harmless.
    selectedRole_ = role;
    // The previewed application follows the design being edited, as it is at each request.
    auto session = std::make_unique<DeveloperPreviewSession>(role, developer_workbench::rolePermissions(role),
        DeveloperPreviewSession::Options {
            .design = design_->preview(), .clock = &context().clock(), .timers = &context().timers() });
    // The raw pointer stays good as previewSessions_ grows, because the vector moves the
    // unique_ptrs and not the sessions they own.
    session_ = session.get();
    // Earlier sessions stay until the page closes: a tree built on one may still be going.
    previewSessions_.push_back(std::move(session));
    design_->setOwnerSession(settings_.ownerSession);
    // Emitted after session_ and the design's owner session are set, since a listener rebuilds the
    // preview from them.
    emit sessionChanged();
    emit changed();
}

Task<> DeveloperWorkbenchController::loadDesign()
{
    // Without an owner there is no draft to read, so the empty design counts as loaded; otherwise
    // ready() would stay false and editing could not start.
    if (!settings_.ownerSession) {
        loading_ = false;
        loaded_ = true;
        emit changed();
        co_return;
    }
    if (reading_) {
        co_return;
    }
    // One read at a time: a second Retry while one runs adds nothing.
    reading_ = true;
    std::optional<Json> answer;
    try {
        ApiClientGetOptions options;
        options.abort = abortSignal();
        Json read = co_await settings_.ownerSession->api().get(draftPath, std::move(options));
        answer = std::move(read);
    } catch (const ApiFailure &) {
        // Told below; the preview keeps the design it has.
    }
    reading_ = false;
    const Json *design = answer ? json::find(*answer, "design") : nullptr;
    // A missing or null design is a valid answer and means an empty one; a design of another type
    // counts as a failed read. For example, {"design": null} gives an empty design and version 0,
    // which keeps canPublish() false.
    if (answer && (!design || design->is_null() || design->is_object())) {
        DeveloperDesign *old = design_;
        design_
            = design && design->is_object() ? new DeveloperDesign(*design, this) : new DeveloperDesign(this);
        version_ = json::integer(*answer, "version").value_or(0);
        // The preview runs on the new design before the old one goes.
        select(selectedRole_);
        old->deleteLater();
        errorText_.reset();
        loaded_ = true;
    } else {
        // loaded_ stays false here, so ready() keeps the editing steps shut and retry() reads
        // again.
        errorText_
            = text(u"تعذر تحميل مسودة التجربة؛ أعد المحاولة", u"Could not load the trial draft; retry");
    }
    loading_ = false;
    emit changed();
}

void DeveloperWorkbenchController::retry()
{
    // After one successful read the draft is not fetched again from here, because loadDesign()
    // would replace design_ and drop unsaved edits.
    if (loaded_) {
        errorText_.reset();
        emit changed();
        return;
    }
    run(loadDesign(), [](const ApiFailure &) {});
}

void DeveloperWorkbenchController::startEditing()
{
    if (ready()) {
        design_->setEditing(true);
        emit changed();
    }
}

void DeveloperWorkbenchController::finishEditing()
{
    if (ready()) {
        run(finish(false), [](const ApiFailure &) {});
    }
}

void DeveloperWorkbenchController::leave()
{
    if (!busy_) {
        run(leaveWorkbench(), [](const ApiFailure &) {});
    }
}

void DeveloperWorkbenchController::publish()
{
    if (canPublish()) {
        run(publishDesign(), [](const ApiFailure &) {});
    }
}

void DeveloperWorkbenchController::completeEditing(bool leave)
{
    if (leave) {
        close();
    } else {
        design_->setEditing(false);
        emit changed();
    }
}

void DeveloperWorkbenchController::close()
{
    if (settings_.onClose) {
        settings_.onClose();
    }
}

Task<> DeveloperWorkbenchController::finish(bool leave)
{
    // Checked here as well as in ready(), because leaveWorkbench() calls this after waiting on a
    // question, during which another step may have begun.
    if (busy_) {
        co_return;
    }
    if (!design_->dirty()) {
        completeEditing(leave);
        co_return;
    }
    busy_ = true;
    emit changed();
    bool saved = false;
    if (settings_.ownerSession) {
        std::optional<bool> confirmed;
        try {
            const bool answer = co_await untilClosed(owner_password::confirmDesignPassword(view_, context()));
            confirmed = answer;
        } catch (const ApiFailure &) {
            // A refused password is a failed save.
        }
        // An empty optional does not equal false, so this branch is a declined prompt and ends
        // quietly. A prompt that failed leaves confirmed empty and falls through to the error
        // text.
        if (confirmed == false) {
            busy_ = false;
            emit changed();
            co_return;
        }
        std::optional<Json> answer;
        if (confirmed) {
            try {
                Json body = Json::object();
                body["expected_version"] = version_;
                body["design"] = design_->design();
                // No idempotency key: the expected version keeps a repeat from applying twice.
                ApiClientWriteOptions options;
                options.abort = abortSignal();
                Json put = co_await settings_.ownerSession->api().put(
                    draftPath, std::move(body), std::move(options));
                answer = std::move(put);
            } catch (const ApiFailure &) {
            }
        }
        // The save counts only when the answer carries an integer version. With version_ at 4 the
        // body sends 4; an answer of 5 becomes the expected version of the next save or publish.
        if (const std::optional<qint64> version = answer ? json::integer(*answer, "version") : std::nullopt) {
            version_ = *version;
            design_->markSaved();
            saved = true;
        }
    }
    if (!saved) {
        errorText_ = text(u"لم تُحفظ المسودة؛ تحقق من كلمة المرور والاتصال، ولا تغلق هذه النافذة.",
            u"Draft not saved; check password and connection. Keep this window open.");
    }
    // Cleared before completeEditing(), which may call onClose and end the workbench; nothing here
    // touches the controller after that call.
    busy_ = false;
    emit changed();
    if (saved) {
        completeEditing(leave);
    }
}

Task<> DeveloperWorkbenchController::leaveWorkbench()
{
    if (!design_->dirty()) {
        close();
        co_return;
    }
    const int choice = co_await untilClosed(developer_workbench::askToSaveDesign(view_, settings_.isArabic));
    // The stay choice matches neither branch, so the workbench remains open with its edits
    // untouched.
    if (choice == developer_workbench::leaving::discard) {
        close();
    } else if (choice == developer_workbench::leaving::save) {
        co_await finish(true);
    }
}

Task<> DeveloperWorkbenchController::publishDesign()
{
    if (busy_ || !settings_.ownerSession) {
        co_return;
    }
    if (design_->dirty()) {
        co_await finish(false);
        // finish() returns no result, so a design that is still dirty is the sign that the save
        // was declined or failed, and publishing stops.
        if (design_->dirty()) {
            co_return;
        }
    }
    // Version 0 means no saved draft is known, so there is nothing to publish. publish() already
    // checks this, but the coroutine can also be called directly.
    if (version_ == 0) {
        co_return;
    }
    busy_ = true;
    emit changed();
    bool done = false;
    try {
        const bool confirmed = co_await untilClosed(owner_password::confirmDesignPassword(view_, context()));
        if (!confirmed) {
            busy_ = false;
            emit changed();
            co_return;
        }
        Json body = Json::object();
        body["expected_version"] = version_;
        ApiClientWriteOptions options;
        options.abort = abortSignal();
        const Json answer = co_await settings_.ownerSession->api().post(
            draftPath + QStringLiteral("/publish"), std::move(body), std::move(options));
        Q_UNUSED(answer);
        done = true;
    } catch (const ApiFailure &) {
    }
    if (done) {
        emit published();
    } else {
        errorText_ = text(u"تعذر نشر التصميم؛ لم يتغير التصميم المنشور",
            u"Could not publish; the current published design was retained");
    }
    busy_ = false;
    emit changed();
}

std::vector<HiddenDesignPanel> DeveloperWorkbenchController::hiddenPanels() const
{
    std::vector<HiddenDesignPanel> hidden;
    for (const Json &panel : design_->panels()) {
        if (!panelVisible(panel)) {
            const QString id = panelId(panel);
            hidden.push_back({ id, json::textOr(panel, "title", id) });
        }
    }
    return hidden;
}

} // namespace rarade

#include "moc_developer_workbench_controller.cpp"
