/*
 * Keeps a password field's echo mode, input hints and eye button in step with one flag. Clicks on
 * the button and outside callers both go through setRevealed, which stores the flag and has
 * restyle derive everything else from it.
 */
#include "app/sign_in/secret_field.h"

#include "app/ui/kit/office_icons.h"
#include "app/ui/theme.h"

#include <QAction>

namespace rarade {

SecretField::SecretField(const Strings &strings, QWidget *parent)
    : QLineEdit(parent)
    , strings_(strings)
    , reveal_(new QAction(this))
{
    // A secret reads the same in either language: never mirrored.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    reveal_->setObjectName(QStringLiteral("reveal"));
    addAction(reveal_, QLineEdit::TrailingPosition);
    connect(reveal_, &QAction::triggered, this, [this] { setRevealed(!revealed_); });
    restyle();
}

void SecretField::setRevealed(bool revealed)
{
    revealed_ = revealed;
    restyle();
}

void SecretField::setRevealEnabled(bool enabled)
{
    // Only the eye button is switched; the field itself stays as editable as it was.
    reveal_->setEnabled(enabled);
}

void SecretField::restyle()
{
    setEchoMode(revealed_ ? QLineEdit::Normal : QLineEdit::Password);
    // Sensitive either way: shown in clear it is still no text to learn from or correct.
    setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase
        | (revealed_ ? Qt::ImhNone : Qt::ImhHiddenText));
    // Icon and tip name what a press will do, not the present state: while the secret is shown,
    // they offer to hide it.
    reveal_->setIcon(glyphIcon(filledIcon(revealed_ ? "visibility_off" : "visibility"), 20,
        Theme::of(this).scheme.onSurfaceVariant));
    const QString tip
        = strings_(revealed_ ? QStringLiteral("accountHidePassword") : QStringLiteral("accountShowPassword"));
    reveal_->setToolTip(tip);
    reveal_->setText(tip);
}

} // namespace rarade

#include "moc_secret_field.cpp"
