/*
 * Holds the questionnaire's flow and the examples, and stands between them and the page. The
 * constructor starts reading the examples; until they arrive, or an error is set, the page has
 * nothing to ask. The actions change the flow and then emit changed(), on which the page redraws
 * itself from the read methods. Some of them also raise the revision, and which ones do decides
 * whether the number fields are made anew.
 */
#include "app/calculators/pages/inheritance_calculator_controller.h"

#include "app/calculators/inheritance/inheritance_engine.h"
#include "app/calculators/inheritance/inheritance_flow_numbers.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>

#include <cmath>

namespace rarade {

// Warnings and above are on by default, which lets the failed-link message in openLink through.
Q_LOGGING_CATEGORY(lcInheritancePage, "rarade.calculators.inheritance", QtWarningMsg)

InheritanceCalculatorController::InheritanceCalculatorController(
    PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , examples_(Json::object())
{
    // An exception while reading or parsing ends in failLoad(), as a wrongly shaped file does
    // inside loadExamples().
    run(loadExamples(), [this](const Error &) { failLoad(); });
}

Task<> InheritanceCalculatorController::loadExamples()
{
    const QByteArray bytes = co_await untilClosed(options_.readAsset(QString::fromLatin1(examplesAsset)));
    Json decoded = json::parse(bytes);
    // An empty set would leave the page waiting for examples that never come.
    if (!decoded.is_object() || decoded.empty()) {
        failLoad();
        co_return;
    }
    examples_ = std::move(decoded);
    Q_EMIT changed();
}

namespace {

// The reference points into the flow's answers or to one shared empty list, so it must not be kept
// across a change to the flow.
const Json &farGroups(const InheritanceFlow &flow)
{
    static const Json none = Json::array();
    const Json *groups = json::find(flow.answers(), "farKin");
    return groups && groups->is_array() ? *groups : none;
}

} // namespace

QStringList InheritanceCalculatorController::exampleIds() const
{
    QStringList ids;
    for (auto it = examples_.begin(); it != examples_.end(); ++it) {
        ids.append(QString::fromStdString(it.key()));
    }
    return ids;
}

std::optional<std::string> InheritanceCalculatorController::answerText(std::string_view key) const
{
    const auto value = json::text(flow_.answers(), key);
    return value ? std::optional<std::string>(json::toStd(*value)) : std::nullopt;
}

// A missing answer equals no value, not even an empty one, because the comparison is with an
// optional.
bool InheritanceCalculatorController::answerIs(std::string_view key, std::string_view value) const
{
    return answerText(key) == value;
}

// Every comparison with NaN is false, so a caller's test such as "> 0" treats a missing answer
// like zero without a separate check.
double InheritanceCalculatorController::answerNumber(std::string_view key) const
{
    const Json *value = json::find(flow_.answers(), key);
    return value && value->is_number() ? value->get<double>() : std::nan("");
}

bool InheritanceCalculatorController::confirmed() const
{
    return json::boolean(flow_.answers(), "confirmed").value_or(false);
}

QString InheritanceCalculatorController::shownNumber(
    const std::string &key, std::optional<std::size_t> group) const
{
    const Json &groups = farGroups(flow_);
    // An index past the end gives an empty text: with 2 groups, indexes 0 and 1 are read and 2 is
    // not.
    if (group && *group >= groups.size()) {
        return QString();
    }
    const Json &source = group ? groups.at(*group) : flow_.answers();
    return plainNumber(json::find(source, key));
}

std::size_t InheritanceCalculatorController::farGroupCount() const
{
    return farGroups(flow_).size();
}

// Unlike shownNumber, this throws for an index out of range, as do the two methods below; callers
// stay under farGroupCount().
QString InheritanceCalculatorController::farGroupLabel(std::size_t index) const
{
    return farKinLabel(farGroups(flow_).at(index));
}

bool InheritanceCalculatorController::farGroupIsUncle(std::size_t index) const
{
    return json::text(farGroups(flow_).at(index), "kind") == QStringLiteral("uncle");
}

bool InheritanceCalculatorController::farGroupIsPaternal(std::size_t index) const
{
    return json::text(farGroups(flow_).at(index), "strength") == QStringLiteral("paternal");
}

// Calculated on every call and not stored, so it cannot lag behind the answers. Callers that need
// it more than once should keep the result.
InheritanceDivision InheritanceCalculatorController::division() const
{
    return InheritanceDivision::of(flow_.calculate(), flow_.answers());
}

void InheritanceCalculatorController::failLoad()
{
    loadError_ = QStringLiteral("تعذر تحميل أمثلة المواريث.");
    Q_EMIT changed();
}

void InheritanceCalculatorController::loadExample(const std::string &id)
{
    const Json *example = json::find(examples_, id);
    // An unknown id or an example the flow refuses ends here, with no new revision and no redraw.
    if (!example || !flow_.load(*example)) {
        return;
    }
    // The revision is part of each number field's name on the page. A new one makes the page build
    // new fields with the example's numbers instead of reusing those with the old text.
    ++revision_;
    Q_EMIT changed();
}

// Leaves the revision alone, since it runs on each keystroke: a new field would take the focus and
// the cursor from the user.
void InheritanceCalculatorController::update(const std::string &key, const Json &value, bool gate)
{
    flow_.change(key, value, gate);
    Q_EMIT changed();
}

void InheritanceCalculatorController::edit(const std::string &step)
{
    flow_.edit(step);
    Q_EMIT changed();
}

void InheritanceCalculatorController::next()
{
    flow_.next();
    Q_EMIT changed();
}

void InheritanceCalculatorController::back()
{
    flow_.back();
    Q_EMIT changed();
}

void InheritanceCalculatorController::closeResult()
{
    flow_.closeResult();
    Q_EMIT changed();
}

// The count of 1 is set by a menu, not typed, so the revision goes up as well.
void InheritanceCalculatorController::addRelative(const std::string &key)
{
    flow_.change(key, 1);
    ++revision_;
    Q_EMIT changed();
}

void InheritanceCalculatorController::addFarGroup(const Json &group)
{
    flow_.addFarGroup(group);
    ++revision_;
    Q_EMIT changed();
}

// Later groups move down one index, and fields are named by index. With counts 3 and 5, removing
// the first leaves 5 at index 0; without a new revision the kept field of index 0 would still show
// 3.
void InheritanceCalculatorController::removeFarGroup(std::size_t index)
{
    flow_.removeFarGroup(index);
    ++revision_;
    Q_EMIT changed();
}

void InheritanceCalculatorController::setFarGroupStrength(std::size_t index, const std::string &strength)
{
    flow_.setFarGroupStrength(index, strength);
    Q_EMIT changed();
}

// Called while typing, so like update it does not raise the revision.
void InheritanceCalculatorController::setFarGroupNumber(
    std::size_t index, const std::string &field, double value)
{
    flow_.setFarGroupNumber(index, field, value);
    Q_EMIT changed();
}

void InheritanceCalculatorController::setMaternalLink(int index, const std::string &strength)
{
    flow_.setMaternalLink(index, strength);
    Q_EMIT changed();
}

// The link is copied into the failure handler, which may run after this call has returned and its
// argument is gone.
void InheritanceCalculatorController::openLink(const QString &link)
{
    // The view does not report a link that cannot be opened; the opener's failure ends here.
    run(openPublicLinkThrough(options_.openLink, link), [link](const std::exception &error) {
        qCWarning(lcInheritancePage, "could not open %s: %s", qUtf8Printable(link), error.what());
    });
}

} // namespace rarade

#include "moc_inheritance_calculator_controller.cpp"
