#include "app/office/qr_symbol.h"

#include "app/core/errors.h"

#include <qrencode.h>

namespace rarade {

std::shared_ptr<const QrSymbol> QrSymbol::encode(const QByteArray &bytes)
{
    // Version 0 lets the library pick the smallest version; encodeData is always byte mode, and the
    // library tries every mask and keeps the lowest penalty.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(
            int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) {
        throw FormatError("QR code too large");
    }
    const int modules = code->width;
    std::vector<bool> dark(std::size_t(modules) * modules);
    for (std::size_t i = 0; i < dark.size(); ++i) {
        dark[i] = (code->data[i] & 1) != 0;
    }
    return std::shared_ptr<const QrSymbol>(new QrSymbol(modules, std::move(dark)));
}

} // namespace rarade
