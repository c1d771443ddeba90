#pragma once

#include "app/branches/ownership_disputes_controller.h"
#include "app/core/task.h"

#include <QString>

#include <vector>

class QWidget;

// A link's ownership disputes: the dialog that lists them with the steps an open one offers.
namespace rarade {

class PageContext;

enum class DisputeAction { close, record, settle, review, resolve };

struct DisputeChoice {
    DisputeAction action = DisputeAction::close;
    // The dispute the action is for, by its place in the list.
    int dispute = -1;
};

// Opens the dialog over host for the link's disputes, in the server's order; Escape and the
// window's close button close it.
Task<DisputeChoice> showDisputes(QWidget *host, const PageContext &context, std::vector<DisputeRow> disputes);

} // namespace rarade
