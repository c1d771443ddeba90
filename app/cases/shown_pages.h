#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>

class QWidget;

// A whole list the server sends at once (a case's notes, the office's procedure periods), shown a
// page at a time: a list of 100,000 entries must not become 100,000 cards. One page needs no pager,
// so a list of a page looks as it did before there was one.
namespace rarade {

class PageContext;
class Pager;

namespace shown_pages {

inline constexpr int pageSize = 20;

int pageCount(std::size_t count);
// page (from 1) held to the pages that count entries fill.
int clamped(int page, std::size_t count);
// The first index of page and the one past its last.
std::size_t first(int page);
std::size_t end(int page, std::size_t count);

// The pager under such a list; step(-1) and step(1) go back and forward.
Pager *pager(const PageContext &context, std::function<void(int step)> step, QWidget *parent);
// Shows page of count entries, hidden while a load runs or one page holds them all.
void show(Pager &pager, int page, std::size_t count, bool loading);

} // namespace shown_pages
} // namespace rarade
