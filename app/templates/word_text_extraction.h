#pragma once

#include "app/ui/forms/picked_file.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The plain text of Word files on this computer, for a template's wording: nothing of a file leaves
// the machine or is kept, only the text is handed on. Every limit is checked before the bytes it
// guards are read or inflated, so a hostile archive costs at most its bounds. Failures are
// FormatErrors whose text says which bound was hit: "size", "expanded_size", "document", "encoding",
// "archive" or "batch".
namespace rarade::templates {

struct WordTextLimits {
    static constexpr qint64 fileBytes = 20'971'520;
    static constexpr qint64 entries = 2'000;
    static constexpr qint64 expandedBytes = 52'428'800;
    static constexpr qint64 documentBytes = 2'097'152;
    // The new texts of one import joined with single line breaks.
    static constexpr qint64 batchCharacters = 30'000;
};

// The text of a .docx held in memory (its size already checked): the wording of
// "word/document.xml" as wordMarkupText() reads it.
QString wordDocumentText(const QByteArray &docx);

// The wording of a WordprocessingML body as UTF-8 bytes: the text of the runs' w:t, a w:tab as a
// tab, a w:br or w:cr as a line break, one line break after each paragraph; field codes, deleted
// text and the fallback branch of mc:AlternateContent left out; the five named entities decoded
// once; no line break at either end. Malformed UTF-8 fails "encoding".
QString wordMarkupText(const QByteArray &xml);

// The texts of the files in order, each file's size taken from the source or the file system before
// it is read. Blocking: run it on a worker.
std::vector<QString> extractWordTexts(const std::vector<PickedFile> &files);

// A wording with the texts added after it: empty parts dropped, the rest separated by blank lines.
QString wordingWithTexts(const QString &wording, const std::vector<QString> &texts);

} // namespace rarade::templates
