/*
 * Passes each edit to the form first and then emits changed(), so that a listener reading form()
 * in its slot meets the new state. Opening a source leaves the form alone and reports back through
 * linkFailed().
 */
#include "app/calculators/pages/zakat_calculator_controller.h"

#include <QLoggingCategory>

namespace rarade {

Q_LOGGING_CATEGORY(lcZakatPage, "rarade.calculators.zakat", QtWarningMsg)

ZakatCalculatorController::ZakatCalculatorController(PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , form_(this->context().clock())
{
}

void ZakatCalculatorController::setKind(const QString &kind)
{
    form_.setKind(kind);
    Q_EMIT changed();
}

void ZakatCalculatorController::change(const std::string &key, const QString &value)
{
    form_.change(key, value);
    Q_EMIT changed();
}

void ZakatCalculatorController::calculate()
{
    form_.calculate();
    Q_EMIT changed();
}

void ZakatCalculatorController::openSource(const QString &key)
{
    // A source without a link fails within this call, before any opener is started.
    const QString link = zakatSource(key).link;
    if (link.isEmpty()) {
        Q_EMIT linkFailed();
        return;
    }
    // The handler holds its own copy of the link, as it can run after this method has returned.
    run(openPublicLinkThrough(options_.openLink, link), [this, link](const std::exception &error) {
        qCWarning(lcZakatPage, "could not open %s: %s", qUtf8Printable(link), error.what());
        Q_EMIT linkFailed();
    });
}

} // namespace rarade

#include "moc_zakat_calculator_controller.cpp"
