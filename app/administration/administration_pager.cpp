/*
 * Builds a complete pager for one page of a server-counted list: the range of pages comes from
 * pagesOf, and the steps go to the caller's callback.
 */
#include "app/administration/administration_pager.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/page/page_count.h"

#include <QPushButton>

#include <algorithm>

namespace rarade {

ReferencePager::ReferencePager(
    int page, qint64 total, std::function<void(int)> onPage, bool arabic, QWidget *parent)
    : Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), parent)
{
    setObjectName(QStringLiteral("referencePager"));
    const int pages = pagesOf(total);
    setPage(page, pages);
    setCount(QStringLiteral("· %1 %2")
                 .arg(std::max<qint64>(total, 0))
                 .arg(inlineText(arabic, "نتيجة", "results")));
    const bool live = bool(onPage);
    setAllowed(live && page > 1, live && page < pages);
    if (live) {
        // The page is captured as built, so the pager does not move itself; showing another page
        // takes a new pager.
        connect(this, &Pager::previousClicked, this, [onPage, page] { onPage(page - 1); });
        connect(this, &Pager::nextClicked, this, [onPage, page] { onPage(page + 1); });
    }
}

int ReferencePager::pagesOf(qint64 total)
{
    // Zero results still count as one page, so page 1 of 1 shows.
    return std::clamp(pageCount(total, 20), 1, mostPages);
}

} // namespace rarade

#include "moc_administration_pager.cpp"
