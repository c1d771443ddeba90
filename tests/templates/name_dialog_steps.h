#pragma once

#include "tests/support/run_to_end.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The steps of the case document name dialog as a user takes them.
namespace rarade::test {

// The shown top-level dialog of this object name, or null.
inline QDialog *topDialog(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
            return qobject_cast<QDialog *>(widget);
        }
    }
    return nullptr;
}

// Waits for the name dialog and confirms text in it.
inline void giveName(const QString &text)
{
    ASSERT_TRUE(processUntil([] { return topDialog("case-document-name") != nullptr; }));
    QDialog *dialog = topDialog("case-document-name");
    dialog->findChild<QLineEdit *>(QStringLiteral("case-document-name-field"))->setText(text);
    QTest::mouseClick(
        dialog->findChild<QPushButton *>(QStringLiteral("case-document-name-confirm")), Qt::LeftButton);
}

// The name the dialog suggests once it is open.
inline QString suggestedName()
{
    if (!processUntil([] { return topDialog("case-document-name") != nullptr; })) {
        return QStringLiteral("<no dialog>");
    }
    return topDialog("case-document-name")
        ->findChild<QLineEdit *>(QStringLiteral("case-document-name-field"))
        ->text();
}

} // namespace rarade::test
