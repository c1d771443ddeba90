#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

// The notice of a hearing decision drawn as a card image for the client: a header card with the
// office's name, one card per row, and the office's name again as a footer, on warm paper.
namespace rarade::decision_image {

struct Row {
    QString label;
    QString value;
};

inline constexpr int imageWidth = 1104;
// Every text line is laid out to this width, from x = 80.
inline constexpr int textWidth = 944;
inline constexpr int textLeft = 80;
inline constexpr double lineHeightFactor = 1.55;

inline const QColor paper = QColor::fromRgb(0xF6, 0xF1, 0xE8);
inline const QColor footerGrey = QColor::fromRgb(0x7B, 0x74, 0x67);
inline const QColor decisionOrange = QColor::fromRgb(0xE0, 0x70, 0x1A);
inline const QColor labelGreen = QColor::fromRgb(0x3F, 0x5F, 0x2C);
inline const QColor valueInk = QColor::fromRgb(0x24, 0x28, 0x22);
inline const QColor shadowOlive = QColor::fromRgb(0x30, 0x3C, 0x23, 128);
inline const QColor headerGreens[] = { QColor::fromRgb(0x5A, 0x7D, 0x40), QColor::fromRgb(0x3F, 0x5F, 0x2C),
    QColor::fromRgb(0x2B, 0x42, 0x20) };
inline const QColor decisionCreams[]
    = { QColor::fromRgb(0xFF, 0xF7, 0xEC), QColor::fromRgb(0xFD, 0xEE, 0xDB) };
inline const QColor plainWhites[] = { QColor::fromRgb(0xFF, 0xFF, 0xFF), QColor::fromRgb(0xF7, 0xF5, 0xEE) };
inline const QColor outlineBottom = QColor::fromRgb(0x2D, 0x3A, 0x24, 51);

// "Hearing decision" in the language: the row drawn in the decision's colours.
QString decisionLabel(bool arabic);

// The image, drawn at once in the caller's thread; bottom, when given, receives the running y the
// height was made from (height = bottom rounded up + 12).
QImage draw(const QString &title, const std::vector<Row> &rows, bool arabic, double *bottom = nullptr);
// The PNG bytes of the image. FormatError "Decision image could not be encoded" when encoding fails.
QByteArray png(const QString &title, const std::vector<Row> &rows, bool arabic);

// The PNG, drawn and encoded on a worker so that the event thread does not stall.
Task<QByteArray> decisionImage(QString title, std::vector<Row> rows, bool arabic);

} // namespace rarade::decision_image
