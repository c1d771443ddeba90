#pragma once

#include "app/calculators/inheritance/zakat_form.h"
#include "app/calculators/pages/calculator_report_actions.h"
#include "app/calculators/pages/public_link_opener.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <chrono>
#include <string>

// The zakat calculator's state behind its page: the answers of every kind and the last result.
namespace rarade {

struct ZakatCalculatorOptions {
    PublicLinkOpener openLink; // openPublicLink when empty
    CalculatorReportActionsOptions reports;
};

class ZakatCalculatorController : public PageController {
    Q_OBJECT

public:
    using Options = ZakatCalculatorOptions;
    static constexpr std::chrono::seconds linkFailureShownFor { 4 };
    static constexpr const char *linkFailure = "تعذر فتح المرجع.";

    ZakatCalculatorController(PageContext context, Options options, QObject *parent = nullptr);

    ZakatForm &form() { return form_; }

    void setKind(const QString &kind);
    void change(const std::string &key, const QString &value);
    void calculate();
    // Opens the link of a source key of the result; linkFailed() when it cannot be opened.
    void openSource(const QString &key);

Q_SIGNALS:
    void linkFailed();

private:
    Options options_;
    ZakatForm form_;
};

} // namespace rarade
