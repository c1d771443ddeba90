#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QList>
#include <QSize>

#include <optional>

// Page pictures as one A4 PDF: a page per JPEG, the picture embedded as it is (never encoded
// again), fitted whole and centred 18 points inside each edge.
namespace rarade {

namespace scan_pdf {
// A4 in points, as exact as PDF numbers go (QPageSize would round it to 595 × 842).
inline constexpr double pageWidth = 595.2756;
inline constexpr double pageHeight = 841.8898;
inline constexpr double margin = 18;

struct JpegShape {
    QSize size;
    int components = 0; // 1 gray, 3 colour
};
// The size and colour components of a baseline or progressive JPEG from its frame header; nothing
// when the bytes are no JPEG.
std::optional<JpegShape> jpegShape(const QByteArray &bytes);
} // namespace scan_pdf

// The PDF bytes; FormatError "Unsupported or excessive image" for a picture that is no gray or
// colour JPEG, FormatError "Scan PDF not written" when there is no picture or the writer fails.
QByteArray writeScanPdf(const QList<QByteArray> &pictures);

// writeScanPdf on a worker thread.
Task<QByteArray> scanPdf(QList<QByteArray> pictures);

} // namespace rarade
