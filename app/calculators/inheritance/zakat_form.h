#pragma once

#include "app/calculators/inheritance/zakat_engine.h"
#include "app/core/clock.h"
#include "app/core/json.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

// The zakat calculator's state without its widgets: the chosen kind of wealth, one answers map per
// kind kept while the user switches between kinds, the questions the current answers call for, and
// the last result. Every edit or choice clears the result; only the calculate action sets it.
namespace rarade {

struct ZakatChoice {
    QString value;
    QString label;
};

struct ZakatQuestion {
    enum class Type { choice, number, date, note };
    Type type = Type::note;
    std::string key; // empty for a note
    QString label; // the note's text for a note
    std::vector<ZakatChoice> options; // choices only
};

struct ZakatSource {
    QString title;
    QString link;
};

// The nine kinds of wealth with their labels, in the order the page offers them.
const std::vector<ZakatChoice> &zakatKinds();
QString zakatKindLabel(const QString &kind);
// The title and link of a source key of a result; empty texts for an unknown key.
ZakatSource zakatSource(const QString &key);
// The report's label of an answer key ("بيان إضافي" for one without) and of an answer value (the
// value itself for one without).
QString zakatKeyLabel(const std::string &key);
QString zakatValueLabel(const QString &value);

// The questions of a kind for its answers, in the order the page shows them.
std::vector<ZakatQuestion> zakatQuestions(const QString &kind, const Json &answers);

class ZakatForm {
public:
    // The clock gives the valuation date a new answers map starts with.
    explicit ZakatForm(const Clock &clock);

    const QString &kind() const { return kind_; }
    // Shows another kind; the answers of every kind stay.
    void setKind(const QString &kind);
    // The current kind's answers: the three defaults, then the keys in the order first answered.
    const Json &answers();
    // The current answer of a key, empty when unanswered.
    QString answer(const std::string &key);
    std::vector<ZakatQuestion> questions() { return zakatQuestions(kind_, answers()); }
    void change(const std::string &key, const QString &value);

    void calculate();
    const std::optional<ZakatResult> &result() const { return result_; }

private:
    Json &current();

    const Clock &clock_;
    QString kind_ = QStringLiteral("money");
    std::map<QString, Json> answers_;
    std::optional<ZakatResult> result_;
};

} // namespace rarade
