#pragma once

#include "app/core/task.h"

#include <QString>

#include <optional>

class QWidget;

// The two dialogs of the owner's invitations, each opened over page and awaited until it closes.
namespace rarade {

class PageContext;

// "Invite an existing office user": the e-mail as typed, trimmed, or none when cancelled.
Task<std::optional<QString>> askInvitationEmail(QWidget *page, const PageContext &context);
// "Invitation ready": the link to copy; it closes only by its own button.
Task<> showInvitationLink(QWidget *page, const PageContext &context, QString link);

} // namespace rarade
