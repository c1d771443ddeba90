#pragma once

#include "app/branches/branch_linking_records.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QBoxLayout;
class QDialog;
class QLabel;
class QWidget;

namespace rarade {
class WrappingRow;
}

// The branch linking page's own dialogs: the separation plan to confirm, the choice of a reviewed
// agreement and a separation request with the actions it allows. Each opens with open() over host,
// goes when it closes, and reads Escape and the window's close button as its cancel or close.
namespace rarade {

class PageContext;

// True only for Continue, which a disputed link keeps disabled.
Task<bool> confirmSeparationPlan(
    QWidget *host, const PageContext &context, QStringList branchLines, bool disputed);

// The id of the version chosen, or none. versions are the usable ones, in the server's order.
Task<std::optional<QString>> chooseReviewedAgreement(QWidget *host, const PageContext &context,
    std::vector<AgreementVersionRow> versions, std::optional<QString> verifiedBranch);

// Selectable text that reads left to right in both languages, at the reading start: a serial or
// a hash.
QLabel *leftToRightLabel(const QString &text, QWidget *parent, const char *name);

// The Close button that ends the row of a dialog's actions, then the row under the dialog's body,
// and the dialog opened.
void closeRowAndOpen(WrappingRow *row, QDialog *dialog, QBoxLayout *layout, const QString &closeText);

// A server time as the dialogs show it: local, and kept in its order inside Arabic text.
QString heldTimestamp(const PageContext &context, const QString &timestamp);

enum class SeparationAction { close, review, activate, cancel, rollback };
// What the user chose in a separation request's dialog, as read when it opened.
Task<SeparationAction> showSeparationRequest(
    QWidget *host, const PageContext &context, SeparationRequestFacts request);

} // namespace rarade
