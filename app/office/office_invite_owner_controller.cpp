#include "app/office/office_invite_owner_controller.h"

#include "app/core/display_text.h"
#include "app/core/errors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/office/office_enrollment.h"
#include "app/net/session/app_session.h"
#include "app/office/office_invite_dialogs.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/account_identity.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

const QString invitationsPath = QStringLiteral("/office-pairing/invitations");

std::vector<ColumnSpec> invitationColumns(bool arabic)
{
    return {
        { .key = "email",
            .format
            = [](const Json &record) { return QVariant(cleanDisplayName(json::textOr(record, "email"))); } },
        { .key = "expires_at",
            .format =
                [arabic](const Json &record) {
                    // As the server wrote it: the office's own clock and format.
                    const QString expires = json::textOr(record, "expires_at");
                    // Kept in its own order inside an Arabic line: "2026-12-29T01:30:00Z" must not turn.
                    return QVariant(inlineText(arabic, "الصلاحية حتى: ", "Expires: ")
                        + (arabic ? isolatedLeftToRight(expires) : expires));
                } },
    };
}

} // namespace

OfficeInviteOwnerController::OfficeInviteOwnerController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , model_(invitationColumns(this->context().isArabic()), this->context().strings(), this)
{
}

void OfficeInviteOwnerController::setBusy(bool busy)
{
    busy_ = busy;
    Q_EMIT changed();
}

void OfficeInviteOwnerController::setError(QString error)
{
    error_ = std::move(error);
    Q_EMIT changed();
}

Task<> OfficeInviteOwnerController::load()
{
    const int load = ++loads_;
    const bool arabic = context().isArabic();
    setState({ Status::loading });
    std::vector<Json> invitations;
    bool failed = false;
    try {
        ApiClient::GetOptions options { .abort = abortSignal() };
        auto answer = co_await context().api().get(invitationsPath, std::move(options));
        invitations = api::records(answer);
    } catch (const ApiFailure &) {
        failed = true;
    }
    if (load != loads_) {
        co_return;
    }
    // A failed load keeps the rows it had: the page's red line says why they may be stale.
    if (failed) {
        setError(inlineText(arabic, "تعذر تحميل الدعوات؛ حاول مجددًا", "Unable to load invitations."));
    } else {
        model_.reset(std::move(invitations));
    }
    setState({ Status::loaded });
}

Task<> OfficeInviteOwnerController::invite()
{
    if (busy_) {
        co_return;
    }
    const AccountIdentity before = accountIdentity(context());
    auto typed = co_await untilClosed(askInvitationEmail(host(), context()));
    if (!typed || typed->isEmpty()) {
        co_return;
    }
    const bool arabic = context().isArabic();
    setBusy(true);
    setError(QString());
    std::optional<QString> link;
    try {
        if (accountIdentity(context()) != before) {
            throw ApiFailure(QStringLiteral("unauthorized"), { .status = 403 });
        }
        Json body = Json::object();
        body["email"] = json::toStd(*typed);
        ApiClient::WriteOptions options { .abort = abortSignal() };
        auto answer = co_await context().api().post(invitationsPath, std::move(body), std::move(options));
        if (!answer.is_object()) {
            throw ApiFailure::invalidResponse();
        }
        // The link names the server this client talks to, which is the one the employee can reach.
        // A member missing or not a text is "null", which the link's checks refuse.
        const QString none = QStringLiteral("null");
        link = createOfficeInviteLink(context().api().server(), json::textOr(answer, "invitee_email", none),
            json::textOr(answer, "token", none));
    } catch (const ApiFailure &) {
        setError(inlineText(arabic, "لم تنشأ الدعوة. تحقق من وجود حساب الموظف وصلاحية دخول المالك.",
            "Unable to invite: verify user account and owner authorization."));
    } catch (const AbortError &) {
        throw;
    } catch (const FormatError &) {
        // The invitation now exists on the server without a link anyone saw; it expires there.
        setError(inlineText(arabic, "عنوان الخادم غير صالح لإنشاء رابط؛ تحقق من الإعدادات.",
            "Cannot create link from current server address."));
    }
    if (link) {
        co_await untilClosed(showInvitationLink(host(), context(), *link));
        co_await load();
    }
    setBusy(false);
}

Task<> OfficeInviteOwnerController::revoke(int row)
{
    if (busy_ || row < 0 || row >= model_.rowCount()) {
        co_return;
    }
    const QString id = json::textOr(model_.record(row), "id");
    setBusy(true);
    setError(QString());
    bool revoked = false;
    try {
        // The id is the server's, but it reaches the path only as one checked segment.
        const QString path = api::path({ "office-pairing", "invitations", api::Id { id }, "revoke" });
        ApiClient::WriteOptions options { .abort = abortSignal() };
        auto answer = co_await context().api().post(path, Json::object(), std::move(options));
        (void)answer;
        revoked = true;
    } catch (const ApiFailure &) {
        setError(inlineText(context().isArabic(), "تعذر إلغاء الدعوة", "Unable to revoke invitation."));
    }
    if (revoked) {
        co_await load();
    }
    setBusy(false);
}

} // namespace rarade

#include "moc_office_invite_owner_controller.cpp"
