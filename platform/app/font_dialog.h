#pragma once
// The Qt font dialog of the prompt service: face, size, style (bold, italic, underline,
// strike-out) and colour, with a sample of the text.
#include "platform/app/prompt_service.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(const FontDialogRequest& request, QWidget* parent = nullptr);

    FontDescription font() const;

private:
    void chooseColor();
    void showSample();

    QFontComboBox* face_ = nullptr;
    QSpinBox* points_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    QLabel* sample_ = nullptr;
    QString faceName_; // the face as given, kept while the user does not pick another one
    ColorCode color_ = color_codes::kWindowText;
};

std::optional<FontDescription> runFontDialog(const FontDialogRequest& request);
