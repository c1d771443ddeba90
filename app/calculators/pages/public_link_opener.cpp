/*
 * Runs the given opener, or openPublicLink when it is empty, inside a coroutine awaiting it.
 */
#include "app/calculators/pages/public_link_opener.h"

#include "app/native/public_link.h"

namespace rarade {

Task<> openPublicLinkThrough(PublicLinkOpener opener, QString link)
{
    if (!opener) {
        co_await openPublicLink(std::move(link));
        co_return;
    }
    co_await opener(std::move(link));
}

} // namespace rarade
