/*
 * Awaits the opener; link and opener live in the coroutine frame.
 */
#include "app/calculators/inheritance_pages/public_link_opener.h"

namespace rarade {

Task<> openPublicLinkThrough(PublicLinkOpener opener, QString link)
{
    co_await opener(std::move(link));
}

} // namespace rarade
