#pragma once

#include "app/platform/bulletin_draft.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The owner's editor of one announcement: its title and text, where it shows and its status, a
// preview of the texts as typed, and its answer once both texts hold more than spaces.
namespace rarade {

namespace bulletin_editor {
inline constexpr int titleLimit = 160;
inline constexpr int bodyLimit = 3000;
} // namespace bulletin_editor

class BulletinEditor : public QDialog {
    Q_OBJECT
public:
    BulletinEditor(bool arabic, const BulletinDraft &draft, QWidget *parent = nullptr);

    BulletinDraft draft() const;
    QLineEdit *titleInput() const { return title_; }
    QPlainTextEdit *bodyInput() const { return body_; }
    QComboBox *placementChoice() const { return placement_; }
    QComboBox *statusChoice() const { return status_; }
    QPushButton *previewButton() const { return preview_; }
    QPushButton *continueButton() const { return continue_; }
    // The preview open now, or null.
    QDialog *preview() const { return shownPreview_; }

private:
    void showPreview();
    void tryContinue();

    bool arabic_;
    QLineEdit *title_;
    QPlainTextEdit *body_;
    QComboBox *placement_;
    QComboBox *status_;
    QPushButton *preview_;
    QPushButton *continue_;
    // Clears itself when the preview closes, even while the editor goes.
    QPointer<QDialog> shownPreview_;
};

} // namespace rarade
