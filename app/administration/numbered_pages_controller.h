#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <optional>

namespace rarade {

// A list the server gives a numbered page at a time. Only the newest read is applied, and any
// failure of it (a refusal, a short server page or a malformed one) offers the same retry.
class NumberedPagesController : public PageController {
    Q_OBJECT
public:
    using PageController::PageController;

    int page() const { return page_; }
    // Reads the page given, or the same page again.
    void readPage(std::optional<int> page = std::nullopt);

protected:
    // Reads page; after its awaits it applies the answer, and sets the loaded state, only while
    // latest(generation) holds.
    virtual Task<> read(int generation, int page) = 0;
    bool latest(int generation) const { return generation == generation_; }

private:
    int page_ = 1;
    int generation_ = 0;
};

} // namespace rarade
