/*
 * Turns a heading and a list of paragraphs into the bytes of a PDF. printout awaits both font
 * files through the reader it is handed, then moves the texts and font bytes into a closure for
 * the PDF thread, so render works on nothing the caller still holds. render measures one
 * QTextDocument in the writer's own pixels and paints it, page by page, into a memory buffer. Only
 * the font cache in family outlives a call.
 */
#include "app/cases/daily_bag_print.h"

#include "app/core/errors.h"
#include "app/core/pdf_thread.h"
#include "app/ui/reading_direction.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cerrno>

namespace rarade::daily_bag {

namespace {

// Registers a font once per distinct content: printing again must not grow the font database.
// Only the PDF thread calls it.
QString family(const QByteArray &bytes)
{
    // Keyed by the whole file content, so bytes read anew for a second printout find the first
    // one's entry. A font that fails is not stored and is tried again next time.
    static QHash<QByteArray, QString> known;
    const auto found = known.constFind(bytes);
    if (found != known.constEnd()) {
        return *found;
    }
    // A negative id means Qt refused the data. Data accepted without a family name is refused here
    // as well, since render can select a font only by family.
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        throw FormatError("Bag font unreadable");
    }
    known.insert(bytes, families.front());
    return families.front();
}

constexpr double millimetresPerInch = 25.4;

} // namespace

Task<QByteArray> readShippedFont(QString assetPath)
{
    QFile file(QStringLiteral(":/") + assetPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError("Font missing", assetPath, ENOENT);
    }
    co_return file.readAll();
}

QString embeddedDay(const QString &day, bool arabic)
{
    if (!arabic) {
        return day;
    }
    // U+202A opens the embedding and U+202C closes it. After Arabic letters the hyphens would
    // otherwise take the right-to-left order and YYYY-MM-DD would read DD-MM-YYYY.
    return QChar(0x202A) + day + QChar(0x202C);
}

namespace {

// Lays the document out and writes it, on the PDF thread: a pooled worker would free its font faces
// after the application's fonts at exit.
QByteArray render(const QString &heading, const QStringList &paragraphs, bool arabic, const QByteArray &base,
    const QByteArray &fallback)
{
    QFont font;
    font.setFamilies({ family(base), family(fallback) });
    font.setPointSizeF(11);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("Rarade"));
    writer.setTitle(heading);

    const QRectF body = writer.pageLayout().paintRectPixels(writer.resolution());
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(&writer);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPageSize(body.size());
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(readingDirection(arabic));
    document.setDefaultTextOption(option);

    // Block margins are laid out in 96ths of an inch and scaled to the writer.
    const double after = 5 / millimetresPerInch * 96;
    QTextCursor cursor(&document);
    // One edit: the layout runs once over the whole text, not again after every insert.
    cursor.beginEditBlock();
    QTextBlockFormat format;
    format.setLayoutDirection(readingDirection(arabic));
    format.setAlignment(Qt::AlignJustify);
    format.setBottomMargin(after);
    // A new document already holds one empty block. Formatting that one for the heading, instead
    // of inserting another, keeps a blank line off the top.
    cursor.setBlockFormat(format);
    cursor.insertText(heading);
    for (const QString &paragraph : paragraphs) {
        cursor.insertBlock(format);
        cursor.insertText(paragraph);
    }
    cursor.endEditBlock();

    QPainter painter;
    if (!painter.begin(&writer)) {
        throw StateError("The PDF writer could not be started");
    }
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            writer.newPage();
        }
        // Page 1 (counted from 0) covers the strip from one to two body heights; moving the
        // painter up by one height brings that strip to the top of the sheet.
        const QRectF slice(0, page * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -slice.top());
        document.drawContents(&painter, slice);
        painter.restore();
    }
    // Ending the painter writes the closing part of the PDF, so the buffer is complete only after
    // this.
    painter.end();
    return buffer.data();
}

} // namespace

Task<QByteArray> printout(QString heading, QStringList paragraphs, bool arabic, FontReader readFont)
{
    const QByteArray base = co_await readFont(QString::fromLatin1(baseFontAsset));
    const QByteArray fallback = co_await readFont(QString::fromLatin1(fallbackFontAsset));
    auto work = [heading = std::move(heading), paragraphs = std::move(paragraphs), arabic, base, fallback] {
        return render(heading, paragraphs, arabic, base, fallback);
    };
    co_return co_await onPdfThread(std::move(work));
}

} // namespace rarade::daily_bag
