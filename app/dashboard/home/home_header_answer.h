#pragma once

#include "app/core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a header picture answer says, read once where it arrives; the banner and its editor take
// these values, not the answer.
namespace rarade::home_header_image {

// What an office header answer (none: the read failed) means for the banner.
enum class OfficeStep {
    keep, // the office header shown is current, or a failed read keeps it
    show, // the answer carries the office's picture
    platform, // no office picture: ask for the platform's
};
OfficeStep officeStep(const Json *answer, qint64 officeVersion);
// The platform header's own fit; anything but "cover" shows the whole picture.
QString platformFit(const Json &answer);
// "image_base64" as bytes, when it is text.
std::optional<QByteArray> answerBytes(const Json &answer);

// The answer says the picture of the version sent is still current.
bool unchanged(const Json &answer);
// Whether answerBytes has bytes to give, without decoding them.
bool carriesPicture(const Json &answer);
// The answer's "version", 0 without one.
qint64 answerVersion(const Json &answer);

} // namespace rarade::home_header_image
