#pragma once

#include "app/clients/share_destinations.h"

#include <QWidget>

// The 36 × 36 badge of a share destination: a disc with its symbol and, for WhatsApp, a small
// square corner that tells the office's account from the lawyer's own.
namespace rarade {

class ShareDestinationIcon : public QWidget {
public:
    explicit ShareDestinationIcon(ShareDestination destination, QWidget *parent = nullptr);
    ShareDestination destination() const { return destination_; }
    QSize sizeHint() const override { return { 36, 36 }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShareDestination destination_;
};

} // namespace rarade
