#pragma once

#include "app/calculators/inheritance/zakat_form.h"
#include "app/calculators/pages/calculator_report_actions.h"
#include "app/calculators/pages/public_link_opener.h"
#include "app/ui/page_controller.h"

#include <QString>

#include <chrono>
#include <string>

// The zakat calculator's state behind its page: the answers of every kind, the last result, and the
// short message that a cited source could not be opened.
namespace rarade {

struct ZakatCalculatorOptions {
    PublicLinkOpener openLink; // openPublicLink when empty
    CalculatorReportActionsOptions reports;
};

class ZakatCalculatorController : public PageController {
    Q_OBJECT

public:
    using Options = ZakatCalculatorOptions;
    static constexpr std::chrono::seconds linkMessageShownFor { 4 };

    ZakatCalculatorController(PageContext context, Options options, QObject *parent = nullptr);

    ZakatForm &form() { return form_; }
    // "تعذر فتح المرجع." for a while after a source failed to open, else empty.
    const QString &linkMessage() const { return linkMessage_; }

    void setKind(const QString &kind);
    void change(const std::string &key, const QString &value);
    void calculate();
    // Opens the link of a source key of the result.
    void openSource(const QString &key);

private:
    void showLinkFailure();

    Options options_;
    ZakatForm form_;
    QString linkMessage_;
    TimerHandle linkMessageTimer_;
};

} // namespace rarade
