#include "app/calculators/pages/debt_values.h"

#include "app/calculators/zeziv_debt_engine.h"

#include <nlohmann/json.hpp>

namespace rarade {

QString debtText(const Json &object, std::string_view key)
{
    return json::text(object, key).value_or(QString());
}

QString debtShownValue(const Json &object, std::string_view key)
{
    const Json *value = json::find(object, key);
    if (value && value->is_string()) {
        return json::fromStd(value->get<std::string>());
    }
    if (value && value->is_number()) {
        return QString::fromStdString(value->dump());
    }
    return QString();
}

QString debtAmountOf(const Json &object, std::string_view key)
{
    return debtAmount(debtInteger(object, key));
}

qint64 debtInteger(const Json &object, std::string_view key)
{
    return json::integer(object, key).value_or(0);
}

bool debtFlag(const Json &object, std::string_view key)
{
    return json::boolean(object, key).value_or(false);
}

const Json &debtListOf(const Json &object, std::string_view key)
{
    static const Json empty = Json::array();
    const Json *found = json::find(object, key);
    return found && found->is_array() ? *found : empty;
}

bool debtRulesUnderReview(const CalculatorRulePolicy &policy, const std::string &date)
{
    return json::text(policy.forDate(date), "status") != QStringLiteral("ACTIVE");
}

} // namespace rarade
