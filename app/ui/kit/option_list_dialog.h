#pragma once

#include "app/core/task.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace rarade {

class PageContext;

// One entry of a list to choose from: the value handed back and the label shown.
struct ListOption {
    QString value;
    QString label;
};

// A small window with a list of options to pick one from (a template for a rule, a reply): the
// list is "options", the buttons "choose" and "cancel"; choosing is possible only with a row
// selected, and a double click chooses too. Completes with the chosen option's value, or none when
// the dialog is dismissed or goes first. The dialog is named `name` and goes when it closes.
Task<std::optional<QString>> chooseFromList(QWidget *host, const PageContext &context, const char *name,
    QString title, std::vector<ListOption> options);

} // namespace rarade
