#pragma once

#include "app/calculators/pages/calculator_widgets.h"
#include "app/calculators/pages/inheritance_calculator_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QProgressBar;
class QVBoxLayout;

// The inheritance calculator inside the calculators hub: the questionnaire one step at a time, the
// worked examples, the chips back to the steps already passed, and the division with its reasons.
// Its texts are the calculator's own Arabic ones. The screen is built anew after every action; the
// numeric fields survive by their identity while the user types.
namespace rarade {

class InheritanceCalculatorPage : public QWidget {
    Q_OBJECT

public:
    using Options = InheritanceCalculatorOptions;
    using Choices = std::vector<std::pair<QString, QString>>; // value, label

    // identity is the hub's, shared by every calculator's report actions.
    InheritanceCalculatorPage(const PageContext &context, CalculatorOfficeIdentity &identity,
        Options options = {}, QWidget *parent = nullptr);

    InheritanceCalculatorController &controller() const { return *controller_; }

    // The picker's name of an example id.
    static QString exampleLabel(const QString &id);

private:
    struct NumberSpec {
        double min = 0;
        double max = 30;
        // A far-agnate group's field instead of an answer.
        std::optional<std::size_t> group;
    };

    void redraw();
    QWidget *content(QWidget *parent);
    QWidget *stepCard(QWidget *parent);
    void questions(QVBoxLayout *into, QWidget *parent);
    QWidget *choose(
        const std::string &key, const QString &question, const Choices &choices, bool gate, QWidget *parent);
    QWidget *alive(const std::string &key, const QString &label, QWidget *parent);
    QWidget *number(const std::string &key, const QString &label, NumberSpec limits, QWidget *parent);
    QWidget *relatives(const std::vector<InheritanceRelative> &relatives, QWidget *parent);
    QWidget *farEditor(QWidget *parent);
    QWidget *maternalLink(int index, QWidget *parent);
    // A collapsed section that stays open across redraws once opened.
    Collapsible *section(const QString &identity, const QString &title, QWidget *parent);

    PageContext context_;
    CalculatorOfficeIdentity &identity_;
    CalculatorReportActionsOptions reports_;
    InheritanceCalculatorController *controller_;
    std::set<QString> openSections_;
    QLabel *loadError_;
    QProgressBar *progress_;
    calculator_widgets::RedrawnColumn *scroll_;
};

} // namespace rarade
