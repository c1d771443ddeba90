/*
 * Turns a calculator report into the bytes of a right-to-left A4 PDF, in two phases: everything is
 * laid out first and painted afterwards. buildCalculatorReport checks the office identity, loads
 * the fonts and logo, and shapes each text into a Paragraph measured against the PDF writer. Flow
 * stacks the body's pieces onto pages as recorded drawings. Painting has to wait until the body is
 * complete, because each footer shows the total page count. One painter then replays the pages
 * between header and footer, and withPdfInfo appends the author to the finished bytes.
 */
#include "app/calculators/pages/calculator_report.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/pdf_update.h"
#include "app/ui/palette.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The report's A4 document. Qt's text engine shapes and wraps every text; the pages are laid out
// here rather than by QTextDocument, because its tables split a row line by line across a page
// break: the table breaks between whole rows, with the red header row drawn atop each page's part.
namespace rarade {

namespace {

const QColor reportRed = QColor::fromRgb(0xBA, 0x20, 0x2B);
const QColor ruleGrey = QColor::fromRgb(0xBD, 0xBD, 0xBD);

// Lengths are in points, which holds only because the writer's resolution is set to 72.
constexpr double margin = 32;
constexpr double logoWidth = 100;
constexpr double logoHeight = 46;
constexpr double cellPadding = 7;
constexpr double gridWidth = 1;
constexpr double headerRule = 1.5;
constexpr double footerRule = 0.75;

// Registers a font once per process (the same bytes give the same families); FormatError when the
// bytes are no font.
QStringList fontFamilies(const QByteArray &bytes)
{
    // Keyed by digest so the cache does not hold on to whole font files. A font that fails throws
    // before the insert, so it is tried afresh on the next call.
    static QHash<QByteArray, QStringList> loaded;
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (const auto it = loaded.constFind(digest); it != loaded.constEnd()) {
        return *it;
    }
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    // Qt reports a failed registration as a negative id. That case and a font with no families
    // both end in the same error, so a returned list has at least one family.
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        throw FormatError("Report font unreadable");
    }
    loaded.insert(digest, families);
    return families;
}

// The page counter reads "1 / 31" left to right inside the right-to-left line, like the app's
// pagers. An embedding (LRE ... PDF) rather than an isolate: neither report font has the isolate
// characters, and Qt would fetch a third font for them.
QString leftToRight(const QString &text)
{
    return QChar(0x202A) + text + QChar(0x202C);
}

// Sides follow the reading direction: start is the right edge in a right-to-left text and the left
// edge in a left-to-right one.
enum class Align { start, end, centre };

// One text laid out to a width; its lines are placed one by one when they are drawn.
class Paragraph {
public:
    // Does the whole layout once, at construction, so height and line count are known before
    // anything is placed. The device must be the one painted on later, since the font is measured
    // at its resolution. Newlines become line separators because QTextLayout does not break a line
    // at a plain newline.
    Paragraph(const QString &text, const QFont &font, QPaintDevice *device, double width, Align align,
        Qt::LayoutDirection direction = Qt::RightToLeft)
        : layout_(std::make_unique<QTextLayout>(
            QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font, device))
    {
        QTextOption option;
        option.setTextDirection(direction);
        // A word longer than the width is broken inside rather than running out of its column.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // In a right-to-left text Qt::AlignRight means the end (the left): say absolute sides.
        const bool rtl = direction == Qt::RightToLeft;
        switch (align) {
        case Align::start:
            option.setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
            break;
        case Align::end:
            option.setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight));
            break;
        case Align::centre:
            option.setAlignment(Qt::AlignHCenter);
            break;
        }
        layout_->setTextOption(option);
        // Keeps the shaped text after layout, so measuring and drawing lines later does not shape
        // it again.
        layout_->setCacheEnabled(true);
        layout_->beginLayout();
        double y = 0;
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout_->endLayout();
        height_ = y;
    }

    double height() const { return height_; }
    int lineCount() const { return layout_->lineCount(); }
    double lineHeight(int i) const { return layout_->lineAt(i).height(); }
    // Draws line i with its top at y.
    void drawLine(QPainter &painter, int i, double x, double y) const
    {
        const QTextLine line = layout_->lineAt(i);
        // A line draws at its own offset within the paragraph, so that offset is taken off first.
        // A third line with y 40, asked for at 0, is drawn from -40 and lands at 0.
        line.draw(&painter, QPointF(x, y - line.y()));
    }
    void draw(QPainter &painter, double x, double y) const { layout_->draw(&painter, QPointF(x, y)); }

private:
    std::unique_ptr<QTextLayout> layout_;
    double height_ = 0;
};

using Drawing = std::function<void(QPainter &)>;

// What a page will show, in painting order; later drawings cover earlier ones.
struct Page {
    std::vector<Drawing> drawings;
};

// Lays the body out onto pages between top and bottom.
class Flow {
public:
    Flow(double top, double bottom)
        : top_(top)
        , bottom_(bottom)
        , y_(top)
    {
        // There is a page from the start, so place can use the last page without a check and an
        // empty body still gives one page.
        pages_.emplace_back();
    }

    double room() const { return bottom_ - y_; }
    double height() const { return bottom_ - top_; }
    // An exact comparison is enough here, because y_ is set from top_ itself at the start of each
    // page.
    bool atTop() const { return y_ == top_; }
    void newPage()
    {
        pages_.emplace_back();
        y_ = top_;
    }
    // Places a piece of the height: on this page when it fits, else atop the next one. Returns its
    // top.
    double place(double h, Drawing draw)
    {
        // Without the atTop test, a piece taller than a whole page would leave a blank page behind
        // it. Such a piece is placed at the top and overruns the bottom, so callers must check
        // heights that could get that large.
        if (h > room() && !atTop()) {
            newPage();
        }
        const double at = y_;
        y_ += h;
        // Records the piece instead of painting it. The drawing works from y 0 and is shifted to
        // its place; x is left to the drawing. Save and restore keep the shift, pen and brush from
        // reaching the next piece.
        pages_.back().drawings.push_back([draw = std::move(draw), at](QPainter &p) {
            p.save();
            p.translate(0, at);
            draw(p);
            p.restore();
        });
        return at;
    }
    // A fixed gap; none at the top of a page.
    void gap(double h)
    {
        if (!atTop()) {
            // Stopping at the bottom keeps room() from going negative; the next piece with any
            // height then starts a new page.
            y_ = std::min(y_ + h, bottom_);
        }
    }
    std::vector<Page> &pages() { return pages_; }

private:
    double top_;
    double bottom_;
    double y_;
    std::vector<Page> pages_;
};

// Appends an incremental update with a new document information dictionary: QPdfWriter writes a
// title and a creator but no author.
QByteArray withPdfInfo(QByteArray pdf, const QString &title, const QString &author, const QString &creator)
{
    // The new dictionary replaces the writer's own, so title and creator are given again beside
    // the author. It is written as object number trailer.size, and /Info must point at that same
    // number. An empty title or author leaves its key out.
    const pdf_update::Trailer trailer = pdf_update::readTrailer(pdf);
    QByteArray info = "<<\n";
    if (!title.isEmpty()) {
        info += "/Title " + pdf_update::textString(title) + '\n';
    }
    if (!author.isEmpty()) {
        info += "/Author " + pdf_update::textString(author) + '\n';
    }
    info += "/Creator " + pdf_update::textString(creator) + "\n>>";
    const QByteArray number = QByteArray::number(trailer.size);
    return pdf_update::append(
        std::move(pdf), trailer, { { trailer.size, info } }, "/Info " + number + " 0 R");
}

} // namespace

// Parameters are taken by value because the coroutine keeps using them after it suspends. The
// identity is checked before any asset is read. A missing identity, an unreadable font or logo, or
// a table row too tall for a page ends the build with FormatError, and no partial document is
// returned.
Task<QByteArray> buildCalculatorReport(
    CalculatorReport report, QString officeName, QString officeAddress, CalculatorReportBuildOptions options)
{
    // Trimming comes first so that a name or address of spaces alone counts as empty.
    officeName = officeName.trimmed();
    officeAddress = officeAddress.trimmed();
    if (officeName.isEmpty() || officeAddress.isEmpty()) {
        throw FormatError(officeIdentityRequired);
    }
    const AssetReader readAsset
        = options.readAsset ? std::move(options.readAsset) : AssetReader(readShippedAsset);
    const Clock &clock = options.clock ? *options.clock : Clock::system();

    auto arabicFont = co_await readAsset(QString::fromLatin1(reportArabicFontAsset));
    auto fallbackFont = co_await readAsset(QString::fromLatin1(reportFallbackFontAsset));
    auto logoBytes = co_await readAsset(QString::fromLatin1(reportLogoAsset));
    // One family from each file, the Arabic one first: Qt tries the families in this order and
    // turns to the second for characters the first lacks.
    QStringList families = fontFamilies(arabicFont).mid(0, 1);
    families += fontFamilies(fallbackFont).mid(0, 1);
    const QImage logo = QImage::fromData(logoBytes, "PNG");
    if (logo.isNull()) {
        throw FormatError("Report logo unreadable");
    }
    const QString generated = clock.nowUtc().toUTC().toString(Qt::ISODateWithMs);
    const QString creator = report.review ? QStringLiteral("ZIRORE VAVOZ · review")
                                          : QStringLiteral("ZIRORE VAVOZ · calculator");

    // The inner block destroys the painter, writer and buffer before bytes is moved out below, so
    // nothing still writes to it.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, so font sizes, constants and page
        // size share a unit. This must precede the first text, which is measured against the
        // writer.
        writer.setResolution(72);
        writer.setTitle(report.title);
        writer.setCreator(creator);
        // Zero page margins put the painter's origin at the corner of the paper; the margin
        // constant is applied by hand. An A4 page is 595 by 842 points, which leaves a content
        // width of 595 - 64 = 531.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        const QSizeF page = writer.pageLayout().fullRectPoints().size();
        const double width = page.width() - 2 * margin;

        auto font = [&families](double points) {
            QFont f;
            f.setFamilies(families);
            f.setPointSizeF(points);
            f.setWeight(QFont::Normal);
            return f;
        };
        auto text = [&](const QString &t, double points, double w, Align align,
                        Qt::LayoutDirection direction = Qt::RightToLeft) {
            // Dates and amounts read as written inside the right-to-left lines.
            return std::make_shared<Paragraph>(direction == Qt::RightToLeft ? embeddedNumbers(t) : t,
                font(points), &writer, w, align, direction);
        };

        // The header: the logo at the right edge, the office's name over its address in the rest
        // of the row, set against its left edge; then a red rule and a gap.
        const double columnWidth = width - logoWidth - 12;
        const auto name = text(officeName, 16, columnWidth, Align::end);
        const auto address = text(officeAddress, 10, columnWidth, Align::end);
        // The row is as tall as the logo or the texts, whichever is taller, and the shorter is
        // centred in it. With texts 30 high the row is 46 and the text starts 8 below the margin;
        // with texts 60 high the logo starts 7 below it.
        const double rowHeight = std::max(logoHeight, name->height() + address->height());
        const double headerHeight = rowHeight + 4 + headerRule + 8;
        const Drawing header = [&, name, address, rowHeight](QPainter &p) {
            const QRectF box(
                margin + width - logoWidth, margin + (rowHeight - logoHeight) / 2, logoWidth, logoHeight);
            // Scales the logo into its box without distortion. An image of 400 by 100 becomes 100
            // by 25 and is centred, with 10.5 free above and below.
            QSizeF fitted = QSizeF(logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(box.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), logo);
            const double textTop = margin + (rowHeight - name->height() - address->height()) / 2;
            p.setPen(Qt::black);
            name->draw(p, margin, textTop);
            address->draw(p, margin, textTop + name->height());
            p.fillRect(QRectF(margin, margin + rowHeight + 4, width, headerRule), reportRed);
        };

        // The footer: a grey rule, the page line, the generation time left to right.
        const QString pageLabel
            = report.review ? QStringLiteral("نسخة مراجعة تجريبية") : QStringLiteral("تقرير حساب");
        const auto timeLine = text(generated, 8, width, Align::centre, Qt::LeftToRight);
        // The body's lower limit depends on the footer's height, but the page count is known only
        // after the body is laid out. A sample counter supplies the height in the meantime.
        const double pageLineHeight = text(
            pageLabel + QStringLiteral(" • ") + leftToRight(QStringLiteral("0 / 0")), 9, width, Align::centre)
                                          ->height();
        const double footerHeight = footerRule + 4 + pageLineHeight + timeLine->height();
        const double footerTop = page.height() - margin - footerHeight;
        // The page line is built while painting, when the total is known.
        auto footer = [&, timeLine](QPainter &p, int number, int total) {
            p.fillRect(QRectF(margin, footerTop, width, footerRule), ruleGrey);
            const auto line = text(pageLabel + QStringLiteral(" • ")
                    + leftToRight(QString::number(number) + QStringLiteral(" / ") + QString::number(total)),
                9, width, Align::centre);
            p.setPen(Qt::black);
            line->draw(p, margin, footerTop + footerRule + 4);
            timeLine->draw(p, margin, footerTop + footerRule + 4 + line->height());
        };

        // The body gets what lies between header and footer, less 8 points above the footer's
        // rule. With a 46-point header row it starts at 32 + 46 + 4 + 1.5 + 8 = 91.5.
        Flow flow(margin + headerHeight, footerTop - 8);
        std::vector<std::shared_ptr<Paragraph>> keep;
        auto paragraph = [&](const QString &t, double points, QColor colour, double spaceAfter) {
            const auto para = text(t, points, width, Align::start);
            // Each line is placed as a piece of its own, so a long paragraph can continue on the
            // next page. The captured pointer keeps the layout alive until painting.
            for (int i = 0; i < para->lineCount(); ++i) {
                flow.place(para->lineHeight(i), [para, i, colour](QPainter &p) {
                    p.setPen(colour);
                    para->drawLine(p, i, margin, 0);
                });
            }
            flow.gap(spaceAfter);
        };

        paragraph(report.title, 20, reportRed, 10);
        for (const QString &line : std::as_const(report.summary)) {
            paragraph(line, 12, Qt::black, 5);
        }
        paragraph(QStringLiteral("إصدار القواعد: ") + report.rulesLabel, 9, Qt::black, 12);

        // The table runs left to right, so the columns are handed over in reverse: the record's
        // first column stands at the right edge.
        const int columnCount = int(report.columns.size());
        // Without columns the table is left out altogether, which also keeps the divisions by
        // columnCount below from meeting zero.
        if (columnCount > 0) {
            QList<QStringList> rows;
            for (const QStringList &row : std::as_const(report.rows)) {
                // Rows are cut or padded to the column count before they are reversed; the other
                // way round, a short row's values would move to the wrong columns. With three
                // columns, a row of a, b becomes a, b, blank and then blank, b, a.
                QStringList cells = row.mid(0, columnCount);
                while (cells.size() < columnCount) {
                    cells.append(QString());
                }
                std::reverse(cells.begin(), cells.end());
                rows.append(cells);
            }
            QStringList titles = report.columns;
            std::reverse(titles.begin(), titles.end());

            // Intrinsic widths: the widest line of each column, the spare shared out equally;
            // when they do not fit, the narrow columns keep theirs and the wide ones share the rest.
            std::vector<double> natural(columnCount, 0);
            // Measured on the writer at the sizes the cells are set in below, 10 for titles and 9
            // for the body. These sizes must change together.
            const QFontMetricsF titleMetrics(font(10), &writer);
            const QFontMetricsF cellMetrics(font(9), &writer);
            for (int c = 0; c < columnCount; ++c) {
                for (const QString &line : titles[c].split(QLatin1Char('\n'))) {
                    natural[c] = std::max(natural[c], titleMetrics.horizontalAdvance(line));
                }
                for (const QStringList &row : std::as_const(rows)) {
                    for (const QString &line : row[c].split(QLatin1Char('\n'))) {
                        natural[c] = std::max(natural[c], cellMetrics.horizontalAdvance(line));
                    }
                }
                // Adds 14 for padding and 2 more. A cell's text later gets the column less only
                // the padding, so the 2 points are slack against unwanted wrapping: a line of 84
                // asks for 100 and has at least 86 when its width is kept.
                natural[c] += 2 * cellPadding + gridWidth + 1;
            }
            std::vector<double> widths(columnCount, 0);
            double total = 0;
            for (double w : natural) {
                total += w;
            }
            if (total <= width) {
                // For natural widths 100, 150 and 200 in 531, the spare 81 gives each column 27
                // more: 127, 177 and 227.
                const double spare = (width - total) / columnCount;
                for (int c = 0; c < columnCount; ++c) {
                    widths[c] = natural[c] + spare;
                }
            } else {
                std::vector<bool> fixed(columnCount, false);
                double left = width;
                int open = columnCount;
                // Fixing a narrow column raises the even share of those still open, so passes
                // repeat until none changes. For 180, 100, 50 and 400 in 531 the share starts at
                // 132.75. The first pass fixes 100 and 50, leaving 381 for two. The share is now
                // 190.5, so the second pass fixes 180, and the last column gets the remaining 201.
                for (bool changed = true; changed && open > 0;) {
                    changed = false;
                    for (int c = 0; c < columnCount; ++c) {
                        if (!fixed[c] && natural[c] <= left / open) {
                            fixed[c] = true;
                            widths[c] = natural[c];
                            left -= natural[c];
                            --open;
                            changed = true;
                        }
                    }
                }
                // Some column is still open here, as the natural widths together exceed the page,
                // so wide is not zero. The rest is shared in proportion: 431 left for columns of
                // 300 and 400 gives about 184.7 and 246.3.
                double wide = 0;
                for (int c = 0; c < columnCount; ++c) {
                    if (!fixed[c]) {
                        wide += natural[c];
                    }
                }
                for (int c = 0; c < columnCount; ++c) {
                    if (!fixed[c]) {
                        widths[c] = left * natural[c] / wide;
                    }
                }
            }
            std::vector<double> xs(columnCount, margin);
            for (int c = 1; c < columnCount; ++c) {
                xs[c] = xs[c - 1] + widths[c - 1];
            }

            struct Row {
                std::vector<std::shared_ptr<Paragraph>> cells;
                double height = 0;
            };
            // The tallest cell sets the height. Cells of 12 and 24 points make a row of 24 + 14 =
            // 38.
            auto makeRow = [&](const QStringList &cells, double points, Align align) {
                Row row;
                for (int c = 0; c < columnCount; ++c) {
                    row.cells.push_back(text(cells[c], points, widths[c] - 2 * cellPadding, align));
                    row.height = std::max(row.height, row.cells.back()->height());
                }
                row.height += 2 * cellPadding;
                return row;
            };
            // The drawing captures copies, not references, because it runs after this block has
            // ended and its rows, widths and positions are gone. Copying a row shares its
            // paragraphs.
            const auto drawRow = [columnCount, xs, widths](const Row &row, bool heading) {
                return [row, heading, columnCount, xs, widths](QPainter &p) {
                    // The order matters: the red fill goes under the text, and the grid is drawn
                    // last without a brush so that it covers neither.
                    if (heading) {
                        p.fillRect(QRectF(xs[0], 0, xs[columnCount - 1] + widths[columnCount - 1] - xs[0],
                                       row.height),
                            reportRed);
                    }
                    p.setPen(heading ? DesktopPalette {}.onBrand() : QColor(Qt::black));
                    for (int c = 0; c < columnCount; ++c) {
                        const auto &cell = row.cells[c];
                        cell->draw(p, xs[c] + cellPadding, (row.height - cell->height()) / 2);
                    }
                    p.setPen(QPen(Qt::black, gridWidth));
                    p.setBrush(Qt::NoBrush);
                    for (int c = 0; c < columnCount; ++c) {
                        p.drawRect(QRectF(xs[c], 0, widths[c], row.height));
                    }
                };
            };
            const Row heading = makeRow(titles, 10, Align::centre);
            std::vector<Row> body;
            for (const QStringList &cells : std::as_const(rows)) {
                body.push_back(makeRow(cells, 9, Align::start));
                // Every row must fit on a page together with the heading. The page breaks below
                // rely on this: after a new page and a repeated heading, there is room for the
                // row.
                if (heading.height + body.back().height > flow.height()) {
                    throw FormatError(reportRowTooTall);
                }
            }
            const double first = body.empty() ? 0 : body.front().height;
            // Asks for room for the first row as well, so the heading is not left alone at the
            // foot of a page.
            if (heading.height + first > flow.room()) {
                flow.newPage();
            }
            flow.place(heading.height, drawRow(heading, true));
            for (const Row &row : body) {
                // The break is made here rather than left to place, which would start the new page
                // without the heading.
                if (row.height > flow.room()) {
                    flow.newPage();
                    flow.place(heading.height, drawRow(heading, true));
                }
                flow.place(row.height, drawRow(row, false));
            }
        }
        flow.gap(14);
        for (const QString &note : std::as_const(report.notes)) {
            paragraph(note, 9, Qt::black, 7);
        }
        paragraph(report.review
                ? QStringLiteral("أُعد بواسطة زيرور فافوز. هذه مسودة للمراجعة المهنية ولا تُغني عن "
                                 "التحقق من الوقائع وأساس التطبيق القانوني.")
                : QStringLiteral(
                    "أُعد بواسطة زيرور فافوز وفق البيانات والسند وإصدار القواعد المبينة في التقرير."),
            9, Qt::black, 0);

        // Starts only now that the layout is finished and the page count is final.
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        const int pageCount = int(flow.pages().size());
        for (int i = 0; i < pageCount; ++i) {
            // The writer begins with a page already open, so a new one is asked for only between
            // pages.
            if (i > 0) {
                writer.newPage();
            }
            header(painter);
            for (const Drawing &draw : flow.pages()[i].drawings) {
                draw(painter);
            }
            footer(painter, i + 1, pageCount);
        }
        // Ending the painter makes the writer complete the document, which must happen before the
        // bytes are read for the update.
        painter.end();
    }
    // The office, in its trimmed form, is recorded as the document's author.
    co_return withPdfInfo(std::move(bytes), report.title, officeName, creator);
}

} // namespace rarade
