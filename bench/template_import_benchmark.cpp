// The text of the largest Word file a template import takes in practice: one .docx whose deflated
// "word/document.xml" is just under 2 MiB of run markup around some 29,000 characters of Arabic text,
// as Word writes a long contract. Each of 21 rounds extracts it from disk as an import does (size
// check, archive, bounded read, decoding, the markup rules); the median time and the peak memory one
// extraction adds are printed.
// Run by hand: template_import_benchmark.

// The records the headers name are whole JSON values.
#include <nlohmann/json.hpp>

#include "app/templates/word_text_extraction.h"
#include "bench/benchmark_office.h"
#include "tests/support/word_test_docx.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rarade {
namespace {

constexpr int kRounds = 21;
constexpr qsizetype kMarkupBudget = 2'090'000;

// Paragraphs of seven runs of five characters each, every run with the properties Word repeats.
QByteArray contractMarkup()
{
    const QByteArray run
        = "<w:r><w:rPr><w:rStyle w:val=\"BodyTextChar\"/><w:rFonts w:ascii=\"Arial\" "
          "w:hAnsi=\"Arial\" w:cs=\"Arial\"/><w:b w:val=\"0\"/><w:i w:val=\"0\"/><w:iCs w:val=\"0\"/>"
          "<w:color w:val=\"000000\"/><w:kern w:val=\"0\"/><w:position w:val=\"0\"/>"
          "<w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/><w:lang w:val=\"ar-OM\" w:bidi=\"ar-OM\"/>"
          "<w:rtl/></w:rPr><w:t xml:space=\"preserve\">";
    const QByteArray paragraphStart = "<w:p><w:pPr><w:bidi/><w:spacing w:after=\"120\" w:line=\"360\"/>"
                                      "<w:jc w:val=\"both\"/></w:pPr>";
    const QByteArray words = QStringLiteral("يلتزم ").toUtf8(); // a word of five characters and its space
    const QByteArray head
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    const QByteArray tail = "</w:body></w:document>";
    QByteArray paragraph = paragraphStart;
    for (int i = 0; i < 7; ++i) {
        paragraph += run + words.left(10) + "</w:t></w:r>";
    }
    paragraph += "</w:p>";
    QByteArray document = head;
    while (document.size() + paragraph.size() + tail.size() <= kMarkupBudget) {
        document += paragraph;
    }
    return document + tail;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace
} // namespace rarade

int main()
{
    using namespace rarade;
    const QByteArray markup = contractMarkup();
    const QByteArray docx = test::deflatedZip({ { "word/document.xml", markup } });
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("contract.docx")));
    if (!file.open(QIODevice::WriteOnly) || file.write(docx) != docx.size()) {
        std::fprintf(stderr, "could not write the test file\n");
        return 1;
    }
    file.close();
    const std::vector<PickedFile> picked { PickedFile::onDisk(
        QStringLiteral("contract.docx"), file.fileName()) };

    // The first round warms the allocator and the page cache; it is not counted.
    qsizetype characters = templates::extractWordTexts(picked).front().size();
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        const std::vector<QString> texts = templates::extractWordTexts(picked);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        characters = texts.front().size();
    }
    bench::resetPeakToResident();
    const long before = bench::peakKiB();
    const std::vector<QString> texts = templates::extractWordTexts(picked);
    const long added = bench::peakKiB() - before;

    std::printf("document.xml %lld bytes of markup, deflated file %lld bytes, %lld characters of text\n",
        static_cast<long long>(markup.size()), static_cast<long long>(docx.size()),
        static_cast<long long>(characters));
    std::printf("extraction: median %.2f ms over %d rounds; peak memory added %ld KiB\n", median(times),
        kRounds, added);
    return texts.empty() ? 1 : 0;
}
