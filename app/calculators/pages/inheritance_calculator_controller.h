#pragma once

#include "app/calculators/core/asset_reader.h"
#include "app/calculators/inheritance/inheritance_flow.h"
#include "app/calculators/pages/calculator_report_actions.h"
#include "app/calculators/pages/inheritance_division.h"
#include "app/calculators/pages/public_link_opener.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

// The inheritance calculator's state behind its page: the questionnaire, the worked examples read
// from the shipped asset, and the revision that makes the numeric fields show current values again
// after an answer changed other than by typing. Every action changes the flow and tells the page.
namespace rarade {

struct InheritanceCalculatorOptions {
    AssetReader readAsset = readShippedAsset;
    PublicLinkOpener openLink; // openPublicLink when empty
    CalculatorReportActionsOptions reports;
};

class InheritanceCalculatorController : public PageController {
    Q_OBJECT

public:
    using Options = InheritanceCalculatorOptions;
    static constexpr const char *examplesAsset = "assets/calculators/inheritance_examples.json";

    InheritanceCalculatorController(PageContext context, Options options, QObject *parent = nullptr);

    const InheritanceFlow &flow() const { return flow_; }
    // The examples by id, in the asset's order; empty until read.
    const Json &examples() const { return examples_; }
    // Their ids, in that order.
    QStringList exampleIds() const;
    const std::optional<QString> &loadError() const { return loadError_; }
    int revision() const { return revision_; }

    // The answers as the page shows them.
    std::optional<std::string> answerText(std::string_view key) const;
    bool answerIs(std::string_view key, std::string_view value) const;
    // NaN when the answer is not a number.
    double answerNumber(std::string_view key) const;
    bool confirmed() const;
    // A numeric answer, or a far-agnate group's field, as its input shows it.
    QString shownNumber(const std::string &key, std::optional<std::size_t> group = std::nullopt) const;
    std::size_t farGroupCount() const;
    QString farGroupLabel(std::size_t index) const;
    bool farGroupIsUncle(std::size_t index) const;
    bool farGroupIsPaternal(std::size_t index) const;
    // The division of the answers as they stand.
    InheritanceDivision division() const;

    void loadExample(const std::string &id);
    void update(const std::string &key, const Json &value, bool gate = false);
    void edit(const std::string &step);
    void next();
    void back();
    void closeResult();
    // A relative from the add menu: one person, shown in a new field.
    void addRelative(const std::string &key);
    void addFarGroup(const Json &group);
    void removeFarGroup(std::size_t index);
    void setFarGroupStrength(std::size_t index, const std::string &strength);
    void setFarGroupNumber(std::size_t index, const std::string &field, double value);
    void setMaternalLink(int index, const std::string &strength);
    // Opens a cited source; a failure is logged, never shown.
    void openLink(const QString &link);

private:
    Task<> loadExamples();
    void failLoad();

    Options options_;
    InheritanceFlow flow_;
    Json examples_;
    std::optional<QString> loadError_;
    int revision_ = 0;
};

} // namespace rarade
