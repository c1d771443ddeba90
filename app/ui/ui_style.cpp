/*
 * Style sheet fragments with fixed colours, the same under every theme except the card's ground.
 */
#include "app/ui/ui_style.h"

namespace rarade::ui {

QString noticeStyle()
{
    return QStringLiteral(
        "QLabel { background: #323232; color: white; padding: 10px 16px; border-radius: 6px; }");
}

QString errorMessageStyle()
{
    return QStringLiteral("QLabel { color: #B3261E; }");
}

QString cardStyle()
{
    // The selector matches a QFrame named "card", so frames nested in it get no border.
    return QStringLiteral(
        "QFrame#card { border: 1px solid #D9D9D9; border-radius: 8px; background: palette(base); }");
}

QString subtitleStyle()
{
    return QStringLiteral("QLabel { color: #5F6368; }");
}

} // namespace rarade::ui
