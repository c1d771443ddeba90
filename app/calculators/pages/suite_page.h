#pragma once

#include "app/calculators/pages/calculator_office_identity.h"
#include "app/calculators/pages/calculator_report.h"
#include "app/calculators/pages/calculator_report_actions.h"
#include "app/calculators/pages/suite_page_controller.h"
#include "app/calculators/pages/suite_values.h"
#include "app/native/public_link.h"
#include "app/ui/page/page_context.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStandardItemModel;
class QVBoxLayout;

// The page of one procedure or dues calculator: four steps (three of questions and the result) over
// its controller's wizard, the rules line of the shared rule store, the worked examples and, at the
// end, the result table with its notes, cited references and report actions. The page draws and
// forwards input; the controller holds the state and reads the records.
namespace rarade {

struct CalculatorViewArgs;

struct ZezivSuitePageOptions {
    CalculatorReportActionsOptions reports;
    LinkOpener openLink; // the desktop's when empty
};

class ZezivSuitePage : public QWidget {
    Q_OBJECT

public:
    using Options = ZezivSuitePageOptions;

    // Rows the result table shows; the report holds them all.
    static constexpr int shownRows = 60;

    ZezivSuitePage(const PageContext &context, const QString &code, SuiteRuleStore &store,
        CalculatorOfficeIdentity &identity, Options options = {}, QWidget *parent = nullptr);
    ~ZezivSuitePage() override;

    const QString &code() const;
    SuiteWizard &wizard();
    SuitePageController &controller() { return *controller_; }
    // Draws everything afresh from the wizard's state.
    void redraw();

private:
    friend class SuiteStepBuilder;

    void buildFrame();
    void drawQuestions(QVBoxLayout *layout);
    void drawResult(QVBoxLayout *layout);
    QWidget *referencesPanel(QWidget *parent);
    // What tells the references apart: a panel of the same ones is kept.
    QString referencesKey() const;
    // After typing: brings checks, choices, notice and buttons up to date without recreating the
    // inputs.
    void afterTyping();
    void syncFrame();
    void rebuildTargets();
    // A collapsible panel whose open state the page remembers under key.
    QWidget *panel(const QString &key, const QString &title, const std::function<void(QVBoxLayout *)> &fill,
        QWidget *parent);

    PageContext context_;
    CalculatorOfficeIdentity &identity_;
    Options options_;
    SuitePageController *controller_;

    QLabel *rulesLine_ = nullptr;
    QLabel *staleLine_ = nullptr;
    QPushButton *refresh_ = nullptr;
    QComboBox *examples_ = nullptr;
    std::vector<QPushButton *> chips_;
    QLabel *notice_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *card_ = nullptr;
    QWidget *body_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *forward_ = nullptr;
    QPushButton *edit_ = nullptr;
    // Re-read the scenario into the checks and selects on screen.
    std::vector<std::function<void()>> syncers_;
    // A control of a question step, found again by its key when the same step of the same revision
    // is drawn once more: a choice then updates the controls on screen instead of making them anew.
    struct KeptControl {
        QWidget *widget = nullptr;
        QWidget *input = nullptr;
        // Reads the scenario into it again; a syncer unless the control is typed into.
        std::function<void()> sync;
        bool typed = false;
        std::vector<std::pair<std::string, QString>> options;
    };
    QMultiHash<QString, KeptControl> kept_;
    QMultiHash<QString, KeptControl> drawn_;
    QHash<const QWidget *, QString> keys_;
    int drawnStep_ = -1;
    int drawnRevision_ = -1;
    std::optional<SuiteChoices> targets_;
    QHash<QString, bool> panelsOpen_;
    QStandardItemModel *allTargets_ = nullptr;
    QStandardItemModel *monthTargets_ = nullptr;
    bool drawing_ = false;
};

// The hub's page of a suite calculator code, over the hub's store and office identity.
QWidget *makeSuiteView(const CalculatorViewArgs &args);

} // namespace rarade
