#pragma once

#include "app/branches/shared_case_summary_figures.h"
#include "app/cases/daily_bag_print.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>

// The printed summary of a shared case: what the server answers for printing, as a PDF with one
// heading and five labelled paragraphs, right to left.
namespace rarade {

// The PDF, with an outline of one entry, the heading, pointing at its first page.
Task<QByteArray> sharedCaseSummaryPdf(SharedCaseSummary summary, daily_bag::FontReader readFont);

} // namespace rarade
