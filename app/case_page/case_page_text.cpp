#include "app/case_page/case_page_text.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/text_cut.h"

#include <nlohmann/json.hpp>

namespace rarade::case_page {

QString shownText(const Json &record, const char *key)
{
    const QString text = forms::textForm(json::find(record, key)).trimmed();
    return text.isEmpty() ? dash : text_cut::shown(text);
}

QString caseTitle(const QString &heading, const QString &number)
{
    // Before the case has come, or for a case without a number, no separator hangs at the end.
    const QString trimmed = number.trimmed();
    return trimmed.isEmpty() ? heading : heading + QStringLiteral(" · ") + trimmed;
}

} // namespace rarade::case_page
