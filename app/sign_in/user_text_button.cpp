/*
 * Lays the account's typeface and weight over the kit's button look through a small style sheet on
 * the button itself. The sheet is worked out again when the followed typography calls back, and
 * when the button is shown or gets a new parent.
 */
#include "app/sign_in/user_text_button.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"
#include "app/ui/user_typography.h"

#include <QEvent>

namespace rarade {

UserTextButton::UserTextButton(const QString &text, const char *variant, QWidget *parent)
    : QPushButton(text, parent)
{
    setButtonVariant(this, variant);
    apply();
}

bool UserTextButton::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) {
        apply();
    }
    return QPushButton::event(e);
}

void UserTextButton::apply()
{
    const UserTypography *typography = typography_.follow(this, [this] { apply(); });
    const TextStyle label = Theme::of(this).text[TextRole::labelLarge];
    const std::optional<TextStyle> style = UserText::effectiveStyle(typography, label);
    // The button's own sheet wins over the kit's for what it names, and names only the face.
    if (style && style->family && style != label) {
        setStyleSheet(QStringLiteral("QPushButton { font-family: \"%1\"; font-weight: %2; }")
                          .arg(*style->family)
                          .arg(style->weight.value_or(400)));
    } else {
        // With no family of its own, or a style equal to the theme's label, the sheet is emptied
        // so that an earlier font does not linger.
        setStyleSheet(QString());
    }
}

} // namespace rarade

#include "moc_user_text_button.cpp"
