#pragma once

#include "app/office/qr_symbol.h"

#include <QWidget>

#include <memory>

// Paints a QR symbol black on a white box, whatever the theme: scanners read only that.
namespace rarade {

class QrPainter : public QWidget {
    Q_OBJECT

public:
    static constexpr int side = 280;
    static constexpr int padding = 16;

    explicit QrPainter(QWidget *parent = nullptr);

    // Repaints only for a different symbol.
    void setSymbol(std::shared_ptr<const QrSymbol> symbol);
    const std::shared_ptr<const QrSymbol> &symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const QrSymbol> symbol_;
};

} // namespace rarade
