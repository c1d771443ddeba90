#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the shared case view holds and does: the summary the sharing office gave, read from the
// page's arguments once, and adding the case to today's bag.
namespace rarade {

// The summary of a shared case, held by value by whoever shows it.
struct SharedCaseSnapshot {
    QString number;
    QString title;
    QString court;
    // The office that shared the case.
    QString officeName;
    // "open", "on_hold", "closed".
    QString status;
    QDateTime date;
    std::optional<QString> clientName;
    std::optional<QString> branch;
    std::optional<QString> financialNote;

    // From a page argument's object ("number", "title", "court", "office_name", "status", "date" as
    // ISO text, and the optional "client_name", "branch", "financial_note"); none when a required
    // text is missing or the date does not read.
    static std::optional<SharedCaseSnapshot> fromJson(const Json &object);
};

// What the page that opens the view lets it do; each is left out without a connection to the
// sharing office.
struct SharedCaseActions {
    // Adds the case to today's bag; fails when it could not.
    std::function<Task<>()> onAddToBag;
    // Opens the opener's own dialog for handing the case to lawyers.
    std::function<void()> onAssign;
};

// The add-to-bag state: one run at a time, and none once the case is in the bag.
class SharedCaseController : public PageController {
    Q_OBJECT
public:
    SharedCaseController(PageContext context, std::function<Task<>()> onAddToBag, QObject *parent = nullptr);

    bool pinning() const { return pinning_; }
    bool pinnedToBag() const { return pinnedToBag_; }
    // Adds the case to today's bag and says how it went in a notice over the view.
    void pin();

private:
    Task<> pinNow();

    std::function<Task<>()> onAddToBag_;
    bool pinning_ = false;
    bool pinnedToBag_ = false;
};

// The view's page arguments, read once when it opens.
struct SharedCaseArgs {
    QString caseId;
    // None when the "snapshot" is missing or does not read.
    std::optional<SharedCaseSnapshot> snapshot;

    static SharedCaseArgs of(const Json &args);
};

namespace shared_case_view {

// Whether page arguments ask for the shared view: they carry a "snapshot". The registry asks, and
// opens the case's own page (CasePage) when they do not.
bool requested(const Json &args);

} // namespace shared_case_view
} // namespace rarade
