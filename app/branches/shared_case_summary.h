#pragma once

#include "app/cases/daily_bag_print.h"
#include "app/core/json.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The printed summary of a shared case: what the server answers for printing, as a PDF with one
// heading and five labelled paragraphs, right to left.
namespace rarade {

struct SharedCaseSummary {
    QString title;
    QString number;
    QString court;
    QString officeName;
    // "YYYY-MM-DD".
    QString day;

    // The server's answer: FormatError without an "office" object or a text "date" that reads as
    // one. A missing title, number, court or office name is printed as nothing.
    static SharedCaseSummary fromJson(const Json &answer);
    // The five paragraphs, each a label and its value.
    QStringList paragraphs() const;
};

// The day a summary prints: a timestamp's day in this computer's zone, as the details column shows
// it; a date alone as written. None when the text is neither.
std::optional<QString> sharedCaseSummaryDay(const QString &text);

// The PDF, with an outline of one entry, the heading, pointing at its first page.
Task<QByteArray> sharedCaseSummaryPdf(SharedCaseSummary summary, daily_bag::FontReader readFont);

} // namespace rarade
