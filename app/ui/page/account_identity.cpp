/*
 * Reads the server, office, token and user afresh on each call, so a result kept earlier can be
 * compared with a new one.
 */
#include "app/ui/page/account_identity.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/page/page_context.h"

namespace rarade {

AccountIdentity accountIdentity(const PageContext &context)
{
    const ApiClient &api = context.api();
    return { api.server(), api.office(), api.token(), context.session().userId() };
}

} // namespace rarade
