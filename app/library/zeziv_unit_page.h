#pragma once

#include "app/core/json.h"
#include "app/library/zeziv_unit_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;

// The full page that reads one legal unit: a header naming the source and its pages, the page line
// and its steps when the source is read page by page, the unit's whole text at a reading size, and
// the way to the source PDF. Its texts are Arabic in both languages, and so is the unit's text.
namespace rarade::library {

class ZezivUnitPage : public QWidget {
    Q_OBJECT

public:
    // The size and line height the unit's text is read at.
    static constexpr int readingPixelSize = 19;
    static constexpr int readingLineHeightPercent = 190;

    ZezivUnitPage(PageContext context, Json entry, QWidget *parent = nullptr);
    ~ZezivUnitPage() override;

    ZezivUnitController &controller() const { return *controller_; }

private:
    void refresh();
    void showUnit(const ZezivUnit &unit);
    void setText(const QString &text);

    ZezivUnitController *controller_;
    QLabel *title_;
    QStackedWidget *body_;
    QWidget *loading_;
    QWidget *failed_;
    QLabel *failure_;
    QWidget *loaded_;
    QLabel *sourceLines_;
    QLabel *pageLine_;
    QWidget *pageSteps_;
    QPushButton *previous_;
    QPushButton *next_;
    QTextEdit *text_;
    QPushButton *original_;
    QLabel *missingSource_;
};

} // namespace rarade::library
