#pragma once

#include "app/ui/kit/common_widgets.h"
#include "app/ui/typography.h"

#include <QMetaObject>
#include <QPushButton>

namespace rarade {

class UserTypography;

// A push button whose label follows the account's fonts, as a UserText does: the kit's style sheet
// sets the size of button labels, the account's typography their face and weight.
class UserTextButton : public QPushButton {
    Q_OBJECT

public:
    UserTextButton(const QString &text, const char *variant, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void apply();

    TypographyFollow typography_;
};

} // namespace rarade
