#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace rarade {

// A raised card whose title opens onto its body and folds it away again: a checkable button named
// "expand" and the title beside it, wrapping, which toggles it too. The body starts folded.
QWidget *expandableCard(const QString &title, QWidget *body, QWidget *parent, const QString &name);
// The same with a small line under the title that stays shown while the body is folded.
QWidget *expandableCard(
    const QString &title, const QString &subtitle, QWidget *body, QWidget *parent, const QString &name);
// The card's title button.
QToolButton *expandToggle(QWidget *card);

} // namespace rarade
