#pragma once

#include "app/support_desk/intercom_media.h"
#include "app/ui/page/page_context.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace rarade {

class OfficeIntercomController;

// Wraps the whole shell and owns the shell's intercom: while a call exists, a raised card with the
// call's controls floats over whatever page is shown, so a colleague's call can be answered
// anywhere. The controller is made with the first child and disposed with the host.
class OfficeIntercomHost : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardTop = 80;
    static constexpr int cardMargin = 24;
    static constexpr int cardWidth = 420;
    // Below this width the card takes the window less its margins.
    static constexpr int narrowWindow = 480;

    OfficeIntercomHost(
        PageContext context, IntercomMediaMaker makeMedia, bool arabic, QWidget *parent = nullptr);
    ~OfficeIntercomHost() override;

    // Shows child filling the host; the host takes it.
    void setChild(QWidget *child);
    QWidget *child() const { return child_; }
    OfficeIntercomController *controller() const { return controller_.get(); }
    // The floating card, or null while there is no call.
    QWidget *card() const;

    // The controller of the nearest host above widget, or null; the caller follows its changed().
    static OfficeIntercomController *of(const QWidget *widget);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void placeCard();

    PageContext context_;
    IntercomMediaMaker makeMedia_;
    bool arabic_;
    QPointer<QWidget> child_;
    std::unique_ptr<OfficeIntercomController> controller_;
    QWidget *card_ = nullptr;
};

} // namespace rarade
