/*
 * Makes wrapping labels that show a cut text while the full one stays attached, and isolates
 * left-to-right runs.
 */
#include "app/clients/directory/client_labels.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/text_cut.h"

#include <QLabel>

namespace rarade::client_labels {

QLabel *plain(const QString &text, QWidget *parent, std::optional<TextStyle> style)
{
    auto *label = new UserText(text_cut::shown(text), style, parent);
    text_cut::keepFull(label, text);
    // Without this, QLabel could take a text with tags for rich text and render it.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

QString leftToRight(const QString &text, bool arabic)
{
    return arabic && !text.isEmpty() ? isolatedLeftToRight(text) : text;
}

} // namespace rarade::client_labels
