/*
 * Shows a notice as small wrapped plain text, in the warning colour when it is comparative and
 * muted otherwise.
 */
#include "app/library/zeziv_jurisdiction_notice.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/theme.h"
#include "app/ui/theme_library.h"

namespace rarade::library {

ZezivJurisdictionNotice::ZezivJurisdictionNotice(const JurisdictionNoticeText &notice, QWidget *parent)
    : QLabel(parent)
{
    comparative_ = notice.comparative;
    setObjectName(QStringLiteral("jurisdiction-notice"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(notice.text);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    const LibraryColours colours = libraryColours(Theme::of(parent));
    // Changes a copy of the label's palette, so the other colours stay. The theme is read from the
    // parent, once, at construction.
    QPalette shades = palette();
    shades.setColor(QPalette::WindowText, comparative_ ? colours.warning : colours.muted);
    setPalette(shades);
    alignAtReadingStart(this);
}

} // namespace rarade::library

#include "moc_zeziv_jurisdiction_notice.cpp"
