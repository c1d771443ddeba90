#pragma once

#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "tests/support/word_test_docx.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

// Word files as the template tests pick them: a document part around one text, of an exact size when
// asked, in a stored archive, written to disk for the picker to hand over by path.
namespace rarade::test {

// A document part whose only text is text, without a paragraph end, so the text comes out as it is.
inline QByteArray documentXml(const QByteArray &text)
{
    return "<w:document><w:body><w:t>" + text + "</w:t></w:body></w:document>";
}

// A document part of exactly size bytes whose text is "x": an attribute takes up the rest.
inline QByteArray documentOfSize(qsizetype size)
{
    const QByteArray head = "<w:document pad=\"";
    const QByteArray tail = "\"><w:body><w:t>x</w:t></w:body></w:document>";
    return head + QByteArray(size - head.size() - tail.size(), 'p') + tail;
}

inline QByteArray docxOf(const QByteArray &documentPart)
{
    return storedZip({ { "word/document.xml", documentPart } });
}

// Each file written into folder as "<n>.docx", picked by path in the same order.
inline std::vector<PickedFile> filesOnDisk(const QTemporaryDir &folder, const std::vector<QByteArray> &files)
{
    std::vector<PickedFile> picked;
    for (size_t i = 0; i < files.size(); ++i) {
        const QString name = QString::number(i + 1) + QStringLiteral(".docx");
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(files[i]);
        }
        picked.push_back(PickedFile::onDisk(name, file.fileName()));
    }
    return picked;
}

// The picker's answer, for a picker that hands over these files: [files](QWidget *) { return
// pickedFiles(files); }.
inline Task<std::vector<PickedFile>> pickedFiles(std::vector<PickedFile> files)
{
    co_return files;
}

} // namespace rarade::test
