#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// The picture work of document pages: one pure function makes every page picture the editor shows
// and returns, from the page's first bytes and its accumulated edits, so that edits never compound
// JPEG losses. All of it may run on any worker thread.
namespace rarade {

// The text of every refused picture.
inline constexpr const char *unsupportedImageText = "Unsupported or excessive image";

// The kept part of a page after its turns: left, top, width and height as fractions.
struct PageCrop {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
    bool operator==(const PageCrop &) const = default;
};

// The input of transformPageImage.
struct ImageJob {
    QByteArray bytes;
    int turns = 0; // quarter turns clockwise
    PageCrop crop;
};

namespace page_pictures {
// The most pixels a picture may have before it is turned and cropped.
inline constexpr qint64 maxPixels = 25'000'000;
// The longest side of a result.
inline constexpr int maxSide = 3200;
inline constexpr int jpegQuality = 94;
// Thumbnails are decoded at most this wide.
inline constexpr int thumbnailWidth = 90;

// "jpeg" or "png" by the first bytes, else nothing: only these two are decoded.
std::optional<QByteArray> formatOf(const QByteArray &bytes);
// How many pictures were decoded so far, for tests that show a refusal came before decoding.
int decodeCount();
} // namespace page_pictures

// The picture of a page: EXIF orientation applied, turned, cropped, the longer side at most 3200,
// transparency on white, as JPEG at quality 94. Fails with FormatError "Unsupported or excessive
// image" for anything but a JPEG or PNG, or one declaring more than 25,000,000 pixels (refused
// from its header, before any pixel is decoded).
QByteArray transformPageImage(const ImageJob &job);

// A captured or rendered picture made a page picture with nothing turned or cropped.
QByteArray normalizeScanImage(const QByteArray &bytes);
// The same for a picture already in memory, such as a rendered PDF page: no encoding and decoding
// on the way.
QByteArray normalizedPicture(QImage image);

// A small picture for the page strip, decoded at most 90 pixels wide; null when the bytes are no
// JPEG or PNG or declare too many pixels.
QImage pageThumbnail(const QByteArray &bytes);

} // namespace rarade
