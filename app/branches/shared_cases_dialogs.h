#pragma once

#include "app/branches/shared_case_folder_model.h"
#include "app/core/task.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rarade {

class SharedCasesController;
class SharedFolderCloseController;
class SharedFolderInviteController;

// "إضافة مكتب": a serial typed and checked against the model or the server. It closes accepted with
// the found office's serial in `chosen`. An answer for a serial no longer in the field is dropped.
class SharedFolderInviteDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 420;

    SharedFolderInviteDialog(SharedCasesController &page, std::shared_ptr<QString> chosen, QWidget *parent);
    ~SharedFolderInviteDialog() override;

    QLineEdit *field() const { return field_; }
    QPushButton *action() const { return action_; }
    QLabel *found() const { return foundName_; }
    QLabel *error() const { return error_; }

private:
    void refresh();

    std::shared_ptr<QString> chosen_;
    // Ends the check with the dialog.
    SharedFolderInviteController *checks_;
    QLineEdit *field_;
    QWidget *foundLine_;
    QLabel *foundName_;
    QLabel *foundSerial_;
    QLabel *error_;
    QPushButton *action_;
};

// "حذف المجلد المشترك لدى المكتبين": the password, checked by the model or the server. It stays open
// on a refusal with its text under the field, and closes accepted once the folder is deleted.
class SharedFolderCloseDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 420;

    SharedFolderCloseDialog(SharedCasesController &page, SharedFolder folder, QWidget *parent);
    ~SharedFolderCloseDialog() override;

    QLineEdit *field() const { return field_; }
    QPushButton *action() const { return action_; }
    QLabel *error() const { return error_; }

private:
    void refresh();

    SharedFolderCloseController *closing_;
    QLineEdit *field_;
    QLabel *error_;
    QPushButton *action_;
};

struct SharedCaseLawyer {
    QString id;
    QString name;
};

// "إسناد القضية للمحامين": a check box per lawyer; accepted with the ticked ids in tick order.
class SharedCaseAssignDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int listWidth = 420;

    SharedCaseAssignDialog(
        const std::vector<SharedCaseLawyer> &lawyers, std::shared_ptr<QStringList> chosen, QWidget *parent);
};

// "تغيير صلاحيات المشاركة": one button per level, the documents one only while the server offers
// documents; accepted with the chosen level's server name in `chosen`. The current level is not
// marked: choosing it sends it again.
class SharedCaseAccessDialog : public QDialog {
    Q_OBJECT
public:
    SharedCaseAccessDialog(bool documentsAvailable, std::shared_ptr<QString> chosen, QWidget *parent);
};

// What the add dialog answers.
struct SharedCaseAddChoice {
    bool print = false;
    bool documents = false;
    // The note as typed, when its box is ticked.
    std::optional<QString> note;
};

// "إضافة قضية من قضايا المكتب": the case, what the other office may do with it (more than reading
// only where `levels`, the documents only where `documents`) and an optional financial note of at
// most 240 characters. Accepted with the choice in `choice`.
class SharedCaseAddDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 480;
    static constexpr int noteLimit = 240;

    SharedCaseAddDialog(const QString &title, const QString &number, bool levels, bool documents,
        std::shared_ptr<SharedCaseAddChoice> choice, QWidget *parent);
};

} // namespace rarade
