/*
 * Answers each question about a PDF by writing its bytes to a temporary file, running one poppler
 * command-line tool on that file and parsing what the tool prints. All the tools start through one
 * helper, which turns a missing or hanging program into a test failure and still returns the
 * output there was, so the parsers must cope with empty input. Text meant for comparison passes
 * through one normalising step, which the raw page text skips. Nothing is kept between calls:
 * asking twice runs the tool twice.
 */
#include "tests/calculators/pages/pdf_tools.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace rarade::test {

namespace {

QByteArray run(const QString &program, QStringList arguments, const QByteArray &pdf)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(pdf);
    // The tool opens the file by name from another process, so the buffered bytes must be on disk
    // before it starts.
    file.flush();
    arguments.append(file.fileName());
    arguments.append(QStringLiteral("-"));
    // A last argument of "-" sends pdftotext's output to standard output. The other two tools
    // print there anyway and take just the input file, so they lose it again.
    if (program == QLatin1String("pdfinfo") || program == QLatin1String("pdffonts")) {
        arguments.removeLast();
    }
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000))
        << program.toStdString() << " did not finish (poppler-utils missing?)";
    return process.readAllStandardOutput();
}

} // namespace

QString readable(QString text)
{
    // NFKC turns Arabic presentation forms into plain letters and a no-break space into a space.
    // Marks go before simplified(), because a mark between two spaces would otherwise keep them
    // apart.
    text = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    text.remove(marks);
    return text.simplified();
}

QString letters(const QString &text)
{
    QString out;
    // The test is made on each UTF-16 unit, so combining marks such as Arabic vowel signs drop out
    // along with punctuation and spaces.
    for (const QChar c : readable(text)) {
        if (c.isLetterOrNumber()) {
            out.append(c);
        }
    }
    return out;
}

QMap<QString, QString> pdfInfo(const QByteArray &pdf)
{
    QMap<QString, QString> info;
    const QString out = QString::fromUtf8(
        run(QStringLiteral("pdfinfo"), { QStringLiteral("-enc"), QStringLiteral("UTF-8") }, pdf));
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        // Splitting at the first colon keeps later ones in the value, so a time such as 10:20:30
        // survives whole. Lines without a colon, or starting with one, are skipped.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0) {
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
        }
    }
    return info;
}

QStringList embeddedFonts(const QByteArray &pdf)
{
    QStringList fonts;
    // The first two lines are the column headings and a row of dashes; mid(2) of shorter output is
    // simply empty.
    const QStringList lines
        = QString::fromUtf8(run(QStringLiteral("pdffonts"), {}, pdf)).split(QLatin1Char('\n'));
    // name, type (one or two words), encoding, emb, sub, uni, object, id
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Counting from the end avoids the type column, which may be one word or two. In "F CID
        // TrueType Identity-H yes yes no 12 0" there are 9 fields, and field 9 - 5 = 4 is "emb".
        if (fields.size() >= 7 && fields[fields.size() - 5] == QLatin1String("yes")) {
            fonts.append(fields.front());
        }
    }
    return fonts;
}

QString rawPageText(const QByteArray &pdf, int page)
{
    // The same number as first and last page limits the output to that page.
    const QString n = QString::number(page);
    return QString::fromUtf8(run(QStringLiteral("pdftotext"),
        { QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), n, QStringLiteral("-l"), n },
        pdf));
}

QString pageText(const QByteArray &pdf, int page)
{
    return readable(rawPageText(pdf, page));
}

std::vector<PdfWord> pageWords(const QByteArray &pdf, int page)
{
    const QString n = QString::number(page);
    const QByteArray html = run(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), n,
            QStringLiteral("-l"), n },
        pdf);
    // pdftotext names each Arabic glyph a word of its own, left to right as drawn: glyphs that touch
    // on one line are joined back into words, and a word with Arabic letters is read from the right.
    std::vector<PdfWord> glyphs;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            PdfWord glyph { {}, a.value(QLatin1String("xMin")).toDouble(),
                a.value(QLatin1String("yMin")).toDouble(), a.value(QLatin1String("xMax")).toDouble(),
                a.value(QLatin1String("yMax")).toDouble() };
            glyph.text = xml.readElementText();
            glyphs.push_back(glyph);
        }
    }
    std::vector<PdfWord> words;
    for (const PdfWord &glyph : glyphs) {
        // A glyph joins the previous word when their tops differ by less than 0.5 and the gap, or
        // overlap, is under 0.8. After a word ending at 100.0, a glyph at 100.5 joins it and one
        // at 103.0 starts a new word.
        if (!words.empty() && qAbs(words.back().yMin - glyph.yMin) < 0.5
            && qAbs(glyph.xMin - words.back().xMax) < 0.8) {
            words.back().text += glyph.text;
            words.back().xMax = glyph.xMax;
        } else {
            words.push_back(glyph);
        }
    }
    for (PdfWord &word : words) {
        bool arabic = false;
        for (const QChar c : word.text) {
            arabic = arabic || c.script() == QChar::Script_Arabic;
        }
        // Reversal comes before readable(), which may unfold one ligature character into two
        // letters. U+FEFB becomes lam, alef in reading order; reversing after that would swap
        // them.
        if (arabic) {
            std::reverse(word.text.begin(), word.text.end());
        }
        word.text = readable(word.text);
    }
    return words;
}

} // namespace rarade::test
