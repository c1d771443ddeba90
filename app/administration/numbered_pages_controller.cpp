/*
 * Starts each page read under a new generation number and turns its failure into a retryable
 * state, unless a newer read has begun meanwhile.
 */
#include "app/administration/numbered_pages_controller.h"

namespace rarade {

void NumberedPagesController::readPage(std::optional<int> page)
{
    // The page is kept before the read succeeds, so a retry without an argument asks for the page
    // that failed.
    if (page) {
        page_ = *page;
    }
    const int generation = ++generation_;
    setState({ Status::loading });
    run(read(generation, page_), [this, generation](const Error &error) {
        if (latest(generation)) {
            setState(State::failed(QString::fromUtf8(error.what()), true));
        }
    });
}

} // namespace rarade

#include "moc_numbered_pages_controller.cpp"
