#pragma once

#include "app/core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the printed summary of a shared case holds, read from the server's answer for printing.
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

} // namespace rarade
