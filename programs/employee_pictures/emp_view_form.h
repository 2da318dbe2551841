#pragma once
// "Print Employee ID Card": the designer of the ID card that every employee's card shares, shown
// on an on-screen card with the employee handed over by the picture editor, and the printing of
// that card on a card printer, the whole landscape page being the card.
//
// The design is an IdCardLayout: LoadLayout reads it from EmpPix.ini (each key defaulting to what
// the card shows) and applies it to the controls; SaveLayout takes it from the controls and writes
// it. SuppressDirty is set around every change the form makes to its own controls, so that only
// the user's changes mark the design modified.
//
// The card's expiry date is the last date the date field showed in full; with the field cleared,
// Print and Save ask for a date, as a card always carries one.
#include "platform/core/checked_int.h"
#include "platform/forms/form_base.h"
#include "programs/employee_pictures/id_card_layout.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class ComboBox;
class ImageView;
class Memo;
class Printer;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class TEmpPixVars;
class UpDown;
class tProjectVar;

namespace Ui {
class TEmpViewForm;
}

class TEmpViewForm : public FormBase {
    Q_OBJECT
public:
    explicit TEmpViewForm(const tProjectVar& projectVar, QWidget* parent = nullptr);
    ~TEmpViewForm() override;

    Ui::TEmpViewForm* ui() const { return m_ui.get(); }

    bool IsDirty = false;
    QString EmpPixFullFileName;
    std::int32_t EmpLineHeight = 18;
    bool SuppressDirty = false;
    double XDotsFactor = 1;
    double YDotsFactor = 1;
    std::int32_t XOffset = 10;
    std::int32_t YOffset = 15;
    SmallInt CompanyNameCount = 0;
    SmallInt RevTextCount = 0;
    bool IsNewImgSlope = false;
    // The hand-over of the picture editor, set by it before each showing.
    TEmpPixVars* EmpPixVars = nullptr;

    // Fills the combo with the installed printers and selects the first one.
    static void InitPrintersCombo(QComboBox* PrintersCombo);
    // Makes a printer current: the one at APrinterIndex, or with a negative index the one saved
    // in EmpPix.ini; selects it in the combo and answers whether it is usable. Each failure is
    // shown.
    bool PickPrinter(int APrinterIndex, QComboBox* PrintersCombo);

    // Reads the layout and applies it; the answer is whether a usable printer is current.
    bool LoadLayout();
    // Writes the layout; false (shown, the form staying modified) when the date field is cleared
    // or the file cannot be written.
    bool SaveLayout();

    // The design the controls show now.
    IdCardLayout LayoutFromControls() const;

private:
    // Sets SuppressDirty for a scope and puts the previous value back.
    class Suppress {
    public:
        explicit Suppress(TEmpViewForm& form)
            : form_(form)
            , saved_(form.SuppressDirty)
        {
            form.SuppressDirty = true;
        }
        ~Suppress() { form_.SuppressDirty = saved_; }
        Suppress(const Suppress&) = delete;
        Suppress& operator=(const Suppress&) = delete;

    private:
        TEmpViewForm& form_;
        bool saved_;
    };

    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& canClose);
    void BindHandlers();
    void UpdateButtons();
    void SetDirty();
    void ShowError(const QString& text) const;

    void ExitBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void SetupBtnClick();
    void PrintBtnClick();
    void PrintersComboChange();
    void CoordGridSelectCell(int column, int row);
    void RevCoordGridSelectCell(int column, int row);
    void GridScrollBarChange();
    void RevGridScrollBarChange();
    void CompanyNameMemoChange();
    void RevTextMemoChange();
    void CompanyNameComboChange();
    void RevTextComboChange();
    void EmpNameLblEdChange();
    void EmpIdLblEdChange();
    void ExpDateLblEdChange();
    void SigLblEdChange();
    // What the memo, justification and caption handlers of both texts do.
    void TextMemoChange(const Memo* memo, const ComboBox* justCombo, QLabel* block);
    void JustComboChange(Memo* memo, const ComboBox* justCombo, QLabel* block);
    void CaptionEdChange(const QLineEdit* edit, QLabel* caption);
    void NameFmtComboChange();
    void DateFmtComboChange();
    void ExpDateEdChange();
    void ExpDateBtnClick();
    void LineHtUpDownChanging(int newPosition);
    void XOffsetUpDownChanging(UpDown* sender, int newPosition);
    void RevEnabledCbClick();
    void LogoPathBtnClick();
    void FontBtnClick(CardFontId id);

    // The card element of each box and of each grid row.
    QWidget* BoxElement(CardBoxId id) const;
    QWidget* FrontGridElement(int row) const;
    void FillFrontGrid();
    void FillBackGrid();
    void PrepareFrontScrollBar(int column, int row);
    void PrepareBackScrollBar(int column);
    void ApplyFrontScrollBar(int column, int row, int value);
    void ApplyBackScrollBar(int column, int value);

    // LoadLayout's two halves around the printer choice: the boxes, grids and line height, then
    // the texts, fonts, captions, date and pictures.
    void ApplyLayout(const IdCardLayout& layout);
    void ApplyBoxes(const IdCardLayout& layout);
    void ApplyContent(const IdCardLayout& layout);
    void ApplyText(
        Memo* memo, ComboBox* justCombo, QLabel* block, const QStringList& lines, int just);
    void SetCaption(QLabel* caption, const QString& text);
    CardFontId FontOf(const QLabel* label) const;
    // The card's expiry date: the last date the date field showed in full.
    double CurrentExpDate() const;
    // When the date field is cleared: says that `action` ("printing", "saving") needs a date,
    // puts the focus in the field and answers true.
    bool ExpDateMissing(const QString& action);
    QString LogoDir() const;
    // The logo file of that name in the logo folder, found ignoring case as on Windows; empty for
    // a name with a folder part.
    QString LogoFile(const QString& name) const;

    void ShowEmpName();
    void ShowExpDate();
    void PlaceCaptionLabels();
    void PlaceLogoImage();
    void PlaceEmpImage();
    void PlaceNameLine2();
    void ApplyFont(CardFontId id);
    void ShowTextBlock(QLabel* block, const QStringList& lines, int just);

    void LoadImages();
    // On failure `failure` says why, for the message that reports it.
    static bool LoadImageToBox(
        ImageView* view, const QString& fileName, const QWidget* box, QString& failure);
    QString EmpPictureFile() const;
    void ReportDefaultPrinter();

    // Printing, page coordinates from card coordinates.
    int ScaleX(int x) const;
    int ScaleY(int y) const;
    QRect ScaleBox(const QRect& box) const;
    void PrintCard(Printer& printer);
    void PrintLabel(Printer& printer, const QLabel* label);
    void PrintLines(Printer& printer, const QLabel* block, const QStringList& lines, int just);
    bool PrintImage(Printer& printer, const ImageView* view);

    std::unique_ptr<Ui::TEmpViewForm> m_ui;
    QString dataPath_;
    std::array<FontDescription, kCardFontCount> fonts_;
    // The expiry date in force: the last date the date field showed in full, kept while its text
    // is no date or the field is cleared.
    double expDate_ = 0;
};

extern TEmpViewForm* EmpViewForm;
