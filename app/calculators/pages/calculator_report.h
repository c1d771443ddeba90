#pragma once

#include "app/calculators/core/asset_reader.h"
#include "app/core/clock.h"
#include "app/core/errors.h"
#include "app/core/task.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The printable result of every calculator, and the operations that turn it into output: an A4
// right-to-left PDF with the office's name and address atop each page, a PDF made only of page
// pictures (what is printed and shared), and numbered PNG page pictures saved where the user picks.
// Nothing is sent anywhere and nothing is kept after an operation.
namespace rarade {

class ReportDesktop;
}

class QWidget;

namespace rarade {

struct CalculatorReport {
    QString title;
    // The version text of the rules used.
    QString rulesLabel;
    // A trial or review result: changes the footer, the PDF's creator and the closing sentence.
    bool review = false;
    QStringList summary;
    // In reading order: the first column stands at the right edge of the page.
    QStringList columns;
    QStringList notes;
    // One text per column, in the order of columns.
    QList<QStringList> rows;
};

inline constexpr const char *reportArabicFontAsset = "assets/fonts/NotoSansArabic.ttf";
inline constexpr const char *reportFallbackFontAsset = "assets/fonts/DejaVuSans.ttf";
inline constexpr const char *reportLogoAsset = "assets/brand/zirore_vavoz_logo.png";

// Fixed texts of the failures (FormatError).
inline constexpr const char *officeIdentityRequired = "Office name and address are required";
inline constexpr const char *noReportPagesRendered = "No report pages rendered";
inline constexpr const char *reportRowTooTall = "Report row taller than a page";

struct CalculatorReportBuildOptions {
    AssetReader readAsset; // readShippedAsset when empty
    const Clock *clock = nullptr; // the system clock when null: the footer's generation time
};

// The report as PDF bytes: A4 portrait at 72 units an inch, 32-point margins, right to left.
// FormatError officeIdentityRequired when the name or address is blank, before any asset is read;
// the asset reader's failure for a missing font or logo; FormatError reportRowTooTall when one
// table row does not fit a page.
Task<QByteArray> buildCalculatorReport(CalculatorReport report, QString officeName, QString officeAddress,
    CalculatorReportBuildOptions options = {});

// A new PDF whose pages are pictures of the given PDF's pages (rendered at 144 dots an inch, each
// page keeping its size in points), with no text layer and only a creator in its metadata.
// FormatError noReportPagesRendered when nothing could be rendered (bytes that are no PDF).
Task<QByteArray> flattenCalculatorReport(QByteArray pdf);

// One PNG picture a page at 180 dots an inch, in page order; FormatError noReportPagesRendered as
// above.
Task<QList<QByteArray>> rasterCalculatorImages(QByteArray pdf);

// Asks the desktop where to save the pictures (a folder for several, a file for one) and writes
// them there in place, replacing files of the same names; the number written, 0 when the user
// cancelled. Stops at the first failed write; files already written stay. All pictures of one save
// share one microsecond time stamp in their names.
Task<int> saveCalculatorImages(
    QList<QByteArray> images, ReportDesktop &desktop, const Clock &clock, QWidget *parent = nullptr);

} // namespace rarade
