#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace rarade {

// Qt's own file dialog (not the platform's, so that it opens and closes without a nested loop), in
// the reading direction of the page that opens it. Paths, names and the type filter stay left to
// right inside an Arabic dialog: drawn right to left, "/home/user" and "*.pdf" read reversed.
QFileDialog *fileDialog(QWidget *parent, const QString &title);

} // namespace rarade
