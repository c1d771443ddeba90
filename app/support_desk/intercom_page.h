#pragma once

#include "app/ui/page/page_context.h"

#include <QWidget>

namespace rarade {

class OfficeIntercomPanel;

// The shell's "intercom" destination: the colleague picker on a card in the middle of the page.
class OfficeIntercomPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 460;
    static constexpr int cardHeight = 190;

    explicit OfficeIntercomPage(PageContext context, QWidget *parent = nullptr);

    OfficeIntercomPanel *panel() const { return panel_; }
    QWidget *card() const { return card_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    OfficeIntercomPanel *panel_;
    QWidget *card_;
};

} // namespace rarade
