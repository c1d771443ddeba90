#pragma once

#include "app/clients/sharing/office_share_page.h"
#include "app/core/task.h"

// The owner's password asked again before a write of the private library or the source directory.
namespace rarade {

// check's answer over `over`; false without a check, so that an unwired page never writes.
inline Task<bool> confirmOwner(SharePasswordCheck check, QWidget *over, PageContext context)
{
    if (!check) {
        co_return false;
    }
    const bool confirmed = co_await check(over, std::move(context));
    co_return confirmed;
}

} // namespace rarade
