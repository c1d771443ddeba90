#pragma once

#include "app/calculators/core/asset_reader.h"
#include "app/calculators/pages/calculator_office_identity.h"
#include "app/calculators/pages/calculator_report.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

#include <QDialog>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The row of three export buttons under every calculator result: print, share as PDF, save as PNG
// pages. Each export first asks for the office name and address that head the report's pages,
// keeps the confirmed values in the hub's shared identity, then builds the report and hands it on.
namespace rarade {

class ReportDesktop;

// Builds the report of the result on screen at the moment a button is pressed.
using CalculatorReportBuilder = std::function<CalculatorReport()>;

struct CalculatorReportActionsOptions {
    ReportDesktop *desktop = nullptr; // ReportDesktop::system() when null
    AssetReader readAsset; // the report's fonts and logo; readShippedAsset when empty
};

// What an export produces.
enum class CalculatorExport { print, sharePdf, images };

// The office dialog: both fields start from the identity and are checked only on confirm.
class CalculatorOfficeDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int nameLimit = 200;
    static constexpr int addressLimit = 500;

    CalculatorOfficeDialog(const CalculatorOfficeIdentity &identity, CalculatorExport kind, QWidget *parent);

    // The fields' texts, trimmed.
    CalculatorOfficeIdentity values() const;

private:
    void confirm();

    QLineEdit *name_;
    QPlainTextEdit *address_;
    QLabel *nameError_;
    QLabel *addressError_;
};

// The exports' controller: an export runs on it, its office dialog and notices over the row of
// buttons it serves, and ends with that row.
class CalculatorReportController : public PageController {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds failureShownFor { 4 };

    CalculatorReportController(PageContext context, CalculatorOfficeIdentity &identity,
        CalculatorReportBuilder reportBuilder, CalculatorReportActionsOptions options,
        QObject *parent = nullptr);

    bool busy() const { return busy_; }
    // Runs one export to its end. Never fails: every failure after the confirmed dialog becomes the
    // one failure notice.
    Task<> exportReport(CalculatorExport kind);

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy);
    void showNotice(const QString &text, std::chrono::milliseconds duration);

    CalculatorOfficeIdentity &identity_;
    CalculatorReportBuilder reportBuilder_;
    ReportDesktop *desktop_;
    AssetReader readAsset_;
    bool busy_ = false;
};

class CalculatorReportActions : public QWidget {
    Q_OBJECT

public:
    using Options = CalculatorReportActionsOptions;

    static constexpr std::chrono::seconds failureShownFor = CalculatorReportController::failureShownFor;

    CalculatorReportActions(const PageContext &context, CalculatorOfficeIdentity &identity,
        CalculatorReportBuilder reportBuilder, Options options = {}, QWidget *parent = nullptr);
    ~CalculatorReportActions() override;

    bool busy() const { return controller_->busy(); }
    // Runs one export to its end on the controller; the buttons start it.
    Task<> exportReport(CalculatorExport kind) { return controller_->exportReport(kind); }

signals:
    void busyChanged(bool busy);

private:
    void start(CalculatorExport kind);
    void showBusy(bool busy);

    CalculatorReportController *controller_;
    QList<QPushButton *> buttons_;
    QWidget *spinner_;
};

} // namespace rarade
