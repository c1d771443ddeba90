#pragma once

#include "app/calculators/core/asset_reader.h"
#include "app/calculators/debt_workspace.h"
#include "app/calculators/pages/calculator_office_identity.h"
#include "app/calculators/pages/calculator_report_actions.h"
#include "app/calculators/rule_fetcher.h"
#include "app/core/json.h"
#include "app/native/public_link.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_controller.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QScrollArea;
class QStackedWidget;

// The calculators hub: eight calculators in a fixed order, a rail of them on wide windows and a
// drop-down on narrow ones, each calculator's page built when first chosen and kept alive, hidden,
// while the user moves between them. Everything entered is lost when the hub goes. The hub holds
// what its calculators share: the office identity of the reports, the debt rules and portfolio,
// and the one suite rule store.
namespace rarade {

class DebtRuleController;
class SuiteRuleStore;

// The eight calculator codes in rail order.
const QStringList &calculatorCodes();
// Its Arabic label and rail subtitle.
QString calculatorLabel(const QString &code);
QString calculatorSubtitle(const QString &code);
// The five that are pages of the suite wizard over the shared store.
bool isSuiteCalculator(const QString &code);

inline constexpr const char *debtExamplesAsset = "assets/calculators/debt_examples.json";

// The shipped examples: a JSON object whose "multiple" entry is a portfolio with at least one debt,
// the first of which has a text "id". FormatError otherwise.
Json checkedDebtExamples(const QByteArray &bytes);

struct ZezivCalculatorsPageOptions {
    // Both absent in the preview build and for the public demo office.
    RuleFetcher debtRuleFetcher;
    RuleFetcher suiteRuleFetcher;
    AssetReader readAsset; // readShippedAsset when empty
    // What every calculator's report actions use.
    CalculatorReportActionsOptions reports;
    // What opens the cited legal sources once openPublicLink has checked them; the desktop's when
    // empty.
    LinkOpener linkOpener;
};

// The hub's state: loading, the load error, the calculator shown and those visited, and what its
// calculators share. Nothing of it outlives the hub.
class ZezivCalculatorsController : public PageController {
    Q_OBJECT

public:
    using Options = ZezivCalculatorsPageOptions;

    ZezivCalculatorsController(PageContext context, Options options, QObject *parent = nullptr);
    ~ZezivCalculatorsController() override;

    // Reads the examples, installs the "multiple" portfolio and then refreshes the debt rules; a
    // bad examples asset sets loadError() and no rules are fetched. Started once by the page.
    void load();

    bool loading() const { return !loadError_ && !debtWorkspace_->loaded(); }
    const std::optional<QString> &loadError() const { return loadError_; }

    const QString &calculator() const { return calculator_; }
    const QSet<QString> &visited() const { return visited_; }
    void chooseCalculator(const QString &code);

    CalculatorOfficeIdentity &officeIdentity() { return officeIdentity_; }
    const CalculatorReportActionsOptions &reportOptions() const { return options_.reports; }
    const AssetReader &readAsset() const { return options_.readAsset; }
    const LinkOpener &linkOpener() const { return options_.linkOpener; }

    // The debt calculator's state, held here so that it survives moving between calculators.
    DebtRuleController &debtRules() { return *debtRules_; }
    DebtWorkspace &debtWorkspace() { return *debtWorkspace_; }
    bool canRefreshRules() const;
    // Refreshes the debt rules once (the debt workspace's button); never fails.
    void refreshRules();

    // The one suite rule store, made on first use and disposed with the hub.
    SuiteRuleStore &suiteStore();
    bool hasSuiteStore() const { return suiteStore_ != nullptr; }

private:
    Task<> loadExamples();

    Options options_;
    std::optional<QString> loadError_;
    QString calculator_;
    QSet<QString> visited_;
    CalculatorOfficeIdentity officeIdentity_;
    DebtRuleController *debtRules_;
    DebtWorkspace *debtWorkspace_;
    SuiteRuleStore *suiteStore_ = nullptr;
};

// What a calculator's page is built from.
struct CalculatorViewArgs {
    const PageContext &context;
    ZezivCalculatorsController &hub;
    QString code;
    QWidget *parent;
};
using CalculatorViewFactory = QWidget *(*)(const CalculatorViewArgs &args);

// The page of a calculator code, or null while that calculator is not part of this build (the hub
// then shows a placeholder at its position). calculator_views.cpp holds the table.
CalculatorViewFactory calculatorViewFactory(const QString &code);

class ZezivCalculatorsPage : public QWidget {
    Q_OBJECT

public:
    using Options = ZezivCalculatorsPageOptions;

    // The rail shows at this width and more; narrower windows get the drop-down.
    static constexpr int railFromWidth = 960;
    static constexpr int railWidth = 190;

    ZezivCalculatorsPage(const PageContext &context, Options options = {}, QWidget *parent = nullptr);
    ~ZezivCalculatorsPage() override;

    ZezivCalculatorsController &controller() { return *controller_; }
    // The view at the calculator's position: its page, or its placeholder until it is visited or
    // while its page is not part of this build.
    QWidget *view(const QString &code) const;
    bool railShown() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void buildWorkspace();
    void ensureView(int position);
    void placeNavigation();

    PageContext context_;
    ZezivCalculatorsController *controller_;
    QStackedWidget *body_;
    QLabel *loadError_;
    QWidget *workspace_ = nullptr;
    QWidget *rail_ = nullptr;
    QWidget *picker_ = nullptr;
    QComboBox *choice_ = nullptr;
    QStackedWidget *views_ = nullptr;
    QList<QWidget *> railTiles_;
    QList<bool> built_;
};

// The shell's destination "zezivCalculators": rule fetchers over the context's session when the
// arguments' "rule_readers" is true (the shell's choice), none otherwise.
QWidget *makeZezivCalculatorsPage(const PageContext &context, const PageArgs &args, QWidget *parent);

} // namespace rarade
