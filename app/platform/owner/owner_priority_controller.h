#pragma once

#include "app/platform/owner/owner_enrollment_controller.h"
#include "app/ui/page/page_controller.h"

class QWidget;

namespace rarade {

class RecordListModel;

// The requests awaiting the owner's review that the priority card counts, and the panel it opens.
class OwnerPriorityController : public PageController {
    Q_OBJECT
public:
    OwnerPriorityController(PageContext context, QWidget *card);

    // Reads the pending requests; only the newest load, in the session it began in, may change
    // the card.
    void load();
    void openRequests();

    // The pending requests; none while not loaded or after a failure.
    bool loaded() const { return loaded_; }
    bool failed() const { return failed_; }
    RecordListModel &requests() const { return *requests_; }

private:
    Task<> loadNow(int generation, owner_enrollment::Scope before);
    Task<> openNow();

    RecordListModel *requests_;
    int generation_ = 0;
    bool loaded_ = false;
    bool failed_ = false;
};

} // namespace rarade
