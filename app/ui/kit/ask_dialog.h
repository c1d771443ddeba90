#pragma once

#include "app/core/task.h"
#include "app/ui/typography.h"

#include <QIcon>
#include <QString>

#include <optional>

class QWidget;

namespace rarade {

class PageContext;

// A question with two answers, go ahead or go back (a deletion, a discard, a share): its texts and
// the object names tests find the dialog and its buttons by.
struct Question {
    const char *name;
    // The window's title.
    QString title;
    // What is asked, as plain text under the heading; none when empty.
    QString text;
    QString confirm;
    QString cancel;
    const char *confirmName = "confirm";
    const char *cancelName = "cancel";
    const char *textName = nullptr;
    // The title again above the text, in this style; only the window bears it when unset.
    std::optional<TextStyle> heading;
    // Drawn before the confirm button's text.
    QIcon confirmIcon;
};

// Opens the question over host in the context's direction and completes with the answer: true for
// confirm; cancel, Escape and the window's close button are false. The dialog goes when it closes.
Task<bool> askQuestion(QWidget *host, const PageContext &context, Question question);

} // namespace rarade
