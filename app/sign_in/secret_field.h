#pragma once

#include "app/ui/strings.h"

#include <QLineEdit>

class QAction;

namespace rarade {

// A password field of the account pages: written left to right in both languages, its characters
// hidden behind "•" until its eye button at the end reveals them, and never offered to input
// suggestions or correction.
class SecretField : public QLineEdit {
    Q_OBJECT

public:
    SecretField(const Strings &strings, QWidget *parent = nullptr);

    bool revealed() const { return revealed_; }
    void setRevealed(bool revealed);
    // The eye button, which follows busy apart from the field itself.
    QAction *revealAction() const { return reveal_; }
    void setRevealEnabled(bool enabled);

private:
    void restyle();

    Strings strings_;
    QAction *reveal_;
    bool revealed_ = false;
};

} // namespace rarade
