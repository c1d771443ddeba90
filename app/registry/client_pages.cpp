// The clients' pages: a client's profile and portal, the fee claim editor, and sharing a document
// with a client.
#include "app/registry/feature_pages.h"

// The pages' headers hold records by value.
#include <nlohmann/json.hpp>

#include "app/clients/pages/client_portal_page.h"
#include "app/clients/pages/client_profile_page.h"
#include "app/clients/pages/fee_claim_editor.h"
#include "app/clients/sharing/sharing_flow.h"
#include "app/documents/view/document_preview.h"
#include "app/modules/owner_password.h"
#include "app/shell/shell_pages.h"
#include "app/ui/page/page_context.h"

namespace rarade {

namespace {

// The fee claim editor's claim, or null.
Task<Json> claimAnswer(Task<std::optional<Json>> editor)
{
    auto claim = co_await std::move(editor);
    co_return claim.value_or(Json());
}

// Sharing a document with a client: the flow by name, {"document": record}, for every opener,
// and the preview's share button.
void registerSharing(ShellPages &pages)
{
    const auto sharing = [] {
        SharingOptions options;
        options.confirmPassword = [](QWidget *over, PageContext at) {
            return owner_password::confirmDesignPassword(over, std::move(at));
        };
        return options;
    };
    pages.addDialog(QStringLiteral("documents.shareDocument"),
        [sharing](QWidget *parent, const PageContext &context, const PageArgs &args) {
            const Json *document = json::find(args, "document");
            return wiring::answerless(shareStoredDocumentOver(
                parent, context, document && document->is_object() ? *document : Json::object(), sharing()));
        });
    setDocumentShare([sharing](QWidget *page, PageContext context, Json record,
                         std::function<Task<QByteArray>()> content, QString mediaType, QString fileName) {
        return shareOfficeContentOver(page, std::move(context), std::move(record), std::move(content),
            std::move(mediaType), std::move(fileName), sharing());
    });
}

} // namespace

void registerClientPages(ShellPages &pages)
{
    // The clients' register and profile: a client's own page, opened with {"client_id"}.
    pages.addPage(QStringLiteral("ClientProfilePage"),
        [](const PageContext &context, const PageArgs &args, QWidget *parent) -> QWidget * {
            return makeClientProfilePage(context, args, parent);
        });
    // A client's portal, opened with {"client_id"}, and the fee claim editor, which answers the claim
    // map (null when cancelled).
    pages.addPage(QStringLiteral("ClientPortalPage"), makeClientPortalPage);
    pages.addDialog(
        QStringLiteral("FeeClaimEditor"), [](QWidget *parent, const PageContext &context, const PageArgs &) {
            return claimAnswer(editFeeClaim(parent, context));
        });
    registerSharing(pages);
}

} // namespace rarade
