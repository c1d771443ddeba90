#pragma once

#include "app/branches/branch_linking_records.h"
#include "app/core/task.h"

#include <QString>

class QWidget;

// A link request's detail dialog: its facts, the owner consents it waits for, and the lifecycle
// buttons the server's flags allow. It closes with the user's choice, which the page then runs.
namespace rarade {

class PageContext;

enum class LinkRequestAction { close, review, submit, activate, resume, cancel, reject, rollback };

struct LinkRequestChoice {
    LinkRequestAction action = LinkRequestAction::close;
    // The consent to review, for LinkRequestAction::review.
    QString consentId;
};

// The catalog key of a link scope's label; "approvalScope" for one outside the vocabulary.
QString linkScopeLabel(const QString &scope);

// Opens the dialog over host for the detail answer's facts; Escape and the window's close button
// close it.
Task<LinkRequestChoice> showLinkRequest(QWidget *host, const PageContext &context, LinkRequestFacts facts);

} // namespace rarade
