#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// The print packet preview: the case's packet assembled by the server into one PDF from its stored
// documents and the files the user adds from the computer.
namespace rarade {

// A file of the computer sent with the manifest, in the manifest's "local_index" order.
struct PrintPacketFile {
    QByteArray bytes;
    QString name;
};

struct PrintPacketPreview {
    QByteArray bytes; // the PDF
    qint64 pagesPerCopy = 0;
    qint64 totalPages = 0;
};

inline constexpr qint64 kMaxPrintPacketFileBytes = 20'971'520;
// All local files together, and the answer.
inline constexpr qint64 kMaxPrintPacketBytes = 50'331'648;
inline constexpr std::chrono::milliseconds kPrintPacketWait = std::chrono::seconds(90);

// The page counts of an answer's headers, or nullopt when missing, malformed or inconsistent: pages
// per copy above 0, total pages not below it.
struct PrintPacketPages {
    qint64 pagesPerCopy = 0;
    qint64 totalPages = 0;
};
std::optional<PrintPacketPages> printPacketPages(
    const std::optional<QByteArray> &pagesPerCopy, const std::optional<QByteArray> &totalPages);

} // namespace rarade
