#pragma once

#include "app/ui/kit/pager.h"

#include <QtGlobal>

#include <functional>

// The pager under the hub's server-paged lists: pages of 20 for a server's total, the page numbers
// left to right in both languages, and a count of the results.
namespace rarade {

class ReferencePager : public Pager {
    Q_OBJECT
public:
    static constexpr int mostPages = 100'000'000;

    // No callback: both buttons stay disabled (while the hub loads).
    ReferencePager(
        int page, qint64 total, std::function<void(int)> onPage, bool arabic, QWidget *parent = nullptr);

    // Pages of 20 for total, from 1 to mostPages.
    static int pagesOf(qint64 total);
};

} // namespace rarade
