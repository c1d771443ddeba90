#pragma once

#include "app/support_desk/support_faq_catalog.h"
#include "app/ui/page/page_context.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The built-in questions and answers: the catalogue searched by free words in Arabic or English,
// with a topic filter. It needs no server and no session; its own labels are Arabic and English
// pairs, the entries Arabic only, laid out right to left in both faces.
namespace rarade {

namespace office_faq {

// Lower case, without diacritics and tatweel, one form of alef, ya and ha, anything but letters,
// digits and spaces made a space, and single spaces between words.
QString _normalize(const QString &text);
// The search words of a normalised text, in order, repetitions kept: no one-letter or stop words,
// and "ال" taken off words longer than four letters.
QStringList _terms(const QString &normalized);

// One shown result: its entry's question and the score that placed it.
struct FaqResult {
    const FaqQuestion *question;
    int score;
};
// The entries of the topic (all with none) that match the query, best first; the topic's entries in
// catalogue order for a blank query.
std::vector<FaqResult> results(
    const std::vector<FaqEntry> &catalog, const QString &query, const std::optional<QString> &topic);

} // namespace office_faq

class OfficeFaqPage : public QWidget {
    Q_OBJECT
public:
    explicit OfficeFaqPage(const PageContext &context, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return search_; }
    QComboBox *topicChoice() const { return topic_; }
    QScrollArea *list() const { return list_; }
    const std::vector<office_faq::FaqResult> &shownResults() const { return results_; }

private:
    // Recomputes the results and draws the list afresh, at its top with the expansion reset.
    void refresh();

    bool arabic_;
    QString query_;
    std::optional<QString> selectedTopic_;
    std::vector<office_faq::FaqResult> results_;
    QLineEdit *search_;
    QComboBox *topic_;
    QScrollArea *list_;
    QWidget *cards_;
    QVBoxLayout *cardsColumn_;
    QLabel *noMatch_;
};

} // namespace rarade
