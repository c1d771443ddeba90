#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

// A QR code's modules, encoded once and shared by whoever paints it.
namespace rarade {

class QrSymbol {
public:
    // Byte mode over the given bytes, error correction M, the smallest version that holds them and
    // the mask of lowest penalty. Throws FormatError when the bytes do not fit any version.
    static std::shared_ptr<const QrSymbol> encode(const QByteArray &bytes);

    int modules() const { return modules_; }
    bool dark(int row, int column) const { return dark_[std::size_t(row) * modules_ + column]; }

private:
    QrSymbol(int modules, std::vector<bool> dark)
        : modules_(modules)
        , dark_(std::move(dark))
    {
    }

    int modules_;
    std::vector<bool> dark_;
};

} // namespace rarade
