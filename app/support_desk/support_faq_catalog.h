#pragma once

#include <QString>

#include <vector>

// The built-in questions and answers: constant Arabic data of the application, needing no server.
namespace rarade::office_faq {

// One question: its heading, its answer, where to find it (screens and buttons joined by " ← ")
// and extra search words that are never shown.
struct FaqQuestion {
    QString title;
    QString answer;
    QString path;
    QString terms;
};

struct FaqEntry {
    FaqQuestion question;
    QString topic;
};

// The 96 entries in their fixed order: the order of an unfiltered list and the search's tie-break.
// Built at first use.
const std::vector<FaqEntry> &_catalog();
// The distinct topics of the catalogue, in UTF-16 code-unit order. Built at first use.
const std::vector<QString> &_topics();
// The topic of an entry whose topic follows from its path.
QString _originalTopic(const FaqQuestion &question);

} // namespace rarade::office_faq
