/*
 * Does the page arithmetic for lists held whole in memory, and keeps a pager in step with it.
 * Pages count from 1, indexes from 0, and a page is the half-open range from first to end.
 */
#include "app/cases/shown_pages.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/pager.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_count.h"

#include <algorithm>

namespace rarade::shown_pages {

int pageCount(std::size_t count)
{
    return rarade::pageCount(qint64(count), pageSize);
}

// std::clamp needs an upper bound of at least 1, so pageCount must give 1 even for an empty list.
int clamped(int page, std::size_t count)
{
    return std::clamp(page, 1, pageCount(count));
}

std::size_t first(int page)
{
    return std::size_t(std::max(page, 1) - 1) * pageSize;
}

// With 45 entries, page 3 runs from 40 to min(45, 60) = 45.
std::size_t end(int page, std::size_t count)
{
    return std::min(count, first(page) + pageSize);
}

Pager *pager(const PageContext &context, std::function<void(int step)> step, QWidget *parent)
{
    const bool arabic = context.isArabic();
    auto *pager
        = new Pager(inlineText(arabic, "السابق", "Previous"), inlineText(arabic, "التالي", "Next"), parent);
    pager->setObjectName(QStringLiteral("pager"));
    QObject::connect(pager, &Pager::previousClicked, pager, [step] { step(-1); });
    QObject::connect(pager, &Pager::nextClicked, pager, [step] { step(1); });
    return pager;
}

void show(Pager &pager, int page, std::size_t count, bool loading)
{
    pager.setVisible(!loading && count > std::size_t(pageSize));
    pager.setPage(page, pageCount(count));
    pager.setAllowed(page > 1, page < pageCount(count));
}

} // namespace rarade::shown_pages
