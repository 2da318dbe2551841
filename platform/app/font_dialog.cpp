/*
 * Builds a modal font editor from a request's font, keeps a live sample in step with every
 * control, and returns the edited font when accepted. The face name and colour code live in
 * members rather than being read back from widgets, so values the widgets cannot show exactly
 * survive an untouched dialog. All other fields are read from the controls each time font() is
 * called. runFontDialog creates, runs and discards one dialog per request.
 */
#include "platform/app/font_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FontDialog::FontDialog(const FontDialogRequest& request, QWidget* parent)
    : QDialog(parent)
    , faceName_(request.font.name)
    , color_(request.font.color)
{
    setWindowTitle(request.caption.isEmpty() ? tr("Font") : request.caption);
    face_ = new QFontComboBox(this);
    face_->setCurrentFont(qtFontOf(request.font));
    points_ = new QSpinBox(this);
    // QSpinBox clamps a request value outside 1 to 1638, so font() then reports the clamped size.
    points_->setRange(1, 1638);
    points_->setValue(request.font.points);
    bold_ = new QCheckBox(tr("Bold"), this);
    bold_->setChecked(request.font.bold);
    italic_ = new QCheckBox(tr("Italic"), this);
    italic_->setChecked(request.font.italic);
    underline_ = new QCheckBox(tr("Underline"), this);
    underline_->setChecked(request.font.underline);
    strikeOut_ = new QCheckBox(tr("Strikeout"), this);
    strikeOut_->setChecked(request.font.strikeOut);
    colorButton_ = new QPushButton(tr("Colour..."), this);
    sample_ = new QLabel(QStringLiteral("AaBbYyZz"), this);
    sample_->setMinimumHeight(60);

    auto* styles = new QHBoxLayout;
    for (QWidget* box : { static_cast<QWidget*>(bold_), static_cast<QWidget*>(italic_),
             static_cast<QWidget*>(underline_), static_cast<QWidget*>(strikeOut_) })
        styles->addWidget(box);
    auto* form = new QFormLayout;
    form->addRow(tr("Font:"), face_);
    form->addRow(tr("Size:"), points_);
    form->addRow(tr("Style:"), styles);
    form->addRow(tr("Colour:"), colorButton_);
    form->addRow(tr("Sample:"), sample_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only activated, which a user's pick emits, replaces the face; setCurrentFont above does not
    // emit it, so until the user picks, the face stays as the request gave it, even if the combo
    // box shows a substitute.
    connect(face_, &QFontComboBox::activated, this, [this] {
        faceName_ = face_->currentFont().family();
        showSample();
    });
    connect(points_, &QSpinBox::valueChanged, this, &FontDialog::showSample);
    for (QCheckBox* box : { bold_, italic_, underline_, strikeOut_ })
        connect(box, &QCheckBox::toggled, this, &FontDialog::showSample);
    connect(colorButton_, &QPushButton::clicked, this, &FontDialog::chooseColor);
    showSample();
}

// Size and styles come from the controls; face and colour come from the members set in the
// constructor or by the user's picks.
FontDescription FontDialog::font() const
{
    FontDescription font;
    font.name = faceName_;
    font.points = points_->value();
    font.bold = bold_->isChecked();
    font.italic = italic_->isChecked();
    font.underline = underline_->isChecked();
    font.strikeOut = strikeOut_->isChecked();
    font.color = color_;
    return font;
}

void FontDialog::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(colorFromCode(color_), this);
    // A colour the user did not change keeps its code, so a system colour stays one.
    if (chosen.isValid() && chosen != colorFromCode(color_))
        color_ = codeFromColor(chosen);
    showSample();
}

void FontDialog::showSample()
{
    // Built through font() so the sample shows exactly what accepting would return.
    const FontDescription chosen = font();
    sample_->setFont(qtFontOf(chosen));
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, colorFromCode(chosen.color));
    sample_->setPalette(palette);
}

std::optional<FontDescription> runFontDialog(const FontDialogRequest& request)
{
    FontDialog dialog(request);
    // Any result but Accepted, including closing the window, yields no font.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.font();
}
