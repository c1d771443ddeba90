#pragma once

#include "app/core/json.h"
#include "app/documents/marks/document_marks_controller.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <array>
#include <map>
#include <optional>

class QComboBox;
class QLabel;
class QSlider;
class QVBoxLayout;

// The signature and office stamp page: the pictures, the stamp grants and the pending reviews; with
// a document also its source pages and the marking section. The body is drawn again from the
// controller's state on every change; a placement card follows its sliders in place, so that a
// slider being dragged stays.
namespace rarade::documents {

class DocumentMarksPage : public QWidget {
    Q_OBJECT
public:
    DocumentMarksPage(const PageContext &context, std::optional<Json> document,
        DocumentMarksOptions options = {}, QWidget *parent = nullptr);

    DocumentMarksController &controller() const { return *controller_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Card {
        QComboBox *page = nullptr;
        std::array<QSlider *, 4> sliders {};
        std::array<QLabel *, 4> values {};
    };

    void rebuild();
    void showSource();
    void fitSource();
    void addDocumentSection(QWidget *p);
    QWidget *placementCard(Mark mark, const QString &title, QWidget *parent);
    void updateCard(Mark mark);

    DocumentMarksController *controller_;
    bool arabic_;
    QWidget *content_;
    QWidget *sourceBox_ = nullptr;
    QVBoxLayout *body_;
    std::map<Mark, Card> cards_;
};

} // namespace rarade::documents
